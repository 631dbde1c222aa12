#pragma once

#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <utility>

namespace eng {

// Uniform draws and shuffles from the Mersenne twisters the game uses, with
// the same numbers on every standard library. std::uniform_int_distribution
// and std::shuffle are the library's own algorithms, so the browser build
// (libc++) and the desktop build (libstdc++) would draw differently from the
// same seed, and a seeded run, a recording or a script would play out another
// game there. These are the algorithms the desktop build has always drawn
// with (GCC's libstdc++: Lemire's multiply-and-reject over twice the
// generator's width, and the shuffle that takes two swap positions from one
// draw while the range allows it), written out so that both builds run them.
class UniformDraw {
public:
    // Uniform in [0, range) (range >= 1) from a generator of exactly 32 or
    // 64 bits.
    template <typename Engine>
    static uint64_t below(Engine& engine, uint64_t range) {
        static_assert(Engine::min() == 0, "a full-width generator");
        if constexpr (Engine::max() == std::numeric_limits<uint64_t>::max()) {
            uint64_t high = 0;
            uint64_t low = multiply(engine(), range, high);
            if (low < range) {
                uint64_t threshold = (0 - range) % range;
                while (low < threshold) low = multiply(engine(), range, high);
            }
            return high;
        } else {
            static_assert(Engine::max() == std::numeric_limits<uint32_t>::max(), "a 32- or 64-bit generator");
            auto range32 = static_cast<uint32_t>(range);
            uint64_t product = uint64_t(engine()) * range32;
            auto low = static_cast<uint32_t>(product);
            if (low < range32) {
                uint32_t threshold = (0u - range32) % range32;
                while (low < threshold) {
                    product = uint64_t(engine()) * range32;
                    low = static_cast<uint32_t>(product);
                }
            }
            return product >> 32;
        }
    }

    // The 128-bit product a * b: its low half returned, its high half in `high`.
    static uint64_t multiply(uint64_t a, uint64_t b, uint64_t& high) {
        uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
        uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
        high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
        return (middle << 32) | (p00 & 0xffffffffu);
    }

    // Uniform in [low, high], both included (low <= high), as
    // std::uniform_int_distribution<int>(low, high) draws on the desktop.
    template <typename Engine>
    static int between(Engine& engine, int low, int high) {
        uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(high) - static_cast<int64_t>(low));
        if (range >= Engine::max())
            // The whole range: the draw itself, added in unsigned arithmetic
            // (wrapping, as the library does) so that no int overflows.
            return static_cast<int>(static_cast<uint32_t>(low) + static_cast<uint32_t>(engine()));
        return static_cast<int>(static_cast<int64_t>(low) + static_cast<int64_t>(below(engine, range + 1)));
    }

    // Puts [first, last) in a uniformly random order, as std::shuffle does
    // on the desktop with a 32-bit twister.
    template <typename Iterator>
    static void shuffle(Iterator first, Iterator last, std::mt19937& engine) {
        if (first == last) return;
        const uint64_t engineRange = std::mt19937::max();
        const auto count = static_cast<uint64_t>(std::distance(first, last));
        if (engineRange / count >= count) {
            // Two swap positions from one draw.
            Iterator i = first + 1;
            if (count % 2 == 0) std::iter_swap(i++, first + static_cast<std::ptrdiff_t>(below(engine, 2)));
            while (i != last) {
                const auto swapRange = static_cast<uint64_t>(i - first) + 1;
                uint64_t x = below(engine, swapRange * (swapRange + 1));
                std::iter_swap(i++, first + static_cast<std::ptrdiff_t>(x / (swapRange + 1)));
                std::iter_swap(i++, first + static_cast<std::ptrdiff_t>(x % (swapRange + 1)));
            }
            return;
        }
        for (Iterator i = first + 1; i != last; ++i)
            std::iter_swap(
                i, first + static_cast<std::ptrdiff_t>(below(engine, static_cast<uint64_t>(i - first) + 1)));
    }
};

}  // namespace eng
