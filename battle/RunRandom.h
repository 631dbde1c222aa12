#pragma once

#include <array>
#include <cstdint>

// The random source of one dungeon run: every draw a run's rules make (the
// occupant of a room, the coin on equal speed, the hand a blow wears, a
// room's gold, the shuffles) goes through it, so that a run repeats from its
// seed and its state alone (the screens' own flourishes, a pickup's tilt and
// landing, draw from the engine's generator). It is either the
// game's own stream (the engine's generator, which the battle scene has
// always drawn from: a seeded game replays exactly as before) or a generator
// of the run's own, whose whole state is four plain numbers that can be
// stored and restored (the simulator's runs, a stored run). Draws are
// uniform with both bounds included, as the engine's are.
class RunRandom {
public:
    using State = std::array<uint64_t, 4>;

    // Draws from the engine's generator (eng::Random).
    static RunRandom engine();
    // A generator of the run's own, seeded.
    static RunRandom seeded(uint64_t seed);
    // A generator of the run's own, from a state taken with getState.
    static RunRandom restored(const State& state);

    bool isOwn() const { return own_; }
    // The own generator's state; zeros for the engine's.
    const State& getState() const { return state_; }

    int randomInt(int low, int high);  // low > high yields low
    int64_t next64();
    // A seed for a generator of a caller's own (a deck shuffle's Mersenne twister).
    uint32_t deviceSeed();
    // Which of n rows "order by random() limit 1" picks: one 64-bit draw per
    // row in row order, the smallest (as a signed number) wins; -1 for none.
    int pickByRandomOrder(int n);

    // The raw generator, for the standard distributions.
    using result_type = uint64_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return UINT64_MAX; }
    result_type operator()();

private:
    RunRandom() = default;

    bool own_ = false;
    State state_{};
};
