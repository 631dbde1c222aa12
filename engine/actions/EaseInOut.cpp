/*
 * Bends the progress of a wrapped interval action with a power curve on each half, the two meeting
 * at 0.5 for t 0.5.
 */
#include "engine/actions/EaseInOut.h"

#include <cmath>

namespace eng {

RefPtr<EaseInOut> EaseInOut::create(const RefPtr<ActionInterval>& action, float rate) {
    return RefPtr<EaseInOut>(new EaseInOut(action, rate));
}

RefPtr<Action> EaseInOut::clone() const {
    return create(inner_ ? inner_->clone().cast<ActionInterval>() : nullptr, rate_);
}

float EaseInOut::ease(float t) const {
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * std::pow(u, rate_);
    // Mirrors the first half: with rate 2, t 0.75 gives u 1.5 and 1 - 0.5 * 0.25 = 0.875.
    return 1.0f - 0.5f * std::pow(2.0f - u, rate_);
}

}  // namespace eng
