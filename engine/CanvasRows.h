#pragma once

#include "engine/Color.h"

#include <cstdint>

namespace eng {

// The row work under the software canvas, for one instruction set: a row of
// pixels blended over a row of the target (straight alpha, modulated, or a
// premultiplied layer), two picture rows blended into one, and the bilinear
// samples of a run of target pixels (along one picture row, or stepping
// through the picture in both directions). Every set gives the very bits of
// the plain C rows, to the last pixel, so a frame is the same on every
// machine; only the time differs. Three sets: plain C (every processor, the
// browser build among them), SSE2 (the baseline of x86-64, chosen when the
// compiler targets it) and AVX2 (eight pixels a step, taken where the
// processor says it has it). The canvas takes the best the processor runs;
// the tests draw with each against the plain rows. The one-pixel functions
// below are the arithmetic every set follows.
class CanvasRows {
public:
    enum class Level { SCALAR = 0, SSE2 = 1, AVX2 = 2 };

    // The fastest set this processor runs.
    static Level best();
    // The set of that level, or the best one below it this processor runs.
    static const CanvasRows& forLevel(Level level);
    static const char* getName(Level level);

    Level level = Level::SCALAR;
    // dst[i] = blendAlpha(dst[i], src[i]) for i < n.
    void (*blendAlphaRow)(uint32_t* dst, const uint32_t* src, int n) = nullptr;
    // dst[i] = blendModulated(dst[i], src[i], opacity).
    void (*blendModulatedRow)(uint32_t* dst, const uint32_t* src, int n, uint32_t opacity) = nullptr;
    // dst[i] = compositePixel(dst[i], src[i], alpha) where src[i] is not 0.
    void (*compositeRow)(uint32_t* dst, const uint32_t* src, int n, uint32_t alpha) = nullptr;
    // out[i] between top[i] and bottom[i] at fy of 256, as bilinear() takes a column.
    void (*verticalLerpRow)(uint32_t* out, const uint32_t* top, const uint32_t* bottom, int n,
                            uint32_t fy) = nullptr;
    // The samples of n target pixels along one picture row: `row` holds
    // `length` texels, the first of them column c0; u steps by du from u in
    // 16.16 fixed point from texel centres, clamped to [0, maxU].
    void (*sampleRow)(const uint32_t* row, int c0, int length, uint32_t* out, int n, int32_t u, int32_t du,
                      int maxU) = nullptr;
    // The bilinear samples of n target pixels stepping (u, v) by (du, dv)
    // through a picture of width x height texels (rows `pitch` apart), each
    // clamped into it.
    void (*sampleSpan)(const uint32_t* pixels, int pitch, int width, int height, uint32_t* out, int n,
                       int32_t u, int32_t du, int32_t v, int32_t dv) = nullptr;

    static constexpr uint32_t LANES = 0x00ff00ffu;  // red and blue, or alpha and green

    // floor(x / 255) for x up to 255 * 255.
    static uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }
    // The same in the two 16-bit lanes of red and blue (or alpha and green).
    static uint32_t div255Lanes(uint32_t x) { return ((x + 0x00010001u + ((x >> 8) & LANES)) >> 8) & LANES; }
    // (p * (256 - f) + q * f) / 256 rounded down in both lanes, f in 0..256.
    static uint32_t lerpLanes(uint32_t p, uint32_t q, uint32_t f) {
        return ((p * (256 - f) + q * f) >> 8) & LANES;
    }

    static uint32_t tint(uint32_t s, const Color3B& c) {
        uint32_t r = div255(((s >> 16) & 0xff) * c.r);
        uint32_t g = div255(((s >> 8) & 0xff) * c.g);
        uint32_t b = div255((s & 0xff) * c.b);
        return (s & 0xff000000u) | (r << 16) | (g << 8) | b;
    }
    // Straight-alpha source over the target, its alpha first scaled by
    // `opacity`: colour = src * a + dst * (1 - a), alpha = a + dst alpha *
    // (1 - a), each product rounded down.
    static uint32_t blendModulated(uint32_t d, uint32_t s, uint32_t opacity) {
        uint32_t a = div255((s >> 24) * opacity);
        if (a == 0) return d;
        uint32_t rb = div255Lanes((s & LANES) * a);
        uint32_t ag = (a << 16) | div255(((s >> 8) & 0xff) * a);
        uint32_t inv = 255 - a;
        rb += div255Lanes((d & LANES) * inv);
        ag += div255Lanes(((d >> 8) & LANES) * inv);
        return rb | (ag << 8);
    }
    // The alpha blend of a unit-scale draw at full opacity, rounded as SDL's
    // own blitter rounds: src * a / 256 plus dst * (255 - a) / 256, each
    // rounded down, the source's alpha counting as 255.
    static uint32_t blendAlpha(uint32_t d, uint32_t s) {
        uint32_t a = s >> 24;
        if (a == 0) return d;
        if (a == 255) return s;
        uint32_t inv = 255 - a;
        uint32_t rb = (((s & LANES) * a) >> 8 & LANES) + (((d & LANES) * inv) >> 8 & LANES);
        uint32_t sourceAg = 0x00ff0000u | ((s >> 8) & 0xff);
        uint32_t ag = ((sourceAg * a) >> 8 & LANES) + ((((d >> 8) & LANES) * inv) >> 8 & LANES);
        return rb | (ag << 8);
    }
    // A premultiplied source over the target, scaled by `alpha` as a whole.
    static uint32_t compositePixel(uint32_t d, uint32_t s, uint32_t alpha) {
        uint32_t a = div255((s >> 24) * alpha);
        uint32_t rb = div255Lanes((s & LANES) * alpha);
        uint32_t ag = (a << 16) | div255(((s >> 8) & 0xff) * alpha);
        uint32_t inv = 255 - a;
        rb += div255Lanes((d & LANES) * inv);
        ag += div255Lanes(((d >> 8) & LANES) * inv);
        return rb | (ag << 8);
    }
    // The sample between four texels (left/right, top/bottom) at fractions
    // fx, fy of 256: down each column first, then across, each step rounded down.
    static uint32_t bilinear(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight,
                             uint32_t fx, uint32_t fy) {
        uint32_t rbLeft = lerpLanes(topLeft & LANES, bottomLeft & LANES, fy);
        uint32_t agLeft = lerpLanes((topLeft >> 8) & LANES, (bottomLeft >> 8) & LANES, fy);
        uint32_t rbRight = lerpLanes(topRight & LANES, bottomRight & LANES, fy);
        uint32_t agRight = lerpLanes((topRight >> 8) & LANES, (bottomRight >> 8) & LANES, fy);
        return lerpLanes(rbLeft, rbRight, fx) | (lerpLanes(agLeft, agRight, fx) << 8);
    }
};

}  // namespace eng
