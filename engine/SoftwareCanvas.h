#pragma once

#include "engine/CanvasRows.h"
#include "engine/Color.h"
#include "engine/Transform.h"

#include <cstdint>
#include <vector>

namespace eng {

// Pixels of a picture to draw from: the top-left pixel of the source
// rectangle, the row length of the whole picture in pixels, the rectangle's
// size, and whether every pixel is fully opaque. 32-bit ARGB, straight alpha.
struct CanvasImage {
    const uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int width = 0, height = 0;
    bool opaque = false;
};

// The software rasteriser under the renderer: draws pictures and colour
// boxes into a 32-bit ARGB pixel buffer it does not own, inside a clip
// rectangle. Unit-scale draws are row copies or blends; scaled, rotated and
// skewed draws walk only the covered span of each row and sample the picture
// bilinearly a row at a time, then put the row's samples as blends do;
// opacity and tint cost one multiply per channel. Layers drawn
// into a transparent buffer come out premultiplied and are blended back with
// composite(). The rows run on the best instruction set the processor has
// (CanvasRows), each with the same bits. The arithmetic of unit-scale draws
// and colour boxes is the same as SDL's software blitters, so frames look as
// they always have.
class SoftwareCanvas {
public:
    void setTarget(uint32_t* pixels, int width, int height, int pitch);
    // The instruction set its rows run on (the best the processor has
    // unless set lower): every one gives the same pixels.
    void setRowsLevel(CanvasRows::Level level) { rows_ = &CanvasRows::forLevel(level); }
    CanvasRows::Level getRowsLevel() const { return rows_->level; }
    // A layer for composite(): every blend keeps colour within alpha.
    void setPremultipliedTarget(bool premultiplied) { premultiplied_ = premultiplied; }
    uint32_t* getPixels() const { return pixels_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    // In target pixels; the whole target when none is set. Empty hides all.
    void setClip(int x, int y, int w, int h);
    void resetClip();

    void clear(uint32_t argb);  // the whole target, whatever the clip

    // The image at an integer position, at unit scale, flipped as asked.
    // `blend` false copies (tinted if asked) instead of blending.
    void blit(const CanvasImage& image, int x, int y, bool flipX, bool flipY, uint8_t opacity,
              const Color3B& color, bool blend);
    // The image through a transform from its pixels (y down, origin at the
    // top-left of the source rectangle) to target pixels.
    void drawTransformed(const CanvasImage& image, const Transform& imageToTarget, uint8_t opacity,
                         const Color3B& color, bool blend);
    // The same draw one pixel at a time in plain C: each sample taken and
    // put on its own. It is what drawTransformed is held to, bit for bit,
    // on whichever instruction set it runs (the tests compare the two).
    void drawTransformedReference(const CanvasImage& image, const Transform& imageToTarget, uint8_t opacity,
                                  const Color3B& color, bool blend);

    void fillRect(int x, int y, int w, int h, const Color4B& color);
    void fillTransformed(const Transform& boxToTarget, float w, float h, const Color4B& color);

    // Blends a premultiplied layer of the target's size over the target.
    void composite(const uint32_t* layer, int layerPitch, uint8_t alpha);

    // The sample between four texels (left/right, top/bottom) at fractions
    // fx, fy of 256: the same bits on every processor.
    static uint32_t sampleBilinear(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft,
                                   uint32_t bottomRight, uint32_t fx, uint32_t fy);

private:
    // One target row of a transformed draw, from (u, v) by (du, dv) a column.
    void walkRow(const CanvasImage& image, uint32_t* dst, int x0, int x1, int32_t u, int32_t du, int32_t v,
                 int32_t dv, int maxU, int maxV, uint8_t opacity, const Color3B& color, bool white,
                 bool blend);
    void drawScaledRow(const CanvasImage& image, uint32_t* dst, int x0, int x1, int32_t u, int32_t du,
                       int32_t v, int maxU, int maxV, uint8_t opacity, const Color3B& color, bool white,
                       bool blend);

    uint32_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0, pitch_ = 0;
    bool premultiplied_ = false;
    std::vector<uint32_t> rowBuffer_;  // two picture rows blended, for scaled draws
    std::vector<uint32_t> samples_;    // a row's samples before they are put
    std::vector<uint32_t> fillRow_;    // a translucent box's colour, a row of it
    const CanvasRows* rows_ = &CanvasRows::forLevel(CanvasRows::best());
    bool reference_ = false;                                 // in drawTransformedReference
    int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;  // half-open
};

}  // namespace eng
