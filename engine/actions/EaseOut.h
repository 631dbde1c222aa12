#pragma once

#include "engine/actions/ActionEase.h"

namespace eng {

// Starts fast and slows down: progress t becomes t^(1/rate).
class EaseOut : public ActionEase {
public:
    static RefPtr<EaseOut> create(const RefPtr<ActionInterval>& action, float rate);
    RefPtr<Action> clone() const override;
    float getRate() const { return rate_; }

protected:
    float ease(float t) const override;

private:
    EaseOut(const RefPtr<ActionInterval>& action, float rate) : ActionEase(action), rate_(rate) {}
    float rate_;
};

}  // namespace eng
