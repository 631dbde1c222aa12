#pragma once

#include <vector>

namespace eng {

// The device's vibration motor. The desktop has none: each request is logged
// and recorded, so tests can check when the game buzzed and for how long.
class Vibrator {
public:
    static void vibrate(float seconds);
    static const std::vector<float>& getHistory();
    static void clearHistory();
};

}  // namespace eng
