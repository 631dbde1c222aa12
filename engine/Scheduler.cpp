/*
 * Keeps timers and per-node update entries in two lists that callbacks may change while they are
 * being walked. Removal therefore marks an entry first; marked ones are erased at once when that
 * list is not being walked, otherwise when the walk ends. Both walks stop at the count taken at
 * their start, so an entry appended by a callback waits for a later pass. The mutex covers the
 * function queue alone; the two lists are unlocked and belong to one thread.
 */
#include "engine/Scheduler.h"

#include "engine/Action.h"
#include "engine/Node.h"

#include <algorithm>

namespace eng {

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    for (auto& t : timers_) {
        if (!t->removed && t->target == target && t->key == key) t->removed = true;
    }
    auto timer = std::make_unique<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    // Without a delay the first firing waits a full interval; with one it comes when the delay
    // ends, and the interval counts from there.
    timer->waitingForDelay = delay > 0.0f;
    timer->paused = paused;
    // With frame_ at 7, a timer made inside the frame is stamped 7 and one made after it 8;
    // updateTimers skips a timer during the frame of its stamp.
    timer->createdFrame = inFrame_ ? frame_ : frame_ + 1;
    timers_.push_back(std::move(timer));
    compactTimers();
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto& t : timers_)
        if (t->target == target && t->key == key) t->removed = true;
    compactTimers();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& t : timers_)
        if (t->target == target) t->removed = true;
    compactTimers();
    for (auto& u : updates_)
        if (u.node == target) u.removed = true;
    if (!inUpdates_)
        updates_.erase(
            std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& u) { return u.removed; }),
            updates_.end());
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_) t->removed = true;
    compactTimers();
    for (auto& u : updates_) u.removed = true;
    if (!inUpdates_) updates_.clear();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    for (auto& t : timers_)
        if (!t->removed && t->target == target && t->key == key) return true;
    return false;
}

void Scheduler::scheduleUpdate(Node* node, bool paused) {
    // A node already listed keeps its place and its paused state; the new paused argument is then
    // ignored.
    for (auto& u : updates_)
        if (u.node == node && !u.removed) return;
    updates_.push_back({node, paused, false});
}

void Scheduler::unscheduleUpdate(Node* node) {
    for (auto& u : updates_)
        if (u.node == node) u.removed = true;
    if (!inUpdates_)
        updates_.erase(
            std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& u) { return u.removed; }),
            updates_.end());
}

// A paused timer gathers no elapsed time, so it later resumes with the same wait left. Timers
// added after this call are not affected.
void Scheduler::pauseTarget(const void* target) {
    for (auto& t : timers_)
        if (t->target == target) t->paused = true;
    for (auto& u : updates_)
        if (u.node == target) u.paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    for (auto& t : timers_)
        if (t->target == target) t->paused = false;
    for (auto& u : updates_)
        if (u.node == target) u.paused = false;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(function));
}

size_t Scheduler::pendingMainThreadFunctions() const {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return queue_.size();
}

void Scheduler::updateNodes(float dt) {
    inUpdates_ = true;
    size_t count = updates_.size();
    for (size_t i = 0; i < count && i < updates_.size(); ++i) {
        // Copied because update() may add entries and reallocate the list; the reference held
        // below keeps the node alive until its own update() returns.
        UpdateEntry entry = updates_[i];
        if (entry.removed || entry.paused) continue;
        RefPtr<Node> hold = refOf(entry.node);
        entry.node->update(dt);
    }
    inUpdates_ = false;
    updates_.erase(
        std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& u) { return u.removed; }),
        updates_.end());
}

void Scheduler::updateTimers(float dt) {
    inTimers_ = true;
    size_t count = timers_.size();
    for (size_t i = 0; i < count && i < timers_.size(); ++i) {
        // The pointer stays good if a callback grows the list, since timers live on the heap and
        // compactTimers does nothing during this walk.
        Timer* t = timers_[i].get();
        if (t->removed || t->paused || t->createdFrame == frame_) continue;
        t->elapsed += dt;
        if (t->waitingForDelay) {
            if (t->elapsed + Action::TIME_EPSILON < t->delay) continue;
            t->waitingForDelay = false;
            t->elapsed -= t->delay;
        } else if (t->elapsed + Action::TIME_EPSILON < t->interval) {
            continue;
        } else {
            // The excess is carried over so that the rhythm does not drift: an interval of 0.5
            // with a dt of 1.2 fires once, leaves 0.7, and fires again on the next pass.
            t->elapsed -= t->interval;
        }
        // Firing within the tolerance, slightly early, can leave a tiny negative remainder.
        if (t->elapsed < 0) t->elapsed = 0;
        ++t->fired;
        // With repeat 2 the third firing is the last, as 3 > 2; with repeat 0 the first is.
        bool last = t->repeat != REPEAT_FOREVER && t->fired > t->repeat;
        // Marked before the call, so isScheduled is already false inside the last callback, which
        // may set up the same key anew.
        if (last) t->removed = true;
        // The callback may unschedule this very timer; keep it alive meanwhile.
        Callback callback = t->callback;
        callback(dt);
    }
    inTimers_ = false;
    compactTimers();
}

void Scheduler::runMainThreadFunctions() {
    std::vector<std::function<void()>> due;
    {
        // Functions run after the lock is released, so one of them can queue another without
        // deadlock; that one waits for the next call.
        std::lock_guard<std::mutex> lock(queueMutex_);
        due.swap(queue_);
    }
    for (auto& f : due) f();
}

void Scheduler::compactTimers() {
    if (inTimers_) return;
    if (std::none_of(timers_.begin(), timers_.end(),
                     [](const std::unique_ptr<Timer>& t) { return t->removed; }))
        return;
    // The list is made whole before any removed timer is destroyed: a callback
    // can hold the last reference to a node, whose destructor unschedules its
    // own timers and so comes back here.
    std::vector<std::unique_ptr<Timer>> kept;
    std::vector<std::unique_ptr<Timer>> gone;
    kept.reserve(timers_.size());
    for (auto& t : timers_) (t->removed ? gone : kept).push_back(std::move(t));
    timers_.swap(kept);
    gone.clear();
}

}  // namespace eng
