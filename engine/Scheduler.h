#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class Node;

// Timed callbacks of the frame loop: per-node timers with an interval (a
// once-a-second countdown), one-shot callbacks after a delay, per-frame
// update() calls, and the queue of functions that other threads hand to the
// main thread. A timer or one-shot never fires in the frame it was set up in:
// a zero delay runs on the next frame. Queued functions run at the end of the
// frame in which they are due, after every timer.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = std::numeric_limits<unsigned>::max();

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Fires after `delay`, then every `interval`, repeat + 1 times in all
    // (REPEAT_FOREVER: until unscheduled). The same key on the same target
    // replaces the earlier timer.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    void scheduleUpdate(Node* node, bool paused);
    void unscheduleUpdate(Node* node);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);

    // Thread-safe: the function runs on the main thread at the end of a frame.
    void performFunctionInMainThread(std::function<void()> function);
    size_t pendingMainThreadFunctions() const;

    // The frame loop says which frame runs; work set up between frames (while
    // input is handled) belongs to the coming frame.
    void setFrameIndex(uint64_t frame) { frame_ = frame; }
    void setInFrame(bool inFrame) { inFrame_ = inFrame; }
    void updateNodes(float dt);   // per-frame update() of nodes, in scheduling order
    void updateTimers(float dt);  // timers and one-shots
    void runMainThreadFunctions();

private:
    struct Timer {
        Callback callback;
        const void* target = nullptr;
        std::string key;
        double interval = 0;
        double delay = 0;
        unsigned repeat = 0;
        unsigned fired = 0;
        double elapsed = 0;
        bool waitingForDelay = false;
        bool paused = false;
        bool removed = false;
        uint64_t createdFrame = 0;
    };
    struct UpdateEntry {
        Node* node = nullptr;
        bool paused = false;
        bool removed = false;
    };
    void compactTimers();

    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<UpdateEntry> updates_;
    bool inTimers_ = false;
    bool inUpdates_ = false;
    uint64_t frame_ = 0;
    bool inFrame_ = false;

    mutable std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace eng
