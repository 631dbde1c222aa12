/*
 * Turns elapsed seconds into progress: 0.25 s of a 0.5 s action gives 0.5. A zero duration skips
 * the division and gives 1 on the first step, which also finishes it.
 */
#include "engine/ActionInterval.h"

#include <algorithm>

namespace eng {

ActionInterval::ActionInterval(float duration) {
    duration_ = std::max(0.0f, duration);
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = 1.0f;
    if (duration_ > 0.0f && elapsed_ + TIME_EPSILON < duration_)
        t = static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    update(t);
}

bool ActionInterval::isDone() const {
    return elapsed_ + TIME_EPSILON >= duration_;
}

}  // namespace eng
