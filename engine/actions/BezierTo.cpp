/*
 * Turns the absolute path into offsets at each start, then moves as BezierBy does.
 */
#include "engine/actions/BezierTo.h"

#include "engine/Node.h"

namespace eng {

RefPtr<BezierTo> BezierTo::create(float duration, const BezierConfig& config) {
    return RefPtr<BezierTo>(new BezierTo(duration, config));
}

RefPtr<Action> BezierTo::clone() const {
    return create(duration_, absolute_);
}

void BezierTo::startWithTarget(Node* target) {
    // Must come first, as it sets start_. absolute_ stays untouched, so a restart elsewhere ends
    // at the same point.
    BezierBy::startWithTarget(target);
    config_.controlPoint1 = absolute_.controlPoint1 - start_;
    config_.controlPoint2 = absolute_.controlPoint2 - start_;
    config_.endPosition = absolute_.endPosition - start_;
}

}  // namespace eng
