/*
 * Slides the target along a straight offset from the position it had when the action started.
 */
#include "engine/actions/MoveBy.h"

#include "engine/Node.h"

namespace eng {

RefPtr<MoveBy> MoveBy::create(float duration, const Vec2& delta) {
    return RefPtr<MoveBy>(new MoveBy(duration, delta));
}

RefPtr<Action> MoveBy::clone() const {
    return create(duration_, delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Computed from start_ each time rather than added up, so rounding does not build up, but
    // position changes made by others meanwhile are overwritten.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

}  // namespace eng
