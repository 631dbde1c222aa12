/*
 * Opens the window in steps: the environment is pointed at the given display, then come SDL's
 * video, the window, the renderer and, for an OpenGL driver, the GL calls. A failure up to the
 * renderer stores its reason in error_ and leaves renderer_ null, so check isOpen() before
 * drawing. The two environment variables belong to the whole process and stay changed until the
 * destructor runs.
 */
#include "tools/bench/AcceleratedWindow.h"

#include "engine/RenderPath.h"

#include <cstdlib>

AcceleratedWindow::AcceleratedWindow(const std::string& display, int width, int height) {
    const char* d = std::getenv("DISPLAY");
    const char* v = std::getenv("SDL_VIDEODRIVER");
    hadDisplay_ = d != nullptr;
    hadDriver_ = v != nullptr;
    // Copied before setenv() runs, which may invalidate the pointers from getenv().
    if (d) savedDisplay_ = d;
    if (v) savedDriver_ = v;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("no video: ") + SDL_GetError();
        return;
    }
    window_ = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_SHOWN);
    if (!window_) {
        error_ = std::string("no window: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    SDL_RendererInfo info{};
    if (renderer_ &&
        (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED))) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (!renderer_) {
        error_ = std::string("no accelerated renderer: ") + SDL_GetError();
        return;
    }
    driver_ = info.name ? info.name : "";
    // A prefix test: rfind() from position 0 can match at the start alone, so "opengl" and
    // "opengles2" both pass.
    if (driver_.rfind("opengl", 0) == 0) {
        using GetString = const unsigned char* (*)(unsigned int);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
        if (name) glRenderer_ = reinterpret_cast<const char*>(name);
        glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    }
}

AcceleratedWindow::~AcceleratedWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // A variable that was unset is removed again, not left as an empty string.
    if (hadDisplay_)
        setenv("DISPLAY", savedDisplay_.c_str(), 1);
    else
        unsetenv("DISPLAY");
    if (hadDriver_)
        setenv("SDL_VIDEODRIVER", savedDriver_.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

bool AcceleratedWindow::isProcessorRasteriser() const {
    return eng::RenderPath::isSoftwareRasteriser(glRenderer_);
}

void AcceleratedWindow::finish() {
    if (!renderer_) return;
    // SDL batches draw calls, so they go to the driver first; glFinish() would not wait for
    // commands still queued in SDL. Without an OpenGL driver glFinish_ is null and the flush is
    // all that happens.
    SDL_RenderFlush(renderer_);
    if (glFinish_) glFinish_();
}
