#pragma once

#include <cstdint>

namespace eng {

// The engine's one source of randomness. Game rules draw uniform integers from
// randomInt (both bounds included); code that wants its own generator (a deck
// shuffle's Mersenne twister) takes a seed from deviceSeed(). Unseeded, the
// generator starts from the machine's random device; after seed(n) every draw,
// and every device seed handed out, repeats exactly from run to run.
// Safe to call from any thread.
class Random {
public:
    static void seed(uint64_t value);  // --seed N: makes the whole run repeatable
    static void reseedFromDevice();    // back to nondeterministic draws
    static bool isSeeded();

    static int randomInt(int low, int high);  // uniform in [low, high]; low > high yields low
    static float randomFloat01();             // uniform in [0, 1)
    static int64_t next64();                  // a full 64-bit draw (the database's random())
    static uint32_t deviceSeed();             // a seed for a caller's own generator
};

}  // namespace eng
