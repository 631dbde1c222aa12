#include "engine/SoftwareCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {
namespace {

constexpr uint32_t kLanes = 0x00ff00ffu;  // red and blue, or alpha and green

// floor(x / 255) in each 16-bit lane, for lane values up to 255 * 255.
inline uint32_t div255Lanes(uint32_t x) {
    return ((x + 0x00010001u + ((x >> 8) & kLanes)) >> 8) & kLanes;
}
inline uint32_t div255(uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

inline uint32_t tint(uint32_t s, const Color3B& c) {
    uint32_t r = div255(((s >> 16) & 0xff) * c.r);
    uint32_t g = div255(((s >> 8) & 0xff) * c.g);
    uint32_t b = div255((s & 0xff) * c.b);
    return (s & 0xff000000u) | (r << 16) | (g << 8) | b;
}

// Straight-alpha source over the target, the source's alpha first scaled by
// `opacity`: colour = src * a + dst * (1 - a), alpha = a + dst alpha * (1 - a),
// each product rounded down.
inline uint32_t blendModulated(uint32_t d, uint32_t s, uint32_t opacity) {
    uint32_t a = div255((s >> 24) * opacity);
    if (a == 0) return d;
    uint32_t rb = div255Lanes((s & kLanes) * a);
    uint32_t ag = (a << 16) | div255(((s >> 8) & 0xff) * a);
    uint32_t inv = 255 - a;
    rb += div255Lanes((d & kLanes) * inv);
    ag += div255Lanes(((d >> 8) & kLanes) * inv);
    return rb | (ag << 8);
}

// The per-pixel alpha blend of a unit-scale draw at full opacity, with the
// rounding of SDL's own blitter: each channel is src * a / 256 plus
// dst * (255 - a) / 256, each rounded down, and the source's alpha counts as 255.
inline uint32_t blendAlpha(uint32_t d, uint32_t s) {
    uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t inv = 255 - a;
    uint32_t rb = (((s & kLanes) * a) >> 8 & kLanes) + (((d & kLanes) * inv) >> 8 & kLanes);
    uint32_t sourceAg = 0x00ff0000u | ((s >> 8) & 0xff);
    uint32_t ag = ((sourceAg * a) >> 8 & kLanes) + ((((d >> 8) & kLanes) * inv) >> 8 & kLanes);
    return rb | (ag << 8);
}

// A premultiplied source over the target, scaled by `alpha` as a whole.
inline uint32_t compositePixel(uint32_t d, uint32_t s, uint32_t alpha) {
    uint32_t a = div255((s >> 24) * alpha);
    uint32_t rb = div255Lanes((s & kLanes) * alpha);
    uint32_t ag = (a << 16) | div255(((s >> 8) & 0xff) * alpha);
    uint32_t inv = 255 - a;
    rb += div255Lanes((d & kLanes) * inv);
    ag += div255Lanes(((d >> 8) & kLanes) * inv);
    return rb | (ag << 8);
}

inline uint32_t lerpLanes(uint32_t p, uint32_t q, uint32_t f) {  // f in 0..256
    return ((p * (256 - f) + q * f) >> 8) & kLanes;
}

// Rows of blends, four pixels at a time where the processor allows: the
// same arithmetic as the one-pixel functions above, to the bit.
#if defined(__SSE2__)
// floor(x / 255) in 16-bit lanes holding up to 255 * 255.
inline __m128i div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
// Each pixel's alpha (16-bit lanes of two unpacked pixels) in all four of its lanes.
inline __m128i spreadAlpha(__m128i px16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
#endif

void blendAlphaRow(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i ones = _mm_set1_epi16(255);
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i a = _mm_srli_epi32(s, 24);
        __m128i opaque = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
        __m128i clear = _mm_cmpeq_epi32(a, zero);
        if (_mm_movemask_epi8(opaque) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        if (_mm_movemask_epi8(clear) == 0xffff) continue;
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i s1 = _mm_or_si128(s, full);  // the source's alpha counts as 255
        __m128i out[2];
        for (int half = 0; half < 2; ++half) {
            __m128i sp = half ? _mm_unpackhi_epi8(s1, zero) : _mm_unpacklo_epi8(s1, zero);
            __m128i dp = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
            __m128i al = spreadAlpha(half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero));
            __m128i inv = _mm_sub_epi16(ones, al);
            out[half] = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sp, al), 8),
                                      _mm_srli_epi16(_mm_mullo_epi16(dp, inv), 8));
        }
        __m128i r = _mm_packus_epi16(out[0], out[1]);
        r = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, r));
        r = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), r);
    }
#endif
    for (; i < n; ++i) dst[i] = blendAlpha(dst[i], src[i]);
}

void blendModulatedRow(uint32_t* dst, const uint32_t* src, int n, uint32_t opacity) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i ones = _mm_set1_epi16(255), op = _mm_set1_epi16(static_cast<short>(opacity));
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i alpha = _mm_srli_epi32(s, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) continue;
        // Opaque pixels at full opacity are the source itself, as the blend would give.
        if (opacity == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i s1 = _mm_or_si128(s, full);
        __m128i out[2];
        for (int half = 0; half < 2; ++half) {
            __m128i sp = half ? _mm_unpackhi_epi8(s1, zero) : _mm_unpacklo_epi8(s1, zero);
            __m128i dp = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
            __m128i al = spreadAlpha(half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero));
            al = div255x8(_mm_mullo_epi16(al, op));
            __m128i inv = _mm_sub_epi16(ones, al);
            out[half] = _mm_add_epi16(div255x8(_mm_mullo_epi16(sp, al)), div255x8(_mm_mullo_epi16(dp, inv)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(out[0], out[1]));
    }
#endif
    for (; i < n; ++i) dst[i] = blendModulated(dst[i], src[i], opacity);
}

void compositeRow(uint32_t* dst, const uint32_t* src, int n, uint32_t alpha) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi16(255);
    const __m128i al = _mm_set1_epi16(static_cast<short>(alpha));
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff) continue;
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i out[2];
        for (int half = 0; half < 2; ++half) {
            __m128i sp = half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
            __m128i dp = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
            __m128i scaled = div255x8(_mm_mullo_epi16(sp, al));
            __m128i inv = _mm_sub_epi16(ones, spreadAlpha(scaled));
            out[half] = _mm_add_epi16(scaled, div255x8(_mm_mullo_epi16(dp, inv)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(out[0], out[1]));
    }
#endif
    for (; i < n; ++i)
        if (src[i] != 0) dst[i] = compositePixel(dst[i], src[i], alpha);
}

// The picture between four texels: down each column first, then across.
inline uint32_t bilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx, uint32_t fy) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i top = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p00)),
                                                       _mm_cvtsi32_si128(static_cast<int>(p10))),
                                    zero);
    __m128i bottom = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p01)),
                                                          _mm_cvtsi32_si128(static_cast<int>(p11))),
                                       zero);
    __m128i columns =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - fy))),
                                     _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(fy)))),
                       8);
    __m128i weights =
        _mm_set_epi16(static_cast<short>(fx), static_cast<short>(fx), static_cast<short>(fx),
                      static_cast<short>(fx), static_cast<short>(256 - fx), static_cast<short>(256 - fx),
                      static_cast<short>(256 - fx), static_cast<short>(256 - fx));
    __m128i w = _mm_mullo_epi16(columns, weights);
    __m128i sum = _mm_srli_epi16(_mm_add_epi16(w, _mm_srli_si128(w, 8)), 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, zero)));
#else
    uint32_t rbLeft = lerpLanes(p00 & kLanes, p01 & kLanes, fy);
    uint32_t agLeft = lerpLanes((p00 >> 8) & kLanes, (p01 >> 8) & kLanes, fy);
    uint32_t rbRight = lerpLanes(p10 & kLanes, p11 & kLanes, fy);
    uint32_t agRight = lerpLanes((p10 >> 8) & kLanes, (p11 >> 8) & kLanes, fy);
    return lerpLanes(rbLeft, rbRight, fx) | (lerpLanes(agLeft, agRight, fx) << 8);
#endif
}

inline uint32_t horizontalLerp(uint32_t a, uint32_t b, uint32_t fx) {
    return lerpLanes(a & kLanes, b & kLanes, fx) | (lerpLanes((a >> 8) & kLanes, (b >> 8) & kLanes, fx) << 8);
}

// out[i] between top[i] and bottom[i] at fy of 256, as bilinear() does down a column.
void verticalLerpRow(uint32_t* out, const uint32_t* top, const uint32_t* bottom, int n, uint32_t fy) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wt = _mm_set1_epi16(static_cast<short>(256 - fy)),
                  wb = _mm_set1_epi16(static_cast<short>(fy));
    for (; i + 4 <= n; i += 4) {
        __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i));
        __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), wt),
                                                  _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wb)),
                                    8);
        __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), wt),
                                                  _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wb)),
                                    8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        out[i] = lerpLanes(top[i] & kLanes, bottom[i] & kLanes, fy) |
                 (lerpLanes((top[i] >> 8) & kLanes, (bottom[i] >> 8) & kLanes, fy) << 8);
}

#if defined(__SSE2__)
// Each pixel's weight (the low 16 bits of four 32-bit lanes) in the four
// 16-bit lanes of its channels: pixels 0 and 1, or 2 and 3 when `high`.
inline __m128i spreadWeights(__m128i w32, bool high) {
    __m128i w16 = _mm_packs_epi32(w32, w32);
    __m128i pairs = _mm_unpacklo_epi16(w16, w16);
    return high ? _mm_unpackhi_epi32(pairs, pairs) : _mm_unpacklo_epi32(pairs, pairs);
}
// (p * (256 - w) + q * w) >> 8 in each 16-bit lane.
inline __m128i lerp16(__m128i p, __m128i q, __m128i w) {
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(p, _mm_sub_epi16(_mm_set1_epi16(256), w)), _mm_mullo_epi16(q, w)), 8);
}
#endif

// The bilinear samples of n pixels stepping (u, v) by (du, dv) in 16.16
// fixed point from texel centres: exactly bilinear() of each, four at a time
// where the processor allows.
void sampleSpan(const CanvasImage& image, uint32_t* out, int n, int32_t u, int32_t du, int32_t v, int32_t dv,
                int maxU, int maxV) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        uint32_t p00[4], p10[4], p01[4], p11[4], wx[4], wy[4];
        bool flat = true;  // each pixel's four texels alike: the sample is that texel
        for (int k = 0; k < 4; ++k, u += du, v += dv) {
            int cu = std::clamp(u, 0, maxU), cv = std::clamp(v, 0, maxV);
            uint32_t fx = (static_cast<uint32_t>(cu) >> 8) & 0xff,
                     fy = (static_cast<uint32_t>(cv) >> 8) & 0xff;
            const uint32_t* r0 = image.pixels + static_cast<ptrdiff_t>(cv >> 16) * image.pitch + (cu >> 16);
            const uint32_t* r1 = fy ? r0 + image.pitch : r0;
            int right = fx ? 1 : 0;
            p00[k] = r0[0];
            p10[k] = r0[right];
            p01[k] = r1[0];
            p11[k] = r1[right];
            flat = flat && p00[k] == p10[k] && p00[k] == p01[k] && p00[k] == p11[k];
            wx[k] = fx;
            wy[k] = fy;
        }
        if (flat) {
            for (int k = 0; k < 4; ++k) out[i + k] = p00[k];
            continue;
        }
        // Built from registers, not read back from memory just written.
        auto vec = [](const uint32_t* q) {
            return _mm_setr_epi32(static_cast<int>(q[0]), static_cast<int>(q[1]), static_cast<int>(q[2]),
                                  static_cast<int>(q[3]));
        };
        __m128i a = vec(p00), b = vec(p10), c = vec(p01), d = vec(p11);
        __m128i fx = vec(wx), fy = vec(wy);
        __m128i half[2];
        for (int h = 0; h < 2; ++h) {
            auto widen = [&](__m128i px) {
                return h ? _mm_unpackhi_epi8(px, zero) : _mm_unpacklo_epi8(px, zero);
            };
            __m128i wyh = spreadWeights(fy, h != 0);
            __m128i left = lerp16(widen(a), widen(c), wyh);
            __m128i rightColumn = lerp16(widen(b), widen(d), wyh);
            half[h] = lerp16(left, rightColumn, spreadWeights(fx, h != 0));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(half[0], half[1]));
    }
#endif
    for (; i < n; ++i, u += du, v += dv) {
        int cu = std::clamp(u, 0, maxU), cv = std::clamp(v, 0, maxV);
        uint32_t fx = (static_cast<uint32_t>(cu) >> 8) & 0xff, fy = (static_cast<uint32_t>(cv) >> 8) & 0xff;
        const uint32_t* r0 = image.pixels + static_cast<ptrdiff_t>(cv >> 16) * image.pitch + (cu >> 16);
        const uint32_t* r1 = fy ? r0 + image.pitch : r0;
        int right = fx ? 1 : 0;
        out[i] = bilinear(r0[0], r0[right], r1[0], r1[right], fx, fy);
    }
}

// The samples across one picture row (its two rows already blended) at n
// pixels from u by du: horizontalLerp() of each, four at a time where the
// processor allows.
void sampleRowSpan(const uint32_t* row, int c0, uint32_t* out, int n, int32_t u, int32_t du, int maxU) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        alignas(16) uint32_t left[4], right[4], wx[4];
        for (int k = 0; k < 4; ++k, u += du) {
            int cu = std::clamp(u, 0, maxU);
            uint32_t fx = (static_cast<uint32_t>(cu) >> 8) & 0xff;
            const uint32_t* at = row + ((cu >> 16) - c0);
            left[k] = at[0];
            right[k] = at[fx ? 1 : 0];
            wx[k] = fx;
        }
        __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(left));
        __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(right));
        __m128i fx = _mm_load_si128(reinterpret_cast<const __m128i*>(wx));
        __m128i lo = lerp16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), spreadWeights(fx, false));
        __m128i hi = lerp16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), spreadWeights(fx, true));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i, u += du) {
        int cu = std::clamp(u, 0, maxU);
        uint32_t fx = (static_cast<uint32_t>(cu) >> 8) & 0xff;
        const uint32_t* at = row + ((cu >> 16) - c0);
        out[i] = fx ? horizontalLerp(at[0], at[1], fx) : at[0];
    }
}

inline void putSample(uint32_t& dst, uint32_t s, uint32_t opacity, const Color3B& color, bool white,
                      bool blend) {
    if (!white) s = tint(s, color);
    if (!blend) {
        dst = s;
        return;
    }
    uint32_t a = s >> 24;
    if (a == 0) return;
    dst = a == 255 && opacity == 255 ? s : blendModulated(dst, s, opacity);
}

// A row of samples onto the target, as putSample() puts each of them.
void putSamples(uint32_t* dst, uint32_t* samples, int n, uint32_t opacity, const Color3B& color, bool white,
                bool blend) {
    if (!white)
        for (int i = 0; i < n; ++i) samples[i] = tint(samples[i], color);
    if (!blend) {
        std::memcpy(dst, samples, static_cast<size_t>(n) * 4);
        return;
    }
    blendModulatedRow(dst, samples, n, opacity);
}

// The span [x0, x1) of columns whose pixel centres fall inside [0, length)
// along a value that is f0 at column 0 and grows by k a column.
void spanInside(double f0, double k, double length, double& x0, double& x1) {
    if (std::fabs(k) < 1e-12) {
        if (f0 < 0 || f0 >= length) x1 = x0;  // empty
        return;
    }
    double a = (0 - f0) / k, b = (length - f0) / k;
    if (a > b) std::swap(a, b);
    x0 = std::max(x0, a);
    x1 = std::min(x1, b);
}

}  // namespace

uint32_t SoftwareCanvas::sampleBilinear(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft,
                                        uint32_t bottomRight, uint32_t fx, uint32_t fy) {
    return bilinear(topLeft, topRight, bottomLeft, bottomRight, fx, fy);
}

void SoftwareCanvas::setTarget(uint32_t* pixels, int width, int height, int pitch) {
    pixels_ = pixels;
    width_ = pixels ? width : 0;
    height_ = pixels ? height : 0;
    pitch_ = pitch;
    resetClip();
}

void SoftwareCanvas::setClip(int x, int y, int w, int h) {
    clipX0_ = std::clamp(x, 0, width_);
    clipY0_ = std::clamp(y, 0, height_);
    clipX1_ = std::clamp(x + std::max(0, w), clipX0_, width_);
    clipY1_ = std::clamp(y + std::max(0, h), clipY0_, height_);
}

void SoftwareCanvas::resetClip() {
    clipX0_ = clipY0_ = 0;
    clipX1_ = width_;
    clipY1_ = height_;
}

void SoftwareCanvas::clear(uint32_t argb) {
    for (int y = 0; y < height_; ++y) {
        uint32_t* row = pixels_ + static_cast<ptrdiff_t>(y) * pitch_;
        if (argb == 0)
            std::memset(row, 0, static_cast<size_t>(width_) * 4);
        else
            std::fill(row, row + width_, argb);
    }
}

void SoftwareCanvas::blit(const CanvasImage& image, int x, int y, bool flipX, bool flipY, uint8_t opacity,
                          const Color3B& color, bool blend) {
    if (!pixels_ || !image.pixels || opacity == 0) return;
    int x0 = std::max(x, clipX0_), y0 = std::max(y, clipY0_);
    int x1 = std::min(x + image.width, clipX1_), y1 = std::min(y + image.height, clipY1_);
    if (x0 >= x1 || y0 >= y1) return;
    bool white = color == Color3B::WHITE;
    int n = x1 - x0;
    for (int ty = y0; ty < y1; ++ty) {
        int sy = flipY ? image.height - 1 - (ty - y) : ty - y;
        const uint32_t* src = image.pixels + static_cast<ptrdiff_t>(sy) * image.pitch;
        uint32_t* dst = pixels_ + static_cast<ptrdiff_t>(ty) * pitch_ + x0;
        int sx = flipX ? image.width - 1 - (x0 - x) : x0 - x;
        int step = flipX ? -1 : 1;
        if (!blend && white && !flipX) {
            std::memcpy(dst, src + sx, static_cast<size_t>(n) * 4);
        } else if (!blend) {
            for (int i = 0; i < n; ++i, sx += step) dst[i] = white ? src[sx] : tint(src[sx], color);
        } else if (white && opacity == 255 && !premultiplied_ && !flipX) {
            blendAlphaRow(dst, src + sx, n);
        } else if (white && opacity == 255 && !premultiplied_) {
            for (int i = 0; i < n; ++i, sx += step) dst[i] = blendAlpha(dst[i], src[sx]);
        } else if (white && !flipX) {
            blendModulatedRow(dst, src + sx, n, opacity);
        } else if (white) {
            for (int i = 0; i < n; ++i, sx += step) dst[i] = blendModulated(dst[i], src[sx], opacity);
        } else {
            for (int i = 0; i < n; ++i, sx += step)
                dst[i] = blendModulated(dst[i], tint(src[sx], color), opacity);
        }
    }
}

void SoftwareCanvas::drawScaledRow(const CanvasImage& image, uint32_t* dst, int x0, int x1, int32_t u,
                                   int32_t du, int32_t v, int maxU, int maxV, uint8_t opacity,
                                   const Color3B& color, bool white, bool blend) {
    // Picture rows along target rows: blend the two picture rows once, then
    // sample across that row alone. The same samples as the general walk.
    int cv = std::clamp(v, 0, maxV);
    uint32_t fy = (static_cast<uint32_t>(cv) >> 8) & 0xff;
    const uint32_t* r0 = image.pixels + static_cast<ptrdiff_t>(cv >> 16) * image.pitch;
    int uEnd = u + du * (x1 - 1 - x0);
    int c0 = std::clamp(std::min(u, uEnd), 0, maxU) >> 16;
    int c1 = std::min(image.width - 1, (std::clamp(std::max(u, uEnd), 0, maxU) >> 16) + 1);
    const uint32_t* row = r0 + c0;
    if (fy) {
        rowBuffer_.resize(static_cast<size_t>(c1 - c0 + 1));
        verticalLerpRow(rowBuffer_.data(), r0 + c0, r0 + image.pitch + c0, c1 - c0 + 1, fy);
        row = rowBuffer_.data();
    }
    int n = x1 - x0;
    samples_.resize(static_cast<size_t>(n));
    sampleRowSpan(row, c0, samples_.data(), n, u, du, maxU);
    putSamples(dst + x0, samples_.data(), n, opacity, color, white, blend);
}

void SoftwareCanvas::drawTransformedReference(const CanvasImage& image, const Transform& imageToTarget,
                                              uint8_t opacity, const Color3B& color, bool blend) {
    reference_ = true;
    drawTransformed(image, imageToTarget, opacity, color, blend);
    reference_ = false;
}

void SoftwareCanvas::drawTransformed(const CanvasImage& image, const Transform& imageToTarget,
                                     uint8_t opacity, const Color3B& color, bool blend) {
    if (!pixels_ || !image.pixels || opacity == 0 || image.width <= 0 || image.height <= 0) return;
    if (std::fabs(imageToTarget.determinant()) < 1e-9f) return;
    Transform inv = imageToTarget.inverse();
    Rect box = imageToTarget.applyToRect(
        Rect(0, 0, static_cast<float>(image.width), static_cast<float>(image.height)));
    int by0 = std::max(clipY0_, static_cast<int>(std::floor(box.getMinY())));
    int by1 = std::min(clipY1_, static_cast<int>(std::ceil(box.getMaxY())));
    int bx0 = std::max(clipX0_, static_cast<int>(std::floor(box.getMinX())));
    int bx1 = std::min(clipX1_, static_cast<int>(std::ceil(box.getMaxX())));
    if (bx0 >= bx1 || by0 >= by1) return;

    const double W = image.width, H = image.height;
    const int maxU = (image.width - 1) << 16, maxV = (image.height - 1) << 16;
    const int32_t du = static_cast<int32_t>(std::lround(inv.a * 65536.0));
    const int32_t dv = static_cast<int32_t>(std::lround(inv.b * 65536.0));
    const bool white = color == Color3B::WHITE;
    auto inside = [&](int x, double u0, double v0) {
        double u = u0 + inv.a * x, v = v0 + inv.b * x;
        return u >= 0 && u < W && v >= 0 && v < H;
    };

    // Scaled but not turned: every covered row spans the same columns from
    // the same picture position, found once.
    const bool axisAligned = inv.b == 0 && inv.c == 0;
    int spanX0 = 0, spanX1 = -1;
    int32_t spanU = 0;

    for (int y = by0; y < by1; ++y) {
        // Image position of the centre of column 0 in this row.
        double u0 = inv.a * 0.5 + inv.c * (y + 0.5) + inv.tx;
        double v0 = inv.b * 0.5 + inv.d * (y + 0.5) + inv.ty;
        if (axisAligned && spanX1 >= 0) {
            if (v0 < 0 || v0 >= H || spanX0 >= spanX1) continue;
            walkRow(image, pixels_ + static_cast<ptrdiff_t>(y) * pitch_, spanX0, spanX1, spanU, du,
                    static_cast<int32_t>(std::lround((v0 - 0.5) * 65536.0)), 0, maxU, maxV, opacity, color,
                    white, blend);
            continue;
        }
        double fx0 = bx0, fx1 = bx1;
        spanInside(u0, inv.a, W, fx0, fx1);
        spanInside(v0, inv.b, H, fx0, fx1);
        if (fx0 >= fx1) continue;
        int x0 = std::max(bx0, static_cast<int>(std::floor(fx0)) - 1);
        int x1 = std::min(bx1, static_cast<int>(std::ceil(fx1)) + 1);
        while (x0 < x1 && !inside(x0, u0, v0)) ++x0;
        while (x1 > x0 && !inside(x1 - 1, u0, v0)) --x1;
        if (axisAligned) {
            spanX0 = x0;
            spanX1 = std::max(x0, x1);
            spanU = static_cast<int32_t>(std::lround((u0 + inv.a * x0 - 0.5) * 65536.0));
        }
        if (x0 >= x1) continue;

        // Sample positions relative to texel centres, in 16.16 fixed point.
        int32_t u = static_cast<int32_t>(std::lround((u0 + inv.a * x0 - 0.5) * 65536.0));
        int32_t v = static_cast<int32_t>(std::lround((v0 + inv.b * x0 - 0.5) * 65536.0));
        uint32_t* dst = pixels_ + static_cast<ptrdiff_t>(y) * pitch_;
        walkRow(image, dst, x0, x1, u, du, v, dv, maxU, maxV, opacity, color, white, blend);
    }
}

void SoftwareCanvas::walkRow(const CanvasImage& image, uint32_t* dst, int x0, int x1, int32_t u, int32_t du,
                             int32_t v, int32_t dv, int maxU, int maxV, uint8_t opacity, const Color3B& color,
                             bool white, bool blend) {
    if (!reference_ && dv == 0) {
        drawScaledRow(image, dst, x0, x1, u, du, v, maxU, maxV, opacity, color, white, blend);
        return;
    }
    if (!reference_) {
        samples_.resize(static_cast<size_t>(x1 - x0));
        sampleSpan(image, samples_.data(), x1 - x0, u, du, v, dv, maxU, maxV);
        putSamples(dst + x0, samples_.data(), x1 - x0, opacity, color, white, blend);
        return;
    }
    for (int x = x0; x < x1; ++x, u += du, v += dv) {
        int cu = std::clamp(u, 0, maxU), cv = std::clamp(v, 0, maxV);
        int ix = cu >> 16, iy = cv >> 16;
        uint32_t fx = (static_cast<uint32_t>(cu) >> 8) & 0xff, fy = (static_cast<uint32_t>(cv) >> 8) & 0xff;
        const uint32_t* r0 = image.pixels + static_cast<ptrdiff_t>(iy) * image.pitch;
        const uint32_t* r1 = fy ? r0 + image.pitch : r0;
        int ix1 = fx ? ix + 1 : ix;
        uint32_t p00 = r0[ix], p10 = r0[ix1], p01 = r1[ix], p11 = r1[ix1];
        uint32_t s = p00 == p10 && p00 == p01 && p00 == p11 ? p00 : bilinear(p00, p10, p01, p11, fx, fy);
        putSample(dst[x], s, opacity, color, white, blend);
    }
}

void SoftwareCanvas::fillRect(int x, int y, int w, int h, const Color4B& color) {
    if (!pixels_ || color.a == 0) return;
    int x0 = std::max(x, clipX0_), y0 = std::max(y, clipY0_);
    int x1 = std::min(x + w, clipX1_), y1 = std::min(y + h, clipY1_);
    if (x0 >= x1 || y0 >= y1) return;
    uint32_t s = (uint32_t{color.a} << 24) | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
    for (int ty = y0; ty < y1; ++ty) {
        uint32_t* dst = pixels_ + static_cast<ptrdiff_t>(ty) * pitch_;
        if (color.a == 255)
            std::fill(dst + x0, dst + x1, s);
        else
            for (int tx = x0; tx < x1; ++tx) dst[tx] = blendModulated(dst[tx], s, 255);
    }
}

void SoftwareCanvas::fillTransformed(const Transform& boxToTarget, float w, float h, const Color4B& color) {
    if (!pixels_ || color.a == 0 || w <= 0 || h <= 0) return;
    if (std::fabs(boxToTarget.determinant()) < 1e-9f) return;
    Transform inv = boxToTarget.inverse();
    Rect box = boxToTarget.applyToRect(Rect(0, 0, w, h));
    int by0 = std::max(clipY0_, static_cast<int>(std::floor(box.getMinY())));
    int by1 = std::min(clipY1_, static_cast<int>(std::ceil(box.getMaxY())));
    int bx0 = std::max(clipX0_, static_cast<int>(std::floor(box.getMinX())));
    int bx1 = std::min(clipX1_, static_cast<int>(std::ceil(box.getMaxX())));
    uint32_t s = (uint32_t{color.a} << 24) | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
    for (int y = by0; y < by1; ++y) {
        double u0 = inv.a * 0.5 + inv.c * (y + 0.5) + inv.tx;
        double v0 = inv.b * 0.5 + inv.d * (y + 0.5) + inv.ty;
        uint32_t* dst = pixels_ + static_cast<ptrdiff_t>(y) * pitch_;
        for (int x = bx0; x < bx1; ++x) {
            double u = u0 + inv.a * x, v = v0 + inv.b * x;
            if (u >= 0 && u < w && v >= 0 && v < h) dst[x] = blendModulated(dst[x], s, 255);
        }
    }
}

void SoftwareCanvas::composite(const uint32_t* layer, int layerPitch, uint8_t alpha) {
    if (!pixels_ || !layer || alpha == 0) return;
    for (int y = clipY0_; y < clipY1_; ++y) {
        const uint32_t* src = layer + static_cast<ptrdiff_t>(y) * layerPitch;
        uint32_t* dst = pixels_ + static_cast<ptrdiff_t>(y) * pitch_;
        compositeRow(dst + clipX0_, src + clipX0_, clipX1_ - clipX0_, alpha);
    }
}

}  // namespace eng
