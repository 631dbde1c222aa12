#include "engine/UniformDraw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

// The browser build's library draws otherwise than the desktop's: the game's
// own draws must give, on the desktop, exactly what the desktop's library
// gave, so that seeded runs, scripts and recordings keep their games. Only a
// GCC library can say what that was.
#if defined(__GLIBCXX__)

namespace {

struct Span {
    int low, high;
};

const Span kSpans[] = {
    {0, 0},
    {0, 1},
    {1, 6},
    {-3, 3},
    {0, 99},
    {1, 1000},
    {0, 65535},
    {-100000, 7},
    {0, 1 << 30},
    {0, std::numeric_limits<int>::max()},
    {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
    {std::numeric_limits<int>::min(), 0},
};

}  // namespace

TEST(UniformDraw, BetweenDrawsWhatTheDesktopLibraryDraws) {
    for (uint64_t seed : {1ull, 7ull, 1234ull, 0xdeadbeefcafeull}) {
        for (const Span& span : kSpans) {
            std::mt19937_64 ours(seed), theirs(seed);
            std::mt19937 ours32(static_cast<uint32_t>(seed)), theirs32(static_cast<uint32_t>(seed));
            std::uniform_int_distribution<int> dist(span.low, span.high);
            for (int i = 0; i < 500; ++i) {
                ASSERT_EQ(eng::UniformDraw::between(ours, span.low, span.high), dist(theirs))
                    << "seed " << seed << " [" << span.low << ", " << span.high << "] draw " << i;
                ASSERT_EQ(eng::UniformDraw::between(ours32, span.low, span.high), dist(theirs32))
                    << "32-bit, seed " << seed << " [" << span.low << ", " << span.high << "] draw " << i;
            }
        }
    }
}

TEST(UniformDraw, ShuffleOrdersAsTheDesktopLibraryOrders) {
    // Even and odd sizes, the ones the decks have, and one past the size
    // where two positions no longer come from one draw.
    for (size_t size : {0u, 1u, 2u, 3u, 4u, 5u, 12u, 13u, 40u, 41u, 1000u, 70000u}) {
        for (uint32_t seed : {1u, 7u, 99u}) {
            std::vector<int> ours(size), theirs(size);
            std::iota(ours.begin(), ours.end(), 0);
            std::iota(theirs.begin(), theirs.end(), 0);
            std::mt19937 a(seed), b(seed);
            eng::UniformDraw::shuffle(ours.begin(), ours.end(), a);
            std::shuffle(theirs.begin(), theirs.end(), b);
            ASSERT_EQ(ours, theirs) << "size " << size << " seed " << seed;
            EXPECT_EQ(a(), b()) << "the same number of draws, size " << size;
        }
    }
}

#endif

TEST(UniformDraw, BelowStaysInItsRangeAndReachesBothEnds) {
    std::mt19937_64 engine(5);
    std::mt19937 engine32(5);
    for (uint64_t range : {1ull, 2ull, 3ull, 10ull, 1000ull}) {
        std::vector<int> seen(range, 0), seen32(range, 0);
        for (int i = 0; i < 20000; ++i) {
            uint64_t v = eng::UniformDraw::below(engine, range), w = eng::UniformDraw::below(engine32, range);
            ASSERT_LT(v, range);
            ASSERT_LT(w, range);
            ++seen[v];
            ++seen32[w];
        }
        EXPECT_GT(seen.front(), 0);
        EXPECT_GT(seen.back(), 0);
        EXPECT_GT(seen32.front(), 0);
        EXPECT_GT(seen32.back(), 0);
    }
}
