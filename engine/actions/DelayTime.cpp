/*
 * Passes its duration to the base and adds no update of its own.
 */
#include "engine/actions/DelayTime.h"

namespace eng {

RefPtr<DelayTime> DelayTime::create(float duration) {
    return RefPtr<DelayTime>(new DelayTime(duration));
}

RefPtr<Action> DelayTime::clone() const {
    return create(duration_);
}

}  // namespace eng
