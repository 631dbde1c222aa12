#pragma once

#include "engine/EventListener.h"

#include <functional>
#include <string>

namespace eng {

class Event;

// Keys the game reacts to; on the desktop Escape is the back key. The digits
// 1 to 9 follow each other, so DIGIT_1 + n - 1 is the key of the digit n.
enum class KeyCode {
    NONE,
    BACK,
    ENTER,
    SPACE,
    LEFT,
    RIGHT,
    UP,
    DOWN,
    F11,
    DIGIT_1,
    DIGIT_2,
    DIGIT_3,
    DIGIT_4,
    DIGIT_5,
    DIGIT_6,
    DIGIT_7,
    DIGIT_8,
    DIGIT_9
};

// The digit a key stands for (1 to 9), or 0 for any other key.
int digitOfKey(KeyCode key);
// A key's name in scripts ("back", "enter", "space", "left", "right", "up",
// "down", "1" to "9"); keyFromName gives NONE for a name it does not know.
std::string keyName(KeyCode key);
KeyCode keyFromName(const std::string& name);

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
