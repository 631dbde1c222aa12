/*
 * Turns a window place into one line of five numbers and back, and finds the display that holds it
 * whole. parse() fills its output only after every check has passed, so a bad line leaves the
 * caller's values as they were.
 */
#include "engine/WindowPlace.h"

#include <climits>
#include <cstdlib>
#include <sstream>

namespace eng {
namespace {

bool wholeNumber(const std::string& word, long& out) {
    // Seven characters at most, sign included, keep the value between -999999 and 9999999, so
    // strtol cannot overflow.
    if (word.empty() || word.size() > 7) return false;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (!end || *end != '\0') return false;
    out = v;
    return true;
}

}  // namespace

std::string WindowPlace::format() const {
    return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h) +
           " " + (fullscreen ? "1" : "0");
}

bool WindowPlace::parse(const std::string& text, WindowPlace& out) {
    std::istringstream words(text);
    std::vector<long> v;
    for (std::string word; words >> word;) {
        long n = 0;
        if (v.size() == 5 || !wholeNumber(word, n)) return false;
        v.push_back(n);
    }
    if (v.size() != 5 || v[2] < MIN_SIDE || v[3] < MIN_SIDE || (v[4] != 0 && v[4] != 1)) return false;
    out.x = static_cast<int>(v[0]);
    out.y = static_cast<int>(v[1]);
    out.w = static_cast<int>(v[2]);
    out.h = static_cast<int>(v[3]);
    out.fullscreen = v[4] == 1;
    return true;
}

int WindowPlace::displayIn(const std::vector<Box>& displays) const {
    for (size_t i = 0; i < displays.size(); ++i) {
        const Box& d = displays[i];
        // Edges may touch: with w 1920 on a display 1920 wide at 0, x = 0 fits and x = 1 does not.
        if (x >= d.x && y >= d.y && static_cast<long>(x) + w <= static_cast<long>(d.x) + d.w &&
            static_cast<long>(y) + h <= static_cast<long>(d.y) + d.h)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace eng
