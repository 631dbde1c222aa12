#pragma once

#include <chrono>
#include <functional>

// Wall-clock timing for the benchmarks.
class BenchClock {
public:
    using Clock = std::chrono::steady_clock;

    static double msSince(Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    // Microseconds per call of fn over n calls.
    static double perCall(int n, const std::function<void()>& fn) {
        auto start = Clock::now();
        for (int i = 0; i < n; ++i) fn();
        return msSince(start) * 1000.0 / n;
    }
};
