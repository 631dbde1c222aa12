#pragma once

#include <ctime>
#include <string>

namespace eng {

// Local wall-clock time as the game sees it. By default it is the machine's
// local time. A fixed start (the --clock option, or a test) pins the time at
// launch; from then on it advances only with the frame loop's simulated time,
// so a run with a fixed clock sees the same dates and timers every time.
// Safe to call from any thread.
class Clock {
public:
    static void setFixedStart(const std::tm& localStart);  // pin "now" at launch
    static void useSystemTime();                           // back to the machine's clock
    static bool isFixed();

    static void advance(double seconds);  // the frame loop adds each frame's delta
    static double simulatedSeconds();     // total advanced since the start was set

    static std::tm now();  // current local time, broken down
    static std::time_t nowEpoch();

    // "YYYY-MM-DD HH:MM:SS" -> broken-down local time; false when malformed.
    static bool parse(const std::string& text, std::tm& out);
    static std::string format(const std::tm& t);  // back to "YYYY-MM-DD HH:MM:SS"
};

}  // namespace eng
