#pragma once

#include "engine/actions/ActionEase.h"

namespace eng {

// Starts slowly and speeds up: progress t becomes t^rate.
class EaseIn : public ActionEase {
public:
    static RefPtr<EaseIn> create(const RefPtr<ActionInterval>& action, float rate);
    RefPtr<Action> clone() const override;
    float getRate() const { return rate_; }

protected:
    float ease(float t) const override;

private:
    EaseIn(const RefPtr<ActionInterval>& action, float rate) : ActionEase(action), rate_(rate) {}
    float rate_;
};

}  // namespace eng
