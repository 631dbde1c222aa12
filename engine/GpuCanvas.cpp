/*
 * Draws frames as textured and plain quads through SDL and keeps uploaded copies of pictures
 * between them. A frame runs from beginFrame through clips, fills and images to an optional
 * readFrame and then present; beginLayer and endLayer bracket a part of it. The frame counter
 * advanced in beginFrame stamps a picture when it is drawn, and eviction by memory and by idleness
 * both compare against that stamp. Once an upload fails for good, the failed flag makes the
 * drawing methods return at once.
 */
#include "engine/GpuCanvas.h"

#include "engine/Log.h"

#include <SDL.h>

#include <algorithm>
#include <limits>

namespace eng {
namespace {

constexpr uint64_t kIdleCheckFrames = 60;

SDL_Vertex vertex(const Transform& t, float x, float y, float u, float v, const SDL_Color& color) {
    Vec2 p = t.apply({x, y});
    return SDL_Vertex{SDL_FPoint{p.x, p.y}, color, SDL_FPoint{u, v}};
}

const int kQuad[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

GpuCanvas::GpuCanvas(SDL_Renderer* renderer) : renderer_(renderer) {}

GpuCanvas::~GpuCanvas() {
    dropAll();
    if (layer_) SDL_DestroyTexture(layer_);
}

// The flag stays set for the object's life, a device reset included, so the message is logged
// once.
void GpuCanvas::failOnce(const std::string& what) {
    if (failed_) return;
    failed_ = true;
    log("GpuCanvas: %s (%s); the window draws in software from now on", what.c_str(), SDL_GetError());
}

void GpuCanvas::beginFrame(int w, int h) {
    if (!renderer_ || failed_) return;
    // A layer left open is closed with alpha 0, which returns drawing to the window without
    // copying the layer onto it.
    if (inLayer_) endLayer(0);
    ++frame_;
    presented_ = false;
    frameW_ = w;
    frameH_ = h;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);  // the letter-box bars too
    SDL_Rect viewport{originX_, originY_, w, h};
    // From here vertices and clip rectangles count from the frame's corner, not the output's: with
    // an origin of (100, 0), a point at x = 5 lands on output column 105.
    SDL_RenderSetViewport(renderer_, &viewport);
    hasClip_ = false;
    if (frame_ % kIdleCheckFrames == 0) dropIdle();
}

void GpuCanvas::present() {
    if (!renderer_) return;
    SDL_RenderPresent(renderer_);
    presented_ = true;
}

SDL_Texture* GpuCanvas::pictureFor(uint64_t key, SDL_Surface* pixels) {
    auto found = pictures_.find(key);
    if (found != pictures_.end()) {
        Picture& p = found->second;
        // The key alone does not prove a copy current; the surface's address and size must match
        // too. Pixels edited in place on the same surface pass this test, so they need a new key
        // to be uploaded.
        if (p.source == pixels && p.width == pixels->w && p.height == pixels->h) {
            p.lastFrame = frame_;
            return p.texture;
        }
        // Other pixels under the same name (a resampled copy re-made): upload anew.
        SDL_DestroyTexture(p.texture);
        bytes_ -= p.bytes;
        pictures_.erase(found);
    }
    Picture p;
    p.source = pixels;
    p.width = pixels->w;
    p.height = pixels->h;
    p.bytes = static_cast<size_t>(pixels->w) * static_cast<size_t>(pixels->h) * 4;
    p.lastFrame = frame_;
    // The result is ignored on purpose of the bound being soft: if the remaining copies were all
    // drawn this frame, the limit is exceeded rather than the picture skipped. A 1024x512 picture
    // counts as 1024 * 512 * 4 bytes, or 2 MiB.
    makeRoom(p.bytes);
    for (int attempt = 0; attempt < 2 && !p.texture; ++attempt) {
        p.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, p.width,
                                      p.height);
        if (p.texture && SDL_UpdateTexture(p.texture, nullptr, pixels->pixels, pixels->pitch) != 0) {
            SDL_DestroyTexture(p.texture);
            p.texture = nullptr;
        }
        // Half the largest size_t is far above a realistic bound, so each copy not drawn this
        // frame goes, yet adding bytes_ to it does not wrap round.
        if (!p.texture) makeRoom(std::numeric_limits<size_t>::max() / 2);  // out of memory, perhaps
    }
    if (!p.texture) {
        failOnce("cannot upload a " + std::to_string(p.width) + "x" + std::to_string(p.height) + " picture");
        return nullptr;
    }
    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    ++uploads_;
    bytes_ += p.bytes;
    SDL_Texture* texture = p.texture;
    pictures_.emplace(key, p);
    return texture;
}

bool GpuCanvas::makeRoom(size_t bytes) {
    // With a bound of 96 MiB, 90 held and 10 wanted, the oldest copies go until at most 86 remain.
    // Those stamped with the current frame are passed over, as they may be drawn again before it
    // ends.
    while (bytes_ + bytes > bytesLimit_) {
        auto oldest = pictures_.end();
        for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
            if (it->second.lastFrame < frame_ &&
                (oldest == pictures_.end() || it->second.lastFrame < oldest->second.lastFrame))
                oldest = it;
        if (oldest == pictures_.end()) return false;  // all drawn this frame: over the bound for now
        SDL_DestroyTexture(oldest->second.texture);
        bytes_ -= oldest->second.bytes;
        pictures_.erase(oldest);
    }
    return true;
}

void GpuCanvas::dropIdle() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // This runs at every 60th frame: a copy last drawn at frame 10 is 170 frames old at frame
        // 180 and stays, then goes at 240. A stamp is at most frame_, so the unsigned difference
        // does not wrap.
        if (frame_ - it->second.lastFrame > IDLE_FRAMES) {
            SDL_DestroyTexture(it->second.texture);
            bytes_ -= it->second.bytes;
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuCanvas::dropAll() {
    for (auto& [key, p] : pictures_) SDL_DestroyTexture(p.texture);
    pictures_.clear();
    bytes_ = 0;
}

bool GpuCanvas::drawImage(uint64_t key, SDL_Surface* pixels, bool opaque, int x, int y, int w, int h,
                          const Transform& pixelsToFrame, uint8_t opacity, const Color3B& color) {
    if (!renderer_ || failed_ || !pixels || w <= 0 || h <= 0) return false;
    // A picture hidden by an empty clip counts as drawn: nothing is uploaded and the caller sees
    // no failure.
    if (hasClip_ && (clipW_ <= 0 || clipH_ <= 0)) return true;
    SDL_Texture* texture = pictureFor(key, pixels);
    if (!texture) return false;
    // The mode belongs to the shared texture, and its last draw may have used another opacity, so
    // it is set again each time.
    SDL_SetTextureBlendMode(texture, opaque && opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    float pw = static_cast<float>(pixels->w), ph = static_cast<float>(pixels->h);
    SDL_Color c{color.r, color.g, color.b, opacity};
    // Texture coordinates are fractions of the whole picture: columns 16 to 48 of one 64 pixels
    // wide give u from 0.25 to 0.75.
    SDL_Vertex v[4] = {vertex(pixelsToFrame, fx, fy, fx / pw, fy / ph, c),
                       vertex(pixelsToFrame, fx + fw, fy, (fx + fw) / pw, fy / ph, c),
                       vertex(pixelsToFrame, fx + fw, fy + fh, (fx + fw) / pw, (fy + fh) / ph, c),
                       vertex(pixelsToFrame, fx, fy + fh, fx / pw, (fy + fh) / ph, c)};
    return SDL_RenderGeometry(renderer_, texture, v, 4, kQuad, 6) == 0;
}

void GpuCanvas::fillQuad(const Transform& boxToFrame, float w, float h, const Color4B& color) {
    if (!renderer_ || failed_ || color.a == 0) return;
    if (hasClip_ && (clipW_ <= 0 || clipH_ <= 0)) return;
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Color c{color.r, color.g, color.b, color.a};
    SDL_Vertex v[4] = {vertex(boxToFrame, 0, 0, 0, 0, c), vertex(boxToFrame, w, 0, 0, 0, c),
                       vertex(boxToFrame, w, h, 0, 0, c), vertex(boxToFrame, 0, h, 0, 0, c)};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, kQuad, 6);
}

void GpuCanvas::setClip(int x, int y, int w, int h) {
    hasClip_ = true;
    clipX_ = x;
    clipY_ = y;
    clipW_ = w;
    clipH_ = h;
    applyClip();
}

void GpuCanvas::resetClip() {
    hasClip_ = false;
    applyClip();
}

void GpuCanvas::applyClip() {
    if (!renderer_) return;
    // SDL gets no rectangle for an empty clip; drawImage and fillQuad test the stored size
    // themselves and return before drawing.
    if (!hasClip_ || clipW_ <= 0 || clipH_ <= 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);  // an empty clip draws nothing at all
        return;
    }
    SDL_Rect r{clipX_, clipY_, clipW_, clipH_};
    SDL_RenderSetClipRect(renderer_, &r);
}

bool GpuCanvas::beginLayer() {
    if (!renderer_ || failed_ || inLayer_ || frameW_ <= 0 || frameH_ <= 0) return false;
    if (!layer_ || layerW_ != frameW_ || layerH_ != frameH_) {
        if (layer_) SDL_DestroyTexture(layer_);
        layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, frameW_,
                                   frameH_);
        layerW_ = frameW_;
        layerH_ = frameH_;
        if (!layer_) {
            if (!layerBlendLogged_)
                log("GpuCanvas: no offscreen layer (%s); fades draw faded", SDL_GetError());
            layerBlendLogged_ = true;
            return false;
        }
        SDL_SetTextureScaleMode(layer_, SDL_ScaleModeNearest);
    }
    if (SDL_SetRenderTarget(renderer_, layer_) != 0) return false;
    // Drawn with the usual blending into a transparent layer, colours come
    // out premultiplied by their alpha.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    inLayer_ = true;
    // The clip is kept in this object and set again after a change of target, so it holds inside
    // the layer as well as outside.
    applyClip();
    return true;
}

void GpuCanvas::endLayer(uint8_t alpha) {
    if (!inLayer_) return;
    inLayer_ = false;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The blend mode is worked out at the first layer and remembered. It adds the source unscaled
    // because its colours already carry their alpha: half-covered white is stored as about 128,
    // and scaling it again would darken it to 64.
    if (layerBlend_ == 0) {
        auto premultiplied = SDL_ComposeCustomBlendMode(
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        if (SDL_SetTextureBlendMode(layer_, premultiplied) == 0) {
            layerBlend_ = static_cast<int>(premultiplied);
        } else {
            layerBlend_ = static_cast<int>(SDL_BLENDMODE_BLEND);
            log("GpuCanvas: the renderer has no premultiplied blending; a fade's half-transparent edges "
                "darken");
        }
    }
    auto mode = static_cast<SDL_BlendMode>(layerBlend_);
    SDL_SetTextureBlendMode(layer_, mode);
    // Premultiplied: colour and alpha both scale with the layer's alpha.
    uint8_t colourMod = mode == SDL_BLENDMODE_BLEND ? 255 : alpha;
    // At alpha 128 a premultiplied layer needs its colour halved as well. Plain blending
    // multiplies by alpha itself, so there the colour stays at full strength.
    SDL_SetTextureColorMod(layer_, colourMod, colourMod, colourMod);
    SDL_SetTextureAlphaMod(layer_, alpha);
    if (alpha > 0) SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
    ++layers_;
    applyClip();
}

bool GpuCanvas::readFrame(SDL_Surface* argb) {
    // Inside a layer the read would return the layer's pixels, and after present the back buffer's
    // content is undefined. The sizes must match because the whole viewport is written into the
    // surface without scaling.
    if (!renderer_ || failed_ || presented_ || inLayer_ || !argb || argb->w != frameW_ || argb->h != frameH_)
        return false;
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch) == 0;
}

void GpuCanvas::onTargetsReset() {
    // The layer is drawn afresh each frame it is used; nothing to keep.
    log("GpuCanvas: the renderer's targets were reset");
}

void GpuCanvas::onDeviceReset() {
    log("GpuCanvas: the graphics device was reset; pictures are uploaded again as they are drawn");
    dropAll();
    if (layer_) SDL_DestroyTexture(layer_);
    layer_ = nullptr;
    layerW_ = layerH_ = 0;
    // The layer's texture is gone, so an endLayer that still follows must find no open layer and
    // return at once.
    inLayer_ = false;
}

}  // namespace eng
