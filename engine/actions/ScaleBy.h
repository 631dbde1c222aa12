#pragma once

#include "engine/actions/ScaleTo.h"

namespace eng {

// Multiplies the target's scale by a factor over a duration.
class ScaleBy : public ScaleTo {
public:
    static RefPtr<ScaleBy> create(float duration, float factor);
    static RefPtr<ScaleBy> create(float duration, float factorX, float factorY);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;

private:
    ScaleBy(float duration, float fx, float fy) : ScaleTo(duration, fx, fy) {}
};

}  // namespace eng
