/*
 * Blends the target's x and y scale in a straight line from their values at start to the end
 * values.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/Node.h"

namespace eng {

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return RefPtr<ScaleTo>(new ScaleTo(duration, scaleX, scaleY));
}

RefPtr<Action> ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Kept as deltas, not recomputed in update, so that ScaleBy can put in its own and share
    // update.
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}

}  // namespace eng
