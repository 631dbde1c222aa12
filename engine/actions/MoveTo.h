#pragma once

#include "engine/actions/MoveBy.h"

namespace eng {

// Moves the target to a position over a duration.
class MoveTo : public MoveBy {
public:
    static RefPtr<MoveTo> create(float duration, const Vec2& position);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;

private:
    MoveTo(float duration, const Vec2& position) : MoveBy(duration, Vec2()), end_(position) {}
    Vec2 end_;
};

}  // namespace eng
