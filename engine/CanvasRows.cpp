#include "engine/CanvasRows.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#define KG_ROWS_SSE2 1
#endif
// Eight pixels a step, compiled for AVX2 function by function and taken
// only where the processor has it; never in the browser build.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KG_ROWS_AVX2 1
#endif

namespace eng {
namespace {

constexpr uint32_t kLanes = CanvasRows::LANES;

inline uint32_t lerpLanes(uint32_t p, uint32_t q, uint32_t f) {
    return CanvasRows::lerpLanes(p, q, f);
}

inline uint32_t horizontalLerp(uint32_t a, uint32_t b, uint32_t fx) {
    return lerpLanes(a & kLanes, b & kLanes, fx) | (lerpLanes((a >> 8) & kLanes, (b >> 8) & kLanes, fx) << 8);
}

// ---------------------------------------------------------------------------
// Plain C: one pixel at a time.
namespace scalar {

void blendAlphaRow(uint32_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) dst[i] = CanvasRows::blendAlpha(dst[i], src[i]);
}

void blendModulatedRow(uint32_t* dst, const uint32_t* src, int n, uint32_t opacity) {
    for (int i = 0; i < n; ++i) dst[i] = CanvasRows::blendModulated(dst[i], src[i], opacity);
}

void compositeRow(uint32_t* dst, const uint32_t* src, int n, uint32_t alpha) {
    for (int i = 0; i < n; ++i)
        if (src[i] != 0) dst[i] = CanvasRows::compositePixel(dst[i], src[i], alpha);
}

void verticalLerpRow(uint32_t* out, const uint32_t* top, const uint32_t* bottom, int n, uint32_t fy) {
    for (int i = 0; i < n; ++i)
        out[i] = lerpLanes(top[i] & kLanes, bottom[i] & kLanes, fy) |
                 (lerpLanes((top[i] >> 8) & kLanes, (bottom[i] >> 8) & kLanes, fy) << 8);
}

void sampleRow(const uint32_t* row, int c0, int /*length*/, uint32_t* out, int n, int32_t u, int32_t du,
               int maxU) {
    for (int i = 0; i < n; ++i, u += du) {
        int cu = std::clamp(u, 0, maxU);
        uint32_t fx = (static_cast<uint32_t>(cu) >> 8) & 0xff;
        const uint32_t* at = row + ((cu >> 16) - c0);
        out[i] = fx ? horizontalLerp(at[0], at[1], fx) : at[0];
    }
}

void sampleSpan(const uint32_t* pixels, int pitch, int width, int height, uint32_t* out, int n, int32_t u,
                int32_t du, int32_t v, int32_t dv) {
    const int maxU = (width - 1) << 16, maxV = (height - 1) << 16;
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        int cu = std::clamp(u, 0, maxU), cv = std::clamp(v, 0, maxV);
        uint32_t fx = (static_cast<uint32_t>(cu) >> 8) & 0xff, fy = (static_cast<uint32_t>(cv) >> 8) & 0xff;
        const uint32_t* r0 = pixels + static_cast<ptrdiff_t>(cv >> 16) * pitch + (cu >> 16);
        const uint32_t* r1 = fy ? r0 + pitch : r0;
        int right = fx ? 1 : 0;
        out[i] = CanvasRows::bilinear(r0[0], r0[right], r1[0], r1[right], fx, fy);
    }
}

}  // namespace scalar

// ---------------------------------------------------------------------------
// SSE2: four pixels a step, the rest as plain C.
#if defined(KG_ROWS_SSE2)
namespace sse2 {

// floor(x / 255) in 16-bit lanes holding up to 255 * 255.
inline __m128i div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
// Each pixel's alpha (16-bit lanes of two unpacked pixels) in all four of its lanes.
inline __m128i spreadAlpha(__m128i px16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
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

void blendAlphaRow(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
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
    scalar::blendAlphaRow(dst + i, src + i, n - i);
}

void blendModulatedRow(uint32_t* dst, const uint32_t* src, int n, uint32_t opacity) {
    int i = 0;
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
    scalar::blendModulatedRow(dst + i, src + i, n - i, opacity);
}

void compositeRow(uint32_t* dst, const uint32_t* src, int n, uint32_t alpha) {
    int i = 0;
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
    scalar::compositeRow(dst + i, src + i, n - i, alpha);
}

void verticalLerpRow(uint32_t* out, const uint32_t* top, const uint32_t* bottom, int n, uint32_t fy) {
    int i = 0;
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
    scalar::verticalLerpRow(out + i, top + i, bottom + i, n - i, fy);
}

// Four 32-bit values into a register without a round trip through memory
// (a wide load of narrow stores just made stalls the processor).
inline __m128i fromRegisters(const uint32_t* q) {
    return _mm_setr_epi32(static_cast<int>(q[0]), static_cast<int>(q[1]), static_cast<int>(q[2]),
                          static_cast<int>(q[3]));
}

void sampleRow(const uint32_t* row, int c0, int length, uint32_t* out, int n, int32_t u, int32_t du,
               int maxU) {
    int i = 0;
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        uint32_t left[4], right[4], wx[4];
        for (int k = 0; k < 4; ++k, u += du) {
            int cu = std::clamp(u, 0, maxU);
            uint32_t fx = (static_cast<uint32_t>(cu) >> 8) & 0xff;
            const uint32_t* at = row + ((cu >> 16) - c0);
            left[k] = at[0];
            right[k] = at[fx ? 1 : 0];
            wx[k] = fx;
        }
        __m128i a = fromRegisters(left), b = fromRegisters(right), fx = fromRegisters(wx);
        __m128i lo = lerp16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), spreadWeights(fx, false));
        __m128i hi = lerp16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), spreadWeights(fx, true));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    scalar::sampleRow(row, c0, length, out + i, n - i, u, du, maxU);
}

void sampleSpan(const uint32_t* pixels, int pitch, int width, int height, uint32_t* out, int n, int32_t u,
                int32_t du, int32_t v, int32_t dv) {
    const int maxU = (width - 1) << 16, maxV = (height - 1) << 16;
    int i = 0;
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        uint32_t p00[4], p10[4], p01[4], p11[4], wx[4], wy[4];
        bool flat = true;  // each pixel's four texels alike: the sample is that texel
        for (int k = 0; k < 4; ++k, u += du, v += dv) {
            int cu = std::clamp(u, 0, maxU), cv = std::clamp(v, 0, maxV);
            uint32_t fx = (static_cast<uint32_t>(cu) >> 8) & 0xff,
                     fy = (static_cast<uint32_t>(cv) >> 8) & 0xff;
            const uint32_t* r0 = pixels + static_cast<ptrdiff_t>(cv >> 16) * pitch + (cu >> 16);
            const uint32_t* r1 = fy ? r0 + pitch : r0;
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
        __m128i a = fromRegisters(p00), b = fromRegisters(p10), c = fromRegisters(p01),
                d = fromRegisters(p11);
        __m128i fx = fromRegisters(wx), fy = fromRegisters(wy);
        __m128i half[2];
        for (int h = 0; h < 2; ++h) {
            __m128i wyh = spreadWeights(fy, h != 0);
            __m128i left = lerp16(h ? _mm_unpackhi_epi8(a, zero) : _mm_unpacklo_epi8(a, zero),
                                  h ? _mm_unpackhi_epi8(c, zero) : _mm_unpacklo_epi8(c, zero), wyh);
            __m128i rightColumn = lerp16(h ? _mm_unpackhi_epi8(b, zero) : _mm_unpacklo_epi8(b, zero),
                                         h ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero), wyh);
            half[h] = lerp16(left, rightColumn, spreadWeights(fx, h != 0));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(half[0], half[1]));
    }
    scalar::sampleSpan(pixels, pitch, width, height, out + i, n - i, u, du, v, dv);
}

}  // namespace sse2
#endif

// ---------------------------------------------------------------------------
// AVX2: eight pixels a step. The bilinear samples read the texels of eight
// neighbouring pixels from two or three picture rows with a few wide loads
// and pick each pixel's texels out of them, where the eight lie within a
// window of texels (a picture drawn near its size, turned a little); else
// they gather them. Texels that a sample weighs by zero may be read past the
// picture's edge in a row (masked loads, which read nothing there) or from
// the row itself again, never outside it.
#if defined(KG_ROWS_AVX2)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {

inline __m256i load8(const uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
inline void store8(uint32_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
inline bool allSet(__m256i mask) {
    return _mm256_movemask_epi8(mask) == -1;
}
inline __m256i laneNumbers() {
    return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
}
// The lanes below m of eight (a row's last, partial step; a window's texels
// inside the row).
inline __m256i lanesBelow(int m) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(m), laneNumbers());
}
// Eight pixels from p, or the first m of them (the others read as 0, nothing
// read for them).
inline __m256i loadSome(const uint32_t* p, int m) {
    return m >= 8 ? load8(p) : _mm256_maskload_epi32(reinterpret_cast<const int*>(p), lanesBelow(m));
}
inline void storeSome(uint32_t* p, __m256i v, int m) {
    if (m >= 8)
        store8(p, v);
    else
        _mm256_maskstore_epi32(reinterpret_cast<int*>(p), lanesBelow(m), v);
}
// Each lane's step count from the first pixel: its number, the lanes past a
// partial step repeating the last pixel (so they read only what it reads).
inline __m256i stepCounts(int m) {
    return m >= 8 ? laneNumbers() : _mm256_min_epi32(laneNumbers(), _mm256_set1_epi32(m - 1));
}
inline __m256i div255x16(__m256i x) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}
// Each unpacked pixel's alpha in the four 16-bit lanes of its channels.
inline __m256i spreadAlpha(__m256i px16) {
    const __m256i pick = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7,
                                          6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    return _mm256_shuffle_epi8(px16, pick);
}
// (p * (256 - w) + q * w) >> 8 in each 16-bit lane: the sum is below 65536,
// so it may be taken as p * 256 + (q - p) * w modulo 65536.
inline __m256i lerp16(__m256i p, __m256i q, __m256i w) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_slli_epi16(p, 8), _mm256_mullo_epi16(_mm256_sub_epi16(q, p), w)), 8);
}
// Eight pixels' weights (0..255 in 32-bit lanes) in the 16-bit lanes of
// their channels, for the pixels that unpacklo (`high` false) or unpackhi
// puts in a register.
inline __m256i spreadWeights(__m256i w32, bool high) {
    __m256i both = _mm256_or_si256(w32, _mm256_slli_epi32(w32, 16));
    return high ? _mm256_unpackhi_epi32(both, both) : _mm256_unpacklo_epi32(both, both);
}
inline __m256i clampLanes(__m256i x, __m256i high) {
    return _mm256_min_epi32(_mm256_max_epi32(x, _mm256_setzero_si256()), high);
}
// The eight texels from p, reading only the first `valid` of them.
inline __m256i loadWindow(const uint32_t* p, int valid) {
    return valid >= 8 ? load8(p) : _mm256_maskload_epi32(reinterpret_cast<const int*>(p), lanesBelow(valid));
}
inline __m256i pick(__m256i window, __m256i index) {
    return _mm256_permutevar8x32_epi32(window, index);
}
// A value of each 32-bit lane (below 65536) in both its 16-bit halves.
inline __m256i bothHalves(__m256i x) {
    return _mm256_or_si256(x, _mm256_slli_epi32(x, 16));
}
// Red and blue of eight pixels in 16-bit lanes, and alpha and green: the
// channels spread without shuffles (which only two of the processor's
// vector units do).
inline __m256i redBlue(__m256i px) {
    return _mm256_and_si256(px, _mm256_set1_epi32(static_cast<int>(kLanes)));
}
inline __m256i alphaGreen(__m256i px) {
    return _mm256_srli_epi16(px, 8);
}
inline __m256i joinChannels(__m256i rb, __m256i ag) {
    return _mm256_or_si256(rb, _mm256_slli_epi16(ag, 8));
}
// Between four texels of eight pixels at their weights: bilinear() of each.
inline __m256i bilinear8(__m256i a, __m256i b, __m256i c, __m256i d, __m256i fx, __m256i fy) {
    __m256i wy = bothHalves(fy), wx = bothHalves(fx);
    __m256i rb = lerp16(lerp16(redBlue(a), redBlue(c), wy), lerp16(redBlue(b), redBlue(d), wy), wx);
    __m256i ag =
        lerp16(lerp16(alphaGreen(a), alphaGreen(c), wy), lerp16(alphaGreen(b), alphaGreen(d), wy), wx);
    return joinChannels(rb, ag);
}

// Every function below ends with vzeroupper: the code around it is compiled
// for SSE2, which would pay for the upper halves of the registers left in use.

void blendAlphaRow(uint32_t* dst, const uint32_t* src, int n) {
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i ones = _mm256_set1_epi16(255), a255 = _mm256_set1_epi32(255);
    for (int i = 0; i < n; i += 8) {
        const int m = n - i;
        __m256i s = loadSome(src + i, m);  // a pixel not read is clear: left alone
        __m256i a = _mm256_srli_epi32(s, 24);
        __m256i opaque = _mm256_cmpeq_epi32(a, a255);
        __m256i clear = _mm256_cmpeq_epi32(a, zero);
        if (allSet(clear)) continue;
        if (m >= 8 && allSet(opaque)) {
            store8(dst + i, s);
            continue;
        }
        __m256i d = loadSome(dst + i, m);
        __m256i s1 = _mm256_or_si256(s, full);  // the source's alpha counts as 255
        __m256i alLo = spreadAlpha(_mm256_unpacklo_epi8(s, zero)),
                alHi = spreadAlpha(_mm256_unpackhi_epi8(s, zero));
        __m256i lo = _mm256_add_epi16(
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s1, zero), alLo), 8),
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(ones, alLo)),
                              8));
        __m256i hi = _mm256_add_epi16(
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s1, zero), alHi), 8),
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(ones, alHi)),
                              8));
        __m256i r = _mm256_packus_epi16(lo, hi);
        r = _mm256_blendv_epi8(r, s, opaque);
        r = _mm256_blendv_epi8(r, d, clear);
        storeSome(dst + i, r, m);
    }
    _mm256_zeroupper();
}

void blendModulatedRow(uint32_t* dst, const uint32_t* src, int n, uint32_t opacity) {
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i ones = _mm256_set1_epi16(255), op = _mm256_set1_epi16(static_cast<short>(opacity));
    const __m256i a255 = _mm256_set1_epi32(255);
    for (int i = 0; i < n; i += 8) {
        const int m = n - i;
        __m256i s = loadSome(src + i, m);
        __m256i alpha = _mm256_srli_epi32(s, 24);
        if (allSet(_mm256_cmpeq_epi32(alpha, zero))) continue;
        // Opaque pixels at full opacity are the source itself, as the blend would give.
        if (m >= 8 && opacity == 255 && allSet(_mm256_cmpeq_epi32(alpha, a255))) {
            store8(dst + i, s);
            continue;
        }
        __m256i d = loadSome(dst + i, m);
        __m256i s1 = _mm256_or_si256(s, full);
        __m256i alLo = div255x16(_mm256_mullo_epi16(spreadAlpha(_mm256_unpacklo_epi8(s, zero)), op));
        __m256i alHi = div255x16(_mm256_mullo_epi16(spreadAlpha(_mm256_unpackhi_epi8(s, zero)), op));
        __m256i lo = _mm256_add_epi16(
            div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s1, zero), alLo)),
            div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(ones, alLo))));
        __m256i hi = _mm256_add_epi16(
            div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s1, zero), alHi)),
            div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(ones, alHi))));
        storeSome(dst + i, _mm256_packus_epi16(lo, hi), m);
    }
    _mm256_zeroupper();
}

void compositeRow(uint32_t* dst, const uint32_t* src, int n, uint32_t alpha) {
    const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi16(255);
    const __m256i al = _mm256_set1_epi16(static_cast<short>(alpha));
    for (int i = 0; i < n; i += 8) {
        const int m = n - i;
        __m256i s = loadSome(src + i, m);
        if (allSet(_mm256_cmpeq_epi32(s, zero))) continue;
        __m256i d = loadSome(dst + i, m);
        __m256i lo = div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), al));
        __m256i hi = div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), al));
        lo = _mm256_add_epi16(lo, div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero),
                                                               _mm256_sub_epi16(ones, spreadAlpha(lo)))));
        hi = _mm256_add_epi16(hi, div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero),
                                                               _mm256_sub_epi16(ones, spreadAlpha(hi)))));
        storeSome(dst + i, _mm256_packus_epi16(lo, hi), m);
    }
    _mm256_zeroupper();
}

void verticalLerpRow(uint32_t* out, const uint32_t* top, const uint32_t* bottom, int n, uint32_t fy) {
    const __m256i zero = _mm256_setzero_si256(), w = _mm256_set1_epi16(static_cast<short>(fy));
    for (int i = 0; i < n; i += 8) {
        const int m = n - i;
        __m256i t = loadSome(top + i, m), b = loadSome(bottom + i, m);
        __m256i lo = lerp16(_mm256_unpacklo_epi8(t, zero), _mm256_unpacklo_epi8(b, zero), w);
        __m256i hi = lerp16(_mm256_unpackhi_epi8(t, zero), _mm256_unpackhi_epi8(b, zero), w);
        storeSome(out + i, _mm256_packus_epi16(lo, hi), m);
    }
    _mm256_zeroupper();
}

void sampleRow(const uint32_t* row, int c0, int length, uint32_t* out, int n, int32_t u, int32_t du,
               int maxU) {
    const __m256i zero = _mm256_setzero_si256(), m255 = _mm256_set1_epi32(255), one = _mm256_set1_epi32(1);
    const __m256i seven = _mm256_set1_epi32(7), highU = _mm256_set1_epi32(maxU),
                  first = _mm256_set1_epi32(c0);
    const __m256i step = _mm256_set1_epi32(du);
    for (int i = 0; i < n; i += 8, u += 8 * du) {
        const int m = n - i, last = std::min(m, 8) - 1;
        __m256i cu = clampLanes(
            _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(step, stepCounts(m))), highU);
        __m256i column = _mm256_sub_epi32(_mm256_srli_epi32(cu, 16), first);
        __m256i fx = _mm256_and_si256(_mm256_srli_epi32(cu, 8), m255);
        // Positions move one way along the row: the ends are the extremes.
        int atFirst = (std::clamp(u, 0, maxU) >> 16) - c0,
            atLast = (std::clamp(u + last * du, 0, maxU) >> 16) - c0;
        int base = std::min(atFirst, atLast);
        __m256i left, right;
        if (std::abs(atLast - atFirst) <= 14) {
            // Sixteen texels from the leftmost: each pixel's two out of them.
            __m256i w0 = loadWindow(row + base, length - base),
                    w1 = loadWindow(row + base + 8, length - base - 8);
            __m256i rel = _mm256_sub_epi32(column, _mm256_set1_epi32(base));
            __m256i relRight = _mm256_add_epi32(rel, one);
            left = _mm256_blendv_epi8(pick(w0, rel), pick(w1, rel), _mm256_cmpgt_epi32(rel, seven));
            right = _mm256_blendv_epi8(pick(w0, relRight), pick(w1, relRight),
                                       _mm256_cmpgt_epi32(relRight, seven));
        } else {
            __m256i next = _mm256_andnot_si256(_mm256_cmpeq_epi32(fx, zero), one);
            left = _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), column, 4);
            right =
                _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), _mm256_add_epi32(column, next), 4);
        }
        __m256i lo = lerp16(_mm256_unpacklo_epi8(left, zero), _mm256_unpacklo_epi8(right, zero),
                            spreadWeights(fx, false));
        __m256i hi = lerp16(_mm256_unpackhi_epi8(left, zero), _mm256_unpackhi_epi8(right, zero),
                            spreadWeights(fx, true));
        storeSome(out + i, _mm256_packus_epi16(lo, hi), m);
    }
    _mm256_zeroupper();
}

inline int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
// Narrows [first, last] to the pixels k whose position c + k * d lies in [lo, hi].
inline void narrowTo(int64_t c, int64_t d, int64_t lo, int64_t hi, int64_t& first, int64_t& last) {
    if (d == 0) {
        if (c < lo || c > hi) last = first - 1;
        return;
    }
    int64_t from = d > 0 ? -floorDiv(c - lo, d) : -floorDiv(c - hi, d);  // ceil((lo or hi) - c) / d)
    int64_t to = d > 0 ? floorDiv(hi - c, d) : floorDiv(lo - c, d);
    first = std::max(first, from);
    last = std::min(last, to);
}

void sampleSpan(const uint32_t* pixels, int pitch, int width, int height, uint32_t* out, int n, int32_t u,
                int32_t du, int32_t v, int32_t dv) {
    const int maxU = (width - 1) << 16, maxV = (height - 1) << 16;
    const __m256i zero = _mm256_setzero_si256(), m255 = _mm256_set1_epi32(255), one = _mm256_set1_epi32(1);
    const __m256i highU = _mm256_set1_epi32(maxU), highV = _mm256_set1_epi32(maxV);
    const __m256i stepU = _mm256_set1_epi32(du), stepV = _mm256_set1_epi32(dv);
    const __m256i rowStep = _mm256_set1_epi32(pitch);
    // The pixels whose four texels lie well inside the picture, when the
    // steps are small enough that eight pixels span at most eight columns
    // and two rows: there nothing needs clamping or masking.
    int64_t inFirst = 0, inLast = -1;
    if (std::abs(du) <= 65536 && 7 * std::abs(dv) <= 65536 && width >= 10 && height >= 3) {
        inLast = n - 1;
        narrowTo(u, du, 0, ((int64_t{width} - 9) << 16) + 0xffff, inFirst, inLast);
        narrowTo(v, dv, 0, ((int64_t{height} - 3) << 16) + 0xffff, inFirst, inLast);
    }
    const __m256i mask255 = _mm256_set1_epi32(255);
    __m256i positionU = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(stepU, laneNumbers()));
    __m256i positionV = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(stepV, laneNumbers()));
    const __m256i eightU = _mm256_set1_epi32(8 * du), eightV = _mm256_set1_epi32(8 * dv);
    for (int i = 0; i < n; i += 8, u += 8 * du, v += 8 * dv, positionU = _mm256_add_epi32(positionU, eightU),
             positionV = _mm256_add_epi32(positionV, eightV)) {
        if (i >= inFirst && i + 7 <= inLast) {
            __m256i iy = _mm256_srli_epi32(positionV, 16);
            __m256i fx = _mm256_and_si256(_mm256_srli_epi32(positionU, 8), mask255);
            __m256i fy = _mm256_and_si256(_mm256_srli_epi32(positionV, 8), mask255);
            int ix0 = u >> 16, ix7 = (u + 7 * du) >> 16, iy0 = v >> 16, iy7 = (v + 7 * dv) >> 16;
            int top = std::min(iy0, iy7), left = std::min(ix0, ix7);
            const uint32_t* r0 = pixels + static_cast<ptrdiff_t>(top) * pitch + left;
            const uint32_t* r1 = r0 + pitch;
            const uint32_t* r2 = r1 + pitch;
            __m256i a0, b0, a1, b1, a2, b2;
            if (ix7 - ix0 == 7) {  // a column a pixel: the texels lie in order
                a0 = load8(r0);
                b0 = load8(r0 + 1);
                a1 = load8(r1);
                b1 = load8(r1 + 1);
                a2 = load8(r2);
                b2 = load8(r2 + 1);
            } else {
                __m256i rel = _mm256_sub_epi32(_mm256_srli_epi32(positionU, 16), _mm256_set1_epi32(left));
                a0 = pick(load8(r0), rel);
                b0 = pick(load8(r0 + 1), rel);
                a1 = pick(load8(r1), rel);
                b1 = pick(load8(r1 + 1), rel);
                a2 = pick(load8(r2), rel);
                b2 = pick(load8(r2 + 1), rel);
            }
            __m256i lower = _mm256_cmpgt_epi32(iy, _mm256_set1_epi32(top));  // pixels on the next row
            store8(out + i,
                   bilinear8(_mm256_blendv_epi8(a0, a1, lower), _mm256_blendv_epi8(b0, b1, lower),
                             _mm256_blendv_epi8(a1, a2, lower), _mm256_blendv_epi8(b1, b2, lower), fx, fy));
            continue;
        }
        const int m = n - i, last = std::min(m, 8) - 1;
        const __m256i steps = stepCounts(m);
        __m256i cu =
            clampLanes(_mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(stepU, steps)), highU);
        __m256i cv =
            clampLanes(_mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(stepV, steps)), highV);
        __m256i ix = _mm256_srli_epi32(cu, 16), iy = _mm256_srli_epi32(cv, 16);
        __m256i fx = _mm256_and_si256(_mm256_srli_epi32(cu, 8), m255);
        __m256i fy = _mm256_and_si256(_mm256_srli_epi32(cv, 8), m255);
        // Positions move one way along a row: the ends are the extremes.
        int ix0 = std::clamp(u, 0, maxU) >> 16, ixLast = std::clamp(u + last * du, 0, maxU) >> 16;
        int iy0 = std::clamp(v, 0, maxV) >> 16, iyLast = std::clamp(v + last * dv, 0, maxV) >> 16;
        int left = std::min(ix0, ixLast), top = std::min(iy0, iyLast);
        __m256i a, b, c, d;
        if (std::abs(ixLast - ix0) <= 7 && std::abs(iyLast - iy0) <= 1) {
            // The texels of the two or three rows under the eight pixels,
            // eight columns from the leftmost (and eight from the one after):
            // each pixel's four out of them.
            __m256i rel = _mm256_sub_epi32(ix, _mm256_set1_epi32(left));
            const int valid = width - left;
            const uint32_t* r0 = pixels + static_cast<ptrdiff_t>(top) * pitch + left;
            const uint32_t* r1 = top + 1 < height ? r0 + pitch : r0;  // weighed by zero at the last row
            __m256i a0 = pick(loadWindow(r0, valid), rel), b0 = pick(loadWindow(r0 + 1, valid - 1), rel);
            __m256i a1 = pick(loadWindow(r1, valid), rel), b1 = pick(loadWindow(r1 + 1, valid - 1), rel);
            // Always the three rows: cheaper than a branch the processor cannot foresee.
            const uint32_t* r2 = top + 2 < height ? r1 + pitch : r1;
            __m256i a2 = pick(loadWindow(r2, valid), rel), b2 = pick(loadWindow(r2 + 1, valid - 1), rel);
            __m256i lower = _mm256_cmpgt_epi32(iy, _mm256_set1_epi32(top));  // pixels on the next row
            a = _mm256_blendv_epi8(a0, a1, lower);
            b = _mm256_blendv_epi8(b0, b1, lower);
            c = _mm256_blendv_epi8(a1, a2, lower);
            d = _mm256_blendv_epi8(b1, b2, lower);
        } else {
            __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(iy, rowStep), ix);
            __m256i right = _mm256_andnot_si256(_mm256_cmpeq_epi32(fx, zero), one);
            __m256i down = _mm256_andnot_si256(_mm256_cmpeq_epi32(fy, zero), rowStep);
            const int* base = reinterpret_cast<const int*>(pixels);
            a = _mm256_i32gather_epi32(base, at, 4);
            b = _mm256_i32gather_epi32(base, _mm256_add_epi32(at, right), 4);
            c = _mm256_i32gather_epi32(base, _mm256_add_epi32(at, down), 4);
            d = _mm256_i32gather_epi32(base, _mm256_add_epi32(_mm256_add_epi32(at, down), right), 4);
        }
        storeSome(out + i, bilinear8(a, b, c, d, fx, fy), m);
    }
    _mm256_zeroupper();
}

}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

CanvasRows makeRows(CanvasRows::Level level) {
    CanvasRows rows;
    rows.level = level;
    rows.blendAlphaRow = scalar::blendAlphaRow;
    rows.blendModulatedRow = scalar::blendModulatedRow;
    rows.compositeRow = scalar::compositeRow;
    rows.verticalLerpRow = scalar::verticalLerpRow;
    rows.sampleRow = scalar::sampleRow;
    rows.sampleSpan = scalar::sampleSpan;
#if defined(KG_ROWS_SSE2)
    if (level >= CanvasRows::Level::SSE2) {
        rows.blendAlphaRow = sse2::blendAlphaRow;
        rows.blendModulatedRow = sse2::blendModulatedRow;
        rows.compositeRow = sse2::compositeRow;
        rows.verticalLerpRow = sse2::verticalLerpRow;
        rows.sampleRow = sse2::sampleRow;
        rows.sampleSpan = sse2::sampleSpan;
    }
#endif
#if defined(KG_ROWS_AVX2)
    if (level >= CanvasRows::Level::AVX2) {
        rows.blendAlphaRow = avx2::blendAlphaRow;
        rows.blendModulatedRow = avx2::blendModulatedRow;
        rows.compositeRow = avx2::compositeRow;
        rows.verticalLerpRow = avx2::verticalLerpRow;
        rows.sampleRow = avx2::sampleRow;
        rows.sampleSpan = avx2::sampleSpan;
    }
#endif
    return rows;
}

}  // namespace

CanvasRows::Level CanvasRows::best() {
#if defined(KG_ROWS_AVX2) && defined(KG_ROWS_SSE2)
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    if (avx2) return Level::AVX2;
#endif
#if defined(KG_ROWS_SSE2)
    return Level::SSE2;
#else
    return Level::SCALAR;
#endif
}

const CanvasRows& CanvasRows::forLevel(Level level) {
    static const CanvasRows sets[] = {makeRows(Level::SCALAR), makeRows(Level::SSE2), makeRows(Level::AVX2)};
    return sets[static_cast<int>(std::min(level, best()))];
}

const char* CanvasRows::getName(Level level) {
    switch (level) {
        case Level::SCALAR:
            return "plain C";
        case Level::SSE2:
            return "SSE2";
        case Level::AVX2:
            return "AVX2";
    }
    return "?";
}

}  // namespace eng
