/*
 * Works out visibility from progress alone: each blink is hidden first, then shown.
 */
#include "engine/actions/Blink.h"

#include "engine/Node.h"

#include <cmath>

namespace eng {

RefPtr<Blink> Blink::create(float duration, int blinks) {
    return RefPtr<Blink>(new Blink(duration, blinks));
}

RefPtr<Action> Blink::clone() const {
    return create(duration_, blinks_);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

void Blink::update(float t) {
    // The last step changes nothing; stop() restores visibility.
    if (!target_ || t >= 1.0f) return;
    float slice = 1.0f / static_cast<float>(blinks_);
    // With 2 blinks, t = 0.6 leaves 0.1 of a 0.5 slice: hidden.
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2.0f);
}

}  // namespace eng
