#pragma once

#include "engine/InputScript.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Plays an InputScript into the frame loop. Before each frame it delivers the
// input that is due (a tap presses in one frame and releases in the next; a
// drag presses, moves over the frames of its length and releases at its end);
// after the frame it takes the screenshots that are due and reports a quit.
class ScriptPlayer {
public:
    explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}

    void beforeFrame(double frameTime);  // the simulated time the frame ends at
    void afterFrame(double frameTime);
    bool isQuitRequested() const { return quit_; }
    bool isFinished() const;

private:
    struct Gesture {
        InputScript::Command command;
        uint64_t framesDone = 0;
        uint64_t frames = 1;
    };
    InputScript script_;
    size_t next_ = 0;
    size_t nextAfter_ = 0;
    std::vector<Gesture> active_;
    bool quit_ = false;
};

}  // namespace eng
