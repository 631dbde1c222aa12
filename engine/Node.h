#pragma once

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "engine/Transform.h"
#include "engine/Vec2.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Action;
class Renderer;
class Scene;

// The element of the scene graph. A node has a position (of its anchor point,
// in its parent's y-up space), a content size, scale, rotation (clockwise
// degrees, plus rotation about the vertical and horizontal axes, drawn as a
// squash), visibility, opacity and colour (each passed on to children when
// cascading is enabled), a tag and a name, and owns its children, drawn in
// order of local z and then of insertion (negative z behind the node itself).
//
// Lifecycle: a node "runs" while it is part of the running scene. onEnter and
// onExit tell it so; actions, timers and touch listeners of a node that is not
// running are paused until it enters again. Removing a node "with clean-up"
// stops its actions and timers for good; detaching keeps them, so the node can
// be re-parented. Per-frame update() is opt-in through scheduleUpdate().
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    Node();
    ~Node() override;

    static RefPtr<Node> create();
    virtual bool init() { return true; }

    // ---- Hierarchy -------------------------------------------------------
    void addChild(const RefPtr<Node>& child);
    void addChild(const RefPtr<Node>& child, int localZOrder);
    virtual void addChild(const RefPtr<Node>& child, int localZOrder, int tag);
    void addChild(const RefPtr<Node>& child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    RefPtr<Node> detachFromParent();  // removes without clean-up and hands the node back
    void removeFromParentDeferred();  // at the end of the frame, with clean-up

    Node* getParent() const { return parent_; }
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    virtual const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return getChildren().size(); }
    // Own children only, whatever a container node forwards (see ScrollView).
    const std::vector<RefPtr<Node>>& getOwnChildren() const { return children_; }
    void addOwnChild(const RefPtr<Node>& child, int localZOrder, int tag) {
        Node::addChild(child, localZOrder, tag);
    }
    std::vector<Node*> getChildrenInDrawOrder();  // sorted by local z, then insertion
    void reorderChild(Node* child, int localZOrder);
    Scene* getScene() const;  // the scene this node belongs to, if any

    // ---- Identity -------------------------------------------------------
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getLocalZOrder() const { return localZ_; }
    void setLocalZOrder(int z);

    // ---- Geometry -------------------------------------------------------
    const Vec2& getPosition() const { return position_; }
    void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    const Vec2& getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(const Vec2& anchor);
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size);

    float getScale() const { return scaleX_; }  // scale x; equals y unless set apart
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);

    float getRotation() const { return rotation_; }  // clockwise degrees
    void setRotation(float degrees);
    float getRotationY() const { return rotationY_; }  // about the vertical axis
    void setRotationY(float degrees);
    float getRotationX() const { return rotationX_; }  // about the horizontal axis
    void setRotationX(float degrees);

    Transform getNodeToParentTransform() const;
    Transform getNodeToWorldTransform() const;
    Transform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Rect getBoundingBox() const;       // in the parent's space
    Rect getWorldBoundingBox() const;  // in the scene's (design) space
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // ---- Appearance -----------------------------------------------------
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) {
        if (visible != visible_) noteVisualChange();
        visible_ = visible;
    }
    bool isVisibleInTree() const;  // this node and every ancestor visible

    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity) {
        if (opacity != opacity_) noteVisualChange();
        opacity_ = opacity;
    }
    uint8_t getDisplayedOpacity() const;  // after the cascade of the ancestors
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool enabled) {
        if (enabled != cascadeOpacity_) noteVisualChange();
        cascadeOpacity_ = enabled;
    }

    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& color) {
        if (!(color == color_)) noteVisualChange();
        color_ = color;
    }
    Color3B getDisplayedColor() const;
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool enabled) {
        if (enabled != cascadeColor_) noteVisualChange();
        cascadeColor_ = enabled;
    }

    // ---- Actions --------------------------------------------------------
    Action* runAction(const RefPtr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;
    int getNumberOfRunningActionsByTag(int tag) const;
    // Neither this node nor any ancestor runs an action: a screen that is
    // opening, closing or sliding into view is not settled, and takes no touch.
    bool isSettled() const;

    // ---- Timers ---------------------------------------------------------
    using TimerCallback = std::function<void(float)>;
    void schedule(TimerCallback callback, float interval, const std::string& key);
    void schedule(TimerCallback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    void scheduleUpdate();  // update(dt) every frame while running
    void unscheduleUpdate();
    virtual void update(float dt);

    void pause();  // actions, timers and listeners of this node only
    void resume();

    // ---- Lifecycle ------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();  // stops actions and timers, recursively
    bool isRunning() const { return running_; }

    // A node that clips its children to its bounds (a scroll view); touches
    // outside those bounds do not reach the clipped children.
    virtual bool isClippingChildren() const { return false; }
    bool isPointVisibleThroughClipping(const Vec2& worldPoint) const;

    // ---- Drawing --------------------------------------------------------
    // Visits the subtree: children behind, the node itself, children in front.
    virtual void visit(Renderer& renderer, const Transform& parentToWorld, uint8_t parentOpacity,
                       const Color3B& parentColor);
    // Draws the node's own content with its world transform.
    virtual void draw(Renderer& renderer, const Transform& nodeToWorld, uint8_t opacity,
                      const Color3B& color);

    // ---- What the frame shows ---------------------------------------------
    // Every change that can alter a drawn frame (a node moved, turned,
    // scaled, shown, hidden, faded or tinted, a child added, removed or
    // reordered, a picture, text or bar changed) counts here, in any node,
    // so that the frame loop can tell a frame that would look as the last
    // one did and skip drawing it. Classes that draw something of their own
    // call noteVisualChange() whenever what they draw changes.
    static void noteVisualChange() { ++visualChanges_; }
    static uint64_t getVisualChangeCount() { return visualChanges_; }

    // ---- The mouse wheel ------------------------------------------------
    // A node that scrolls or pages under a drag says which touch gesture one
    // notch of the wheel over it stands for, so the notch reaches the game as
    // that gesture does: `toward` is +1 for a notch up (away from the
    // player), -1 for one down, `pointer` where the pointer is (design
    // space). It fills `from` and `to` (the same point: a tap) and returns
    // true, or false when the notch does nothing here. See MouseWheel.
    using WheelGesture = std::function<bool(int toward, const Vec2& pointer, Vec2& from, Vec2& to)>;
    void setWheelGesture(WheelGesture gesture) { wheelGesture_ = std::move(gesture); }
    const WheelGesture& getWheelGesture() const { return wheelGesture_; }

protected:
    void sortChildrenIfNeeded();
    void detachChild(size_t index, bool cleanup);
    void markTransformDirty() {
        transformDirty_ = true;
        noteVisualChange();
    }

private:
    static inline uint64_t visualChanges_ = 0;
    WheelGesture wheelGesture_;
    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    bool childrenSorted_ = true;
    unsigned arrival_ = 0;
    unsigned nextArrival_ = 0;

    int tag_ = INVALID_TAG;
    std::string name_;
    int localZ_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float rotation_ = 0.0f, rotationX_ = 0.0f, rotationY_ = 0.0f;
    mutable Transform toParent_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool updateScheduled_ = false;
};

}  // namespace eng
