#pragma once

#include "engine/ActionInterval.h"

namespace eng {

// Base of the easing wrappers: runs an inner interval action with its
// progress reshaped by ease(t).
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    explicit ActionEase(const RefPtr<ActionInterval>& inner);
    virtual float ease(float t) const = 0;
    RefPtr<ActionInterval> inner_;
};

}  // namespace eng
