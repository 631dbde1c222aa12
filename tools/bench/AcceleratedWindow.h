#pragma once

#include <SDL.h>

#include <string>

// A window on an X display (the session's, or a private Xvfb the caller
// keeps) with SDL's accelerated renderer, for the benchmarks that measure the
// accelerated path: says which driver and GL rasteriser it got, and waits
// for the GPU to finish what it was given (so that a frame's time is its
// pixels done, not just its commands queued). Restores DISPLAY and the video
// driver setting when it goes away.
class AcceleratedWindow {
public:
    AcceleratedWindow(const std::string& display, int width, int height);
    ~AcceleratedWindow();
    AcceleratedWindow(const AcceleratedWindow&) = delete;
    AcceleratedWindow& operator=(const AcceleratedWindow&) = delete;

    bool isOpen() const { return renderer_ != nullptr; }
    const std::string& getError() const { return error_; }
    SDL_Renderer* getRenderer() const { return renderer_; }
    const std::string& getDriver() const { return driver_; }
    const std::string& getGlRenderer() const { return glRenderer_; }
    // Mesa's processor rasterisers: figures from them are not a graphics card's.
    bool isProcessorRasteriser() const;
    void finish();  // flushes SDL's batch and waits for the GPU

private:
    std::string savedDisplay_, savedDriver_;
    bool hadDisplay_ = false, hadDriver_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string driver_, glRenderer_, error_;
    void (*glFinish_)() = nullptr;
};
