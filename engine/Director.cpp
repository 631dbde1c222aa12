/*
 * Runs the game's frame loop over one lazily created Director that owns the subsystems and the
 * current scenes. The scene-changing calls mostly just record a pending scene. updateFrame
 * advances time, input, actions and timers, then carries out queued node removals, moves a
 * cross-fade along and switches scenes last, so a change asked for by game code takes effect at
 * the end of that update. render draws the resulting state and notes which change and input counts
 * it showed, and needsDrawing compares against these to tell whether another draw is needed.
 */
#include "engine/Director.h"

#include "engine/ActionManager.h"
#include "engine/Clock.h"
#include "engine/EventDispatcher.h"
#include "engine/FrameView.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

Director* g_director = nullptr;
// True only while the destructor resets the subsystems, so that existing() answers null to
// destructors running then.
bool g_tearingDown = false;

}  // namespace

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

Director* Director::existing() {
    return g_tearingDown ? nullptr : g_director;
}

void Director::reset() {
    if (!g_director) return;
    // The pointer is cleared only after the delete, so scene callbacks that call getInstance()
    // during teardown get this same object and do not create a second one.
    delete g_director;
    g_director = nullptr;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()),
      textures_(std::make_unique<TextureCache>()) {}

Director::~Director() {
    // Scenes go first, while every subsystem is still there for their nodes.
    RefPtr<Scene> running = std::move(running_);
    RefPtr<Scene> outgoing = std::move(outgoing_);
    // A pending scene was never entered, so it is dropped without exit or cleanup calls.
    next_ = nullptr;
    for (Scene* scene : {outgoing.get(), running.get()}) {
        if (!scene) continue;
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
    }
    // The last references held here go before the subsystems are emptied and destroyed.
    running = nullptr;
    outgoing = nullptr;
    deferredRemovals_.clear();
    actions_->removeAllActions();
    scheduler_->unscheduleAll();
    events_->removeAllEventListeners();
    textures_->removeAllTextures();
    g_tearingDown = true;
    textures_.reset();
    renderer_.reset();
    events_.reset();
    actions_.reset();
    scheduler_.reset();
    view_.reset();
    g_tearingDown = false;
}

// View and renderer may be set in either order; whichever comes second applies the design mapping.
void Director::setView(std::unique_ptr<FrameView> view) {
    view_ = std::move(view);
    if (renderer_ && view_) renderer_->setDesignMapping(*view_);
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    renderer_ = std::move(renderer);
    if (renderer_ && view_) renderer_->setDesignMapping(*view_);
}

Size Director::getWinSize() const {
    if (!view_) return Size(1080, 1920);
    return view_->getDesignResolutionSize();
}

Size Director::getVisibleSize() const {
    return getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
    return Vec2(0, 0);
}

// With nothing running, the scene is entered before this returns; otherwise the change waits for
// the end of an update. A null scene does nothing.
void Director::runWithScene(const RefPtr<Scene>& scene) {
    if (running_) {
        replaceScene(scene);
        return;
    }
    next_ = scene;
    nextFade_ = 0.0f;
    applyPendingScene();
}

// Only the latest request counts: a second call before the change happens overwrites the scene and
// its fade.
void Director::replaceScene(const RefPtr<Scene>& scene) {
    if (!scene) return;
    next_ = scene;
    nextFade_ = 0.0f;
}

void Director::replaceSceneWithCrossFade(const RefPtr<Scene>& scene, float seconds) {
    if (!scene) return;
    next_ = scene;
    nextFade_ = std::max(0.0f, seconds);
}

Scene* Director::getRunningScene() const {
    return running_.get();
}

// The queued reference keeps the node alive until updateFrame removes it.
void Director::removeDeferred(Node* node) {
    if (node) deferredRemovals_.push_back(refOf(node));
}

void Director::finishTransition() {
    if (!outgoing_) return;
    redrawRequested_ = true;
    // Emptied before the callbacks, so isInTransition() is already false while they run.
    RefPtr<Scene> old = std::move(outgoing_);
    old->onExit();
    old->cleanup();
    old = nullptr;
    events_->setEnabled(true);
    if (running_) running_->onEnterTransitionDidFinish();
}

void Director::applyPendingScene() {
    if (!next_) return;
    if (outgoing_) finishTransition();  // a new change cuts a cross-fade short
    // The pending scene and its fade are taken before onEnter runs, so a replacement requested
    // there stays pending for the next call.
    RefPtr<Scene> incoming = std::move(next_);
    float fade = nextFade_;
    RefPtr<Scene> old = std::move(running_);
    running_ = incoming;
    redrawRequested_ = true;
    if (old) ++sceneChanges_;
    // In a cross-fade both scenes stay alive with events disabled; the old scene's onExit and
    // cleanup, and the new one's onEnterTransitionDidFinish, wait for finishTransition.
    if (old && fade > 0.0f) {
        old->onExitTransitionDidStart();
        outgoing_ = old;
        fadeLength_ = fade;
        fadeElapsed_ = 0.0f;
        events_->setEnabled(false);
        running_->onEnter();
        return;
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old = nullptr;
    }
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::drawFrame(float dt) {
    if (!animating_ || ending_) return;
    updateFrame(dt);
    if (renderEveryFrame_) render();
}

bool Director::needsDrawing() const {
    if (!view_ || !renderer_ || redrawRequested_ || outgoing_ || next_) return true;
    if (renderer_->getFrameSize() != getRenderSize() || renderer_->getGpuCanvas() != gpu_) return true;
    if (renderer_->getPicturesNotReady() > 0) return true;
    return Node::getVisualChangeCount() != drawnChanges_ || events_->getInputCount() != drawnInputs_;
}

void Director::ensureRendered() {
    // An accelerated frame already shown has no pixels left to look at.
    if (!renderer_ || renderedFrame_ != frame_ || renderer_->isPresented()) render();
}

void Director::updateFrame(float dt) {
    if (!animating_ || ending_) return;
    ++frame_;
    totalTime_ += dt;
    Clock::advance(dt);
    scheduler_->setFrameIndex(frame_);
    scheduler_->setInFrame(true);

    events_->update(dt);  // long presses and the pointer's rest
    actions_->update(dt);
    scheduler_->updateNodes(dt);
    scheduler_->updateTimers(dt);
    textures_->deliverCompletions();
    scheduler_->runMainThreadFunctions();

    std::vector<RefPtr<Node>> removals;
    // Swapped out first, so removals queued while these run go to the next update instead of
    // changing the list being walked.
    removals.swap(deferredRemovals_);
    for (auto& node : removals) node->removeFromParentAndCleanup(true);
    removals.clear();

    if (outgoing_) {
        fadeElapsed_ += dt;
        // The small margin absorbs float rounding: steps adding up to 0.499999 still end a 0.5
        // second fade in this frame.
        if (fadeElapsed_ + 1e-5f >= fadeLength_) finishTransition();
    }
    applyPendingScene();
    scheduler_->setInFrame(false);
}

void Director::setRenderScale(float scale) {
    if ((scale > 0.0f ? scale : 1.0f) != renderScale_) redrawRequested_ = true;
    renderScale_ = scale > 0.0f ? scale : 1.0f;
    if (view_) textures_->setPictureScale(std::min(view_->getScaleX(), view_->getScaleY()) * renderScale_);
}

Size Director::getRenderSize() const {
    if (!view_) return Size();
    Size drawable = view_->getDrawableSize();
    if (renderScale_ == 1.0f) return drawable;
    // Rounded, and at least one pixel a side: a width of 1081 at scale 0.5 gives 541.
    return Size(std::max(1.0f, std::round(drawable.width * renderScale_)),
                std::max(1.0f, std::round(drawable.height * renderScale_)));
}

void Director::render() {
    if (!view_) return;
    Size size = getRenderSize();
    // A renderer's size and canvas are given at construction, so a change in either builds a new
    // one.
    if (!renderer_ || renderer_->getFrameSize() != size || renderer_->getGpuCanvas() != gpu_)
        setRenderer(std::make_unique<Renderer>(size, gpu_));
    // Leaving here keeps redrawRequested_ and the drawn counts as they were, so the frame does not
    // pass for drawn.
    if (!renderer_->isValid()) return;
    renderedFrame_ = frame_;
    renderer_->setOutputScale(renderScale_);
    renderer_->setWaitForPictures(waitForPictures_);
    renderer_->setDesignMapping(*view_);
    textures_->setPictureScale(renderer_->getPictureScale());
    renderer_->beginFrame();
    Transform identity;
    if (outgoing_ && running_) {
        outgoing_->visit(*renderer_, identity, 255, Color3B::WHITE);
        // The incoming scene's opacity rises with time: 0.125 of 0.5 seconds gives t = 0.25, and
        // 63.75 is cut to 63.
        float t = fadeLength_ > 0 ? std::clamp(fadeElapsed_ / fadeLength_, 0.0f, 1.0f) : 1.0f;
        // Drawn offscreen, the new scene is blended over the old one as a single layer; without
        // that, the opacity is passed down through visit instead.
        if (renderer_->beginOffscreen()) {
            running_->visit(*renderer_, identity, 255, Color3B::WHITE);
            renderer_->endOffscreen(static_cast<uint8_t>(t * 255.0f));
        } else {
            running_->visit(*renderer_, identity, static_cast<uint8_t>(t * 255.0f), Color3B::WHITE);
        }
    } else if (running_) {
        running_->visit(*renderer_, identity, 255, Color3B::WHITE);
    }
    renderer_->endFrame();
    // Drawing itself may note changes (a label laid out at its first draw):
    // what counts is the state the frame was drawn from, with them.
    drawnChanges_ = Node::getVisualChangeCount();
    drawnInputs_ = events_->getInputCount();
    redrawRequested_ = false;
    ++drawnFrames_;
}

}  // namespace eng
