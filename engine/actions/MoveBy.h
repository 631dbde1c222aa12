#pragma once

#include "engine/ActionInterval.h"
#include "engine/Vec2.h"

namespace eng {

// Moves the target by an offset over a duration.
class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, const Vec2& delta);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), delta_(delta) {}
    Vec2 delta_;
    Vec2 start_;
};

}  // namespace eng
