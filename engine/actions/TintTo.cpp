/*
 * Blends a node's colour channel by channel from the colour it has when the action starts to a
 * fixed target colour.
 */
#include "engine/actions/TintTo.h"

#include "engine/Node.h"

#include <cmath>

namespace eng {

RefPtr<TintTo> TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return RefPtr<TintTo>(new TintTo(duration, Color3B(red, green, blue)));
}

RefPtr<Action> TintTo::clone() const {
    return create(duration_, to_.r, to_.g, to_.b);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    auto mix = [t](uint8_t a, uint8_t b) {
        // Rounded to the nearest value, not cut off: 200 towards 101 at t 0.5 is 150.5 and gives
        // 151.
        return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
    };
    target_->setColor(Color3B(mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)));
}

}  // namespace eng
