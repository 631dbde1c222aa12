#pragma once

#include "engine/Size.h"

#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class Application;
class ScriptPlayer;

// Runs the game in a desktop window. The scene is drawn into the same
// offscreen frame as in the headless mode and then shown scaled into the
// window, letter-boxed, so both modes show the same pixels. The left mouse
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

private:
    void present();
    bool windowToDesign(int x, int y, float& dx, float& dy) const;

    Size frameSize_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* presenter_ = nullptr;
    SDL_Texture* screen_ = nullptr;
    bool fullscreen_ = false;
};

}  // namespace eng
