/*
 * Turns the target from the angles it had at start by a fixed amount per axis, scaled by progress.
 * RotateTo shares this update and only changes how the amounts are found.
 */
#include "engine/actions/RotateBy.h"

#include "engine/Node.h"

namespace eng {

RefPtr<RotateBy> RotateBy::create(float duration, float deltaDegrees) {
    // The one-angle form fills z alone, which update applies through setRotation.
    return create(duration, Vec3(0, 0, deltaDegrees));
}

RefPtr<RotateBy> RotateBy::create(float duration, const Vec3& deltaDegrees) {
    return RefPtr<RotateBy>(new RotateBy(duration, deltaDegrees));
}

RefPtr<Action> RotateBy::clone() const {
    return create(duration_, delta_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = Vec3(target->getRotationX(), target->getRotationY(), target->getRotation());
}

void RotateBy::update(float t) {
    if (!target_) return;
    // An axis with no turn is not written at all, so something else can change that angle while
    // this action runs.
    if (delta_.x != 0.0f) target_->setRotationX(start_.x + delta_.x * t);
    if (delta_.y != 0.0f) target_->setRotationY(start_.y + delta_.y * t);
    if (delta_.z != 0.0f) target_->setRotation(start_.z + delta_.z * t);
}

}  // namespace eng
