#pragma once

#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "engine/Vec2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class ActionManager;
class EventDispatcher;
class FrameView;
class GpuCanvas;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

// Requested bits of the drawing surface (the application's hook fills it in).
struct DrawingSurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisampling = 0;
};

// The frame loop and the running scene. Each frame: input has already been
// dispatched by the backend; then actions, per-frame updates and timers run,
// finished texture loads are delivered, functions queued for the main thread
// run, a pending scene change happens, and the scene is drawn. Scenes are
// replaced at once or through a cross-fade; stopping the animation stops
// updates and drawing until it is started again.
class Director {
public:
    static Director* getInstance();
    // The director if one exists and is not being torn down; for destructors.
    static Director* existing();
    // Tears down the running scene and every subsystem and starts afresh;
    // used between tests and when the application ends.
    static void reset();

    // ---- View and geometry ----------------------------------------------
    FrameView* getView() const { return view_.get(); }
    void setView(std::unique_ptr<FrameView> view);
    Size getWinSize() const;  // the design resolution
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setDrawingSurfaceAttributes(const DrawingSurfaceAttributes& attributes) { surface_ = attributes; }
    const DrawingSurfaceAttributes& getDrawingSurfaceAttributes() const { return surface_; }

    // ---- Frame loop -------------------------------------------------------
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void drawFrame(float dt);    // one whole frame: updateFrame, then render
    void updateFrame(float dt);  // everything of a frame but the drawing
    uint64_t getFrameIndex() const { return frame_; }
    double getTotalTime() const { return totalTime_; }
    void end() { ending_ = true; }  // the backend leaves its loop
    bool isEnding() const { return ending_; }

    // ---- Scenes -------------------------------------------------------------
    void runWithScene(const RefPtr<Scene>& scene);
    void replaceScene(const RefPtr<Scene>& scene);
    void replaceSceneWithCrossFade(const RefPtr<Scene>& scene, float seconds);
    Scene* getRunningScene() const;
    bool isInTransition() const { return static_cast<bool>(outgoing_); }
    uint64_t getSceneChangeCount() const { return sceneChanges_; }  // replacements of a running scene
    // The first scene change is over (no cross-fade left): the launch has
    // reached the screen it was going to.
    bool isLaunchSettled() const { return sceneChanges_ > 0 && !outgoing_ && !next_; }
    void removeDeferred(Node* node);  // removeFromParent at the end of this frame

    // ---- Subsystems ---------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actions_.get(); }
    EventDispatcher* getEventDispatcher() const { return events_.get(); }
    TextureCache* getTextureCache() const { return textures_.get(); }
    Renderer* getRenderer() const { return renderer_.get(); }
    void setRenderer(std::unique_ptr<Renderer> renderer);

    // The window's accelerated canvas: frames are drawn there instead of in
    // software while it is set (not owned; null: software, the default).
    void setGpuCanvas(GpuCanvas* canvas) { gpu_ = canvas; }
    GpuCanvas* getGpuCanvas() const { return gpu_; }

    void render();  // draws the current scene(s) into the renderer's frame
    // Frame pixels per view pixel: the window draws at the size it shows
    // (1 headless: the reference frame at the frame size).
    // Also tells the loader the scale to resample pictures to, so that those
    // asked for before the first frame come with their copies too.
    void setRenderScale(float scale);
    // Draws leave out pictures still being decoded instead of waiting (the
    // window); the headless reference waits, so its frames never depend on
    // the loader's speed.
    void setWaitForPictures(bool wait) { waitForPictures_ = wait; }
    bool isWaitingForPictures() const { return waitForPictures_; }
    float getRenderScale() const { return renderScale_; }
    Size getRenderSize() const;  // the renderer's frame for the view and the render scale
    // Headless runs draw only when someone looks (a screenshot, a pixel):
    // drawing has no effect on the game, so the pictures are the same.
    void setRenderEveryFrame(bool every) { renderEveryFrame_ = every; }
    bool isRenderEveryFrame() const { return renderEveryFrame_; }
    void ensureRendered();  // draws the current frame unless it already is
    // Whether the frame now differs from the one drawn last: a node moved,
    // turned, scaled, faded, tinted, was shown, hidden, added or removed,
    // a picture, text or bar changed, input arrived, a scene changed or is
    // cross-fading, the frame's size or path changed, a picture left out of
    // the last frame is still to come, or a redraw was asked for. When it
    // does not, the pixels of the last frame are this frame's, and a
    // window need neither draw nor show it again.
    bool needsDrawing() const;
    void requestRedraw() { redrawRequested_ = true; }  // the shown frame was lost (a window uncovered)
    uint64_t getDrawnFrameCount() const { return drawnFrames_; }  // render() calls

    ~Director();

private:
    Director();
    void applyPendingScene();
    void finishTransition();

    std::unique_ptr<FrameView> view_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<Renderer> renderer_;
    GpuCanvas* gpu_ = nullptr;
    DrawingSurfaceAttributes surface_;

    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    float nextFade_ = 0.0f;
    RefPtr<Scene> outgoing_;  // the scene fading out during a cross-fade
    float fadeLength_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    std::vector<RefPtr<Node>> deferredRemovals_;

    double interval_ = 1.0 / 60.0;
    bool displayStats_ = false;
    bool animating_ = true;
    bool ending_ = false;
    uint64_t frame_ = 0;
    double totalTime_ = 0.0;
    bool renderEveryFrame_ = true;
    float renderScale_ = 1.0f;
    bool waitForPictures_ = true;
    uint64_t sceneChanges_ = 0;
    uint64_t renderedFrame_ = UINT64_MAX;
    // What the last drawn frame showed: the change and input counts then.
    uint64_t drawnChanges_ = UINT64_MAX;
    uint64_t drawnInputs_ = UINT64_MAX;
    bool redrawRequested_ = true;
    uint64_t drawnFrames_ = 0;
};

}  // namespace eng
