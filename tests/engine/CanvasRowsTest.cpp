#include "engine/CanvasRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace eng;

namespace {

uint32_t nextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Pixels of random colours whose alpha is often 0 or 255, and runs of one
// pixel repeated (as flat parts of a picture are).
std::vector<uint32_t> randomPixels(size_t n, uint32_t seed) {
    std::vector<uint32_t> px(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t r = nextRandom(seed);
        if (i > 0 && r % 5 == 0) {
            px[i] = px[i - 1];
            continue;
        }
        uint32_t a = r % 4 == 0 ? 0 : r % 4 == 1 ? 255 : (r >> 4) & 0xff;
        px[i] = (a << 24) | ((nextRandom(seed) ^ (nextRandom(seed) << 8)) & 0xffffff);
    }
    return px;
}

std::vector<CanvasRows::Level> fasterLevelsHere() {
    std::vector<CanvasRows::Level> levels;
    for (CanvasRows::Level level : {CanvasRows::Level::SSE2, CanvasRows::Level::AVX2})
        if (level <= CanvasRows::best()) levels.push_back(level);
    return levels;
}

// One row operation run with a set of rows into `out` (which holds the target
// row before it, for the blends), for a row of n pixels.
using RowRun = std::function<void(const CanvasRows& rows, std::vector<uint32_t>& out, int n)>;

}  // namespace

// Every row of every instruction set gives the very bits of the plain C row,
// for rows of every length around the four- and eight-pixel steps, and
// writes nothing past its end.
TEST(CanvasRows, EveryInstructionSetGivesThePlainRowsBits) {
    const std::vector<uint32_t> source = randomPixels(400, 7), target = randomPixels(400, 8);
    const std::vector<uint32_t> bottom = randomPixels(400, 9);
    // A layer's pixels are premultiplied: no channel above its alpha.
    std::vector<uint32_t> layer = source;
    for (uint32_t& p : layer) {
        uint32_t a = p >> 24;
        for (int shift = 0; shift < 24; shift += 8)
            p = (p & ~(0xffu << shift)) | ((((p >> shift) & 0xff) * a / 255) << shift);
    }
    // A 37 x 23 picture inside rows 41 pixels apart.
    const int pw = 37, ph = 23, pitch = 41;
    const std::vector<uint32_t> picture = randomPixels(static_cast<size_t>(pitch * ph), 10);
    struct Case {
        std::string name;
        RowRun run;
    };
    std::vector<Case> cases;
    for (uint32_t opacity : {255u, 200u, 1u}) {
        cases.push_back({"blend at opacity " + std::to_string(opacity),
                         [&, opacity](const CanvasRows& rows, std::vector<uint32_t>& out, int n) {
                             rows.blendModulatedRow(out.data(), source.data(), n, opacity);
                         }});
    }
    cases.push_back({"alpha blend", [&](const CanvasRows& rows, std::vector<uint32_t>& out, int n) {
                         rows.blendAlphaRow(out.data(), source.data(), n);
                     }});
    for (uint32_t alpha : {255u, 128u, 3u}) {
        cases.push_back({"layer blended back at " + std::to_string(alpha),
                         [&, alpha](const CanvasRows& rows, std::vector<uint32_t>& out, int n) {
                             rows.compositeRow(out.data(), layer.data(), n, alpha);
                         }});
    }
    for (uint32_t fy : {0u, 1u, 128u, 255u}) {
        cases.push_back({"two rows blended at " + std::to_string(fy),
                         [&, fy](const CanvasRows& rows, std::vector<uint32_t>& out, int n) {
                             rows.verticalLerpRow(out.data(), source.data(), bottom.data(), n, fy);
                         }});
    }
    // Along one row of the picture: from before its start, at steps from a
    // third of a texel to three, backwards too. As the canvas does, the row
    // handed over starts at the lowest column the walk reaches once clamped
    // and runs one texel past the highest (or to the picture's edge).
    for (double step : {0.3, 0.8, 1.0, 1.7, 3.0, -0.7, -2.2}) {
        for (double start : {-2.0, 3.4, 30.0}) {
            auto u = static_cast<int32_t>(start * 65536), du = static_cast<int32_t>(step * 65536);
            cases.push_back(
                {"along a row by " + std::to_string(step) + " from " + std::to_string(start),
                 [&, u, du](const CanvasRows& rows, std::vector<uint32_t>& out, int n) {
                     const int maxU = (pw - 1) << 16;
                     const int uEnd = u + du * std::max(n - 1, 0);
                     const int c0 = std::clamp(std::min(u, uEnd), 0, maxU) >> 16;
                     const int c1 = std::min(pw - 1, (std::clamp(std::max(u, uEnd), 0, maxU) >> 16) + 1);
                     rows.sampleRow(picture.data() + c0, c0, c1 - c0 + 1, out.data(), n, u, du, maxU);
                 }});
        }
    }
    // Through the picture: turned a little either way, shrunk, enlarged,
    // mirrored, a quarter turn; from inside, from outside its edges.
    struct Walk {
        double u, v, du, dv;
    };
    const Walk walks[] = {{2.2, 3.7, 0.996, 0.087}, {30.5, 20.1, 0.998, -0.052}, {-1.5, 5.2, 1.9, 0.3},
                          {10.0, -3.0, 0.4, 0.05},  {35.0, 10.0, -1.0, 0.02},    {4.0, 1.0, 0.0, 1.0},
                          {1.0, 21.5, 1.0, 0.0},    {12.3, 11.8, -0.3, -0.9},    {0.0, 0.0, 0.01, 0.14}};
    for (const Walk& walk : walks) {
        auto f = [](double x) { return static_cast<int32_t>(x * 65536); };
        int32_t u = f(walk.u), v = f(walk.v), du = f(walk.du), dv = f(walk.dv);
        cases.push_back({"through the picture from " + std::to_string(walk.u) + ", " +
                             std::to_string(walk.v) + " by " + std::to_string(walk.du) + ", " +
                             std::to_string(walk.dv),
                         [&, u, v, du, dv](const CanvasRows& rows, std::vector<uint32_t>& out, int n) {
                             rows.sampleSpan(picture.data(), pitch, pw, ph, out.data(), n, u, du, v, dv);
                         }});
    }

    const CanvasRows& plain = CanvasRows::forLevel(CanvasRows::Level::SCALAR);
    const int lengths[] = {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 64, 100, 333};
    for (CanvasRows::Level level : fasterLevelsHere()) {
        const CanvasRows& rows = CanvasRows::forLevel(level);
        ASSERT_EQ(rows.level, level);
        for (const Case& c : cases) {
            for (int n : lengths) {
                SCOPED_TRACE(c.name + ", " + std::to_string(n) + " pixels, " + CanvasRows::getName(level));
                std::vector<uint32_t> want = target, got = target;
                c.run(plain, want, n);
                c.run(rows, got, n);
                int first = -1;
                for (size_t i = 0; i < want.size() && first < 0; ++i)
                    if (want[i] != got[i]) first = static_cast<int>(i);
                ASSERT_EQ(first, -1) << "first difference at " << first;
            }
        }
    }
}
