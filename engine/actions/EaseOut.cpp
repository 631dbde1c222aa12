/*
 * Slows a wrapped interval action towards its end by raising progress to 1/rate: with rate 2, t
 * 0.25 becomes 0.5.
 */
#include "engine/actions/EaseOut.h"

#include <cmath>

namespace eng {

RefPtr<EaseOut> EaseOut::create(const RefPtr<ActionInterval>& action, float rate) {
    return RefPtr<EaseOut>(new EaseOut(action, rate));
}

RefPtr<Action> EaseOut::clone() const {
    return create(inner_ ? inner_->clone().cast<ActionInterval>() : nullptr, rate_);
}

float EaseOut::ease(float t) const {
    return std::pow(t, 1.0f / rate_);
}

}  // namespace eng
