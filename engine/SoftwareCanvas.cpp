/*
 * Rasterises pictures and solid boxes into a pixel buffer owned by the caller, clipped to a
 * half-open rectangle. A transformed draw inverts its matrix, finds the covered columns of each
 * target row in drawTransformed() and hands the span to walkRow(), which takes the two-step scaled
 * path, the general span sampler or the pixel-by-pixel reference walk. The three have to agree bit
 * for bit, so a change of rounding or clamping in one belongs in the others. setTarget() comes
 * before setClip(), because it resets the clip. The scratch vectors are shared by all draws, so
 * one canvas serves one thread at a time.
 */
#include "engine/SoftwareCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace eng {
namespace {

using Rows = CanvasRows;

// The single-pixel twin of putSamples(), for the reference walk. With `blend` off the sample
// replaces the target, alpha included, and opacity plays no part.
inline void putSample(uint32_t& dst, uint32_t s, uint32_t opacity, const Color3B& color, bool white,
                      bool blend) {
    if (!white) s = Rows::tint(s, color);
    if (!blend) {
        dst = s;
        return;
    }
    uint32_t a = s >> 24;
    if (a == 0) return;
    // Only alpha 255 at opacity 255 may overwrite the target; 254 in either still needs the
    // multiply.
    dst = a == 255 && opacity == 255 ? s : Rows::blendModulated(dst, s, opacity);
}

// A row of samples onto the target, as putSample() puts each of them.
void putSamples(const Rows& rows, uint32_t* dst, uint32_t* samples, int n, uint32_t opacity,
                const Color3B& color, bool white, bool blend) {
    // Tints in place, so `samples` must be a scratch row and not the picture's own pixels.
    if (!white)
        for (int i = 0; i < n; ++i) samples[i] = Rows::tint(samples[i], color);
    if (!blend) {
        std::memcpy(dst, samples, static_cast<size_t>(n) * 4);
        return;
    }
    rows.blendModulatedRow(dst, samples, n, opacity);
}

// The span [x0, x1) of columns whose pixel centres fall inside [0, length)
// along a value that is f0 at column 0 and grows by k a column.
void spanInside(double f0, double k, double length, double& x0, double& x1) {
    // A value that does not change along the row has no crossing to divide for: the row is wholly
    // in or wholly out.
    if (std::fabs(k) < 1e-12) {
        if (f0 < 0 || f0 >= length) x1 = x0;  // empty
        return;
    }
    // The columns where the value crosses 0 and length. With f0 = -3, k = 0.5 and length = 10 they
    // are 6 and 26. A negative k meets them in the other order, hence the swap.
    double a = (0 - f0) / k, b = (length - f0) / k;
    if (a > b) std::swap(a, b);
    // Narrows the span it was given, so one call for u and one for v leave the columns inside
    // both. The ends may cross, which the caller takes as empty.
    x0 = std::max(x0, a);
    x1 = std::min(x1, b);
}

}  // namespace

uint32_t SoftwareCanvas::sampleBilinear(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft,
                                        uint32_t bottomRight, uint32_t fx, uint32_t fy) {
    return Rows::bilinear(topLeft, topRight, bottomLeft, bottomRight, fx, fy);
}

// The pitch counts pixels, not bytes. A null buffer gets size zero, which keeps clear() from
// touching memory, as it has no null test of its own.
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
    // The left edge is the lower bound here, so the right edge cannot fall before it. On a target
    // 100 wide, x = -10 with w = 30 gives [0, 20), and x = 120 gives the empty [100, 100).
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
        // Row by row, because the pitch may exceed the width; pixels beyond the width are left
        // alone.
        uint32_t* row = pixels_ + static_cast<ptrdiff_t>(y) * pitch_;
        if (argb == 0)
            std::memset(row, 0, static_cast<size_t>(width_) * 4);
        else
            std::fill(row, row + width_, argb);
    }
}

void SoftwareCanvas::blit(const CanvasImage& image, int x, int y, bool flipX, bool flipY, uint8_t opacity,
                          const Color3B& color, bool blend) {
    // Opacity 0 leaves the target untouched even when `blend` is false.
    if (!pixels_ || !image.pixels || opacity == 0) return;
    int x0 = std::max(x, clipX0_), y0 = std::max(y, clipY0_);
    int x1 = std::min(x + image.width, clipX1_), y1 = std::min(y + image.height, clipY1_);
    if (x0 >= x1 || y0 >= y1) return;
    bool white = color == Color3B::WHITE;
    int n = x1 - x0;
    for (int ty = y0; ty < y1; ++ty) {
        // Counted from the unclipped y, so clipping does not shift the picture. With height 10 at
        // y = 5, target row 7 reads picture row 2, or row 7 when flipped.
        int sy = flipY ? image.height - 1 - (ty - y) : ty - y;
        const uint32_t* src = image.pixels + static_cast<ptrdiff_t>(sy) * image.pitch;
        uint32_t* dst = pixels_ + static_cast<ptrdiff_t>(ty) * pitch_ + x0;
        int sx = flipX ? image.width - 1 - (x0 - x) : x0 - x;
        int step = flipX ? -1 : 1;
        // The row calls read the source forwards, so mirrored draws go pixel by pixel. The plain
        // alpha blend is kept for straight targets: with premultiplied_ set, even full opacity
        // goes through the modulated blend.
        if (!blend && white && !flipX) {
            std::memcpy(dst, src + sx, static_cast<size_t>(n) * 4);
        } else if (!blend) {
            for (int i = 0; i < n; ++i, sx += step) dst[i] = white ? src[sx] : Rows::tint(src[sx], color);
        } else if (white && opacity == 255 && !premultiplied_ && !flipX) {
            rows_->blendAlphaRow(dst, src + sx, n);
        } else if (white && opacity == 255 && !premultiplied_) {
            for (int i = 0; i < n; ++i, sx += step) dst[i] = Rows::blendAlpha(dst[i], src[sx]);
        } else if (white && !flipX) {
            rows_->blendModulatedRow(dst, src + sx, n, opacity);
        } else if (white) {
            for (int i = 0; i < n; ++i, sx += step) dst[i] = Rows::blendModulated(dst[i], src[sx], opacity);
        } else {
            for (int i = 0; i < n; ++i, sx += step)
                dst[i] = Rows::blendModulated(dst[i], Rows::tint(src[sx], color), opacity);
        }
    }
}

// Needs a v that is constant along the row, since one vertical weight then serves every column.
void SoftwareCanvas::drawScaledRow(const CanvasImage& image, uint32_t* dst, int x0, int x1, int32_t u,
                                   int32_t du, int32_t v, int maxU, int maxV, uint8_t opacity,
                                   const Color3B& color, bool white, bool blend) {
    // Picture rows along target rows: blend the two picture rows once, then
    // sample across that row alone. The same samples as the general walk.
    int cv = std::clamp(v, 0, maxV);
    // The top 8 bits of the 16-bit fraction: v = 0x28000 is row 2 with fy = 128. At maxV the
    // fraction is 0, so the row below the last one is not read.
    uint32_t fy = (static_cast<uint32_t>(cv) >> 8) & 0xff;
    const uint32_t* r0 = image.pixels + static_cast<ptrdiff_t>(cv >> 16) * image.pitch;
    // The last column's position. A mirrored draw has a negative du, so either end may be the
    // leftmost.
    int uEnd = u + du * (x1 - 1 - x0);
    int c0 = std::clamp(std::min(u, uEnd), 0, maxU) >> 16;
    // One more column for the right-hand neighbour, capped at the picture's edge. For u from 0.5
    // to 2.0 the columns are 0 to 3.
    int c1 = std::min(image.width - 1, (std::clamp(std::max(u, uEnd), 0, maxU) >> 16) + 1);
    const uint32_t* row = r0 + c0;
    if (fy) {
        rowBuffer_.resize(static_cast<size_t>(c1 - c0 + 1));
        rows_->verticalLerpRow(rowBuffer_.data(), r0 + c0, r0 + image.pitch + c0, c1 - c0 + 1, fy);
        row = rowBuffer_.data();
    }
    int n = x1 - x0;
    samples_.resize(static_cast<size_t>(n));
    // `row` begins at picture column c0 while u still counts from the picture's left edge, so c0
    // goes along.
    rows_->sampleRow(row, c0, c1 - c0 + 1, samples_.data(), n, u, du, maxU);
    putSamples(*rows_, dst + x0, samples_.data(), n, opacity, color, white, blend);
}

void SoftwareCanvas::drawTransformedReference(const CanvasImage& image, const Transform& imageToTarget,
                                              uint8_t opacity, const Color3B& color, bool blend) {
    // walkRow() reads this flag. Sharing the set-up gives both draws the same spans and start
    // positions; left set, it would send later draws down the slow walk.
    reference_ = true;
    drawTransformed(image, imageToTarget, opacity, color, blend);
    reference_ = false;
}

void SoftwareCanvas::drawTransformed(const CanvasImage& image, const Transform& imageToTarget,
                                     uint8_t opacity, const Color3B& color, bool blend) {
    if (!pixels_ || !image.pixels || opacity == 0 || image.width <= 0 || image.height <= 0) return;
    // A picture squashed to a line or a point has no usable inverse and covers no area.
    if (std::fabs(imageToTarget.determinant()) < 1e-9f) return;
    Transform inv = imageToTarget.inverse();
    Rect box = imageToTarget.applyToRect(
        Rect(0, 0, static_cast<float>(image.width), static_cast<float>(image.height)));
    // Rounded outwards, so the box may hold uncovered pixels; the span search below drops them.
    int by0 = std::max(clipY0_, static_cast<int>(std::floor(box.getMinY())));
    int by1 = std::min(clipY1_, static_cast<int>(std::ceil(box.getMaxY())));
    int bx0 = std::max(clipX0_, static_cast<int>(std::floor(box.getMinX())));
    int bx1 = std::min(clipX1_, static_cast<int>(std::ceil(box.getMaxX())));
    if (bx0 >= bx1 || by0 >= by1) return;

    const double W = image.width, H = image.height;
    const int maxU = (image.width - 1) << 16, maxV = (image.height - 1) << 16;
    // Source pixels per target column in 16.16: a picture drawn at twice its size has inv.a = 0.5
    // and du = 32768.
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
    // An end of -1 means not found yet. An empty span that was found has equal ends of 0 or more,
    // so it is not searched for again.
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
        // The division may round an edge to the wrong side, so the span is widened by a column and
        // then trimmed with the exact test. Trimming from the ends is enough because the covered
        // columns are contiguous.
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
    // A constant v also occurs under horizontal skew, where only u shifts from row to row.
    if (!reference_ && dv == 0) {
        drawScaledRow(image, dst, x0, x1, u, du, v, maxU, maxV, opacity, color, white, blend);
        return;
    }
    if (!reference_) {
        samples_.resize(static_cast<size_t>(x1 - x0));
        rows_->sampleSpan(image.pixels, image.pitch, image.width, image.height, samples_.data(), x1 - x0, u,
                          du, v, dv);
        putSamples(*rows_, dst + x0, samples_.data(), x1 - x0, opacity, color, white, blend);
        return;
    }
    for (int x = x0; x < x1; ++x, u += du, v += dv) {
        int cu = std::clamp(u, 0, maxU), cv = std::clamp(v, 0, maxV);
        int ix = cu >> 16, iy = cv >> 16;
        uint32_t fx = (static_cast<uint32_t>(cu) >> 8) & 0xff, fy = (static_cast<uint32_t>(cv) >> 8) & 0xff;
        const uint32_t* r0 = image.pixels + static_cast<ptrdiff_t>(iy) * image.pitch;
        // With a zero fraction the neighbour is the texel itself. Clamping to maxU and maxV makes
        // the fraction zero at the far edges, so nothing past them is read.
        const uint32_t* r1 = fy ? r0 + image.pitch : r0;
        int ix1 = fx ? ix + 1 : ix;
        uint32_t p00 = r0[ix], p10 = r0[ix1], p01 = r1[ix], p11 = r1[ix1];
        uint32_t s =
            p00 == p10 && p00 == p01 && p00 == p11 ? p00 : Rows::bilinear(p00, p10, p01, p11, fx, fy);
        putSample(dst[x], s, opacity, color, white, blend);
    }
}

void SoftwareCanvas::fillRect(int x, int y, int w, int h, const Color4B& color) {
    if (!pixels_ || color.a == 0) return;
    int x0 = std::max(x, clipX0_), y0 = std::max(y, clipY0_);
    int x1 = std::min(x + w, clipX1_), y1 = std::min(y + h, clipY1_);
    if (x0 >= x1 || y0 >= y1) return;
    uint32_t s = (uint32_t{color.a} << 24) | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
    // Built once, as the colour and width are the same for every row; an opaque box overwrites and
    // needs none.
    if (color.a != 255) fillRow_.assign(static_cast<size_t>(x1 - x0), s);  // blended a row at a time
    for (int ty = y0; ty < y1; ++ty) {
        uint32_t* dst = pixels_ + static_cast<ptrdiff_t>(ty) * pitch_;
        if (color.a == 255)
            std::fill(dst + x0, dst + x1, s);
        else
            rows_->blendModulatedRow(dst + x0, fillRow_.data(), x1 - x0, 255);
    }
}

// Tests the centre of every pixel in the bounding box, without a span search, so edges are hard
// and the cost follows the box's size.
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
            if (u >= 0 && u < w && v >= 0 && v < h) dst[x] = Rows::blendModulated(dst[x], s, 255);
        }
    }
}

// The layer is indexed by target coordinates, so its pixel (x, y) lands on the same spot, and the
// clip limits what is merged.
void SoftwareCanvas::composite(const uint32_t* layer, int layerPitch, uint8_t alpha) {
    if (!pixels_ || !layer || alpha == 0) return;
    for (int y = clipY0_; y < clipY1_; ++y) {
        const uint32_t* src = layer + static_cast<ptrdiff_t>(y) * layerPitch;
        uint32_t* dst = pixels_ + static_cast<ptrdiff_t>(y) * pitch_;
        rows_->compositeRow(dst + clipX0_, src + clipX0_, clipX1_ - clipX0_, alpha);
    }
}

}  // namespace eng
