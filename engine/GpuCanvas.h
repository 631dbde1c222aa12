#pragma once

#include "engine/Color.h"
#include "engine/Transform.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

// The accelerated drawing under the renderer: pictures and colour boxes as
// quads through SDL's accelerated renderer (SDL_RenderGeometry: any affine
// transform, opacity and tint as the vertices' colour, linear sampling), a
// clip as the renderer's clip rectangle, and a layer drawn offscreen (a
// cross-fade's incoming scene) into a target texture that comes out
// premultiplied and is blended back with its alpha, as the software layer is.
// Each picture goes to the GPU at its first draw and stays there while it is
// drawn, keyed by the texture's serial number (a label's new picture is a new
// texture, so it is uploaded anew) and checked against the pixels it came
// from; copies not drawn for a few seconds, and the least recently drawn
// past the memory bound, are let go. A lost device drops every copy (made
// again at their next draw). A picture that cannot be uploaded even with
// room made marks the canvas failed: the window then draws in software.
// The canvas does not own the SDL renderer; it draws into the part of the
// output set by setOrigin and beginFrame (the letter-boxed frame).
class GpuCanvas {
public:
    explicit GpuCanvas(SDL_Renderer* renderer);
    ~GpuCanvas();
    GpuCanvas(const GpuCanvas&) = delete;
    GpuCanvas& operator=(const GpuCanvas&) = delete;

    SDL_Renderer* getNative() const { return renderer_; }
    // Where the frame's top-left pixel shows in the output.
    void setOrigin(int x, int y) {
        originX_ = x;
        originY_ = y;
    }
    // Clears the whole output to black and draws into a frame of w x h from
    // the origin on.
    void beginFrame(int w, int h);
    // Shows the frame; its pixels cannot be read afterwards.
    void present();
    bool isPresented() const { return presented_; }

    // The part (x, y, w, h in pixels, top-left origin) of a picture's pixels,
    // through a transform from those pixels to frame pixels. `key` names the
    // pixels (see the class comment); false when nothing could be drawn.
    bool drawImage(uint64_t key, SDL_Surface* pixels, bool opaque, int x, int y, int w, int h,
                   const Transform& pixelsToFrame, uint8_t opacity, const Color3B& color);
    void fillQuad(const Transform& boxToFrame, float w, float h, const Color4B& color);

    // In frame pixels; an empty rectangle hides everything.
    void setClip(int x, int y, int w, int h);
    void resetClip();

    // Everything drawn until endLayer goes into a transparent layer of the
    // frame's size, blended onto the frame with `alpha` there. False when no
    // layer can be made (the caller draws with the opacity instead).
    bool beginLayer();
    void endLayer(uint8_t alpha);

    // The frame's pixels (before present) into a 32-bit ARGB surface of its size.
    bool readFrame(SDL_Surface* argb);

    // The renderer lost its targets, or its device (every texture with it).
    void onTargetsReset();
    void onDeviceReset();
    bool hasFailed() const { return failed_; }

    int getFrameWidth() const { return frameW_; }
    int getFrameHeight() const { return frameH_; }
    int getUploadCount() const { return uploads_; }
    int getLayerCount() const { return layers_; }  // layers blended back so far
    size_t getTextureCount() const { return pictures_.size(); }
    size_t getTextureBytes() const { return bytes_; }
    void setBytesLimit(size_t bytes) { bytesLimit_ = bytes; }
    // Frames a copy stays on the GPU without being drawn.
    static constexpr uint64_t IDLE_FRAMES = 180;

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        const SDL_Surface* source = nullptr;  // the pixels it was made from
        int width = 0, height = 0;
        size_t bytes = 0;
        uint64_t lastFrame = 0;
    };

    SDL_Texture* pictureFor(uint64_t key, SDL_Surface* pixels);
    bool makeRoom(size_t bytes);  // lets go of copies not drawn this frame, oldest first
    void dropIdle();
    void dropAll();
    void applyClip();
    void failOnce(const std::string& what);

    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<uint64_t, Picture> pictures_;
    size_t bytes_ = 0;
    size_t bytesLimit_ = size_t{96} << 20;
    uint64_t frame_ = 0;
    int uploads_ = 0;
    int layers_ = 0;
    int originX_ = 0, originY_ = 0;
    int frameW_ = 0, frameH_ = 0;
    bool presented_ = false;
    bool failed_ = false;
    bool hasClip_ = false;
    int clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;
    SDL_Texture* layer_ = nullptr;
    int layerW_ = 0, layerH_ = 0;
    bool inLayer_ = false;
    bool layerBlendLogged_ = false;
    int layerBlend_ = 0;  // SDL_BlendMode of the layer's way back, 0 until known
};

}  // namespace eng
