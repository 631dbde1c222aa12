#pragma once

#include "engine/EventListener.h"
#include "engine/KeyListener.h"
#include "engine/RefPtr.h"
#include "engine/Touch.h"

#include <cstdint>
#include <vector>

namespace eng {

class Node;
class TouchListener;

// Hands touches and keys to listeners. Order: fixed priorities below zero,
// then listeners attached to nodes (front-most node first, as drawn), then
// fixed priorities above zero; ties go to the earlier registration. A
// scene-graph listener hears only while its node runs and is not paused.
// While a node with a modal touch listener is shown (visible, running, not
// paused), a touch that begins is heard only by the listeners attached to that
// node or to nodes below it, and by the fixed priorities below zero (the
// platform's own overlays); the front-most such node wins. A pop-up thus takes
// every touch until it closes, whatever is drawn around it.
// Listeners added or removed during a dispatch take effect with the next event.
// The inspect gesture (PeekListener) comes from a touch held within its
// 15 x 15 square for LONG_PRESS_SECONDS (the touch is then cancelled for the
// listeners that hold it, when a listener took the gesture), from a right
// click, and from the window's pointer resting, no button down, within that
// square for HOVER_SECONDS (once, until it moves on; where a touch ended it
// rests for nothing until it has moved off that square).
class EventDispatcher {
public:
    static constexpr float LONG_PRESS_SECONDS = 0.5f;
    static constexpr float HOVER_SECONDS = 1.0f;
    static constexpr float STILL_DISTANCE = 7.0f;  // from the start, in x and in y

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(const RefPtr<EventListener>& listener, Node* node);
    void addEventListenerWithFixedPriority(const RefPtr<EventListener>& listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(const Node* node);
    void resumeEventListenersForTarget(const Node* node);

    void setEnabled(bool enabled) { enabled_ = enabled; }  // off during scene cross-fades
    bool isEnabled() const { return enabled_; }
    size_t getListenerCount() const { return listeners_.size(); }

    // Input from the backends, in design coordinates. A touch keeps the
    // pointer kind it began with.
    void touchBegan(int id, const Vec2& location, PointerKind kind = PointerKind::FINGER);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);
    // The inspect gesture at a point (a right click); true when a listener took it.
    bool inspect(const Vec2& location);
    // The window's pointer over the game with no button down, and off it.
    void pointerHovered(const Vec2& location);
    void pointerLeft();
    // Time for the long press and the pointer's rest (each frame).
    void update(float dt);
    bool isTouchDown(int id) const;
    // Input events delivered so far (a frame with none, where nothing else
    // changed either, need not be drawn again).
    uint64_t getInputCount() const { return inputs_; }
    // The node of the front-most shown modal listener, or null.
    Node* getModalNode();

private:
    uint64_t inputs_ = 0;
    struct Registration {
        RefPtr<EventListener> listener;
    };
    std::vector<EventListener*> orderedListeners(EventListener::Kind kind);
    bool isActive(const EventListener* listener) const;
    Node* modalNodeOf(const std::vector<EventListener*>& ordered) const;
    void dispatchTouch(int phase, int id, const Vec2& location, PointerKind kind = PointerKind::FINGER);

    std::vector<Registration> listeners_;
    std::vector<const Node*> pausedNodes_;
    unsigned nextOrder_ = 0;
    bool enabled_ = true;
    struct ActiveTouch {
        int id;
        Touch touch;
        std::vector<RefPtr<EventListener>> claimants;  // in the order they claimed it
        float held = 0;                                // seconds down
        bool still = true;                             // never left its start's square
    };
    std::vector<ActiveTouch> touches_;
    bool hovering_ = false;
    bool hoverDone_ = false;  // inspected at this rest already
    Vec2 hoverAt_;
    float hoverRest_ = 0;
};

}  // namespace eng
