#pragma once

#include "engine/ActionInterval.h"
#include "engine/Vec3.h"

namespace eng {

// Turns the target by some degrees (clockwise) over a duration. The
// three-axis form also turns it about the horizontal (x) and vertical (y)
// axes, which is drawn as a squash: a card turned 90 degrees about y is edge-on.
class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float deltaDegrees);
    static RefPtr<RotateBy> create(float duration, const Vec3& deltaDegrees);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy(float duration, const Vec3& delta) : ActionInterval(duration), delta_(delta) {}
    Vec3 delta_;
    Vec3 start_;
};

}  // namespace eng
