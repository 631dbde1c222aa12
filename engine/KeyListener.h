#pragma once

#include "engine/EventListener.h"

#include <functional>

namespace eng {

class Event;

// Keys the game reacts to; on the desktop Escape is the back key.
enum class KeyCode { NONE, BACK, ENTER, SPACE, LEFT, RIGHT, UP, DOWN, F11 };

// A key listener. Every registered key listener hears every key, in priority
// order, unless one of them stops the event.
class KeyListener : public EventListener {
public:
    static RefPtr<KeyListener> create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    KeyListener() : EventListener(Kind::KEYBOARD) {}
};

}  // namespace eng
