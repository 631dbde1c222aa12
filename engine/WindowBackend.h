#pragma once

#include "engine/RenderPath.h"
#include "engine/Size.h"
#include "engine/Vec2.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
union SDL_Event;

namespace eng {

class Application;
class FrameTimeOverlay;
class GpuCanvas;
class InputRecorder;
class MouseWheel;
class WindowNotice;
struct WindowPlace;
class ScriptPlayer;

// Runs the game in a desktop window. The scene is drawn at the size the
// window shows it, letter-boxed, either by the same software renderer as in
// the headless mode (pictures resampled once to that scale, re-made when the
// window is resized) or, where RenderPath takes it, by SDL's accelerated
// renderer through a GpuCanvas; either way the window shows the headless
// picture at its size, and a failing accelerated renderer hands over to the
// software one for the rest of the run. The left mouse
// button is the touch (a mouse pointer, PointerKind::MOUSE), the wheel scrolls what a drag scrolls under the
// pointer (see MouseWheel; presses in the letter-box bars do nothing, and the
// pointer shows it there), Escape is the back key, Enter, Space, the arrows
// and the digits 1 to 9 reach the key listeners, F11 toggles fullscreen,
// F12 saves a screenshot, the close button ends the game without a question
// (what the game keeps for its next start stays kept), and minimising and restoring the window call the
// application's background and foreground hooks. The window opens where it was last (see WindowPlace). The
// simulation runs in fixed steps of the frame interval whatever the machine's speed (a slow frame is caught
// up by several steps before the next drawing), so a session recorded with startRecording() plays back
// headless to the same frames. A pass of the loop in which nothing changed (see Director::needsDrawing) draws
// and shows nothing: the window keeps the frame it shows, and sitting still costs next to nothing.
class WindowBackend {
public:
    WindowBackend(const Size& frameSize, float scale, const std::string& title,
                  RenderPath::Mode renderPath = RenderPath::Mode::AUTO);
    ~WindowBackend();
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    static bool isDisplayAvailable();
    bool isOpen() const { return window_ != nullptr; }
    // Frames are drawn with the accelerated renderer (RenderPath chose it and it has not failed).
    bool isAccelerated() const { return gpu_ != nullptr; }
    GpuCanvas* getGpuCanvas() const { return gpu_.get(); }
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
    // F12: the current frame as screenshots/NAME-DATE-TIME.png (GameName) in the
    // data directory, and a notice saying where (or that it failed: logged
    // too; play goes on). Returns the file written, "" on failure.
    std::string takeScreenshot();
    const WindowNotice& getNotice() const { return *notice_; }
    // The window point shows the game (not the letter-box bars).
    bool isOverGame(int x, int y) const;
    bool isPointerOverGame() const { return pointerOverGame_; }
    SDL_Window* getWindow() const { return window_; }
    double getSimulatedTime() const;

private:
    void handleEvent(const SDL_Event& e);
    void showPointer(bool overGame);
    // The pointer with no button down: over the game at `at`, or off it. The
    // recording keeps the moves that start a new rest (see EventDispatcher).
    void hoverMoved(bool overGame, const Vec2& at, double time);
    void deliverWheel(double frameTime);
    static bool rememberedPlace(WindowPlace& place);
    void rememberPlace();  // the place in the settings, for the next run
    void updateRenderScale();
    // Asks SDL for an accelerated renderer (kept in presenter_) and says what it gave.
    void probeAccelerated(RenderPath::Probe& probe);
    void fallBackToSoftware();
    void outputSize(int& w, int& h) const;  // in pixels
    bool windowToDesign(int x, int y, float& dx, float& dy) const;

    Size frameSize_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* presenter_ = nullptr;
    SDL_Texture* screen_ = nullptr;
    std::unique_ptr<GpuCanvas> gpu_;
    int screenW_ = 0, screenH_ = 0;
    bool fullscreen_ = false;
    bool mouseDown_ = false;
    uint64_t frames_ = 0;
    Application* app_ = nullptr;
    ScriptPlayer* script_ = nullptr;
    std::unique_ptr<FrameTimeOverlay> overlay_;
    std::unique_ptr<InputRecorder> recorder_;
    std::unique_ptr<WindowNotice> notice_;
    std::unique_ptr<MouseWheel> wheel_;
    Vec2 pointer_;            // where the pointer last was, in design space
    bool hovering_ = false;   // the pointer rests on the game, no button down
    Vec2 hoverRecorded_;      // the last hover written to the recording
    float wheelRest_ = 0.0f;  // a touchpad's scroll short of a whole notch
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* refused_ = nullptr;
    bool pointerOverGame_ = true;
    bool noticeShown_ = false;  // the last frame shown had the notice on it
    struct {
        int x, y, w, h;
    } windowed_{0, 0, 0, 0};  // the last place shown windowed
};

}  // namespace eng
