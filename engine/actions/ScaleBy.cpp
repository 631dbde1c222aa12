/*
 * Grows or shrinks the target relative to its scale at start, using ScaleTo's update with its own
 * deltas.
 */
#include "engine/actions/ScaleBy.h"

namespace eng {

RefPtr<ScaleBy> ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

RefPtr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return RefPtr<ScaleBy>(new ScaleBy(duration, factorX, factorY));
}

RefPtr<Action> ScaleBy::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleBy::startWithTarget(Node* target) {
    // Must come first: it records the start scale, and the deltas it sets are then replaced.
    ScaleTo::startWithTarget(target);
    // endX_/endY_ hold the factors here.
    deltaX_ = startX_ * endX_ - startX_;
    // From scale 2 with factor 1.5 the delta is 2 * 1.5 - 2 = 1, so the action ends at 3.
    deltaY_ = startY_ * endY_ - startY_;
}

}  // namespace eng
