#pragma once

#include "engine/ActionInterval.h"

#include <vector>

namespace eng {

// Runs actions side by side; it lasts as long as the longest of them.
class Spawn : public ActionInterval {
public:
    static RefPtr<Spawn> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    template <class... A>
    static RefPtr<Spawn> create(const RefPtr<A>&... actions) {
        return create(std::vector<RefPtr<FiniteTimeAction>>{RefPtr<FiniteTimeAction>(actions)...});
    }
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

}  // namespace eng
