#pragma once

#include "engine/EventListener.h"

#include <functional>

namespace eng {

class Event;
class Touch;

// A one-by-one touch listener. onTouchBegan decides whether the listener
// claims the touch (returns true); only a claimed touch reports moved, ended
// or cancelled to it. A swallowing listener that claims a touch keeps it from
// every listener after it.
class TouchListener : public EventListener {
public:
    static RefPtr<TouchListener> create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

private:
    friend class EventDispatcher;
    TouchListener() : EventListener(Kind::TOUCH_ONE_BY_ONE) {}
    bool swallow_ = false;
};

}  // namespace eng
