#include "engine/WindowBackend.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ExitStatus.h"
#include "engine/FrameTimeOverlay.h"
#include "engine/FrameView.h"
#include "engine/KeyListener.h"
#include "engine/LaunchTimeline.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/ScriptPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace eng {
namespace {

constexpr int kMouseTouchId = 0;

SDL_Rect letterbox(int windowW, int windowH, const Size& frame) {
    float scale =
        std::min(static_cast<float>(windowW) / frame.width, static_cast<float>(windowH) / frame.height);
    int w = static_cast<int>(std::lround(frame.width * scale));
    int h = static_cast<int>(std::lround(frame.height * scale));
    return SDL_Rect{(windowW - w) / 2, (windowH - h) / 2, w, h};
}

}  // namespace

bool WindowBackend::isDisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

WindowBackend::WindowBackend(const Size& frameSize, float scale, const std::string& title)
    : frameSize_(frameSize) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("Window: no video (%s)", SDL_GetError());
        return;
    }
    Director* director = Director::getInstance();
    director->setView(std::make_unique<FrameView>(title, frameSize));
    Size drawable = director->getView()->getDrawableSize();
    frameSize_ = drawable;
    if (scale <= 0.0f) {
        SDL_Rect usable{0, 0, 1280, 720};
        SDL_GetDisplayUsableBounds(0, &usable);
        scale = std::min({1.0f, 0.92f * static_cast<float>(usable.h) / drawable.height,
                          0.92f * static_cast<float>(usable.w) / drawable.width});
    }
    int w = std::max(160, static_cast<int>(std::lround(drawable.width * scale)));
    int h = std::max(160, static_cast<int>(std::lround(drawable.height * scale)));
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window_) {
        log("Window: cannot open a window (%s)", SDL_GetError());
        return;
    }
    // The frame is drawn in software at the window's size: the window's own
    // pixel buffer shows it with one copy, without starting a GL driver
    // (which costs tens of megabytes and threads for nothing here).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window_)) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        presenter_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!presenter_) presenter_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!presenter_) {
            log("Window: no way to show pictures in the window (%s)", SDL_GetError());
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            return;
        }
    }
    updateRenderScale();
    director->setWaitForPictures(false);
}

WindowBackend::~WindowBackend() {
    overlay_.reset();  // its labels go while the director is still there
    Director::reset();
    if (screen_) SDL_DestroyTexture(screen_);
    if (presenter_) SDL_DestroyRenderer(presenter_);
    if (window_) SDL_DestroyWindow(window_);
}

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

void WindowBackend::outputSize(int& w, int& h) const {
    w = h = 0;
    if (presenter_)
        SDL_GetRendererOutputSize(presenter_, &w, &h);
    else
        SDL_GetWindowSizeInPixels(window_, &w, &h);
}

void WindowBackend::setShowFrameTime(bool show) {
    if (show && !overlay_) overlay_ = std::make_unique<FrameTimeOverlay>();
    if (!show) overlay_.reset();
}

void WindowBackend::updateRenderScale() {
    int ww = 0, wh = 0;
    outputSize(ww, wh);
    SDL_Rect box = letterbox(ww, wh, frameSize_);
    if (box.w <= 0 || box.h <= 0) return;
    // Draw at the size shown; a window larger than the frame is scaled up
    // by the presenter instead (nothing finer to draw).
    float scale = std::min(1.0f, static_cast<float>(box.w) / frameSize_.width);
    Director::getInstance()->setRenderScale(scale);
}

void WindowBackend::present() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer || !renderer->isValid()) return;
    if (overlay_) overlay_->draw(*renderer, Director::getInstance()->getWinSize().height);
    SDL_Surface* frame = renderer->getFrameSurface();
    if (!presenter_) {
        SDL_Surface* window = SDL_GetWindowSurface(window_);
        if (!window) return;
        SDL_Rect box = letterbox(window->w, window->h, frameSize_);
        SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
        SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
        if (box.w == frame->w && box.h == frame->h)
            SDL_BlitSurface(frame, nullptr, window, &box);
        else
            SDL_BlitScaled(frame, nullptr, window, &box);
        SDL_UpdateWindowSurface(window_);
        return;
    }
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

int WindowBackend::run(Application& app, ScriptPlayer* script, const std::string& screenshotFile) {
    if (!window_) return 2;
    Director* director = Director::getInstance();
    app.initDrawingSurfaceAttrs();
    if (!app.applicationDidFinishLaunching()) return 1;
    EventDispatcher* events = director->getEventDispatcher();
    bool running = true;
    bool mouseDown = false;
    uint64_t frames = 0;
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 nextFrame = SDL_GetPerformanceCounter();
    Uint64 lastBegan = 0;
    while (running && !director->isEnding() && !ExitStatus::isStopRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            float x = 0, y = 0;
            switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && windowToDesign(e.button.x, e.button.y, x, y)) {
                        mouseDown = true;
                        events->touchBegan(kMouseTouchId, Vec2(x, y));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown && windowToDesign(e.motion.x, e.motion.y, x, y))
                        events->touchMoved(kMouseTouchId, Vec2(x, y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                        mouseDown = false;
                        windowToDesign(e.button.x, e.button.y, x, y);
                        events->touchEnded(kMouseTouchId, Vec2(x, y));
                    }
                    break;
                case SDL_KEYDOWN:
                    if (e.key.repeat) break;
                    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                        events->keyPressed(KeyCode::BACK);
                    if (e.key.keysym.sym == SDLK_F11) {
                        fullscreen_ = !fullscreen_;
                        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    }
                    break;
                case SDL_KEYUP:
                    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                        events->keyReleased(KeyCode::BACK);
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateRenderScale();
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) app.applicationDidEnterBackground();
                    if (e.window.event == SDL_WINDOWEVENT_RESTORED) app.applicationWillEnterForeground();
                    break;
                default:
                    break;
            }
        }
        if (!director->isAnimating()) {
            SDL_WaitEventTimeout(nullptr, 100);
            nextFrame = SDL_GetPerformanceCounter();
            continue;
        }
        double interval = director->getAnimationInterval();
        ++frames;
        double t = static_cast<double>(frames) * interval;
        Uint64 began = SDL_GetPerformanceCounter();
        if (script) script->beforeFrame(t);
        director->drawFrame(static_cast<float>(interval));
        if (script) script->afterFrame(t);
        present();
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
        nextFrame += static_cast<Uint64>(interval * static_cast<double>(frequency));
        Uint64 now = SDL_GetPerformanceCounter();
        if (nextFrame > now) {
            SDL_Delay(static_cast<Uint32>((nextFrame - now) * 1000 / frequency));
        } else if (now - nextFrame > frequency / 4) {
            nextFrame = now;  // far behind (a debugger, a slow machine): do not race to catch up
        }
    }
    LaunchTimeline::instance().write();
    if (!screenshotFile.empty()) {
        Renderer* renderer = director->getRenderer();
        if (!renderer || !renderer->saveFrame(screenshotFile)) return 1;
    }
    return 0;
}

}  // namespace eng
