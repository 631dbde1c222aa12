#pragma once

#include "engine/GameName.h"
#include "engine/Size.h"
#include "engine/Vec2.h"

#include <cstdint>
#include <string>

namespace eng {

class Application;
class ScriptPlayer;

// Runs the game without a window or display: simulated time in fixed steps of
// the frame interval; a frame is drawn into the renderer's offscreen frame
// when it is looked at (a screenshot, a pixel read), so any frame can be
// written as a PNG and long runs cost little. Texture loads complete at frames that do not
// depend on the machine's speed, so the same options and script give the same
// frames. Tests drive it directly: step frames, touch in design coordinates,
// press back, minimise and restore, take screenshots.
class HeadlessBackend {
public:
    explicit HeadlessBackend(const Size& frameSize, const std::string& title = GameName::title());
    ~HeadlessBackend();  // tears the director down
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    bool launch(Application& app);  // the surface hook, then the launch hook

    void stepFrame();
    void stepFrames(int frames);
    void stepSeconds(double seconds);  // rounded to whole frames
    uint64_t getFramesRun() const { return frames_; }
    double getSimulatedTime() const;

    // Input in design coordinates, delivered before the next frame.
    void touchDown(const Vec2& at);
    void touchMove(const Vec2& at);
    void touchUp(const Vec2& at);
    void touchCancel(const Vec2& at);
    void tap(const Vec2& at);  // press, one frame, release, one frame
    void drag(const Vec2& from, const Vec2& to, double seconds);
    void back();

    void minimize();  // the application's background hook
    void restore();   // and its foreground hook

    bool saveScreenshot(const std::string& path);

    // The command-line run: until `seconds` (negative: until the script quits,
    // or 10 s without one), then the screenshot if one was asked for.
    int run(ScriptPlayer* script, double seconds, const std::string& screenshotFile);

private:
    Application* app_ = nullptr;
    uint64_t frames_ = 0;
};

}  // namespace eng
