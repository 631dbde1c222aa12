#include "battle/DragRule.h"

#include <gtest/gtest.h>

// A finger holds the card up at the row while it goes lower; a mouse keeps
// the card on the pointer; both stop at the ceiling.
TEST(DragRule, AFingerLiftsTheCardAboveItAMouseKeepsItUnderThePointer) {
    const float bottom = 485, ceiling = 818;
    struct Case {
        float pointer;
        bool mouse;
        float card;
    } cases[] = {
        {600, false, 600}, {600, true, 600},  // between the row and the ceiling: on the pointer
        {300, false, 485}, {300, true, 300},  // below the row: held up under a finger only
        {900, false, 818}, {900, true, 818},  // above the ceiling
        {485, false, 485}, {485, true, 485},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DragRule::cardHeight(c.pointer, bottom, ceiling, c.mouse), c.card)
            << c.pointer << (c.mouse ? " mouse" : " finger");
}
