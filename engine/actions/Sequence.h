#pragma once

#include "engine/ActionInterval.h"

#include <vector>

namespace eng {

// Runs actions one after another. Time left over when one ends goes to the
// next in the same frame, and instant actions (a call-function, a remove-self)
// run in the very frame their turn comes.
class Sequence : public ActionInterval {
public:
    static RefPtr<Sequence> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    template <class... A>
    static RefPtr<Sequence> create(const RefPtr<A>&... actions) {
        return create(std::vector<RefPtr<FiniteTimeAction>>{RefPtr<FiniteTimeAction>(actions)...});
    }
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;  // cumulative end time of each action
    size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace eng
