/*
 * Raises progress to the power rate_: at rate 2, t = 0.5 gives 0.25, a slow start.
 */
#include "engine/actions/EaseIn.h"

#include <cmath>

namespace eng {

RefPtr<EaseIn> EaseIn::create(const RefPtr<ActionInterval>& action, float rate) {
    return RefPtr<EaseIn>(new EaseIn(action, rate));
}

RefPtr<Action> EaseIn::clone() const {
    return create(inner_ ? inner_->clone().cast<ActionInterval>() : nullptr, rate_);
}

float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

}  // namespace eng
