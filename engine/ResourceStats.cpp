/*
 * Keeps one list of failures for the whole process behind a mutex, which each call takes for its
 * full length; getFailures hands out a copy, so the caller can read it without the lock.
 */
#include "engine/ResourceStats.h"

#include <mutex>

namespace eng {
namespace {

struct Stats {
    std::mutex mutex;
    std::vector<std::string> failures;
};

Stats& stats() {
    // Made on first use, whichever thread comes first.
    static Stats s;
    return s;
}

}  // namespace

void ResourceStats::recordFailure(const std::string& kind, const std::string& name) {
    std::lock_guard<std::mutex> lock(stats().mutex);
    stats().failures.push_back(kind + ": " + name);
}

int ResourceStats::getFailureCount() {
    std::lock_guard<std::mutex> lock(stats().mutex);
    return static_cast<int>(stats().failures.size());
}

std::vector<std::string> ResourceStats::getFailures() {
    std::lock_guard<std::mutex> lock(stats().mutex);
    return stats().failures;
}

void ResourceStats::reset() {
    std::lock_guard<std::mutex> lock(stats().mutex);
    stats().failures.clear();
}

}  // namespace eng
