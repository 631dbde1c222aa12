/*
 * Turns a time-ordered list of scripted commands into dispatcher events and saved frames. Two
 * cursors walk the same list: beforeFrame delivers input and passes over screenshots and quits,
 * afterFrame does the reverse. Both take a command once its time is reached, so beforeFrame must
 * run first, then the frame, then afterFrame with the same frame time. Taps and drags outlast one
 * call and wait in active_ in between.
 */
#include "engine/ScriptPlayer.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ExitStatus.h"
#include "engine/KeyListener.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Slack for rounding in frame times: a command at 0.5 still plays in a frame that ends at
// 0.4999999 and doesn't slip to the next one.
constexpr double kEpsilon = 1e-6;
constexpr int kScriptTouchId = 0;

}  // namespace

// The cursors alone are not enough: when a tap is the last command, both reach the end in the
// frame it presses, while its release still waits in active_ for the next beforeFrame.
bool ScriptPlayer::isFinished() const {
    return next_ >= script_.getCommands().size() && active_.empty() &&
           nextAfter_ >= script_.getCommands().size();
}

void ScriptPlayer::beforeFrame(double frameTime) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    // Gestures already under way move on by one frame; those that end are
    // dropped in one pass, however many there are.
    size_t kept = 0;
    // Runs before new commands are taken, so a gesture gets its first step in the frame after its
    // press.
    for (size_t i = 0; i < active_.size(); ++i) {
        Gesture& g = active_[i];
        ++g.framesDone;
        bool ongoing = false;
        if (g.command.kind == InputScript::Kind::TAP) {
            events->touchEnded(kScriptTouchId, g.command.to);
        } else {
            // framesDone is already counted up here, so a drag over 4 frames moves to 1/4, 2/4,
            // 3/4 and 4/4 of the way; the last step sends the move to the end point and then the
            // release.
            float t = std::min(1.0f, static_cast<float>(g.framesDone) / static_cast<float>(g.frames));
            Vec2 at = g.command.from + (g.command.to - g.command.from) * t;
            events->touchMoved(kScriptTouchId, at);
            if (g.framesDone < g.frames)
                ongoing = true;
            else
                events->touchEnded(kScriptTouchId, g.command.to);
        }
        if (ongoing) {
            if (kept != i) active_[kept] = std::move(g);
            ++kept;
        }
    }
    active_.resize(kept);
    const auto& commands = script_.getCommands();
    double interval = Director::getInstance()->getAnimationInterval();
    while (next_ < commands.size() && commands[next_].time <= frameTime + kEpsilon) {
        const InputScript::Command& c = commands[next_++];
        switch (c.kind) {
            case InputScript::Kind::TAP:
                events->touchBegan(kScriptTouchId, c.from);
                active_.push_back({c, 0, 1});
                break;
            case InputScript::Kind::DRAG: {
                events->touchBegan(kScriptTouchId, c.from);
                // A drag of 0.5 s at an interval of 1/60 s takes 30 frames; one shorter than half
                // a frame still gets 1, so the division by g.frames stays valid.
                auto frames = static_cast<uint64_t>(std::max(1.0, std::round(c.seconds / interval)));
                active_.push_back({c, 0, frames});
                break;
            }
            case InputScript::Kind::PRESS:
                events->touchBegan(kScriptTouchId, c.from, PointerKind::MOUSE);
                break;
            case InputScript::Kind::MOVE:
                events->touchMoved(kScriptTouchId, c.from);
                break;
            case InputScript::Kind::RELEASE:
                events->touchEnded(kScriptTouchId, c.from);
                break;
            case InputScript::Kind::HOVER:
                events->pointerHovered(c.from);
                break;
            case InputScript::Kind::LEAVE:
                events->pointerLeft();
                break;
            case InputScript::Kind::INSPECT:
                events->inspect(c.from);
                break;
            case InputScript::Kind::BACK:
                events->keyPressed(KeyCode::BACK);
                events->keyReleased(KeyCode::BACK);
                break;
            case InputScript::Kind::KEY:
                events->keyPressed(c.key);
                events->keyReleased(c.key);
                break;
            default:
                break;  // screenshots and the end happen after the frame
        }
    }
}

void ScriptPlayer::afterFrame(double frameTime) {
    const auto& commands = script_.getCommands();
    while (nextAfter_ < commands.size() && commands[nextAfter_].time <= frameTime + kEpsilon) {
        const InputScript::Command& c = commands[nextAfter_++];
        if (c.kind == InputScript::Kind::SCREENSHOT) {
            Director* director = Director::getInstance();
            if (director->isWaitingForPictures()) {
                director->ensureRendered();
            } else {
                // The window leaves out a picture still being decoded for the
                // frame or two it takes; the frame a script asks for is
                // whole, as the headless run's is.
                director->setWaitForPictures(true);
                director->render();
                // This branch is entered only when waiting was off, so off is the state to go back
                // to.
                director->setWaitForPictures(false);
            }
            Renderer* renderer = director->getRenderer();
            if (!renderer || !renderer->saveFrame(c.file)) {
                log("Script: screenshot %s failed", c.file.c_str());
                ExitStatus::setFailure(1);  // the run goes on; its status says it
            }
        } else if (c.kind == InputScript::Kind::QUIT) {
            quit_ = true;
        }
    }
}

}  // namespace eng
