/*
 * Serves local time from one mutex-guarded state. With a fixed start, nowEpoch adds the seconds
 * collected by advance to the pinned time; otherwise it reads the system clock, and now breaks the
 * result down. parse yields the form that setFixedStart takes and format writes it back as text,
 * neither touching the shared state.
 */
#include "engine/Clock.h"

#include <cmath>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {

struct ClockState {
    std::mutex mutex;
    bool fixed = false;
    std::time_t start = 0;
    double simulated = 0.0;
};

ClockState& state() {
    static ClockState s;
    return s;
}

}  // namespace

void Clock::setFixedStart(const std::tm& localStart) {
    std::tm copy = localStart;
    // -1 lets mktime work out whether daylight saving applies on that date. mktime also rewrites
    // its argument, hence the copy.
    copy.tm_isdst = -1;
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.start = std::mktime(&copy);
    s.fixed = true;
    s.simulated = 0.0;
}

void Clock::useSystemTime() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.fixed = false;
    s.simulated = 0.0;
}

bool Clock::isFixed() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.fixed;
}

void Clock::advance(double seconds) {
    // Written as a negation so that NaN is turned away too; once added, it would spoil the sum for
    // good.
    if (!(seconds > 0.0)) return;
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.simulated += seconds;
}

double Clock::simulatedSeconds() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.simulated;
}

std::time_t Clock::nowEpoch() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.fixed) return std::time(nullptr);
    // A tiny bias keeps 60 frames of 1/60 s from landing just short of a second.
    return s.start + static_cast<std::time_t>(std::floor(s.simulated + 1e-6));
}

std::tm Clock::now() {
    std::time_t t = nowEpoch();
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

bool Clock::parse(const std::string& text, std::tm& out) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    char tail = 0;
    // The final %c catches trailing text: a clean string fills six fields, while one with an extra
    // character after the seconds fills seven and is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &se, &tail) != 6)
        return false;
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 59 || h < 0 || mi < 0 ||
        se < 0)
        return false;
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = se;
    t.tm_isdst = -1;
    // mktime rolls an impossible day into the next month, 31 February 2026 becoming 3 March, so a
    // changed day or month exposes it. The copy keeps t as it was typed.
    std::tm check = t;
    if (std::mktime(&check) == static_cast<std::time_t>(-1)) return false;
    if (check.tm_mday != d || check.tm_mon != mo - 1) return false;  // 2026-02-31 and the like
    out = t;
    return true;
}

std::string Clock::format(const std::tm& t) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return buffer;
}

}  // namespace eng
