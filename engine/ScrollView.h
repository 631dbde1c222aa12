#pragma once

#include "engine/Node.h"
#include "engine/TouchListener.h"

#include <functional>

namespace eng {

class Button;
class Touch;

// A clipped window onto a larger inner container that the player drags
// horizontally or vertically. Children added to the scroll view go into the
// container. A drag that starts on a button inside it scrolls once it has
// moved more than the tap distance, and the button's press is cancelled.
// Without bounce, the container stays inside its limits; a released drag
// glides on for a moment.
class ScrollView : public Node {
public:
    enum class Direction { VERTICAL, HORIZONTAL, BOTH };
    static constexpr float WHEEL_STEP = 120.0f;  // the drag one notch of the mouse wheel makes
    enum class EventType { SCROLLING, SCROLL_TO_TOP, SCROLL_TO_BOTTOM, SCROLL_TO_LEFT, SCROLL_TO_RIGHT };
    static constexpr float TAP_DISTANCE = 15.0f;

    static RefPtr<ScrollView> create();
    bool init() override;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setContentSize(const Size& size) override;  // the visible window
    void setInnerContainerSize(const Size& size);
    Size getInnerContainerSize() const;
    Node* getInnerContainer() const { return inner_.get(); }
    Vec2 getInnerContainerPosition() const;
    void setInnerContainerPosition(const Vec2& position);  // clamped

    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
    void setScrollBarEnabled(bool enabled) { scrollBar_ = enabled; }
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isScrolling() const { return dragging_; }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);    // 0 = top, 100 = bottom
    void jumpToPercentHorizontal(float percent);  // 0 = left, 100 = right
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    void addEventListener(std::function<void(Ref*, EventType)> callback) { callback_ = std::move(callback); }

    // Children go into the inner container.
    using Node::addChild;
    void addChild(const RefPtr<Node>& child, int localZOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;
    const std::vector<RefPtr<Node>>& getChildren() const override;

    bool isClippingChildren() const override { return clipping_; }
    void visit(Renderer& renderer, const Transform& parentToWorld, uint8_t parentOpacity,
               const Color3B& parentColor) override;
    void update(float dt) override;

    // Touch phases (0 began, 1 moved, 2 ended, 3 cancelled) of a button inside.
    void interceptTouch(int phase, Touch* touch, Button* sender);

private:
    bool handleBegan(Touch* touch);
    void handleMoved(Touch* touch);
    void handleEnded();
    Vec2 minPosition() const;
    Vec2 maxPosition() const;
    Vec2 clamp(const Vec2& p) const;
    void notify(EventType type);

    RefPtr<Node> inner_;
    RefPtr<TouchListener> listener_;
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = false;
    bool inertia_ = true;
    bool scrollBar_ = false;
    bool clipping_ = true;
    bool touchEnabled_ = true;

    bool tracking_ = false;  // a touch is down on us or on a child button
    bool dragging_ = false;  // it moved far enough to scroll
    Vec2 touchStart_;
    Vec2 lastTouch_;
    Vec2 velocity_;
    Button* pressedChild_ = nullptr;
    std::function<void(Ref*, EventType)> callback_;
};

}  // namespace eng
