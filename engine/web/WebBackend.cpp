/*
 * Runs the game inside a browser page. The page reports sizes and input through the exported kg_
 * functions, which hand them to the single current backend, and either the browser's animation
 * callback or kg_step advances the simulation in fixed steps. Input and steps share one clock, the
 * frame counter times the interval, so a recording lines up with the frames. After the steps
 * present() shows the picture once, through a WebGL canvas or as software pixels, and falls back
 * from the first to the second if it fails. start() has to come first; end() takes effect once.
 */
#include "engine/web/WebBackend.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ExitStatus.h"
#include "engine/FrameView.h"
#include "engine/GameName.h"
#include "engine/GpuCanvas.h"
#include "engine/InputRecorder.h"
#include "engine/KeyListener.h"
#include "engine/LaunchTimeline.h"
#include "engine/Log.h"
#include "engine/MouseWheel.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/ScriptPlayer.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace eng {
namespace {

// Pointer presses and the wheel's gestures use the same touch id, so they must not overlap;
// pointerDown_ and wheel_->isPlaying() keep them apart.
constexpr int kTouchId = 0;
// A late animation callback catches up at most this many steps, then the
// clock is let go (a tab in the background, a debugger).
constexpr int kMostStepsPerCallback = 4;
// Compared with what is still owed after the steps. With 60 steps a second, four steps pay back
// about 67 ms: a gap of 200 ms is worked off over several callbacks, while after a gap of 1000 ms
// the remaining 933 ms are dropped.
constexpr double kLetGoAfterMs = 250.0;

// Set in start() before the application launches and cleared by the destructor; the kg_ functions
// test it for null.
WebBackend* current = nullptr;

// The frame's pixels as the canvas's ImageData wants them: bytes R, G, B, A.
void toCanvasBytes(const SDL_Surface* frame, std::vector<uint32_t>& out) {
    size_t w = static_cast<size_t>(frame->w), h = static_cast<size_t>(frame->h);
    out.resize(w * h);
    const auto* rows = static_cast<const uint8_t*>(frame->pixels);
    for (size_t y = 0; y < h; ++y) {
        // Rows are found by the pitch, as a surface's rows may be padded beyond w pixels; the
        // output is packed without gaps.
        const auto* in = reinterpret_cast<const uint32_t*>(rows + y * static_cast<size_t>(frame->pitch));
        uint32_t* to = out.data() + y * w;
        for (size_t x = 0; x < w; ++x) {
            uint32_t p = in[x];  // 0xAARRGGBB
            // WebAssembly is little-endian, so the word 0xAABBGGRR lies in memory as R, G, B, A.
            // Red and blue change places, 0xFF112233 becoming 0xFF332211, and alpha is forced to
            // opaque.
            to[x] = 0xff000000u | (p & 0x0000ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
        }
    }
}

// The name of the renderer behind the browser's WebGL, asked of a canvas of
// its own (a canvas keeps the first kind of context it gives); "" when the
// browser has no WebGL or says it would be slow (a major performance caveat).
std::string webglRenderer() {
    char name[256] = {};
    MAIN_THREAD_EM_ASM(
        {
            var text = "";
            try {
                var gl = document.createElement('canvas').getContext('webgl',
                                                                     {failIfMajorPerformanceCaveat : true});
                if (gl) {
                    var info = gl.getExtension('WEBGL_debug_renderer_info');
                    // Falls back to the word "WebGL" so that a working context does not give an
                    // empty name, which chooseWebGL() takes to mean there is none.
                    text =
                        String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || "WebGL");
                    // Browsers limit how many WebGL contexts are alive at once, so the probe gives
                    // its own up now instead of waiting for garbage collection.
                    var lose = gl.getExtension('WEBGL_lose_context');
                    if (lose) lose.loseContext();
                }
            } catch (e) {
                text = "";
            }
            stringToUTF8(text, $0, $1);
        },
        name, static_cast<int>(sizeof name));
    return name;
}

}  // namespace

WebBackend* WebBackend::get() {
    return current;
}

// Decides from the renderer's name alone and fills `reason` on both outcomes, for the log.
bool WebBackend::chooseWebGL(const std::string& renderer, std::string& reason) {
    if (renderer.empty()) {
        reason = "no WebGL on a graphics processor";
        return false;
    }
    std::string lower = renderer;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool onProcessor = RenderPath::isSoftwareRasteriser(renderer);
    // These names are looked for in the lower-case copy, so the browser's spelling does not
    // matter. They can only add to the verdict of isSoftwareRasteriser(), not overturn it.
    for (const char* name : {"swiftshader", "basic render driver"})
        if (lower.find(name) != std::string::npos) onProcessor = true;
    if (onProcessor) {
        reason = "WebGL is " + renderer + ", on the processor";
        return false;
    }
    reason = renderer;
    return true;
}

WebBackend::WebBackend(const Settings& settings)
    : settings_(settings), wheel_(std::make_unique<MouseWheel>()) {
    Director* director = Director::getInstance();
    director->setView(std::make_unique<FrameView>(GameName::title(), settings.frameSize));
    // Drawing is left to present(), which calls ensureRendered(); several steps caught up in one
    // callback then need only one picture.
    director->setRenderEveryFrame(false);
    TextureCache* textures = director->getTextureCache();
    if (settings.paced) {
        // The headless run's frames: pictures delivered at fixed frames, and
        // every draw waits for its pictures.
        textures->setDeterministicDelivery(true);
        director->setWaitForPictures(true);
    } else {
        director->setWaitForPictures(false);
    }
    if (!settings.recordFile.empty()) {
        auto recorder = std::make_unique<InputRecorder>();
        // The recorder is kept only once its file is open, so a null recorder_ means "not
        // recording" everywhere below and play goes on without it.
        if (recorder->open(settings.recordFile, settings.recordHeader)) {
            recorder_ = std::move(recorder);
            textures->setDeterministicDelivery(true);
        } else {
            log("Web: cannot write the recording %s", settings.recordFile.c_str());
        }
    }
    // GPU mode tries WebGL without asking what is behind it; AUTO probes first. A failure further
    // down leaves gpu_ null, which selects software drawing.
    bool gpu = settings.renderer == RenderPath::Mode::GPU;
    if (settings.renderer == RenderPath::Mode::AUTO) {
        std::string reason;
        gpu = chooseWebGL(webglRenderer(), reason);
        log("Web: renderer auto: %s", reason.c_str());
    }
    if (gpu) {
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log("Web: no video (%s); drawing in software", SDL_GetError());
        } else {
            int w = static_cast<int>(settings.frameSize.width),
                h = static_cast<int>(settings.frameSize.height);
            window_ = SDL_CreateWindow(GameName::title().c_str(), 0, 0, w, h, SDL_WINDOW_SHOWN);
            // SDL reads this hint when a texture is created, so it is set before the canvas can
            // make one.
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
            presenter_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
            if (presenter_) {
                Texture::setEnlargeStored(false);  // WebGL scales the stored pixels itself
                gpu_ = std::make_unique<GpuCanvas>(presenter_);
                director->setGpuCanvas(gpu_.get());
                log("Web: drawing with the WebGL renderer");
            } else {
                log("Web: no WebGL renderer (%s); drawing in software", SDL_GetError());
            }
        }
    }
    if (!gpu_) log("Web: drawing in software into the canvas");
}

WebBackend::~WebBackend() {
    // The order matters: the Director holds a raw pointer to the canvas, the canvas draws through
    // the renderer, and the renderer belongs to the window.
    Director::reset();
    gpu_.reset();
    if (presenter_) SDL_DestroyRenderer(presenter_);
    if (window_) SDL_DestroyWindow(window_);
    if (current == this) current = nullptr;
}

int WebBackend::start(std::unique_ptr<Application> app, std::unique_ptr<ScriptPlayer> script,
                      const Settings& settings) {
    // Lives for the rest of the page: main() is left without unwinding.
    auto* backend = new WebBackend(settings);
    current = backend;
    backend->app_ = std::move(app);
    backend->script_ = std::move(script);
    // A script acts at fixed frames, so pictures must also arrive at fixed frames, however fast
    // they load.
    if (backend->script_) Director::getInstance()->getTextureCache()->setDeterministicDelivery(true);
    backend->app_->initDrawingSurfaceAttrs();
    if (!backend->app_->applicationDidFinishLaunching()) {
        // Deleting the backend also destroys the application and script it owns and clears
        // `current`, so later page calls find no backend.
        delete backend;
        return 1;
    }
    // The page sizes the canvas now that the frame's shape is known.
    MAIN_THREAD_EM_ASM(
        {
            if (Module.kgStarted) Module.kgStarted($0, $1);
        },
        settings.frameSize.width, settings.frameSize.height);
    // The clock starts after the launch, so the time spent launching is not owed as steps.
    backend->nextStep_ = emscripten_get_now();
    // The page's paced mode steps on request; otherwise every animation
    // frame of the browser runs the steps that are due.
    emscripten_set_main_loop_arg(&WebBackend::animationFrame, backend, 0, 1);
    return 0;  // not reached: the main loop never returns to main()
}

void WebBackend::animationFrame(void* self) {
    static_cast<WebBackend*>(self)->onAnimationFrame();
}

// The time stamp for input arriving between steps: that of the step that will see it. After 120
// frames at 1/60 s it is 121/60 s, the same t stepFrame() computes once it has counted the frame.
double WebBackend::nextFrameTime() const {
    return static_cast<double>(frames_ + 1) * Director::getInstance()->getAnimationInterval();
}

void WebBackend::onAnimationFrame() {
    if (ended_) return;
    Director* director = Director::getInstance();
    // SDL's own queue (the WebGL canvas's events): input comes from the page.
    SDL_Event e;
    // Drained in paced mode too, since the canvas must hear of device and target resets whoever
    // drives the steps.
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_RENDER_DEVICE_RESET && gpu_) gpu_->onDeviceReset();
        if (e.type == SDL_RENDER_TARGETS_RESET && gpu_) gpu_->onTargetsReset();
    }
    if (director->isEnding() || ExitStatus::isStopRequested()) {
        end();
        return;
    }
    // From here on kg_step drives the frames; the callback has only handled resets and a requested
    // end.
    if (settings_.paced) return;
    double now = emscripten_get_now();
    if (!director->isAnimating()) {
        // Moves the clock along while nothing animates, so the pause is not caught up afterwards.
        nextStep_ = now;
        return;
    }
    double interval = director->getAnimationInterval() * 1000.0;
    double began = now;
    int steps = 0;
    // `now` is read once, so time the steps themselves take counts at the next callback. With
    // nextStep_ at 100, `now` at 140 and an interval of 16.7 ms, steps fall due at 100, 116.7 and
    // 133.4, and nextStep_ ends at 150.1.
    while (now >= nextStep_ && steps < kMostStepsPerCallback && !director->isEnding()) {
        stepFrame();
        nextStep_ += interval;
        ++steps;
        if (script_ && script_->isQuitRequested()) break;
    }
    if (now - nextStep_ > kLetGoAfterMs) nextStep_ = now;
    // A display faster than the step rate gets callbacks with no step due; the canvas then keeps
    // its picture.
    if (steps == 0) return;
    present();
    LaunchTimeline& timeline = LaunchTimeline::instance();
    if (timeline.isActive()) timeline.frameShown(emscripten_get_now() - began, director->isLaunchSettled());
    // Checked after present(), so the last frame is shown before the run ends.
    if ((script_ && script_->isQuitRequested()) || director->isEnding()) end();
}

// Runs the steps back to back without looking at the clock, stopping early if the game ends.
// Without `show` nothing is presented, which lets the page skip ahead.
void WebBackend::stepFrames(int frames, bool show) {
    Director* director = Director::getInstance();
    for (int i = 0; i < frames && !ended_ && !director->isEnding(); ++i) stepFrame();
    if (show) present();
    if (director->isEnding() || (script_ && script_->isQuitRequested())) end();
}

void WebBackend::stepFrame() {
    Director* director = Director::getInstance();
    double interval = director->getAnimationInterval();
    // The wheel's gesture touches, delivered as the window delivers them.
    if (!pointerDown_) {
        // Asked only while no pointer is down, because both would use the same touch id. Each
        // touch goes to the game and to the recording at the same point, before the frame is
        // counted, so nextFrameTime() names this very step.
        for (const MouseWheel::Touch& t : wheel_->nextFrame(director->getRunningScene())) {
            EventDispatcher* events = director->getEventDispatcher();
            double at = nextFrameTime();
            if (t.phase == MouseWheel::Phase::PRESS) {
                events->touchBegan(kTouchId, t.at);
                if (recorder_) recorder_->press(at, t.at);
            } else if (t.phase == MouseWheel::Phase::MOVE) {
                events->touchMoved(kTouchId, t.at);
                if (recorder_) recorder_->move(at, t.at);
            } else {
                events->touchEnded(kTouchId, t.at);
                if (recorder_) recorder_->release(at, t.at);
            }
        }
    }
    ++frames_;
    // Multiplied from the counter, not added up step by step, so rounding errors do not build up
    // over a long session.
    double t = static_cast<double>(frames_) * interval;
    if (script_) script_->beforeFrame(t);
    director->updateFrame(static_cast<float>(interval));
    if (script_) script_->afterFrame(t);
}

void WebBackend::updateRenderScale() {
    Director* director = Director::getInstance();
    const Size& frame = settings_.frameSize;
    // The page has not given a usable size yet; the scale stays as it is.
    if (pixelW_ <= 0 || pixelH_ <= 0) return;
    // Drawn at the size shown; in software never finer than the frame (the
    // page scales a smaller canvas up), through WebGL at the canvas's pixels.
    float scale =
        std::min(static_cast<float>(pixelW_) / frame.width, static_cast<float>(pixelH_) / frame.height);
    // Close to the frame's own size (a phone's 1071 pixels for 1080), the
    // frame is drawn at its size and the browser fits the canvas: pictures
    // are then copied, not sampled at every frame.
    if (!gpu_ && scale >= 0.95f) scale = 1.0f;
    // The smaller ratio fits the whole frame: 1080 by 1920 shown in 540 by 1200 pixels gives
    // min(0.5, 0.625) = 0.5. At double the frame's size software stays at 1 while WebGL draws at
    // 2.
    if (!gpu_) scale = std::min(1.0f, scale);
    director->setRenderScale(scale);
    if (window_) SDL_SetWindowSize(window_, pixelW_, pixelH_);
    // The frame starts at the canvas's corner without bars, which is also what cssToDesign()
    // assumes.
    if (gpu_) gpu_->setOrigin(0, 0);
}

// Keeps two sizes: CSS units for mapping the pointer and device pixels for drawing. A width of 360
// at a ratio of 2.5 is 900 pixels; a ratio that is not positive counts as 1.
void WebBackend::resize(double cssWidth, double cssHeight, double devicePixelRatio) {
    cssW_ = cssWidth;
    cssH_ = cssHeight;
    double dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    pixelW_ = static_cast<int>(std::lround(cssWidth * dpr));
    pixelH_ = static_cast<int>(std::lround(cssHeight * dpr));
    updateRenderScale();
    // Drawn here explicitly, as the loop presents nothing while the Director is not animating or
    // the page does the pacing.
    Director::getInstance()->render();
    present();
}

// Scales each axis from CSS units to the frame, then lets the view map that to design space: x 180
// on a canvas 360 wide is 540 in a frame of 1080. Before the first resize it returns false and
// leaves `design` untouched.
bool WebBackend::cssToDesign(double x, double y, Vec2& design) const {
    if (cssW_ <= 0 || cssH_ <= 0) return false;
    const Size& frame = settings_.frameSize;
    Vec2 inFrame(static_cast<float>(x * frame.width / cssW_), static_cast<float>(y * frame.height / cssH_));
    design = Director::getInstance()->getView()->frameToDesign(inFrame);
    return true;
}

// Phases: 0 press, 1 move, 2 release, 3 taken back by the browser, 4 move without a press.
// Positions are dropped until a size is known.
void WebBackend::pointer(int phase, double cssX, double cssY) {
    Vec2 at;
    if (!cssToDesign(cssX, cssY, at)) return;
    if (phase == 4) {  // the mouse moved without a press: where the wheel acts
        pointerAt_ = at;
        return;
    }
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    double when = nextFrameTime();
    pointerAt_ = at;
    switch (phase) {
        case 0:
            // A second press, or one during a wheel gesture, is ignored. pointerDown_ is then not
            // set by it, so after a press refused for the wheel its moves and release are ignored
            // as well.
            if (pointerDown_ || wheel_->isPlaying()) return;
            wheel_->cancelPending();
            pointerDown_ = true;
            events->touchBegan(kTouchId, at);
            if (recorder_) recorder_->press(when, at);
            break;
        case 1:
            if (!pointerDown_) return;
            events->touchMoved(kTouchId, at);
            if (recorder_) recorder_->move(when, at);
            break;
        case 2:
        case 3:
            if (!pointerDown_) return;
            pointerDown_ = false;
            // A touch the browser took back (a system gesture) ends where it
            // was, as a release does in the window.
            events->touchEnded(kTouchId, at);
            if (recorder_) recorder_->release(when, at);
            break;
        default:
            break;
    }
}

void WebBackend::wheel(double notches) {
    // Cuts towards zero: 0.6 scrolls nothing and -2.7 counts as -2. The fraction is not carried
    // over to the next call.
    int whole = static_cast<int>(notches);
    if (whole != 0 && !pointerDown_) wheel_->addNotches(whole, pointerAt_);
}

void WebBackend::back() {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    // Press and release come in one call with no step between them, and the recording holds them
    // as a single entry.
    events->keyPressed(KeyCode::BACK);
    events->keyReleased(KeyCode::BACK);
    if (recorder_) recorder_->back(nextFrameTime());
}

void WebBackend::visibility(bool hidden) {
    if (!app_) return;
    if (hidden) {
        app_->applicationDidEnterBackground();
    } else {
        app_->applicationWillEnterForeground();
        // Restarts the clock so that the time spent hidden is not caught up.
        nextStep_ = emscripten_get_now();
    }
}

bool WebBackend::isLaunchSettled() const {
    return Director::getInstance()->isLaunchSettled();
}

void WebBackend::present() {
    Director* director = Director::getInstance();
    // Drawing comes before the failure check, so a failure during this very frame is noticed and
    // the frame drawn again in software.
    director->ensureRendered();
    if (gpu_ && gpu_->hasFailed()) {
        // The WebGL canvas cannot go back to a 2D context: the software frame
        // is shown through the same renderer from now on.
        director->setGpuCanvas(nullptr);
        // Destroyed only after the Director has dropped its pointer to it. presenter_ stays, as
        // presentSoftware() still shows frames through it.
        gpu_.reset();
        Texture::setEnlargeStored(true);
        log("Web: the WebGL renderer failed; drawing in software");
        // Needed because the software path limits the scale to 1, while WebGL may have been
        // drawing finer.
        updateRenderScale();
        director->render();
    }
    Renderer* renderer = director->getRenderer();
    if (!renderer || !renderer->isValid()) return;
    // The canvas is presented only if the renderer is actually drawing into it; otherwise the
    // picture is in the frame surface.
    if (gpu_ && renderer->getGpuCanvas() == gpu_.get())
        gpu_->present();
    else
        presentSoftware();
    // The page times the first frame and the first one that takes a touch.
    if (!announcedSettled_) {
        // kgShown is called after every shown frame up to and including the first settled one,
        // then no more.
        announcedSettled_ = director->isLaunchSettled();
        MAIN_THREAD_EM_ASM({
            if (Module.kgShown) Module.kgShown();
        });
    }
}

void WebBackend::presentSoftware() {
    SDL_Surface* frame = Director::getInstance()->getRenderer()->getFrameSurface();
    if (!frame) return;
    if (presenter_) {
        // A WebGL canvas that fell back: the frame as one texture.
        SDL_Texture* texture = SDL_CreateTextureFromSurface(presenter_, frame);
        if (!texture) return;
        SDL_RenderClear(presenter_);
        // Null rectangles stretch the whole frame over the whole canvas, so a frame drawn smaller
        // still fills it.
        SDL_RenderCopy(presenter_, texture, nullptr, nullptr);
        SDL_RenderPresent(presenter_);
        SDL_DestroyTexture(texture);
        return;
    }
    // Static so that its memory is reused from frame to frame.
    static std::vector<uint32_t> bytes;
    toCanvasBytes(frame, bytes);
    // This call returns only after the script has run, so the pixels are copied out before `bytes`
    // changes. The 2D context is kept on Module and made once.
    MAIN_THREAD_EM_ASM(
        {
            var canvas = Module.canvas;
            if (!canvas) return;
            if (canvas.width != $1 || canvas.height != $2) {
                // An ImageData has a fixed size, so a new canvas size throws the old one away and
                // a matching one is made below.
                canvas.width = $1;
                canvas.height = $2;
                Module.kgImage = null;
            }
            var context = Module.kgContext || (Module.kgContext = canvas.getContext('2d', {alpha : false}));
            if (!Module.kgImage) Module.kgImage = context.createImageData($1, $2);
            Module.kgImage.data.set(HEAPU8.subarray($0, $0 + $1 * $2 * 4));
            context.putImageData(Module.kgImage, 0, 0);
        },
        bytes.data(), frame->w, frame->h);
}

void WebBackend::end() {
    if (ended_) return;
    // Set first, so that a call coming back here from onEnd does nothing.
    ended_ = true;
    emscripten_cancel_main_loop();
    if (recorder_)
        recorder_->finish(static_cast<double>(frames_) * Director::getInstance()->getAnimationInterval());
    LaunchTimeline::instance().write();
    if (settings_.onEnd) settings_.onEnd();
    // Read after onEnd, so a status set there still reaches the page.
    int code = ExitStatus::get();
    MAIN_THREAD_EM_ASM(
        {
            if (Module.kgEnded) Module.kgEnded($0);
        },
        code);
}

}  // namespace eng

// ---- the page's entry points ---------------------------------------------------
extern "C" {

// The page calls these by name: C linkage keeps the names plain and EMSCRIPTEN_KEEPALIVE keeps
// functions no C++ code calls. Without a backend the input calls do nothing.
EMSCRIPTEN_KEEPALIVE void kg_resize(double cssWidth, double cssHeight, double devicePixelRatio) {
    if (eng::WebBackend* b = eng::WebBackend::get()) b->resize(cssWidth, cssHeight, devicePixelRatio);
}
EMSCRIPTEN_KEEPALIVE void kg_pointer(int phase, double x, double y) {
    if (eng::WebBackend* b = eng::WebBackend::get()) b->pointer(phase, x, y);
}
EMSCRIPTEN_KEEPALIVE void kg_wheel(double notches) {
    if (eng::WebBackend* b = eng::WebBackend::get()) b->wheel(notches);
}
EMSCRIPTEN_KEEPALIVE void kg_back() {
    if (eng::WebBackend* b = eng::WebBackend::get()) b->back();
}
EMSCRIPTEN_KEEPALIVE void kg_visibility(int hidden) {
    if (eng::WebBackend* b = eng::WebBackend::get()) b->visibility(hidden != 0);
}
// The way frames advance in paced mode; `show` of 0 steps without presenting.
EMSCRIPTEN_KEEPALIVE void kg_step(int frames, int show) {
    if (eng::WebBackend* b = eng::WebBackend::get()) b->stepFrames(frames, show != 0);
}
// Returned as a double because that is a JavaScript number; counts are exact up to 2^53.
EMSCRIPTEN_KEEPALIVE double kg_frames() {
    eng::WebBackend* b = eng::WebBackend::get();
    return b ? static_cast<double>(b->getFramesRun()) : 0.0;
}
EMSCRIPTEN_KEEPALIVE int kg_in_transition() {
    // May be null before launch, in which case the answer is 0.
    eng::Director* director = eng::Director::existing();
    return director && director->isInTransition() ? 1 : 0;
}
// 0 means either that the launch has not settled or that there is no backend.
EMSCRIPTEN_KEEPALIVE int kg_settled() {
    eng::WebBackend* b = eng::WebBackend::get();
    return b && b->isLaunchSettled() ? 1 : 0;
}
}
