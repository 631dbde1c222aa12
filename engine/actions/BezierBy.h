#pragma once

#include "engine/ActionInterval.h"
#include "engine/Vec2.h"

namespace eng {

// The two control points and the end point of a cubic Bezier path.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// Moves the target along a cubic Bezier path given relative to where it starts.
class BezierBy : public ActionInterval {
public:
    static RefPtr<BezierBy> create(float duration, const BezierConfig& config);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierBy(float duration, const BezierConfig& config) : ActionInterval(duration), config_(config) {}
    BezierConfig config_;  // relative to start_ while running
    Vec2 start_;
};

}  // namespace eng
