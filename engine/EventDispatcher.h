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
class EventDispatcher {
public:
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
    };
    std::vector<ActiveTouch> touches_;
};

}  // namespace eng
