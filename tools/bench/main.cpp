// ./bench [NAME]: runs every registered benchmark, or the one named, and prints
// its figures. "./bench list" names them.
#include "tools/bench/BenchRegistry.h"

#include "app/BuildInfo.h"
#include "engine/GameName.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    eng::GameName::set(BuildInfo::kTitle, BuildInfo::kShortName);
    // This is a copy, so sorting it leaves the registry as it was. Sorting by name makes the
    // output independent of the order of registration.
    auto entries = BenchRegistry::instance().entries();
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    // The word is tested before any name, so it never selects a benchmark.
    if (argc > 1 && std::strcmp(argv[1], "list") == 0) {
        for (const auto& e : entries) std::printf("%-12s %s\n", e.name.c_str(), e.summary.c_str());
        return 0;
    }
    int ran = 0;
    for (const auto& e : entries) {
        if (argc > 1 && e.name != argv[1]) continue;
        std::printf("== %s: %s\n", e.name.c_str(), e.summary.c_str());
        // The heading is flushed first so that it shows while a long benchmark is still running.
        std::fflush(stdout);
        e.run();
        ++ran;
    }
    if (ran == 0) {
        std::fprintf(stderr, "bench: no benchmark named '%s' (try ./bench list)\n", argc > 1 ? argv[1] : "");
        return 2;
    }
    return 0;
}
