/*
 * Blends the target's opacity in a straight line from its value at start to a given one.
 */
#include "engine/actions/FadeTo.h"

#include "engine/Node.h"

#include <cmath>

namespace eng {

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return RefPtr<FadeTo>(new FadeTo(duration, opacity));
}

RefPtr<Action> FadeTo::clone() const {
    return create(duration_, to_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start, not at creation, so the fade begins from whatever opacity the node has by
    // then.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // Going from 255 to 0, t 0.5 gives 127.5, which lround takes to 128; a plain cast would cut it
    // to 127.
    float value = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * t;
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

}  // namespace eng
