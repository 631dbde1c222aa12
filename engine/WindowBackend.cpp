#include "engine/WindowBackend.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ExitStatus.h"
#include "engine/FrameTimeOverlay.h"
#include "engine/FrameView.h"
#include "engine/GameName.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/GpuCanvas.h"
#include "engine/InputRecorder.h"
#include "engine/KeyListener.h"
#include "engine/LaunchTimeline.h"
#include "engine/MouseWheel.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/ScriptPlayer.h"
#include "engine/SettingsStore.h"
#include "engine/TextureCache.h"
#include "engine/WindowNotice.h"
#include "engine/WindowPlace.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

namespace eng {
namespace {

// The mouse and the wheel's made-up touches share this id, so the two must not be down together:
// presses are ignored while the wheel plays, and the wheel waits while the button is held.
constexpr int kMouseTouchId = 0;

// The keys the game hears besides the back key: Enter (either), Space, the
// arrows and the digits 1 to 9 of the row and of the keypad.
KeyCode gameKey(SDL_Keycode sym) {
    if (sym >= SDLK_1 && sym <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::DIGIT_1) + (sym - SDLK_1));
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::DIGIT_1) + (sym - SDLK_KP_1));
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::ENTER;
        case SDLK_SPACE:
            return KeyCode::SPACE;
        case SDLK_LEFT:
            return KeyCode::LEFT;
        case SDLK_RIGHT:
            return KeyCode::RIGHT;
        case SDLK_UP:
            return KeyCode::UP;
        case SDLK_DOWN:
            return KeyCode::DOWN;
        default:
            return KeyCode::NONE;
    }
}

// The smaller of the two ratios fits the whole frame, and the halves of what is left centre it. An
// 800x400 frame in a 1000x1000 window gets scale 1.25 and the box 1000x500 at (0, 250).
SDL_Rect letterbox(int windowW, int windowH, const Size& frame) {
    float scale =
        std::min(static_cast<float>(windowW) / frame.width, static_cast<float>(windowH) / frame.height);
    int w = static_cast<int>(std::lround(frame.width * scale));
    int h = static_cast<int>(std::lround(frame.height * scale));
    return SDL_Rect{(windowW - w) / 2, (windowH - h) / 2, w, h};
}

}  // namespace

// Looks only at the environment, without opening a connection. A variable that is set but empty
// counts as no display.
bool WindowBackend::isDisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

WindowBackend::WindowBackend(const Size& frameSize, float scale, const std::string& title,
                             RenderPath::Mode renderPath)
    : frameSize_(frameSize),
      notice_(std::make_unique<WindowNotice>()),
      wheel_(std::make_unique<MouseWheel>()) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("Window: no video (%s)", SDL_GetError());
        return;
    }
    Director* director = Director::getInstance();
    director->setView(std::make_unique<FrameView>(title, frameSize));
    Size drawable = director->getView()->getDrawableSize();
    frameSize_ = drawable;
    bool scaleAsked = scale > 0.0f;
    if (!scaleAsked) {
        SDL_Rect usable{0, 0, 1280, 720};
        SDL_GetDisplayUsableBounds(0, &usable);
        scale = std::min({1.0f, 0.92f * static_cast<float>(usable.h) / drawable.height,
                          0.92f * static_cast<float>(usable.w) / drawable.width});
    }
    int w = std::max(WindowPlace::MIN_SIDE, static_cast<int>(std::lround(drawable.width * scale)));
    int h = std::max(WindowPlace::MIN_SIDE, static_cast<int>(std::lround(drawable.height * scale)));
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    // Without a scale asked for, the window comes back where it was, when
    // that place is still on a display.
    WindowPlace place;
    if (!scaleAsked && rememberedPlace(place)) {
        x = place.x;
        y = place.y;
        w = place.w;
        h = place.h;
        fullscreen_ = place.fullscreen;
    }
    windowed_ = {x, y, w, h};
    window_ = SDL_CreateWindow(title.c_str(), x, y, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window_) {
        log("Window: cannot open a window (%s)", SDL_GetError());
        return;
    }
    RenderPath::Probe probe;
    probe.gpuDevice = RenderPath::hasGpuDevice();
    if (RenderPath::shouldProbe(renderPath, probe.gpuDevice)) probeAccelerated(probe);
    std::string reason;
    if (RenderPath::choose(renderPath, probe, reason)) {
        gpu_ = std::make_unique<GpuCanvas>(presenter_);
        director->setGpuCanvas(gpu_.get());
        log("Window: drawing with the accelerated renderer (%s)", reason.c_str());
    } else {
        if (presenter_) SDL_DestroyRenderer(presenter_);  // its driver's memory goes with it
        presenter_ = nullptr;
        log("Window: drawing in software (%s)", reason.c_str());
        // The frame is drawn in software at the window's size: the window's own
        // pixel buffer shows it with one copy, without starting a GL driver
        // (which costs tens of megabytes and threads for nothing here).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_GetWindowSurface(window_)) {
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
            presenter_ =
                SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!presenter_) presenter_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            if (!presenter_) {
                log("Window: no way to show pictures in the window (%s)", SDL_GetError());
                SDL_DestroyWindow(window_);
                window_ = nullptr;
                return;
            }
        }
    }
    if (fullscreen_) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    updateRenderScale();
    // The window shows black from the start, and the display's first-time
    // work for it (the shared pixel buffer touched, the window's first
    // picture taken in: tens of milliseconds on a busy machine) is done here,
    // not in the launch's first frame.
    if (!gpu_ && !presenter_)
        if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
            SDL_UpdateWindowSurface(window_);
        }
    director->setWaitForPictures(false);
    director->getTextureCache()->setLoadersYield(true);
}

// Fills the probe step by step and stops at the first failure. probe.created is set only once the
// renderer has also described itself; a renderer that could not is still in presenter_, and the
// constructor destroys it if software is chosen.
void WindowBackend::probeAccelerated(RenderPath::Probe& probe) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // No waiting for the display's refresh in present: the loop keeps its own
    // 60 frames a second as the software path does, and the frame time it
    // measures (--show-fps, the launch timeline) stays the frame's work.
    presenter_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!presenter_) return;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(presenter_, &info) != 0) return;
    probe.created = true;
    probe.driver = info.name ? info.name : "";
    probe.flags = info.flags;
    // A GL driver says which rasteriser is underneath (its context is current now).
    if (probe.driver.rfind("opengl", 0) == 0) {
        using GetString = const unsigned char* (*)(unsigned int);
        // Looked up at run time, so this code calls GL without linking to it. If the function or
        // the name is missing, glRenderer is left as it was.
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
        if (name) probe.glRenderer = reinterpret_cast<const char*>(name);
    }
}

void WindowBackend::fallBackToSoftware() {
    Director* director = Director::getInstance();
    director->setGpuCanvas(nullptr);
    gpu_.reset();
    // The renderer shows the software frame as a whole from now on.
    SDL_SetRenderTarget(presenter_, nullptr);
    SDL_RenderSetViewport(presenter_, nullptr);
    SDL_RenderSetClipRect(presenter_, nullptr);
    updateRenderScale();
    director->requestRedraw();
    director->render();  // this frame again, in software; presenter_ shows it from now on
}

// Returns true only for a place that parses and lies on a connected display; the caller must not
// use the argument otherwise. An empty setting is the normal first start and is not logged.
bool WindowBackend::rememberedPlace(WindowPlace& place) {
    std::string text = SettingsStore::getInstance().getStringForKey(WindowPlace::SETTINGS_KEY);
    if (text.empty()) return false;
    if (!WindowPlace::parse(text, place)) {
        log("Window: the remembered place '%s' is not one; the window opens at its default", text.c_str());
        return false;
    }
    std::vector<WindowPlace::Box> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0)
            displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
    // A negative index means no display holds the place, for instance after a second monitor was
    // unplugged. Displays whose bounds SDL cannot give are left out of the list.
    if (place.displayIn(displays) < 0) {
        log("Window: the remembered place %s is on no display now; the window opens at its default",
            text.c_str());
        return false;
    }
    return true;
}

// Reads the window's position and size only when it is not fullscreen. In fullscreen those would
// be the display's own, so the place noted before the switch is saved instead, together with the
// fullscreen flag.
void WindowBackend::rememberPlace() {
    if (!window_) return;
    if (!fullscreen_) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    }
    if (windowed_.x == SDL_WINDOWPOS_CENTERED) return;  // fullscreen from the start, never placed
    WindowPlace place;
    place.x = windowed_.x;
    place.y = windowed_.y;
    place.w = windowed_.w;
    place.h = windowed_.h;
    place.fullscreen = fullscreen_;
    SettingsStore::getInstance().setStringForKey(WindowPlace::SETTINGS_KEY, place.format());
}

// Order matters: the director is reset while the canvas it may point to still exists, then
// textures go before the renderer that made them, and the renderer before its window.
WindowBackend::~WindowBackend() {
    overlay_.reset();  // their labels go while the director is still there
    notice_.reset();
    if (arrow_) SDL_FreeCursor(arrow_);
    if (refused_) SDL_FreeCursor(refused_);
    Director::reset();
    gpu_.reset();  // its textures go before their renderer
    if (screen_) SDL_DestroyTexture(screen_);
    if (presenter_) SDL_DestroyRenderer(presenter_);
    if (window_) SDL_DestroyWindow(window_);
}

// Goes from window to frame to design coordinates. With an 800x400 frame shown as 1000x500 at (0,
// 250), the window point (500, 500) is (400, 200) in the frame. The result is not clamped, so a
// point over the bars lands outside the frame; callers that care ask isOverGame. On false, dx and
// dy are left untouched.
bool WindowBackend::windowToDesign(int x, int y, float& dx, float& dy) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_Rect box = letterbox(ww, wh, frameSize_);
    if (box.w <= 0 || box.h <= 0) return false;
    Vec2 frame((static_cast<float>(x - box.x)) * frameSize_.width / static_cast<float>(box.w),
               (static_cast<float>(y - box.y)) * frameSize_.height / static_cast<float>(box.h));
    Vec2 design = Director::getInstance()->getView()->frameToDesign(frame);
    dx = design.x;
    dy = design.y;
    return true;
}

// The reverse of windowToDesign, rounded to whole window units. With the same letterbox, the frame
// point (400, 200) comes back as (500, 500). False means the box is empty, and x and y are not
// written.
bool WindowBackend::designToWindow(const Vec2& design, int& x, int& y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_Rect box = letterbox(ww, wh, frameSize_);
    if (box.w <= 0 || box.h <= 0) return false;
    Vec2 frame = Director::getInstance()->getView()->designToFrame(design);
    x = box.x + static_cast<int>(std::lround(frame.x * static_cast<float>(box.w) / frameSize_.width));
    y = box.y + static_cast<int>(std::lround(frame.y * static_cast<float>(box.h) / frameSize_.height));
    return true;
}

// The left and top edges belong to the game, the right and bottom ones do not: a box 1000 wide at
// x = 0 covers 0 to 999. An empty box contains no point.
bool WindowBackend::isOverGame(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_Rect box = letterbox(ww, wh, frameSize_);
    return x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
}

std::string WindowBackend::takeScreenshot() {
    std::string folder = FileUtils::getWritablePath() + "screenshots/";
    std::tm now = Clock::now();
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &now);
    std::string name = GameName::shortName() + "-" + stamp;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string path = folder + name + ".png";
    // A name that is taken, a dangling link included, is never written over.
    auto taken = [&ec](const std::string& p) {
        return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
    };
    for (int n = 2; taken(path) && n < 1000; ++n) path = folder + name + "-" + std::to_string(n) + ".png";
    std::string shown = path.substr(FileUtils::getWritablePath().size());
    // Never through a link: screenshots/ leading elsewhere is not written into.
    std::string bare = folder.substr(0, folder.size() - 1);
    bool linked = std::filesystem::is_symlink(std::filesystem::symlink_status(bare, ec));
    if (linked) log("Screenshot: %s is a symbolic link; nothing is written through it", bare.c_str());
    if (linked || taken(path) || !std::filesystem::is_directory(folder, ec) || !saveFullFrame(path)) {
        log("Screenshot: could not write %s", path.c_str());
        notice_->show("Screenshot failed: could not write " + shown);
        return "";
    }
    log("Screenshot: %s", path.c_str());
    notice_->show("Screenshot saved: " + shown);
    return path;
}

// Borrows the director's single renderer: it takes off the canvas, sets full scale and waits for
// pictures, draws and saves, then puts the settings back. The save must come before the second
// render, which replaces the full-size picture with the window's own.
bool WindowBackend::saveFullFrame(const std::string& path) {
    Director* director = Director::getInstance();
    float scale = director->getRenderScale();
    // The headless picture: the software reference at the frame size.
    GpuCanvas* gpu = director->getGpuCanvas();
    director->setGpuCanvas(nullptr);
    director->setRenderScale(1.0f);
    director->setWaitForPictures(true);
    director->render();
    Renderer* renderer = director->getRenderer();
    bool saved = renderer && renderer->isValid() && renderer->saveFrame(path);
    director->setGpuCanvas(gpu);
    director->setRenderScale(scale);
    director->setWaitForPictures(false);
    director->render();  // the window's own frame again
    return saved;
}

// Measures in pixels, which can differ from the window units used for mouse positions on a
// high-density display. The zeros set first remain if SDL fails, and letterbox then gives an empty
// box.
void WindowBackend::outputSize(int& w, int& h) const {
    w = h = 0;
    if (presenter_)
        SDL_GetRendererOutputSize(presenter_, &w, &h);
    else
        SDL_GetWindowSizeInPixels(window_, &w, &h);
}

// Asking to show it twice keeps the existing overlay and what it has measured; hiding destroys it,
// so showing it again starts afresh.
void WindowBackend::setShowFrameTime(bool show) {
    if (show && !overlay_) overlay_ = std::make_unique<FrameTimeOverlay>();
    if (!show) overlay_.reset();
}

// An empty box changes nothing, so the last scale stays in force. For a frame 1000 wide shown 1500
// wide, the scale is 1.5 with the canvas and 1 in software.
void WindowBackend::updateRenderScale() {
    int ww = 0, wh = 0;
    outputSize(ww, wh);
    SDL_Rect box = letterbox(ww, wh, frameSize_);
    if (box.w <= 0 || box.h <= 0) return;
    // Draw at the size shown. In software a window larger than the frame is
    // scaled up by the presenter instead (nothing finer to draw); the
    // accelerated renderer draws every picture at the window's size.
    float scale = static_cast<float>(box.w) / frameSize_.width;
    if (!gpu_) scale = std::min(1.0f, scale);
    if (gpu_) gpu_->setOrigin(box.x, box.y);
    Director::getInstance()->setRenderScale(scale);
}

// The fallback comes first because it draws the frame again, and the renderer is fetched after it.
// The overlay and the notice are drawn on top of the finished frame, and then one of three ways
// shows it: the canvas, the window surface, or a texture through presenter_.
void WindowBackend::present() {
    if (gpu_ && gpu_->hasFailed()) fallBackToSoftware();
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer || !renderer->isValid()) return;
    if (overlay_) overlay_->draw(*renderer, Director::getInstance()->getWinSize().height);
    notice_->draw(*renderer, Director::getInstance()->getWinSize().width);
    // Having a canvas is not enough: the renderer must be using this one, otherwise the picture is
    // in the software surface handled below.
    if (gpu_ && renderer->getGpuCanvas() == gpu_.get()) {
        gpu_->present();
        return;
    }
    SDL_Surface* frame = renderer->getFrameSurface();
    if (!frame) return;
    if (!presenter_) {
        SDL_Surface* window = SDL_GetWindowSurface(window_);
        if (!window) return;
        SDL_Rect box = letterbox(window->w, window->h, frameSize_);
        SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
        // Copies the frame's pixels as they are; with blending on, their alpha would mix them with
        // the black just filled in.
        SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
        if (box.w == frame->w && box.h == frame->h)
            SDL_BlitSurface(frame, nullptr, window, &box);
        else
            SDL_BlitScaled(frame, nullptr, window, &box);
        SDL_UpdateWindowSurface(window_);
        return;
    }
    // The frame's size follows the render scale, so resizing the window can call for a new
    // texture. screen_ is also null after a device reset, which leads here too.
    if (!screen_ || screenW_ != frame->w || screenH_ != frame->h) {
        if (screen_) SDL_DestroyTexture(screen_);
        screen_ = SDL_CreateTexture(presenter_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    frame->w, frame->h);
        screenW_ = frame->w;
        screenH_ = frame->h;
        if (!screen_) return;
    }
    SDL_UpdateTexture(screen_, nullptr, frame->pixels, frame->pitch);
    int ww = 0, wh = 0;
    SDL_GetRendererOutputSize(presenter_, &ww, &wh);
    SDL_Rect box = letterbox(ww, wh, frameSize_);
    SDL_SetRenderDrawColor(presenter_, 0, 0, 0, 255);
    SDL_RenderClear(presenter_);
    SDL_RenderCopy(presenter_, screen_, nullptr, &box);
    SDL_RenderPresent(presenter_);
}

// The recorder is kept only once its file is open, so a failure leaves recorder_ and the picture
// delivery unchanged. Recording needs deterministic delivery so that pictures arrive at the same
// frames when the input is played back.
bool WindowBackend::startRecording(const std::string& file, const std::string& header) {
    auto recorder = std::make_unique<InputRecorder>();
    if (!recorder->open(file, header)) return false;
    recorder_ = std::move(recorder);
    Director::getInstance()->getTextureCache()->setDeterministicDelivery(true);
    return true;
}

// Counts simulated frames and not elapsed time: 120 frames at 1/60 s are 2 seconds, however long
// they took to run.
double WindowBackend::getSimulatedTime() const {
    return static_cast<double>(frames_) * Director::getInstance()->getAnimationInterval();
}

// False means either no window or an application that refused to start; run() tells them apart by
// window_. app_ is set before the application starts, and the minimise and restore events check it
// for null.
bool WindowBackend::launch(Application& app) {
    if (!window_) return false;
    app_ = &app;
    app.initDrawingSurfaceAttrs();
    return app.applicationDidFinishLaunching();
}

void WindowBackend::handleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
}

void WindowBackend::handleEvent(const SDL_Event& e) {
    Director* director = Director::getInstance();
    EventDispatcher* events = director->getEventDispatcher();
    // Input reaches the game before the next simulated frame: the recording
    // gives it that frame's time, as a script delivers it.
    double nextFrame = static_cast<double>(frames_ + 1) * director->getAnimationInterval();
    float x = 0, y = 0;
    switch (e.type) {
        case SDL_QUIT:
            // The close button and the desktop's close shortcut: the game
            // ends without a question; what it keeps for its next start
            // (everything is written as it happens) stays kept.
            director->end();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && isOverGame(e.button.x, e.button.y) &&
                !wheel_->isPlaying() && windowToDesign(e.button.x, e.button.y, x, y)) {
                wheel_->cancelPending();
                mouseDown_ = true;
                events->touchBegan(kMouseTouchId, Vec2(x, y), PointerKind::MOUSE);
                if (recorder_) recorder_->press(nextFrame, Vec2(x, y));
            } else if (e.button.button == SDL_BUTTON_RIGHT && !mouseDown_ &&
                       isOverGame(e.button.x, e.button.y) && windowToDesign(e.button.x, e.button.y, x, y)) {
                // A right click asks about what lies under the pointer.
                events->inspect(Vec2(x, y));
                if (recorder_) recorder_->inspect(nextFrame, Vec2(x, y));
            }
            break;
        case SDL_MOUSEMOTION:
            showPointer(isOverGame(e.motion.x, e.motion.y));
            if (windowToDesign(e.motion.x, e.motion.y, x, y)) pointer_ = Vec2(x, y);
            if (mouseDown_ && windowToDesign(e.motion.x, e.motion.y, x, y)) {
                events->touchMoved(kMouseTouchId, Vec2(x, y));
                if (recorder_) recorder_->move(nextFrame, Vec2(x, y));
            } else if (!mouseDown_) {
                hoverMoved(isOverGame(e.motion.x, e.motion.y) && windowToDesign(e.motion.x, e.motion.y, x, y),
                           Vec2(x, y), nextFrame);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                windowToDesign(e.button.x, e.button.y, x, y);
                events->touchEnded(kMouseTouchId, Vec2(x, y));
                if (recorder_) recorder_->release(nextFrame, Vec2(x, y));
            }
            break;
        case SDL_MOUSEWHEEL: {
            // Whole notches; a touchpad's two-finger scroll comes in parts.
            float amount = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
            wheelRest_ += amount;
            int notches = static_cast<int>(wheelRest_);
            wheelRest_ -= static_cast<float>(notches);
            if (notches != 0 && !mouseDown_ && pointerOverGame_) wheel_->addNotches(notches, pointer_);
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F12) takeScreenshot();
            if (e.key.keysym.sym == SDLK_F11) {
                if (!fullscreen_) {  // the place to come back to
                    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
                    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
                }
                fullscreen_ = !fullscreen_;
                SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            }
            break;
        case SDL_KEYUP:
            // The back key acts when it is let go, pressed and released in
            // one frame as a script's back is.
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                events->keyPressed(KeyCode::BACK);
                events->keyReleased(KeyCode::BACK);
                if (recorder_) recorder_->back(nextFrame);
            } else if (KeyCode key = gameKey(e.key.keysym.sym); key != KeyCode::NONE) {
                // The game's other keys act when let go as well, one press a key.
                events->keyPressed(key);
                events->keyReleased(key);
                if (recorder_) recorder_->key(nextFrame, key);
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
            if (gpu_) gpu_->onTargetsReset();
            director->requestRedraw();  // what the window showed is gone
            break;
        case SDL_RENDER_DEVICE_RESET:
            // Every texture of the renderer is gone: the canvas uploads again,
            // the software frame's texture is made again.
            if (gpu_) gpu_->onDeviceReset();
            if (screen_) SDL_DestroyTexture(screen_);
            screen_ = nullptr;
            director->requestRedraw();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateRenderScale();
            // What the window showed may be gone: the next frame is drawn and shown.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                director->requestRedraw();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) director->end();
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && app_) app_->applicationDidEnterBackground();
            if (e.window.event == SDL_WINDOWEVENT_RESTORED && app_) app_->applicationWillEnterForeground();
            break;
        default:
            break;
    }
}

void WindowBackend::hoverMoved(bool overGame, const Vec2& at, double time) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    if (!overGame) {
        if (hovering_) {
            events->pointerLeft();
            if (recorder_) recorder_->leave(time);
        }
        hovering_ = false;
        return;
    }
    const float still = EventDispatcher::STILL_DISTANCE;
    if (recorder_ && (!hovering_ || std::fabs(at.x - hoverRecorded_.x) > still ||
                      std::fabs(at.y - hoverRecorded_.y) > still)) {
        hoverRecorded_ = at;
        recorder_->hover(time, at);
    }
    hovering_ = true;
    events->pointerHovered(at);
}

// Acts only when the pointer crosses the edge of the game area, not on each motion. The stored
// flag also decides whether wheel notches count.
void WindowBackend::showPointer(bool overGame) {
    // Over the bars the pointer says a press there does nothing.
    if (overGame == pointerOverGame_) return;
    pointerOverGame_ = overGame;
    // A reference to the member, so a cursor made below is kept for the next crossing and freed by
    // the destructor.
    SDL_Cursor*& cursor = overGame ? arrow_ : refused_;
    if (!cursor) cursor = SDL_CreateSystemCursor(overGame ? SDL_SYSTEM_CURSOR_ARROW : SDL_SYSTEM_CURSOR_NO);
    if (cursor) SDL_SetCursor(cursor);
}

void WindowBackend::deliverWheel(double frameTime) {
    if (mouseDown_) return;
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    // Under an open pop-up only the pop-up scrolls: nothing behind it hears a touch.
    Node* modal = events->getModalNode();
    std::vector<MouseWheel::Touch> touches =
        wheel_->nextFrame(modal ? modal : Director::getInstance()->getRunningScene());
    for (const MouseWheel::Touch& t : touches) {
        switch (t.phase) {
            case MouseWheel::Phase::PRESS:
                events->touchBegan(kMouseTouchId, t.at);
                if (recorder_) recorder_->press(frameTime, t.at);
                break;
            case MouseWheel::Phase::MOVE:
                events->touchMoved(kMouseTouchId, t.at);
                if (recorder_) recorder_->move(frameTime, t.at);
                break;
            case MouseWheel::Phase::RELEASE:
                events->touchEnded(kMouseTouchId, t.at);
                if (recorder_) recorder_->release(frameTime, t.at);
                break;
        }
    }
}

// One fixed step. The wheel is delivered before frames_ goes up, so it passes frames_ + 1 to name
// the same time as t: with 59 frames done at 1/60 s, both are 1.0 s. The script acts just before
// and just after the update at that time.
void WindowBackend::stepFrame() {
    Director* director = Director::getInstance();
    double interval = director->getAnimationInterval();
    deliverWheel(static_cast<double>(frames_ + 1) * interval);
    ++frames_;
    double t = static_cast<double>(frames_) * interval;
    if (script_) script_->beforeFrame(t);
    director->updateFrame(static_cast<float>(interval));
    if (script_) script_->afterFrame(t);
}

// Called while the window still exists, as rememberPlace has to read its position.
void WindowBackend::finish() {
    if (recorder_) recorder_->finish(getSimulatedTime());
    rememberPlace();
}

int WindowBackend::run(Application& app, ScriptPlayer* script, const std::string& screenshotFile) {
    if (!launch(app)) return window_ ? 1 : 2;
    script_ = script;
    Director* director = Director::getInstance();
    // A script's times and places mean the screens the headless run shows at
    // those times: pictures loaded in the background arrive at the same frames
    // as there, whatever the machine's speed (as when recording).
    if (script) director->getTextureCache()->setDeterministicDelivery(true);
    // Drawing happens once per pass of the loop, after the steps that are due.
    director->setRenderEveryFrame(false);
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 step = static_cast<Uint64>(director->getAnimationInterval() * static_cast<double>(frequency));
    Uint64 nextFrame = SDL_GetPerformanceCounter();
    Uint64 lastBegan = 0;
    while (!director->isEnding() && !ExitStatus::isStopRequested()) {
        handleEvents();
        if (director->isEnding()) break;
        if (!director->isAnimating()) {
            SDL_WaitEventTimeout(nullptr, 100);
            nextFrame = SDL_GetPerformanceCounter();
            continue;
        }
        double interval = director->getAnimationInterval();
        Uint64 began = SDL_GetPerformanceCounter();
        // Every step that is due runs (a few at most: far behind, the clock
        // is let go instead of racing to catch up); the simulation never
        // takes a longer step. A pass that has worked a whole interval
        // already draws now and leaves the steps still due to the next
        // passes, so that one slow step (a screen being built) does not
        // make a frame of the steps after it too.
        int steps = 0;
        do {
            stepFrame();
            ++steps;
            nextFrame += step;
        } while (steps < 4 && SDL_GetPerformanceCounter() >= nextFrame &&
                 SDL_GetPerformanceCounter() - began < step && !director->isEnding() &&
                 !(script && script->isQuitRequested()));
        notice_->elapse(steps * interval);
        // A frame that would look as the one shown is neither drawn nor
        // shown: the window keeps showing it (the simulation has stepped).
        // The notice and the frame-time overlay draw over the frame, so
        // while one shows (and once after the notice goes) it is drawn anew.
        bool noticeShowing = notice_->isShowing();
        if (director->needsDrawing() || overlay_ || noticeShowing || noticeShown_) {
            director->render();
            present();
        }
        noticeShown_ = noticeShowing;
        LaunchTimeline& timeline = LaunchTimeline::instance();
        if (timeline.isActive())
            timeline.frameShown(static_cast<double>(SDL_GetPerformanceCounter() - began) * 1000.0 /
                                    static_cast<double>(frequency),
                                director->isLaunchSettled());
        if (overlay_) {
            Uint64 done = SDL_GetPerformanceCounter();
            double toMs = 1000.0 / static_cast<double>(frequency);
            overlay_->frameDone(
                static_cast<double>(done - began) * toMs,
                lastBegan ? static_cast<double>(began - lastBegan) * toMs : interval * 1000.0);
            lastBegan = began;
        }
        if (script && script->isQuitRequested()) break;
        Uint64 now = SDL_GetPerformanceCounter();
        if (nextFrame > now) {
            SDL_Delay(static_cast<Uint32>((nextFrame - now) * 1000 / frequency));
        } else if (now - nextFrame > frequency / 4) {
            nextFrame = now;  // far behind (a debugger, a slow machine): do not race to catch up
        }
    }
    finish();
    LaunchTimeline::instance().write();
    if (!screenshotFile.empty()) {
        director->ensureRendered();
        Renderer* renderer = director->getRenderer();
        if (!renderer || !renderer->saveFrame(screenshotFile)) return 1;
    }
    return 0;
}

}  // namespace eng
