/*
 * Works out a dragged card's height: capped for a mouse, clamped for a finger.
 */
#include "battle/DragRule.h"

#include <algorithm>

float DragRule::cardHeight(float pointerY, float bottom, float ceiling, bool mouse) {
    if (mouse) return std::min(pointerY, ceiling);
    // std::clamp needs low <= high: bottom 100 with ceiling 80 gives 100.
    return std::clamp(pointerY, bottom, std::max(bottom, ceiling));
}
