/*
 * Builds and copies a FadeTo whose end opacity is fixed, so only the duration is passed on.
 */
#include "engine/actions/FadeOut.h"

namespace eng {

RefPtr<FadeOut> FadeOut::create(float duration) {
    return RefPtr<FadeOut>(new FadeOut(duration));
}

RefPtr<Action> FadeOut::clone() const {
    return create(duration_);
}

}  // namespace eng
