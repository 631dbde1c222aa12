#pragma once

#include "engine/Size.h"
#include "engine/Vec2.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace eng {

class Application;
class FrameTimeOverlay;
class InputRecorder;
class ScriptPlayer;

// Runs the game in a desktop window. The scene is drawn by the same software
// renderer as in the headless mode, at the size the window shows it (pictures
// resampled once to that scale, re-made when the window is resized), and
// shown letter-boxed, so the window shows the headless picture at its size. The left mouse
// button is the touch, Escape is the back key, F11 toggles fullscreen, and
// minimising and restoring the window call the application's background and
// foreground hooks. The simulation runs in fixed steps of the frame interval
// whatever the machine's speed (a slow frame is caught up by several steps
// before the next drawing), so a session recorded with startRecording()
// plays back headless to the same frames.
class WindowBackend {
public:
    WindowBackend(const Size& frameSize, float scale, const std::string& title);
    ~WindowBackend();
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    static bool isDisplayAvailable();
    bool isOpen() const { return window_ != nullptr; }
    int run(Application& app, ScriptPlayer* script, const std::string& screenshotFile);
    void setShowFrameTime(bool show);
    // Writes the session's input to `file` (see InputRecorder); pictures are
    // then delivered as headless delivers them, so the replay sees the same
    // frames. False when the file cannot be written.
    bool startRecording(const std::string& file, const std::string& header);

    // The parts of run(), for tests that drive the window frame by frame.
    bool launch(Application& app);
    void handleEvents();  // every SDL event waiting, through the game's input
    void stepFrame();     // one fixed simulation step (the script, the recording)
    void present();
    void finish();  // the recording's last line
    uint64_t getFramesRun() const { return frames_; }
    // The current frame drawn at the frame size, pictures waited for: the
    // very picture a headless screenshot of this frame is.
    bool saveFullFrame(const std::string& path);
    // Where a design point shows in the window (window coordinates).
    bool designToWindow(const Vec2& design, int& x, int& y) const;
    double getSimulatedTime() const;

private:
    void handleEvent(const SDL_Event& e);
    void updateRenderScale();
    void outputSize(int& w, int& h) const;  // in pixels
    bool windowToDesign(int x, int y, float& dx, float& dy) const;

    Size frameSize_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* presenter_ = nullptr;
    SDL_Texture* screen_ = nullptr;
    int screenW_ = 0, screenH_ = 0;
    bool fullscreen_ = false;
    bool mouseDown_ = false;
    uint64_t frames_ = 0;
    Application* app_ = nullptr;
    ScriptPlayer* script_ = nullptr;
    std::unique_ptr<FrameTimeOverlay> overlay_;
    std::unique_ptr<InputRecorder> recorder_;
};

}  // namespace eng
