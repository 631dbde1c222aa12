/*
 * Drives an inner interval action through step rather than update, restarting it whenever it is
 * done. The target is checked again after each call that could have cleared it.
 */
#include "engine/actions/RepeatForever.h"

namespace eng {

RefPtr<RepeatForever> RepeatForever::create(const RefPtr<ActionInterval>& action) {
    return RefPtr<RepeatForever>(new RepeatForever(action));
}

RefPtr<Action> RepeatForever::clone() const {
    return create(inner_ ? inner_->clone().cast<ActionInterval>() : nullptr);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    // The loop's limit of 64 rounds keeps one long frame with a very short inner action from
    // looping on and on.
    inner_->step(dt);
    // Carry the overshoot into the next round, so the rhythm does not drift.
    for (int rounds = 0; rounds < 64 && target_ && inner_->isDone(); ++rounds) {
        // Taken before the restart below: an elapsed time of 1.3 against a duration of 1 leaves
        // 0.3 to step into the next round.
        double over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        if (!target_) return;
        inner_->startWithTarget(target_);
        // A zero-length action is done as soon as it starts, so it gets one restart per step
        // instead of using up all the rounds.
        if (over <= TIME_EPSILON || inner_->getDuration() <= 0.0f) break;
        inner_->step(static_cast<float>(over));
    }
}

}  // namespace eng
