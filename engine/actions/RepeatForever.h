#pragma once

#include "engine/ActionInterval.h"

namespace eng {

// Runs an interval action again and again until stopped; it is never done.
class RepeatForever : public ActionInterval {
public:
    static RefPtr<RepeatForever> create(const RefPtr<ActionInterval>& action);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

private:
    explicit RepeatForever(const RefPtr<ActionInterval>& action) : inner_(action) {}
    RefPtr<ActionInterval> inner_;
};

}  // namespace eng
