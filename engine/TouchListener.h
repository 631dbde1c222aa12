#pragma once

#include "engine/EventListener.h"

#include <functional>

namespace eng {

class Event;
class Touch;

// A one-by-one touch listener. onTouchBegan decides whether the listener
// claims the touch (returns true); only a claimed touch reports moved, ended
// or cancelled to it, so the end of a touch whose beginning was refused never
// arrives. A swallowing listener that claims a touch keeps it from every
// listener after it. A modal listener, attached to a node, makes that node's
// subtree the only part of the scene that hears a touch begun while the node
// is shown (see EventDispatcher).
class TouchListener : public EventListener {
public:
    static RefPtr<TouchListener> create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    void setModal(bool modal) { modal_ = modal; }
    bool isModal() const { return modal_; }

private:
    friend class EventDispatcher;
    TouchListener() : EventListener(Kind::TOUCH_ONE_BY_ONE) {}
    bool swallow_ = false;
    bool modal_ = false;
};

}  // namespace eng
