/*
 * Turns drawing in node space into frame pixels, either with a software canvas over a surface it
 * owns or through a GpuCanvas it is given. beginFrame resets the per-frame state; draws then join
 * the node's transform with designToFrame_, and skip pictures outside the current clip. The clip
 * stack is kept in frame pixels and applied again whenever the target switches between the frame
 * and an offscreen layer. saveFrame and readPixel look at the finished pixels, fetching a copy
 * first when the GPU canvas draws.
 */
#include "engine/Renderer.h"

#include "engine/FileUtils.h"
#include "engine/FrameView.h"
#include "engine/GpuCanvas.h"
#include "engine/Log.h"
#include "engine/PngWriter.h"
#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

// Numbering starts at 1 so that a live generation of 0 can mean there is no current renderer.
unsigned g_nextGeneration = 1;
unsigned g_liveGeneration = 0;

constexpr float kAxisEpsilon = 1e-4f;

}  // namespace

unsigned Renderer::liveGeneration() {
    return g_liveGeneration;
}

// The canvas passed in is borrowed: the destructor does not delete it. Without one, a failed
// surface leaves frame_ null, which the drawing methods must allow for.
Renderer::Renderer(const Size& frameSize, GpuCanvas* gpu) : gpu_(gpu), frameSize_(frameSize) {
    int w = std::max(1, static_cast<int>(frameSize.width));
    int h = std::max(1, static_cast<int>(frameSize.height));
    // Until setDesignMapping is called, one design unit is one pixel with y turned over: in a
    // frame 600 high, y 0 lands on 600 and y 600 on 0.
    designToFrame_ = Transform{1, 0, 0, -1, 0, frameSize.height};
    generation_ = g_nextGeneration++;
    g_liveGeneration = generation_;
    if (gpu_) return;  // no frame of its own: the canvas draws into the window
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!frame_) {
        log("Renderer: cannot create the %dx%d frame: %s", w, h, SDL_GetError());
        return;
    }
    // SDL gives the pitch in bytes, the canvas counts it in pixels of four bytes.
    canvas_.setTarget(static_cast<uint32_t*>(frame_->pixels), w, h, frame_->pitch / 4);
}

Renderer::~Renderer() {
    // The SDL renderer draws into frame_, so it has to go before the surface.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (frame_) SDL_FreeSurface(frame_);
    if (readBack_) SDL_FreeSurface(readBack_);
    // A newer renderer may have taken over the live number already; then it must stay.
    if (g_liveGeneration == generation_) g_liveGeneration = 0;
}

// Made on first request, over the same pixels the canvas writes. It stays null with a GPU canvas,
// as there is no frame_ to draw into.
SDL_Renderer* Renderer::getNative() {
    if (!renderer_ && frame_) {
        renderer_ = SDL_CreateSoftwareRenderer(frame_);
        if (!renderer_) log("Renderer: cannot create the software renderer: %s", SDL_GetError());
        if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    return renderer_;
}

bool Renderer::isPresented() const {
    return gpu_ && gpu_->isPresented();
}

// SDL may queue its draw commands. Flushing before the pixels are used directly keeps both kinds
// of drawing in order.
void Renderer::flushNative() {
    if (renderer_) SDL_RenderFlush(renderer_);
}

void Renderer::setDesignMapping(const FrameView& view) {
    const Rect& vp = view.getViewportInFrame();
    float k = outputScale_;
    float sx = view.getScaleX() * k, sy = view.getScaleY() * k;
    float designH = view.getDesignResolutionSize().height;
    // The y offset is the frame row of design y 0. With sy 0.5, design height 640, a viewport y of
    // 20 and k 1, y 0 maps to 340 and y 640 to 20.
    designToFrame_ = Transform{sx, 0, 0, -sy, vp.origin.x * k, vp.origin.y * k + designH * sy};
    pictureScale_ = std::min(sx, sy);
}

void Renderer::beginFrame() {
    draws_ = 0;
    notReady_ = 0;
    clips_.clear();
    if (gpu_) {
        // The copy shows the previous frame, so the next read has to fetch a new one.
        if (readBack_) SDL_FreeSurface(readBack_);
        readBack_ = nullptr;
        inOffscreen_ = false;
        gpu_->beginFrame(static_cast<int>(frameSize_.width), static_cast<int>(frameSize_.height));
        return;
    }
    if (!frame_) return;
    flushNative();
    // A layer left open would still be the canvas target, and the clear below would miss the
    // frame.
    if (inOffscreen_) endOffscreen(0);
    // A frame's worth of memory only while fades need it.
    if (!usedOffscreen_ && !offscreen_.empty()) std::vector<uint32_t>().swap(offscreen_);
    // The flag now covers the new frame: a buffer used in the last one survives this call and is
    // released at the next if no layer was opened in between.
    usedOffscreen_ = false;
    canvas_.resetClip();
    canvas_.clear(0xff000000u);
}

void Renderer::endFrame() {}

void Renderer::drawTexture(Texture& texture, const Rect& source, const Transform& nodeToWorld,
                           uint8_t opacity, const Color3B& color, bool flipX, bool flipY) {
    // The local box takes the source's own size, so one source pixel is one local unit.
    drawTextureSized(texture, source, source.size, nodeToWorld, opacity, color, flipX, flipY);
}

// Builds g, the transform from picture pixels to frame pixels, then picks the surface to read:
// full, resampled or stored small. Each change of surface also corrects g, so the picture keeps
// its place. Last, it draws a plain copy, a stretch to whole pixels or a free transform.
void Renderer::drawTextureSized(Texture& texture, const Rect& source, const Size& localSize,
                                const Transform& nodeToWorld, uint8_t opacity, const Color3B& color,
                                bool flipX, bool flipY) {
    if (!isValid() || opacity == 0 || source.size.isEmpty() || localSize.isEmpty()) return;
    // A picture still on its way is left out of this frame (asked for here if
    // it is drawn by hand, without entering the screen); one that no loader
    // will bring is decoded below.
    if (!waitForPictures_ && !texture.isDecoded() && texture.requestPixels()) {
        ++notReady_;
        return;
    }
    // Off the frame (a page beside the one shown): no pixels, no copy made.
    if (isOutsideView(localSize, nodeToWorld)) return;
    SDL_Surface* surface = texture.getSurface();
    if (!surface) return;

    float w = source.size.width, h = source.size.height;
    // Picture pixels (y down) -> local box (y up), scaled to the local size.
    float kx = localSize.width / w, ky = localSize.height / h;
    // For a 100x50 source in a 200x100 box both factors are 2: picture row 0 goes to local y 100
    // and row 50 to y 0.
    Transform picture{kx, 0, 0, -ky, 0, localSize.height};
    // The flips act in picture pixels, before scaling: x becomes w - x, so the mirrored picture
    // fills the same box.
    if (flipX) picture = picture * Transform{-1, 0, 0, 1, w, 0};
    if (flipY) picture = picture * Transform{1, 0, 0, -1, 0, h};
    Transform g = designToFrame_ * nodeToWorld * picture;

    // The part of the source rectangle inside the picture, as a picture of its own.
    int sx0 = std::max(0, static_cast<int>(source.origin.x)),
        sy0 = std::max(0, static_cast<int>(source.origin.y));
    int sx1 = std::min(texture.getPixelsWide(), static_cast<int>(source.origin.x) + static_cast<int>(w));
    int sy1 = std::min(texture.getPixelsHigh(), static_cast<int>(source.origin.y) + static_cast<int>(h));
    if (sx0 >= sx1 || sy0 >= sy1) return;
    // Only a source that covers the picture exactly may be swapped for another surface by a simple
    // change of size.
    bool whole = sx0 == 0 && sy0 == 0 && sx1 == texture.getPixelsWide() && sy1 == texture.getPixelsHigh() &&
                 source.origin.x == 0 && source.origin.y == 0;

    // Drawn smaller than the picture's pixels (a window smaller than the
    // frame): from the copy resampled to the view scale, unless the node
    // itself is enlarged enough to need the full picture.
    float k = pictureScale_;
    bool fromCopy = false;
    // The root of the determinant is the average scale of g. With k 0.5, an unscaled node gives
    // 0.5, under the limit of 0.525, and uses the copy; a node enlarged twice gives 1 and keeps
    // the full picture.
    if (whole && k < 0.95f && std::sqrt(std::fabs(g.determinant())) <= k * 1.05f) {
        if (SDL_Surface* scaled = texture.getScaledSurface(k)) {
            surface = scaled;
            // Coordinates now count the copy's pixels: a 200-wide picture with a 100-wide copy
            // gets a factor of 2, which leaves the frame box unchanged.
            g = g *
                Transform{w / static_cast<float>(scaled->w), 0, 0, h / static_cast<float>(scaled->h), 0, 0};
            w = static_cast<float>(scaled->w);
            h = static_cast<float>(scaled->h);
            sx1 = scaled->w;
            sy1 = scaled->h;
            fromCopy = true;
        }
    }
    // A picture stored smaller than it is laid out: its pixels stand for
    // several design pixels each, as a resampled copy's do.
    bool wholePixels = fromCopy;
    float originX = source.origin.x, originY = source.origin.y;
    const float stored = texture.getStoredScale();
    if (!fromCopy && stored < 1.0f) {
        if (whole) {
            g = g *
                Transform{w / static_cast<float>(surface->w), 0, 0, h / static_cast<float>(surface->h), 0, 0};
            w = static_cast<float>(surface->w);
            h = static_cast<float>(surface->h);
            sx1 = surface->w;
            sy1 = surface->h;
            wholePixels = true;
        } else {
            // From here the source rectangle is measured in stored pixels. At a stored scale of
            // 0.5 each of them spans two laid-out pixels, which g makes up for.
            g = g * Transform{1.0f / stored, 0, 0, 1.0f / stored, 0, 0};
            originX *= stored;
            originY *= stored;
            w *= stored;
            h *= stored;
            // Rounded outwards so that partly covered pixels are kept: at 0.5, columns 5 to 15
            // become 2 to 8.
            sx0 = static_cast<int>(std::floor(static_cast<float>(sx0) * stored));
            sy0 = static_cast<int>(std::floor(static_cast<float>(sy0) * stored));
            sx1 = std::min(surface->w, static_cast<int>(std::ceil(static_cast<float>(sx1) * stored)));
            sy1 = std::min(surface->h, static_cast<int>(std::ceil(static_cast<float>(sy1) * stored)));
            if (sx0 >= sx1 || sy0 >= sy1) return;
        }
    }

    CanvasImage image;
    image.pitch = surface->pitch / 4;
    // Points into the surface at the part's corner and keeps the surface's pitch, so no pixels are
    // copied. The surface must outlive the draw call.
    image.pixels =
        static_cast<const uint32_t*>(surface->pixels) + static_cast<ptrdiff_t>(sy0) * image.pitch + sx0;
    image.width = sx1 - sx0;
    image.height = sy1 - sy0;
    image.opaque = texture.isOpaque();
    // The image does not fill the w by h box, because the source reached past the picture or its
    // edges were rounded. The whole-pixel placement below assumes a filled box, so such parts take
    // the free transform.
    bool clipped = image.width != static_cast<int>(w) || image.height != static_cast<int>(h);
    // An opaque picture at full opacity can overwrite what lies beneath it.
    bool blend = !(image.opaque && opacity == 255);
    ++draws_;

    // Image pixels (from the top-left of the part drawn) to frame pixels, in
    // whichever path draws.
    auto drawThrough = [&](const Transform& imageToFrame) {
        if (gpu_) {
            // The GPU canvas gets the full surface plus the part's corner, so the shift makes
            // surface pixel (sx0, sy0) land where image pixel (0, 0) would.
            Transform fromSurface =
                imageToFrame * Transform::translation(-static_cast<float>(sx0), -static_cast<float>(sy0));
            // The full picture and its resampled copy need different keys: serial 7 gives 14 and
            // 15.
            gpu_->drawImage(texture.getSerial() * 2 + (fromCopy ? 1 : 0), surface, image.opaque, sx0, sy0,
                            image.width, image.height, fromSurface, opacity, color);
        } else {
            canvas_.drawTransformed(image, imageToFrame, opacity, color, blend);
        }
    };

    // Measuring the skew against the scale keeps the test equally strict for tiny and huge
    // pictures.
    float scaleRef = std::max(std::fabs(g.a) + std::fabs(g.b), std::fabs(g.c) + std::fabs(g.d));
    bool axisAligned = std::fabs(g.b) < kAxisEpsilon * scaleRef && std::fabs(g.c) < kAxisEpsilon * scaleRef;
    if (axisAligned && !clipped) {
        // Placed as SDL places a copy: the destination box in whole pixels.
        float dw = g.a * w, dh = g.d * h;
        // The y flips of the picture and of the design mapping cancel out, so an unflipped,
        // unmirrored node has a positive dh.
        bool mirrorX = dw < 0, mirrorY = dh < 0;
        // A negative size means that the translation marks the far edge. With dw -40 and tx 100
        // the box starts at 60.
        float fx = mirrorX ? g.tx + dw : g.tx, fy = mirrorY ? g.ty + dh : g.ty;
        float fw = std::fabs(dw), fh = std::fabs(dh);
        if (fw < 0.5f || fh < 0.5f) return;
        int x = static_cast<int>(fx), y = static_cast<int>(fy);
        int iw = static_cast<int>(fw), ih = static_cast<int>(fh);
        // Sizes are cut to whole pixels, so a box thinner than one pixel draws nothing.
        if (iw <= 0 || ih <= 0) return;
        // A resampled copy is made for whole pixels: within one of them it is a copy.
        int slack = wholePixels ? 1 : 0;
        // Equal sizes need no resampling. The slack lets a 99-pixel box take a 100-pixel copy
        // unchanged.
        if (std::abs(iw - image.width) <= slack && std::abs(ih - image.height) <= slack) {
            if (!gpu_) {
                canvas_.blit(image, x, y, mirrorX, mirrorY, opacity, color, blend);
                return;
            }
            // Mirrored, column 0 starts at the far edge and the columns run back towards x.
            drawThrough(Transform{mirrorX ? -1.0f : 1.0f, 0, 0, mirrorY ? -1.0f : 1.0f,
                                  static_cast<float>(mirrorX ? x + image.width : x),
                                  static_cast<float>(mirrorY ? y + image.height : y)});
            return;
        }
        // The scale is worked out again from the whole-pixel size so the image fills it exactly:
        // 50 columns over 75.8 pixels become 75 pixels at 1.5.
        float ax = static_cast<float>(iw) / w, ay = static_cast<float>(ih) / h;
        drawThrough(Transform{mirrorX ? -ax : ax, 0, 0, mirrorY ? -ay : ay,
                              mirrorX ? static_cast<float>(x + iw) : static_cast<float>(x),
                              mirrorY ? static_cast<float>(y + ih) : static_cast<float>(y)});
        return;
    }
    // Moves the image to where its first pixel lies in the source: an origin of -4 cut to sx0 0
    // shifts it by 4.
    Transform offset{1, 0, 0, 1, static_cast<float>(sx0) - originX, static_cast<float>(sy0) - originY};
    drawThrough(g * offset);
}

void Renderer::fillRect(const Transform& nodeToWorld, const Size& size, const Color4B& color) {
    if (!isValid() || color.a == 0 || size.isEmpty()) return;
    Transform g = designToFrame_ * nodeToWorld;
    ++draws_;
    if (std::fabs(g.b) < kAxisEpsilon && std::fabs(g.c) < kAxisEpsilon) {
        // The y flip puts the local origin at the lower edge of the frame box, so the top-left
        // corner comes from the smaller coordinates.
        Vec2 p0 = g.apply({0, 0}), p1 = g.apply({size.width, size.height});
        float x = std::min(p0.x, p1.x), y = std::min(p0.y, p1.y);
        int ix = static_cast<int>(x), iy = static_cast<int>(y);
        // Position and size are truncated separately, so the width does not depend on where the
        // box starts.
        int iw = static_cast<int>(std::fabs(p1.x - p0.x)), ih = static_cast<int>(std::fabs(p1.y - p0.y));
        if (gpu_) {
            gpu_->fillQuad(Transform::translation(static_cast<float>(ix), static_cast<float>(iy)),
                           static_cast<float>(iw), static_cast<float>(ih), color);
            return;
        }
        canvas_.fillRect(ix, iy, iw, ih, color);
        return;
    }
    if (gpu_) {
        gpu_->fillQuad(g, size.width, size.height, color);
        return;
    }
    canvas_.fillTransformed(g, size.width, size.height, color);
}

// Tests the box in frame pixels against the innermost clip, which already includes the outer ones.
bool Renderer::isOutsideView(const Size& localSize, const Transform& nodeToWorld) const {
    Rect view(0, 0, frameSize_.width, frameSize_.height);
    if (!clips_.empty()) {
        view = view.intersection(clips_.back());
        // Must come before the slack is added, which would give an empty clip an area again.
        if (view.size.width <= 0 || view.size.height <= 0) return true;
    }
    // Two pixels of slack each side: placements round to whole pixels, and
    // bilinear samples reach past the box's edge.
    constexpr float kSlack = 2.0f;
    view = Rect(view.origin.x - kSlack, view.origin.y - kSlack, view.size.width + 2 * kSlack,
                view.size.height + 2 * kSlack);
    Rect box = (designToFrame_ * nodeToWorld).applyToRect(Rect(Vec2(), localSize));
    return !box.intersectsRect(view);
}

// Stores the clip cut down by the one around it, so the top entry alone is the area in force. Pair
// each call with popClip.
void Renderer::pushClip(const Rect& worldRect) {
    Rect frameRect = designToFrame_.applyToRect(worldRect);
    if (!clips_.empty()) frameRect = frameRect.intersection(clips_.back());
    clips_.push_back(frameRect);
    applyClip();
}

// On an empty stack nothing is removed and the full target becomes drawable.
void Renderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    if (!isValid()) return;
    if (clips_.empty()) {
        if (gpu_)
            gpu_->resetClip();
        else
            canvas_.resetClip();
        return;
    }
    const Rect& r = clips_.back();
    // Rounded outwards so edge pixels stay visible: 10.3 to 20.2 becomes 10 to 21, which is 11
    // pixels wide.
    int x0 = static_cast<int>(std::floor(r.getMinX())), y0 = static_cast<int>(std::floor(r.getMinY()));
    int x1 = static_cast<int>(std::ceil(r.getMaxX())), y1 = static_cast<int>(std::ceil(r.getMaxY()));
    if (gpu_)
        gpu_->setClip(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    else
        canvas_.setClip(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// Redirects drawing into a layer until endOffscreen. Layers do not nest: a second call returns
// false and the caller must not end it, since that would close the outer layer.
bool Renderer::beginOffscreen() {
    if (gpu_) {
        if (inOffscreen_ || !gpu_->beginLayer()) return false;
        inOffscreen_ = true;
        applyClip();
        return true;
    }
    if (!frame_ || inOffscreen_) return false;
    // Queued SDL commands belong to the frame and must reach it before the layer starts.
    flushNative();
    size_t pixels = static_cast<size_t>(frame_->w) * static_cast<size_t>(frame_->h);
    if (offscreen_.size() != pixels) offscreen_.assign(pixels, 0);
    canvas_.setTarget(offscreen_.data(), frame_->w, frame_->h, frame_->w);
    // The layer begins fully transparent, unlike the opaque frame, so its colours are kept
    // multiplied by their alpha.
    canvas_.setPremultipliedTarget(true);
    canvas_.clear(0);
    inOffscreen_ = true;
    usedOffscreen_ = true;
    // The clip stack carries over, so the new target needs the same clip.
    applyClip();
    return true;
}

void Renderer::endOffscreen(uint8_t alpha) {
    if (!inOffscreen_) return;
    inOffscreen_ = false;
    if (gpu_) {
        gpu_->endLayer(alpha);
        applyClip();
        return;
    }
    // The frame has to be the target again before compositing, or the layer would be drawn onto
    // itself.
    canvas_.setTarget(static_cast<uint32_t*>(frame_->pixels), frame_->w, frame_->h, frame_->pitch / 4);
    canvas_.setPremultipliedTarget(false);
    applyClip();
    canvas_.composite(offscreen_.data(), frame_->w, alpha);
}

namespace {

// An SDL stream that appends what is written to a string.
struct MemoryStream {
    // Borrowed: the string must outlive the stream.
    std::string* data;
    // May lie past the end after a seek; a read then returns 0 and a write fills the gap with
    // zeros.
    size_t position;
};

// The close callback frees both the state and the SDL stream, so whoever receives the stream has
// to close it once.
SDL_RWops* openMemoryStream(std::string& data) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return nullptr;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = new MemoryStream{&data, 0};
    stream->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<MemoryStream*>(self->hidden.unknown.data1)->data->size());
    };
    stream->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        auto* m = static_cast<MemoryStream*>(self->hidden.unknown.data1);
        Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? static_cast<Sint64>(m->position)
                                              : static_cast<Sint64>(m->data->size());
        if (base + offset < 0) return -1;
        m->position = static_cast<size_t>(base + offset);
        return static_cast<Sint64>(m->position);
    };
    stream->read = [](SDL_RWops* self, void* out, size_t size, size_t count) -> size_t {
        auto* m = static_cast<MemoryStream*>(self->hidden.unknown.data1);
        if (size == 0 || m->position >= m->data->size()) return 0;
        // Whole items only: with 10 bytes left and items of 4, two are read and 2 bytes remain.
        size_t items = std::min(count, (m->data->size() - m->position) / size);
        std::memcpy(out, m->data->data() + m->position, items * size);
        m->position += items * size;
        return items;
    };
    stream->write = [](SDL_RWops* self, const void* in, size_t size, size_t count) -> size_t {
        auto* m = static_cast<MemoryStream*>(self->hidden.unknown.data1);
        size_t bytes = size * count;
        // Grows only when the write passes the end, so going back to patch earlier bytes keeps the
        // rest. Writing 8 bytes at 4 in a string of 10 makes it 12 long.
        if (m->position + bytes > m->data->size()) m->data->resize(m->position + bytes);
        std::memcpy(&(*m->data)[m->position], in, bytes);
        m->position += bytes;
        return count;
    };
    stream->close = [](SDL_RWops* self) -> int {
        delete static_cast<MemoryStream*>(self->hidden.unknown.data1);
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}

}  // namespace

// Needs gpu_. The copy is fetched once and kept until the next beginFrame, so it shows the frame
// as it was at the first read; a failed fetch is tried again on the next call.
SDL_Surface* Renderer::readBack() {
    if (readBack_) return readBack_;
    readBack_ =
        SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(frameSize_.width),
                                       static_cast<int>(frameSize_.height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (readBack_ && !gpu_->readFrame(readBack_)) {
        log("Renderer: cannot read the accelerated frame back: %s", SDL_GetError());
        SDL_FreeSurface(readBack_);
        readBack_ = nullptr;
    }
    return readBack_;
}

bool Renderer::saveFrame(const std::string& path) {
    SDL_Surface* frame = gpu_ ? readBack() : frame_;
    if (!frame) return false;
    flushNative();
    // The picture is made whole in memory, then written so that a failed
    // write (a full disk) leaves no partial file behind.
    std::string png;
    // Our own encoder reads the pixels directly as ARGB8888; if it fails, SDL_image gets a
    // converted copy.
    bool ok = frame->format->format == SDL_PIXELFORMAT_ARGB8888 &&
              PngWriter::encode(static_cast<const uint32_t*>(frame->pixels), frame->w, frame->h,
                                frame->pitch / 4, png);
    if (!ok) {
        png.clear();
        // Store without the alpha channel: the frame is opaque.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGB24, 0);
        if (!rgb) return false;
        SDL_RWops* stream = openMemoryStream(png);
        // The final 1 lets SDL_image close the stream, which also frees its state; png keeps the
        // bytes.
        ok = stream && IMG_SavePNG_RW(rgb, stream, 1) == 0;
        SDL_FreeSurface(rgb);
    }
    if (!ok) {
        log("Renderer: cannot encode %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    if (!FileUtils::writeFileReplacing(path, png)) {
        log("Renderer: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

// Returns the pixel as ARGB, or 0 if there is no frame or the point is outside it. Cleared
// software pixels are 0xff000000, so opaque black differs from that 0.
uint32_t Renderer::readPixel(int x, int y) {
    SDL_Surface* frame = gpu_ ? readBack() : frame_;
    if (!frame || x < 0 || y < 0 || x >= frame->w || y >= frame->h) return 0;
    flushNative();
    // The pitch is in bytes, so the row is found through a byte pointer before x counts whole
    // pixels.
    const auto* row = static_cast<const uint8_t*>(frame->pixels) + static_cast<ptrdiff_t>(y) * frame->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

}  // namespace eng
