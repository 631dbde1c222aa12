#pragma once

#include <string>
#include <vector>

namespace eng {

// Counts every resource that failed to load (pictures, fonts, sounds), with
// the names, so that tests can assert a scene asked only for files that exist.
// Safe to call from any thread.
class ResourceStats {
public:
    static void recordFailure(const std::string& kind, const std::string& name);
    static int getFailureCount();
    static std::vector<std::string> getFailures();  // "kind: name", in order
    static void reset();
};

}  // namespace eng
