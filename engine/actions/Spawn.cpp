/*
 * Runs child actions on the same target at once, turning the shared progress back into seconds so
 * that each child advances by its own length. Shorter children finish early and are marked in
 * finished_, which keeps update and stop from touching them again until the next start.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace eng {

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions) {
    for (auto& a : actions) {
        // Null entries are dropped, so later loops need no check; with no children the duration
        // stays as the base class set it.
        if (!a) continue;
        duration_ = std::max(duration_, a->getDuration());
        actions_.push_back(a);
    }
}

RefPtr<Spawn> Spawn::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    return RefPtr<Spawn>(new Spawn(std::move(actions)));
}

RefPtr<Action> Spawn::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (auto& a : actions_) copies.push_back(a->clone().cast<FiniteTimeAction>());
    return create(std::move(copies));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Sized to match actions_ on every start; update indexes it directly, so it must not run
    // before this.
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    // The size check covers a stop before the first start, when finished_ is still empty.
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    double now = static_cast<double>(t) * duration_;
    if (t >= 1.0f) now = duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        RefPtr<FiniteTimeAction> action = actions_[i];
        double length = action->getDuration();
        if (now + TIME_EPSILON >= length) {
            // Marked before the update, so if that update stops the whole spawn, stop() skips this
            // action.
            finished_[i] = true;
            action->update(1.0f);
            if (!target_) return;
            action->stop();
        } else {
            // With lengths 1 and 4, t 0.5 gives now 2: the first has ended and the second gets 2 /
            // 4 = 0.5. Zero lengths go through the branch above, so this never divides by 0.
            action->update(static_cast<float>(now / length));
        }
    }
}

}  // namespace eng
