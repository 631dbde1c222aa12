#pragma once

namespace eng {

struct DrawingSurfaceAttributes;

// The game's side of the platform: the hooks the platform calls when the
// application starts, goes to the background and comes back. There is one
// application object; the backend creates it and calls the hooks.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    virtual void initDrawingSurfaceAttrs() {}  // asks for the surface's bits
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace eng
