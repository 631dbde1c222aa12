#pragma once

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/Size.h"
#include "engine/SoftwareCanvas.h"
#include "engine/Transform.h"

#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class FrameView;
class GpuCanvas;
class Texture;

// Draws the scene into a frame, one of two ways. In software (the headless
// reference, and the window where no hardware renderer is taken) it draws
// into an offscreen frame of the frame size with our own rasteriser
// (SoftwareCanvas), so that the window and the headless mode produce the
// very same pixels on any machine. Given a GpuCanvas (the window's
// accelerated renderer) it draws the same quads there instead. Nodes hand it
// their world transform in design space; the renderer maps design space to
// frame pixels (letter-boxed, y flipped) and picks the placement: at unit
// scale a copy placed as SDL places it (whole pixels), otherwise the
// transform itself (bilinear in both paths). Layers drawn offscreen (a
// cross-fade's incoming scene) are premultiplied and blended back in one
// pass. An SDL software renderer over the software frame is made on
// request, for tools that draw beside the engine.
class Renderer {
public:
    // Software unless a GPU canvas is given (not owned; it outlives the renderer).
    explicit Renderer(const Size& frameSize, GpuCanvas* gpu = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool isValid() const { return frame_ != nullptr || gpu_ != nullptr; }
    GpuCanvas* getGpuCanvas() const { return gpu_; }
    // The accelerated frame has been shown: its pixels are gone, draw again to read them.
    bool isPresented() const;
    SDL_Renderer* getNative();                               // software only; made on first use
    SDL_Surface* getFrameSurface() const { return frame_; }  // software only
    Size getFrameSize() const { return frameSize_; }
    unsigned getGeneration() const { return generation_; }
    static unsigned liveGeneration();  // generation of the renderer alive now, 0 if none

    // Frame pixels per view pixel: a window draws at the size it shows.
    void setOutputScale(float scale) { outputScale_ = scale; }
    float getOutputScale() const { return outputScale_; }
    void setDesignMapping(const FrameView& view);
    // Frame pixels per design point (the scale pictures are resampled to).
    float getPictureScale() const { return pictureScale_; }
    Transform getDesignToFrame() const { return designToFrame_; }

    void beginFrame();  // clears to black
    void endFrame();    // flushes pending drawing into the frame surface

    // Draws the source rectangle (picture pixels, top-left origin) of a
    // texture as a node whose local box is (0, 0, source width, source height).
    void drawTexture(Texture& texture, const Rect& source, const Transform& nodeToWorld, uint8_t opacity,
                     const Color3B& color, bool flipX = false, bool flipY = false);
    void drawTextureSized(Texture& texture, const Rect& source, const Size& localSize,
                          const Transform& nodeToWorld, uint8_t opacity, const Color3B& color,
                          bool flipX = false, bool flipY = false);
    void fillRect(const Transform& nodeToWorld, const Size& size, const Color4B& color);
    // Whether a box of this local size drawn with this transform falls wholly
    // outside the frame or the clip, so that nothing of it would show: a draw
    // of it is left out before its pixels (or their copy at the view's scale)
    // are made.
    bool isOutsideView(const Size& localSize, const Transform& nodeToWorld) const;

    void pushClip(const Rect& worldRect);  // nested clips intersect
    void popClip();

    // Everything drawn between these two is blended onto the frame with alpha.
    bool beginOffscreen();
    void endOffscreen(uint8_t alpha);

    // Whether a draw waits for a picture the loader is still decoding (the
    // headless reference always does); the window leaves it out for the
    // frame or two it takes instead of stalling.
    void setWaitForPictures(bool wait) { waitForPictures_ = wait; }
    int getPicturesNotReady() const { return notReady_; }  // left out this frame

    bool saveFrame(const std::string& path);
    uint32_t readPixel(int x, int y);  // 0xAARRGGBB of the frame, top-left origin
    int getDrawCount() const { return draws_; }

private:
    void applyClip();
    void flushNative();
    SDL_Surface* readBack();  // the accelerated frame's pixels, read once a frame

    SDL_Surface* frame_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    GpuCanvas* gpu_ = nullptr;
    SDL_Surface* readBack_ = nullptr;
    SoftwareCanvas canvas_;
    std::vector<uint32_t> offscreen_;  // premultiplied, the frame's size
    bool inOffscreen_ = false;
    bool usedOffscreen_ = false;  // in the frame being drawn
    Size frameSize_;
    Transform designToFrame_;
    float outputScale_ = 1.0f;
    float pictureScale_ = 1.0f;
    std::vector<Rect> clips_;  // frame pixels, top-left origin
    unsigned generation_ = 0;
    int draws_ = 0;
    int notReady_ = 0;
    bool waitForPictures_ = true;
};

}  // namespace eng
