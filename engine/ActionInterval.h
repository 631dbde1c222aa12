#pragma once

#include "engine/FiniteTimeAction.h"

namespace eng {

// Base of actions that run over a duration. step() accumulates elapsed time
// and calls update() with the progress (0 to 1); the action is done when the
// elapsed time reaches the duration. Game code derives its own interval
// actions (a shake, a typing effect) by overriding update(t) and clone().
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration = 0.0f);
    double elapsed_ = 0.0;
};

}  // namespace eng
