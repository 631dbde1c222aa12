#pragma once

#include "engine/EventListener.h"
#include "engine/Vec2.h"

#include <functional>

namespace eng {

// A listener for the "tell me about this" gesture at a point of the screen:
// a touch held still (a long press), a right click in the window, or the
// window's pointer resting over one place (see EventDispatcher). The first
// listener whose onInspect answers true takes it; the order and the modal
// rule are those of touches, so a pop-up keeps it from what lies behind.
class PeekListener : public EventListener {
public:
    static RefPtr<PeekListener> create();

    std::function<bool(const Vec2& at)> onInspect;

private:
    PeekListener() : EventListener(Kind::INSPECT) {}
};

}  // namespace eng
