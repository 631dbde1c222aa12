#pragma once

#include <functional>
#include <string>
#include <vector>

// The list of benchmarks that ./bench knows. Each benchmark file registers one
// or more named functions; a benchmark prints its own figures and never
// decides pass or fail.
class BenchRegistry {
public:
    struct Entry {
        std::string name;
        std::string summary;
        std::function<void()> run;
    };

    static BenchRegistry& instance();
    bool add(std::string name, std::string summary, std::function<void()> run);
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

#define KG_BENCH_CONCAT_INNER(a, b) a##b
#define KG_BENCH_CONCAT(a, b) KG_BENCH_CONCAT_INNER(a, b)
// KG_BENCHMARK(engine, "frame cost of the stress scene") { ... }
#define KG_BENCHMARK(name, summary)                                                    \
    static void KG_BENCH_CONCAT(bench_, name)();                                       \
    static const bool KG_BENCH_CONCAT(registered_, name) =                             \
        BenchRegistry::instance().add(#name, summary, &KG_BENCH_CONCAT(bench_, name)); \
    static void KG_BENCH_CONCAT(bench_, name)()
