#pragma once

#include "engine/actions/BezierBy.h"

namespace eng {

// Moves the target along a cubic Bezier path given in the parent's space.
class BezierTo : public BezierBy {
public:
    static RefPtr<BezierTo> create(float duration, const BezierConfig& config);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;

private:
    BezierTo(float duration, const BezierConfig& config) : BezierBy(duration, config), absolute_(config) {}
    BezierConfig absolute_;
};

}  // namespace eng
