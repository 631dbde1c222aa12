#pragma once

#include "engine/FiniteTimeAction.h"

namespace eng {

// Base of actions that happen at once (place, show, call a function).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

}  // namespace eng
