#pragma once

#include "engine/LaunchOptions.h"
#include "engine/Size.h"
#include "engine/Vec2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class Application;
class GpuCanvas;
class InputRecorder;
class MouseWheel;
class ScriptPlayer;

// Runs the game in a browser page (the WebAssembly build). The page (web/)
// owns the canvas and the input: it hands every pointer event, wheel notch,
// back gesture and visibility change to the exported kg_* functions below,
// in CSS pixels of the canvas. Frames run from the browser's animation
// callback, never from a loop of our own, in the same fixed steps of the
// frame interval as the window (a late callback runs several steps, then
// draws once), so a recording made here replays headless to the same frames.
// The frame is drawn by the software rasteriser at the canvas's device pixel
// size (letter-boxed as in the window) and put into the canvas's 2D context;
// with the gpu renderer the scene goes through SDL's WebGL renderer instead
// (a GpuCanvas), as the window's accelerated path does. `auto` takes WebGL
// only where the browser runs it on a graphics processor, as the window does
// with GL: a browser without one (SwiftShader, llvmpipe) draws it on the
// processor, several times slower than the software rasteriser.
//
// Paced mode (the page's `pace=test`) runs no frame of its own: the page
// steps frames on request, pictures arrive as headless delivers them and
// every draw waits for its pictures, so a test that sends touches between
// steps sees the headless run's frames and save.
class WebBackend {
public:
    struct Settings {
        Size frameSize{1080, 1920};
        bool paced = false;
        RenderPath::Mode renderer = RenderPath::Mode::AUTO;
        std::string recordFile;
        std::string recordHeader;
        std::function<void()> onEnd;  // the game ended: close what it holds
    };

    // Launches the application and hands the frames to the browser. Returns
    // only when the launch failed (with its exit status); otherwise the
    // program's main() is left for good and the page drives the game.
    static int start(std::unique_ptr<Application> app, std::unique_ptr<ScriptPlayer> script,
                     const Settings& settings);
    static WebBackend* get();
    // Whether `auto` draws with a browser's WebGL: `renderer` is its renderer's
    // name (WEBGL_debug_renderer_info), "" when the browser gives no WebGL
    // without a major performance caveat. `reason` says why, for the log.
    static bool chooseWebGL(const std::string& renderer, std::string& reason);

    // ---- what the page calls (through the exported functions) ------------
    void resize(double cssWidth, double cssHeight, double devicePixelRatio);
    // 0 down, 1 move, 2 up, 3 cancel, 4 a hover (the mouse without a press)
    void pointer(int phase, double cssX, double cssY);
    void wheel(double notches);
    void back();
    void visibility(bool hidden);
    // Paced mode: runs frames; the canvas shows the last one when `show` is set.
    void stepFrames(int frames, bool show);
    uint64_t getFramesRun() const { return frames_; }
    bool isLaunchSettled() const;

    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

private:
    explicit WebBackend(const Settings& settings);
    static void animationFrame(void* self);
    void onAnimationFrame();
    void stepFrame();
    void present();
    void presentSoftware();
    void updateRenderScale();
    void end();
    bool cssToDesign(double x, double y, Vec2& design) const;
    double nextFrameTime() const;

    Settings settings_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<ScriptPlayer> script_;
    std::unique_ptr<InputRecorder> recorder_;
    std::unique_ptr<MouseWheel> wheel_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* presenter_ = nullptr;
    std::unique_ptr<GpuCanvas> gpu_;
    double cssW_ = 0, cssH_ = 0;
    int pixelW_ = 0, pixelH_ = 0;  // the canvas's backing store
    bool pointerDown_ = false;
    Vec2 pointerAt_;
    uint64_t frames_ = 0;
    double nextStep_ = 0.0;  // milliseconds, the page's clock
    bool ended_ = false;
    bool announcedSettled_ = false;
};

}  // namespace eng
