#pragma once

#include "engine/ActionInterval.h"

namespace eng {

// Runs an action a number of times in a row.
class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(const RefPtr<FiniteTimeAction>& action, unsigned times);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Repeat(const RefPtr<FiniteTimeAction>& action, unsigned times);
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned done_ = 0;
};

}  // namespace eng
