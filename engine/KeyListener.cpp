/*
 * Converts key codes to digits and script names and back, and creates key listeners; keyFromName
 * tries each code through keyName, so both directions share one list of names.
 */
#include "engine/KeyListener.h"

namespace eng {

int digitOfKey(KeyCode key) {
    // DIGIT_3 lies two past DIGIT_1 and gives 3; F11, just before DIGIT_1, gives 0.
    int n = static_cast<int>(key) - static_cast<int>(KeyCode::DIGIT_1) + 1;
    return n >= 1 && n <= 9 ? n : 0;
}

std::string keyName(KeyCode key) {
    if (int digit = digitOfKey(key)) return std::to_string(digit);
    switch (key) {
        case KeyCode::BACK:
            return "back";
        case KeyCode::ENTER:
            return "enter";
        case KeyCode::SPACE:
            return "space";
        case KeyCode::LEFT:
            return "left";
        case KeyCode::RIGHT:
            return "right";
        case KeyCode::UP:
            return "up";
        case KeyCode::DOWN:
            return "down";
        default:
            return "";
    }
}

KeyCode keyFromName(const std::string& name) {
    for (int k = static_cast<int>(KeyCode::BACK); k <= static_cast<int>(KeyCode::DIGIT_9); ++k) {
        auto key = static_cast<KeyCode>(k);
        // F11 has an empty name, so an empty input would match it without the first test.
        if (!name.empty() && keyName(key) == name) return key;
    }
    return KeyCode::NONE;
}

RefPtr<KeyListener> KeyListener::create() {
    return RefPtr<KeyListener>(new KeyListener());
}

}  // namespace eng
