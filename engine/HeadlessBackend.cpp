/*
 * Drives the shared Director by hand instead of from a window's event loop. The constructor gives
 * it a view and switches off drawing on every step, launch runs the application's hooks, and each
 * stepFrame then advances the game by one animation interval. Touch and key calls go straight to
 * the event dispatcher and step nothing themselves, so a caller steps frames in between to let the
 * game react. The run method is the same loop with a script called around each step, a time limit
 * and optional timing output.
 */
#include "engine/HeadlessBackend.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ExitStatus.h"
#include "engine/FrameView.h"
#include "engine/KeyListener.h"
#include "engine/LaunchTimeline.h"
#include "engine/LaunchTimeline.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/ScriptPlayer.h"
#include "engine/TextureCache.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace eng {
namespace {

constexpr int kTouchId = 0;

}  // namespace

HeadlessBackend::HeadlessBackend(const Size& frameSize, const std::string& title) {
    Director* director = Director::getInstance();
    director->setView(std::make_unique<FrameView>(title, frameSize));
    director->getTextureCache()->setDeterministicDelivery(true);
    director->setRenderEveryFrame(false);
}

HeadlessBackend::~HeadlessBackend() {
    Director::reset();
}

// The application is only borrowed: it must outlive later minimize and restore calls, which do
// nothing before launch.
bool HeadlessBackend::launch(Application& app) {
    app_ = &app;
    app.initDrawingSurfaceAttrs();
    return app.applicationDidFinishLaunching();
}

void HeadlessBackend::stepFrame() {
    Director* director = Director::getInstance();
    // Counted before the step, so code running inside the frame already sees this frame in
    // getSimulatedTime.
    ++frames_;
    director->drawFrame(static_cast<float>(director->getAnimationInterval()));
}

void HeadlessBackend::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) stepFrame();
}

void HeadlessBackend::stepSeconds(double seconds) {
    double interval = Director::getInstance()->getAnimationInterval();
    // With an interval of 1/60 s, 0.04 s is 2.4 frames and runs 2.
    stepFrames(static_cast<int>(std::lround(seconds / interval)));
}

double HeadlessBackend::getSimulatedTime() const {
    // Uses the current interval for all frames so far, so changing the interval also rescales the
    // time already passed.
    return static_cast<double>(frames_) * Director::getInstance()->getAnimationInterval();
}

void HeadlessBackend::touchDown(const Vec2& at) {
    Director::getInstance()->getEventDispatcher()->touchBegan(kTouchId, at);
}
void HeadlessBackend::touchMove(const Vec2& at) {
    Director::getInstance()->getEventDispatcher()->touchMoved(kTouchId, at);
}
void HeadlessBackend::touchUp(const Vec2& at) {
    Director::getInstance()->getEventDispatcher()->touchEnded(kTouchId, at);
}
void HeadlessBackend::touchCancel(const Vec2& at) {
    Director::getInstance()->getEventDispatcher()->touchCancelled(kTouchId, at);
}

void HeadlessBackend::tap(const Vec2& at) {
    touchDown(at);
    stepFrame();
    touchUp(at);
    stepFrame();
}

void HeadlessBackend::drag(const Vec2& from, const Vec2& to, double seconds) {
    double interval = Director::getInstance()->getAnimationInterval();
    // At least one move is sent, even for a zero duration. At 1/60 s, 0.1 s gives 6 moves, each a
    // sixth of the way, after one frame for the press.
    int frames = std::max(1, static_cast<int>(std::lround(seconds / interval)));
    touchDown(from);
    stepFrame();
    for (int i = 1; i <= frames; ++i) {
        touchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        // The release shares the last move's frame, so the touch does not rest at the end point
        // for an extra frame.
        if (i == frames) touchUp(to);
        stepFrame();
    }
}

void HeadlessBackend::back() {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    events->keyPressed(KeyCode::BACK);
    events->keyReleased(KeyCode::BACK);
}

void HeadlessBackend::minimize() {
    if (app_) app_->applicationDidEnterBackground();
}

void HeadlessBackend::restore() {
    if (app_) app_->applicationWillEnterForeground();
}

bool HeadlessBackend::saveScreenshot(const std::string& path) {
    Director* director = Director::getInstance();
    // Steps alone do not draw, so the current frame must be rendered before it is saved.
    director->ensureRendered();
    Renderer* renderer = director->getRenderer();
    return renderer && renderer->saveFrame(path);
}

int HeadlessBackend::run(ScriptPlayer* script, double seconds, const std::string& screenshotFile) {
    Director* director = Director::getInstance();
    double interval = director->getAnimationInterval();
    // A script that has already finished counts as none here and gets the 10 second limit.
    bool untilQuit = seconds < 0 && script && !script->isFinished();
    // An unfinished script without a time limit is still capped at 86400 simulated seconds, so one
    // that never quits cannot run forever. Zero seconds steps no frame.
    uint64_t limit = seconds >= 0
                         ? static_cast<uint64_t>(std::llround(seconds / interval))
                         : static_cast<uint64_t>(std::llround((untilQuit ? 86400.0 : 10.0) / interval));
    // Timing a launch: every frame is drawn, as a window would show it.
    LaunchTimeline& timeline = LaunchTimeline::instance();
    // KESTRELGATE_FRAME_TIMES=FILE: every frame drawn, and its time (update
    // and drawing) written as "FRAME MILLISECONDS IN_CROSS_FADE" (./bench web).
    const char* frameTimes = std::getenv("KESTRELGATE_FRAME_TIMES");
    std::FILE* frameLog = frameTimes && *frameTimes ? std::fopen(frameTimes, "w") : nullptr;
    for (uint64_t k = 1; k <= limit; ++k) {
        double t = static_cast<double>(k) * interval;
        // Taken before the script's input, so handling that input counts towards the frame's time.
        double began = timeline.isActive() || frameLog ? timeline.millisecondsSinceStart() : 0.0;
        if (script) script->beforeFrame(t);
        stepFrame();
        if (script) script->afterFrame(t);
        if (timeline.isActive()) {
            // Drawing is forced before the clock is read again; otherwise the figure would cover
            // the update alone.
            director->ensureRendered();
            timeline.frameShown(timeline.millisecondsSinceStart() - began, director->isLaunchSettled());
        }
        if (frameLog) {
            director->ensureRendered();
            std::fprintf(frameLog, "%llu %.3f %d\n", static_cast<unsigned long long>(frames_),
                         timeline.millisecondsSinceStart() - began, director->isInTransition() ? 1 : 0);
        }
        // Checked after the step, so the frame in which the stop was asked for is complete and
        // already logged.
        if ((script && script->isQuitRequested()) || director->isEnding() || ExitStatus::isStopRequested())
            break;
    }
    timeline.write();
    if (frameLog) std::fclose(frameLog);
    // Shows the state after the last step. Only a screenshot that fails makes this return 1; a
    // requested stop does not change the result here.
    if (!screenshotFile.empty() && !saveScreenshot(screenshotFile)) {
        log("Screenshot %s could not be written", screenshotFile.c_str());
        return 1;
    }
    return 0;
}

}  // namespace eng
