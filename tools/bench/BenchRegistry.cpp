/*
 * Keeps one list, built on first use, so registrations made during static initialisation find it
 * ready.
 */
#include "tools/bench/BenchRegistry.h"

BenchRegistry& BenchRegistry::instance() {
    static BenchRegistry registry;
    return registry;
}

bool BenchRegistry::add(std::string name, std::string summary, std::function<void()> run) {
    entries_.push_back({std::move(name), std::move(summary), std::move(run)});
    return true;
}
