/*
 * Serves random numbers from one process-wide 64-bit Mersenne Twister. Draws advance the shared
 * engine under its mutex, so a seeded run repeats only while the calls also come in the same
 * order.
 */
#include "engine/Random.h"

#include "engine/UniformDraw.h"

#include <mutex>
#include <random>

namespace eng {
namespace {

struct RandomState {
    std::mutex mutex;
    std::mt19937_64 engine{std::random_device{}()};
    bool seeded = false;
};

RandomState& state() {
    // Built on first use; the language lets just one thread construct it.
    static RandomState s;
    return s;
}

}  // namespace

void Random::seed(uint64_t value) {
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.engine.seed(value);
    s.seeded = true;
}

void Random::reseedFromDevice() {
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::random_device device;
    // Joins two 32-bit device values so the seed can fill all 64 bits.
    s.engine.seed((static_cast<uint64_t>(device()) << 32) ^ device());
    s.seeded = false;
}

bool Random::isSeeded() {
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.seeded;
}

int Random::randomInt(int low, int high) {
    // An empty or one-value range returns before the engine is touched, so it uses up no draw.
    if (low >= high) return low;
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return UniformDraw::between(s.engine, low, high);
}

float Random::randomFloat01() {
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // 24 random bits give every float in [0, 1) on a uniform grid.
    return static_cast<float>(s.engine() >> 40) / 16777216.0f;
}

int64_t Random::next64() {
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return static_cast<int64_t>(s.engine());
}

uint32_t Random::deviceSeed() {
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Unseeded, the device answers and the engine stays put; seeded, the engine moves on one draw.
    if (!s.seeded) return std::random_device{}();
    return static_cast<uint32_t>(s.engine() >> 32);
}

}  // namespace eng
