/*
 * Maps its own progress onto rounds of one inner action, starting and stopping that action for
 * each round. A single update may finish several rounds, and done_ counts those completed.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

namespace eng {

Repeat::Repeat(const RefPtr<FiniteTimeAction>& action, unsigned times) : inner_(action), times_(times) {
    duration_ = action ? action->getDuration() * static_cast<float>(times) : 0.0f;
}

RefPtr<Repeat> Repeat::create(const RefPtr<FiniteTimeAction>& action, unsigned times) {
    return RefPtr<Repeat>(new Repeat(action, times));
}

RefPtr<Action> Repeat::clone() const {
    return create(inner_ ? inner_->clone().cast<FiniteTimeAction>() : nullptr, times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round update has already stopped the inner action, so it is not stopped
    // twice.
    if (inner_ && done_ < times_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!inner_) return;
    double length = inner_->getDuration();
    double now = t >= 1.0f ? duration_ : static_cast<double>(t) * duration_;
    while (done_ < times_ && target_) {
        double end = (done_ + 1) * length;
        // With a 2 second action run 3 times, t 0.75 gives now 4.5: two rounds end here and the
        // third gets (4.5 - 4) / 2 = 0.25. A zero-length action takes this branch every time, so
        // the division below never sees length 0.
        if (now + TIME_EPSILON >= end) {
            inner_->update(1.0f);
            // The inner update may have stopped this action, and then there is no target to
            // restart on.
            if (!target_) return;
            inner_->stop();
            ++done_;
            if (done_ < times_) inner_->startWithTarget(target_);
            continue;
        }
        inner_->update(static_cast<float>(std::clamp((now - done_ * length) / length, 0.0, 1.0)));
        break;
    }
}

}  // namespace eng
