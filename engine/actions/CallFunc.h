#pragma once

#include "engine/ActionInstant.h"

#include <functional>

namespace eng {

// Calls a function at once; inside a sequence, in the frame its turn comes.
class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> function);
    RefPtr<Action> clone() const override;
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}
    std::function<void()> function_;
};

}  // namespace eng
