/*
 * Gives one draw interface over two sources: a default-built object passes draws on to the
 * engine's shared generator, while seeded and restored objects step four words of their own. Since
 * those words change with each raw draw, adding, dropping or reordering draws changes all that
 * follows in a run.
 */
#include "battle/RunRandom.h"

#include "engine/Random.h"
#include "engine/UniformDraw.h"

namespace {

uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// SplitMix64 spreads one seed over the four words of the state.
uint64_t splitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

RunRandom RunRandom::engine() {
    return RunRandom();
}

RunRandom RunRandom::seeded(uint64_t seed) {
    RunRandom r;
    r.own_ = true;
    // splitMix advances seed through its reference, so the four words come out different.
    for (uint64_t& word : r.state_) word = splitMix(seed);
    return r;
}

RunRandom RunRandom::restored(const State& state) {
    RunRandom r;
    r.own_ = true;
    r.state_ = state;
    if (state == State{}) r.state_[0] = 1;  // the all-zero state never moves
    return r;
}

RunRandom::result_type RunRandom::operator()() {
    if (!own_) return static_cast<uint64_t>(eng::Random::next64());
    // xoshiro256**
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int RunRandom::randomInt(int low, int high) {
    // An empty or one-value range returns before any draw, leaving the stream where it was.
    if (low >= high) return low;
    if (!own_) return eng::Random::randomInt(low, high);
    return eng::UniformDraw::between(*this, low, high);
}

int64_t RunRandom::next64() {
    return static_cast<int64_t>((*this)());
}

uint32_t RunRandom::deviceSeed() {
    if (!own_) return eng::Random::deviceSeed();
    return static_cast<uint32_t>((*this)() >> 32);
}

int RunRandom::pickByRandomOrder(int n) {
    int best = -1;
    int64_t lowest = 0;
    for (int i = 0; i < n; ++i) {
        int64_t key = next64();
        // The strict comparison lets the earlier row win a tie; n draws are used whichever row
        // wins.
        if (best < 0 || key < lowest) {
            best = i;
            lowest = key;
        }
    }
    return best;
}
