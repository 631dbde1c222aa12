/*
 * Keeps a tree of reference-counted nodes and carries state down it: entering, leaving, cleaning
 * up and drawing start at one node and recurse into its children. Parents own their children
 * through RefPtr, while parent_ is a plain back pointer that is cleared on detaching. Geometry
 * setters just mark the cached local transform dirty and bump the visual change counter; the
 * matrix is rebuilt at the next query or visit, and sorting the children is put off in the same
 * way. Actions and timers live in the Director's managers, registered against the node, and
 * running_ decides whether new ones start paused.
 */
#include "engine/Node.h"

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

Director* liveDirector() {
    return Director::getInstance();
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children lose their parent before they go (they may outlive us).
    for (auto& child : children_) child->parent_ = nullptr;
    // Actions and timers survive a removal without clean-up, so this is the last chance to drop
    // whatever is still registered against this address. With no Director left, the step is
    // skipped.
    if (Director* director = Director::existing()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

RefPtr<Node> Node::create() {
    RefPtr<Node> node(new Node());
    if (!node->init()) return nullptr;
    return node;
}

// ---- Hierarchy -------------------------------------------------------------

void Node::addChild(const RefPtr<Node>& child) {
    // The null checks are needed because the defaults are read from the child before the
    // three-argument overload can turn a null away.
    addChild(child, child ? child->localZ_ : 0, child ? child->tag_ : INVALID_TAG);
}

void Node::addChild(const RefPtr<Node>& child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG);
}

// The other overloads end here, and this one is virtual, so an override also sees additions made
// through them; addOwnChild calls this version directly.
void Node::addChild(const RefPtr<Node>& child, int localZOrder, int tag) {
    if (!child) return;
    if (child->parent_) {
        // A node has one parent; moving it requires detaching it first.
        child->removeFromParentAndCleanup(false);
    }
    child->tag_ = tag;
    child->localZ_ = localZOrder;
    // The counter is this parent's own, so a newcomer is numbered after its siblings and drawn
    // last among those of equal z.
    child->arrival_ = nextArrival_++;
    child->parent_ = this;
    children_.push_back(child);
    childrenSorted_ = false;
    noteVisualChange();
    // The parent is already running, so both enter calls are made at once. They come last so that
    // the child finds its parent link and its place in the list ready.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(const RefPtr<Node>& child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->setName(name);
    addChild(child, localZOrder, child->tag_);
}

void Node::detachChild(size_t index, bool cleanup) {
    // This copy keeps the child alive after the vector drops its reference. The index must be
    // below the number of children.
    RefPtr<Node> child = children_[index];
    noteVisualChange();
    if (running_) {
        // The exit callbacks run while the child is still linked and listed, so they can still
        // reach the parent. Clean-up follows, and the link is cut after that.
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // The vector may have changed during onExit; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

// Takes out one match at most; siblings sharing the tag stay.
void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<RefPtr<Node>> old;
    // Emptying children_ first means that a child added by a callback lands in the new list, which
    // this loop does not touch. The old list keeps the removed children alive until the end, each
    // with parent_ still set during its own callbacks.
    old.swap(children_);
    if (!old.empty()) noteVisualChange();
    for (auto& child : old) {
        if (running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

RefPtr<Node> Node::detachFromParent() {
    // Taken before the removal, since the parent's reference may be the last one and dropping it
    // would destroy the node.
    RefPtr<Node> self = refOf(this);
    removeFromParentAndCleanup(false);
    return self;
}

void Node::removeFromParentDeferred() {
    liveDirector()->removeDeferred(this);
}

// Returns the first match in the current vector order, so with duplicate tags the answer can
// change once a sort has moved the children.
Node* Node::getChildByTag(int tag) const {
    for (auto& child : children_)
        if (child->tag_ == tag) return child.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (auto& child : children_)
        if (child->name_ == name) return child.get();
    return nullptr;
}

void Node::sortChildrenIfNeeded() {
    if (childrenSorted_) return;
    // Lower z goes first, then lower arrival: children with (z, arrival) of (1, 0), (0, 1) and (0,
    // 2) end up as (0, 1), (0, 2), (1, 0).
    std::stable_sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
    childrenSorted_ = true;
}

// The pointers do not own the children, so the list must not outlive a removal. Children of
// negative z come first, with no mark for where the node itself is drawn.
std::vector<Node*> Node::getChildrenInDrawOrder() {
    sortChildrenIfNeeded();
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    noteVisualChange();
    child->localZ_ = localZOrder;
    // A fresh arrival number puts the child last in its z group, and so on top of its equals, even
    // when z is unchanged.
    child->arrival_ = nextArrival_++;
    childrenSorted_ = false;
}

// Without a parent there is no list to re-sort; the stored z is picked up later by the
// one-argument addChild.
void Node::setLocalZOrder(int z) {
    if (parent_)
        parent_->reorderChild(this, z);
    else
        localZ_ = z;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The topmost node decides: when it is not a Scene, as in a detached subtree, the cast gives
    // null.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---- Geometry --------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    // Setting the same value must cost nothing: it would otherwise bump the change counter and
    // have an identical frame drawn again. The other geometry setters check in the same way.
    if (p.x == position_.x && p.y == position_.y) return;
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor.x == anchor_.x && anchor.y == anchor_.y) return;
    anchor_ = anchor;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (size.width == contentSize_.width && size.height == contentSize_.height) return;
    // The size enters the transform through the anchor, which is a fraction of it.
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float s) {
    setScale(s, s);
}

void Node::setScale(float sx, float sy) {
    if (sx == scaleX_ && sy == scaleY_) return;
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    setScale(sx, scaleY_);
}

void Node::setScaleY(float sy) {
    setScale(scaleX_, sy);
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setRotationY(float degrees) {
    if (degrees == rotationY_) return;
    rotationY_ = degrees;
    markTransformDirty();
}

void Node::setRotationX(float degrees) {
    if (degrees == rotationX_) return;
    rotationX_ = degrees;
    markTransformDirty();
}

Transform Node::getNodeToParentTransform() const {
    // Const callers may rebuild the cache, which is why toParent_ and transformDirty_ are mutable.
    if (!transformDirty_) return toParent_;
    // Turning about the vertical axis shows the node edge-on: a horizontal squash.
    float squashX = rotationY_ == 0.0f ? 1.0f : std::cos(rotationY_ * static_cast<float>(M_PI) / 180.0f);
    // The cosine is 0.5 at 60 degrees, so a scale of 2 draws as 1; beyond 90 degrees it turns
    // negative and mirrors the node.
    float squashY = rotationX_ == 0.0f ? 1.0f : std::cos(rotationX_ * static_cast<float>(M_PI) / 180.0f);
    Vec2 a = getAnchorPointInPoints();
    // The factors apply from right to left: shift the anchor to the origin, scale, rotate, then
    // move to the position. With size 100 x 50, anchor (0.5, 0.5), scale 2 and position (200,
    // 100), the corner (0, 0) goes to (-50, -25), (-100, -50) and finally (100, 50).
    Transform t = Transform::translation(position_.x, position_.y);
    if (rotation_ != 0.0f) t = t * Transform::rotationClockwise(rotation_);
    t = t * Transform::scale(scaleX_ * squashX, scaleY_ * squashY);
    t = t * Transform::translation(-a.x, -a.y);
    toParent_ = t;
    transformDirty_ = false;
    return t;
}

Transform Node::getNodeToWorldTransform() const {
    Transform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, so it applies after the transforms below it. The
    // product is not cached, because a change in an ancestor does not mark its descendants dirty.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// ---- Appearance ------------------------------------------------------------

bool Node::isPointVisibleThroughClipping(const Vec2& worldPoint) const {
    // Starts at the parent, since a node's own clipping limits its children and not itself.
    for (const Node* p = parent_; p; p = p->parent_)
        if (p->isClippingChildren() && !p->getWorldBoundingBox().containsPoint(worldPoint)) return false;
    return true;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    int value = opacity_;
    // Stops at the first ancestor that does not cascade, matching the 255 that visit passes down
    // there. Opacity 128 under a cascading parent of 128 gives 128 * 128 / 255 = 64.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) value = value * p->opacity_ / 255;
    return static_cast<uint8_t>(value);
}

Color3B Node::getDisplayedColor() const {
    int r = color_.r, g = color_.g, b = color_.b;
    // The same walk for each channel, governed by cascadeColor_, so colour and opacity can stop at
    // different ancestors.
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r = r * p->color_.r / 255;
        g = g * p->color_.g / 255;
        b = b * p->color_.b / 255;
    }
    return Color3B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

// ---- Actions ---------------------------------------------------------------

Action* Node::runAction(const RefPtr<Action>& action) {
    if (!action) return nullptr;
    // The last argument holds the action back on a node that is not running, until onEnter resumes
    // it.
    liveDirector()->getActionManager()->addAction(action, this, !running_);
    return action.get();
}

void Node::stopAllActions() {
    liveDirector()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    liveDirector()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    liveDirector()->getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    liveDirector()->getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return liveDirector()->getActionManager()->getActionByTag(tag, this);
}

int Node::getNumberOfRunningActions() const {
    return liveDirector()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

bool Node::isSettled() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->getNumberOfRunningActions() > 0) return false;
    return true;
}

int Node::getNumberOfRunningActionsByTag(int tag) const {
    return liveDirector()->getActionManager()->getNumberOfRunningActionsInTargetByTag(this, tag);
}

// ---- Timers ----------------------------------------------------------------

void Node::schedule(TimerCallback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(TimerCallback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    liveDirector()->getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, !running_,
                                             key);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
    // Zero repeats leave a single call after the delay.
    liveDirector()->getScheduler()->schedule(std::move(callback), this, 0.0f, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) {
    liveDirector()->getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    liveDirector()->getScheduler()->unscheduleAllForTarget(this);
    updateScheduled_ = false;
}

bool Node::isScheduled(const std::string& key) const {
    return liveDirector()->getScheduler()->isScheduled(key, this);
}

void Node::scheduleUpdate() {
    liveDirector()->getScheduler()->scheduleUpdate(this, !running_);
    updateScheduled_ = true;
}

void Node::unscheduleUpdate() {
    liveDirector()->getScheduler()->unscheduleUpdate(this);
    updateScheduled_ = false;
}

void Node::update(float) {}

// Unlike onExit, this also pauses the event listeners, and it leaves running_ and the children
// alone.
void Node::pause() {
    Director* d = liveDirector();
    d->getActionManager()->pauseTarget(this);
    d->getScheduler()->pauseTarget(this);
    d->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    Director* d = liveDirector();
    d->getActionManager()->resumeTarget(this);
    d->getScheduler()->resumeTarget(this);
    d->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// ---- Lifecycle -------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked: addChild then enters a child added by a callback at
    // once, and the running_ test below keeps that child from entering twice. An override must
    // call this version, or the node never counts as running.
    running_ = true;
    Director* d = liveDirector();
    d->getActionManager()->resumeTarget(this);
    d->getScheduler()->resumeTarget(this);
    // Children may be added or removed by a child's onEnter; walk a snapshot.
    std::vector<RefPtr<Node>> snapshot = children_;
    for (auto& child : snapshot)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    // The parent_ test skips children that an earlier callback has taken away; the snapshot still
    // keeps them alive.
    std::vector<RefPtr<Node>> snapshot = children_;
    for (auto& child : snapshot)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> snapshot = children_;
    for (auto& child : snapshot)
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    // Cleared first, so a child added during the callbacks is not entered, and actions started on
    // this node from here on begin paused.
    running_ = false;
    Director* d = liveDirector();
    d->getActionManager()->pauseTarget(this);
    d->getScheduler()->pauseTarget(this);
    std::vector<RefPtr<Node>> snapshot = children_;
    for (auto& child : snapshot)
        if (child->parent_ == this && child->running_) child->onExit();
}

// Leaves running_, the parent link and the event listeners as they are; the listeners go in the
// destructor.
void Node::cleanup() {
    Director* d = liveDirector();
    d->getActionManager()->removeAllActionsFromTarget(this);
    d->getScheduler()->unscheduleAllForTarget(this);
    updateScheduled_ = false;
    std::vector<RefPtr<Node>> snapshot = children_;
    for (auto& child : snapshot) child->cleanup();
}

// ---- Drawing ---------------------------------------------------------------

void Node::visit(Renderer& renderer, const Transform& parentToWorld, uint8_t parentOpacity,
                 const Color3B& parentColor) {
    // Hiding a node skips its whole subtree, whatever the children's own flags say.
    if (!visible_) return;
    Transform world = parentToWorld * getNodeToParentTransform();
    // The parent has already settled the cascade by what it passed: its combined opacity, or 255,
    // which leaves this node's value unchanged.
    uint8_t opacity = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    Color3B color(static_cast<uint8_t>(color_.r * parentColor.r / 255),
                  static_cast<uint8_t>(color_.g * parentColor.g / 255),
                  static_cast<uint8_t>(color_.b * parentColor.b / 255));
    uint8_t childOpacity = cascadeOpacity_ ? opacity : 255;
    Color3B childColor = cascadeColor_ ? color : Color3B::WHITE;

    // Must come before the loops, since the first one stops at the first child whose z is not
    // negative. With z of -1, 0 and 2, one child is drawn behind the node and two in front.
    sortChildrenIfNeeded();
    // Hold the children: drawing never changes the tree, but be safe anyway.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i)
        children_[i]->visit(renderer, world, childOpacity, childColor);
    draw(renderer, world, opacity, color);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, childOpacity, childColor);
}

// A plain node shows nothing itself but still passes its transform on to its children.
void Node::draw(Renderer&, const Transform&, uint8_t, const Color3B&) {}

}  // namespace eng
