/*
 * Records where the target starts and, on each update, places it at that point plus the curve's
 * offset for t.
 */
#include "engine/actions/BezierBy.h"

#include "engine/Node.h"

namespace eng {
namespace {

float bezier(float a, float b, float c, float d, float t) {
    float u = 1.0f - t;
    // The weights add up to 1: at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}

}  // namespace

RefPtr<BezierBy> BezierBy::create(float duration, const BezierConfig& config) {
    return RefPtr<BezierBy>(new BezierBy(duration, config));
}

RefPtr<Action> BezierBy::clone() const {
    return create(duration_, config_);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    // The curve begins at 0, so t = 1 adds exactly endPosition.
    float x = bezier(0, config_.controlPoint1.x, config_.controlPoint2.x, config_.endPosition.x, t);
    float y = bezier(0, config_.controlPoint1.y, config_.controlPoint2.y, config_.endPosition.y, t);
    target_->setPosition(start_ + Vec2(x, y));
}

}  // namespace eng
