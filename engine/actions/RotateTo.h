#pragma once

#include "engine/actions/RotateBy.h"

namespace eng {

// Turns the target to an angle (clockwise degrees) over a duration, the short
// way round. The three-axis form also sets the angles about x and y.
class RotateTo : public RotateBy {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);
    static RefPtr<RotateTo> create(float duration, const Vec3& degrees);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;

private:
    RotateTo(float duration, const Vec3& end, bool zOnly)
        : RotateBy(duration, Vec3()), end_(end), zOnly_(zOnly) {}
    Vec3 end_;
    bool zOnly_;
};

}  // namespace eng
