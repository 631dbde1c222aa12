/*
 * Plays child actions in order along one shared time line. The constructor records where each
 * child ends, and update walks forward from current_, starting, finishing and stopping as many
 * children as the present time covers. At most one child is running at a time, and currentStarted_
 * tells whether it needs a stop.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace eng {

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions) {
    double total = 0.0;
    for (auto& a : actions) {
        // Null entries are dropped here, so the rest of the class can use its children unchecked.
        if (!a) continue;
        total += a->getDuration();
        actions_.push_back(a);
        // Children of 1, 0 and 2 seconds give ends 1, 1 and 3, so ends_ stays in step with
        // actions_ index for index.
        ends_.push_back(total);
    }
    duration_ = static_cast<float>(total);
}

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    return RefPtr<Sequence>(new Sequence(std::move(actions)));
}

RefPtr<Action> Sequence::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (auto& a : actions_) copies.push_back(a->clone().cast<FiniteTimeAction>());
    return create(std::move(copies));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only a child that was started and has not finished is stopped; finished ones were stopped in
    // update.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    double now = static_cast<double>(t) * duration_;
    // Uses the exact total at the end, so the last child is sure to finish.
    if (t >= 1.0f) now = duration_;
    while (current_ < actions_.size() && target_) {
        double start = current_ == 0 ? 0.0 : ends_[current_ - 1];
        if (now + TIME_EPSILON < start) break;
        // Holds its own reference, so the action stays alive through its update whatever that
        // update triggers.
        RefPtr<FiniteTimeAction> action = actions_[current_];
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        double length = ends_[current_] - start;
        // With the ends 1, 1 and 3, t 0.5 gives now 1.5: the first two finish in this call and the
        // third gets (1.5 - 1) / 2 = 0.25. A zero-length child always ends here, so the division
        // below is never by 0.
        if (now + TIME_EPSILON >= ends_[current_]) {
            action->update(1.0f);
            if (!target_) return;  // the action removed or stopped our target
            action->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        action->update(static_cast<float>(std::clamp((now - start) / length, 0.0, 1.0)));
        break;
    }
}

}  // namespace eng
