/*
 * Scrolls by moving an inner container node under a fixed window, with each change of position
 * clamped to the limits. Touches arrive from the view's own listener or, through interceptTouch,
 * from a button inside, and both feed the same began, moved and ended handlers. These share the
 * tracking, dragging and velocity state, and update() uses the velocity left at release for the
 * glide. Positions have y pointing up: for a view 400 high and a container 1000 high, y runs from
 * -600, showing the top, to 0, showing the bottom.
 */
#include "engine/ScrollView.h"

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/MouseWheel.h"
#include "engine/Renderer.h"
#include "engine/Touch.h"

#include <algorithm>
#include <cmath>

namespace eng {

RefPtr<ScrollView> ScrollView::create() {
    RefPtr<ScrollView> view(new ScrollView());
    if (!view->init()) return nullptr;
    return view;
}

bool ScrollView::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    setCascadeOpacityEnabled(true);
    inner_ = Node::create();
    inner_->setAnchorPoint(Vec2(0, 0));
    inner_->setCascadeOpacityEnabled(true);
    // The view's own addChild forwards to inner_, so it cannot be used to attach inner_ itself.
    addOwnChild(inner_, 0, INVALID_TAG);

    listener_ = TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return handleBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { handleMoved(touch); };
    listener_->onTouchEnded = [this](Touch*, Event*) { handleEnded(); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { handleEnded(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    // A notch is a short drag from the pointer along the scrolling direction.
    setWheelGesture([this](int toward, const Vec2& pointer, Vec2& from, Vec2& to) {
        // With Direction::BOTH the wheel scrolls vertically.
        Vec2 step = direction_ == Direction::HORIZONTAL ? Vec2(WHEEL_STEP, 0) : Vec2(0, -WHEEL_STEP);
        MouseWheel::dragFrom(pointer, step, toward, from, to);
        return true;
    });
    scheduleUpdate();
    return true;
}

void ScrollView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // The size can be set before init() has made the container.
    if (!inner_) return;
    Size inner = inner_->getContentSize();
    // The container grows with the view but does not shrink with it: 1000 high in a view made 1200
    // high, it becomes 1200 and stays so when the view returns to 400. The call also puts the
    // scroll position back to the top-left.
    setInnerContainerSize(Size(std::max(inner.width, size.width), std::max(inner.height, size.height)));
}

void ScrollView::setInnerContainerSize(const Size& size) {
    Size view = getContentSize();
    // Never smaller than the view, so there is no empty strip to scroll into.
    Size fitted(std::max(size.width, view.width), std::max(size.height, view.height));
    inner_->setContentSize(fitted);
    // Start at the top-left, as a list is read.
    inner_->setPosition(clamp(Vec2(0, view.height - fitted.height)));
}

Size ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    inner_->setPosition(clamp(position));
    // Listeners are told on every call, even when clamping left the position unchanged.
    notify(EventType::SCROLLING);
}

Vec2 ScrollView::minPosition() const {
    Size view = getContentSize(), inner = inner_->getContentSize();
    // The cap at 0 keeps the lower limit from passing the upper one, which std::clamp requires; an
    // axis with nothing to scroll gets 0 for both.
    return Vec2(std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height));
}

Vec2 ScrollView::maxPosition() const {
    return Vec2(0, 0);
}

Vec2 ScrollView::clamp(const Vec2& p) const {
    Vec2 lo = minPosition(), hi = maxPosition();
    return Vec2(std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y));
}

void ScrollView::jumpToTop() {
    setInnerContainerPosition(Vec2(inner_->getPositionX(), minPosition().y));
}
void ScrollView::jumpToBottom() {
    setInnerContainerPosition(Vec2(inner_->getPositionX(), 0));
}
void ScrollView::jumpToLeft() {
    setInnerContainerPosition(Vec2(0, inner_->getPositionY()));
}
void ScrollView::jumpToRight() {
    setInnerContainerPosition(Vec2(minPosition().x, inner_->getPositionY()));
}

void ScrollView::jumpToPercentVertical(float percent) {
    float lo = minPosition().y;
    float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    // With lo at -600, 25 percent gives -600 + 150 = -450.
    setInnerContainerPosition(Vec2(inner_->getPositionX(), lo - lo * p));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    float lo = minPosition().x;
    float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    setInnerContainerPosition(Vec2(lo * p, inner_->getPositionY()));
}

float ScrollView::getScrolledPercentVertical() const {
    float lo = minPosition().y;
    // Nothing to scroll on this axis; returning here also avoids dividing by zero.
    if (lo >= 0) return 0.0f;
    return (lo - inner_->getPositionY()) / lo * 100.0f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    float lo = minPosition().x;
    if (lo >= 0) return 0.0f;
    return inner_->getPositionX() / lo * 100.0f;
}

void ScrollView::notify(EventType type) {
    if (callback_) callback_(this, type);
}

void ScrollView::addChild(const RefPtr<Node>& child, int localZOrder, int tag) {
    // This and the child methods below act on the container, so callers never meet inner_ as a
    // child of the view.
    inner_->addChild(child, localZOrder, tag);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    inner_->removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    inner_->removeAllChildrenWithCleanup(cleanup);
}

Node* ScrollView::getChildByTag(int tag) const {
    return inner_->getChildByTag(tag);
}

Node* ScrollView::getChildByName(const std::string& name) const {
    return inner_->getChildByName(name);
}

const std::vector<RefPtr<Node>>& ScrollView::getChildren() const {
    return inner_->getChildren();
}

void ScrollView::visit(Renderer& renderer, const Transform& parentToWorld, uint8_t parentOpacity,
                       const Color3B& parentColor) {
    // Leaves before any clip is pushed, so that pushClip and popClip stay paired.
    if (!isVisible()) return;
    if (!clipping_) {
        Node::visit(renderer, parentToWorld, parentOpacity, parentColor);
        return;
    }
    Transform world = parentToWorld * getNodeToParentTransform();
    renderer.pushClip(world.applyToRect(Rect(0, 0, getContentSize().width, getContentSize().height)));
    Node::visit(renderer, parentToWorld, parentOpacity, parentColor);
    renderer.popClip();
}

bool ScrollView::handleBegan(Touch* touch) {
    if (!touchEnabled_ || !isVisibleInTree()) return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(0, 0, getContentSize().width, getContentSize().height).containsPoint(local)) return false;
    // The point may lie inside this view and still be cut off by a clipping ancestor.
    if (!isPointVisibleThroughClipping(touch->getLocation())) return false;
    tracking_ = true;
    dragging_ = false;
    touchStart_ = touch->getLocation();
    lastTouch_ = touchStart_;
    // A new touch stops a glide in progress.
    velocity_ = Vec2();
    pressedChild_ = nullptr;
    return true;
}

void ScrollView::handleMoved(Touch* touch) {
    if (!tracking_) return;
    Vec2 now = touch->getLocation();
    if (!dragging_) {
        Vec2 moved = now - touchStart_;
        // Only movement along the scrolling direction counts, so a sideways slip on a vertical
        // list remains a tap. Exactly 15 units is still a tap; 16 starts the drag.
        float along = direction_ == Direction::HORIZONTAL ? std::fabs(moved.x)
                      : direction_ == Direction::VERTICAL ? std::fabs(moved.y)
                                                          : moved.length();
        if (along <= TAP_DISTANCE) return;
        dragging_ = true;
        if (pressedChild_) {
            Button* child = pressedChild_;
            // Cleared before the call, so that anything cancelPress() sets off finds no pressed
            // button here.
            pressedChild_ = nullptr;
            child->cancelPress();
        }
    }
    // lastTouch_ stays at the start point until the drag begins, so the first delta covers the
    // whole distance and the content catches up with the finger.
    Vec2 delta = now - lastTouch_;
    lastTouch_ = now;
    if (direction_ == Direction::HORIZONTAL) delta.y = 0;
    if (direction_ == Direction::VERTICAL) delta.x = 0;
    // Turns the step into units per second, taking one move per sixtieth of a second: a step of 4
    // gives 240.
    velocity_ = delta * 60.0f;
    setInnerContainerPosition(inner_->getPosition() + delta);
}

void ScrollView::handleEnded() {
    tracking_ = false;
    // Only a real drag with inertia switched on leaves a velocity for update() to use.
    if (!dragging_ || !inertia_) velocity_ = Vec2();
    dragging_ = false;
    pressedChild_ = nullptr;
}

void ScrollView::update(float dt) {
    // While a finger is down it alone moves the container.
    if (tracking_ || (velocity_.x == 0 && velocity_.y == 0)) return;
    Vec2 before = inner_->getPosition();
    setInnerContainerPosition(before + velocity_ * dt);
    // Glide to a stop within about half a second.
    float decay = std::pow(0.02f, dt / 0.5f);
    velocity_ = velocity_ * decay;
    // An unchanged position means the container has reached its limit, so the glide ends there
    // instead of notifying listeners for nothing.
    if (velocity_.length() < 5.0f || inner_->getPosition() == before) velocity_ = Vec2();
}

void ScrollView::interceptTouch(int phase, Touch* touch, Button* sender) {
    if (!touchEnabled_) return;
    switch (phase) {
        case 0:
            // The button is recorded after handleBegan, which clears pressedChild_, and only if
            // the touch was accepted.
            if (handleBegan(touch)) pressedChild_ = sender;
            break;
        case 1:
            handleMoved(touch);
            break;
        default:
            handleEnded();
            break;
    }
}

}  // namespace eng
