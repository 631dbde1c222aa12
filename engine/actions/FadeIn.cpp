/*
 * Builds and copies a FadeTo whose end opacity is fixed, so the duration is all a clone needs.
 */
#include "engine/actions/FadeIn.h"

namespace eng {

RefPtr<FadeIn> FadeIn::create(float duration) {
    return RefPtr<FadeIn>(new FadeIn(duration));
}

RefPtr<Action> FadeIn::clone() const {
    return create(duration_);
}

}  // namespace eng
