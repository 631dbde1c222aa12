#pragma once

#include "engine/Size.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class Application;
class FrameTimeOverlay;
class ScriptPlayer;

// Runs the game in a desktop window. The scene is drawn by the same software
// renderer as in the headless mode, at the size the window shows it (pictures
// resampled once to that scale, re-made when the window is resized), and
// shown letter-boxed, so the window shows the headless picture at its size. The left mouse
// button is the touch, Escape is the back key, F11 toggles fullscreen, and
// minimising and restoring the window call the application's background and
// foreground hooks.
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

private:
    void present();
    void updateRenderScale();
    void outputSize(int& w, int& h) const;  // in pixels
    bool windowToDesign(int x, int y, float& dx, float& dy) const;

    Size frameSize_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* presenter_ = nullptr;
    SDL_Texture* screen_ = nullptr;
    int screenW_ = 0, screenH_ = 0;
    bool fullscreen_ = false;
    std::unique_ptr<FrameTimeOverlay> overlay_;
};

}  // namespace eng
