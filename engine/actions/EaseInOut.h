#pragma once

#include "engine/actions/ActionEase.h"

namespace eng {

// Slow at both ends: the first half eases in, the second half eases out.
class EaseInOut : public ActionEase {
public:
    static RefPtr<EaseInOut> create(const RefPtr<ActionInterval>& action, float rate);
    RefPtr<Action> clone() const override;
    float getRate() const { return rate_; }

protected:
    float ease(float t) const override;

private:
    EaseInOut(const RefPtr<ActionInterval>& action, float rate) : ActionEase(action), rate_(rate) {}
    float rate_;
};

}  // namespace eng
