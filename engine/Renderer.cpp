#include "engine/Renderer.h"

#include "engine/FrameView.h"
#include "engine/Log.h"
#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

unsigned g_nextGeneration = 1;
unsigned g_liveGeneration = 0;

constexpr float kAxisEpsilon = 1e-4f;

}  // namespace

unsigned Renderer::liveGeneration() {
    return g_liveGeneration;
}

Renderer::Renderer(const Size& frameSize) : frameSize_(frameSize) {
    int w = std::max(1, static_cast<int>(frameSize.width));
    int h = std::max(1, static_cast<int>(frameSize.height));
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!frame_) {
        log("Renderer: cannot create the %dx%d frame: %s", w, h, SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(frame_);
    if (!renderer_) {
        log("Renderer: cannot create the software renderer: %s", SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    generation_ = g_nextGeneration++;
    g_liveGeneration = generation_;
    designToFrame_ = Transform{1, 0, 0, -1, 0, frameSize.height};
}

Renderer::~Renderer() {
    if (offscreen_) SDL_DestroyTexture(offscreen_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (frame_) SDL_FreeSurface(frame_);
    if (g_liveGeneration == generation_) g_liveGeneration = 0;
}

void Renderer::setDesignMapping(const FrameView& view) {
    const Rect& vp = view.getViewportInFrame();
    float sx = view.getScaleX(), sy = view.getScaleY();
    float designH = view.getDesignResolutionSize().height;
    designToFrame_ = Transform{sx, 0, 0, -sy, vp.origin.x, vp.origin.y + designH * sy};
}

void Renderer::beginFrame() {
    if (!renderer_) return;
    draws_ = 0;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void Renderer::endFrame() {
    if (renderer_) SDL_RenderFlush(renderer_);
}

void Renderer::drawTexture(Texture& texture, const Rect& source, const Transform& nodeToWorld,
                           uint8_t opacity, const Color3B& color, bool flipX, bool flipY) {
    drawTextureSized(texture, source, source.size, nodeToWorld, opacity, color, flipX, flipY);
}

void Renderer::drawTextureSized(Texture& texture, const Rect& source, const Size& localSize,
                                const Transform& nodeToWorld, uint8_t opacity, const Color3B& color,
                                bool flipX, bool flipY) {
    if (!renderer_ || opacity == 0 || source.size.isEmpty() || localSize.isEmpty()) return;
    SDL_Texture* native = texture.getNativeTexture(*this);
    if (!native) return;

    float w = source.size.width, h = source.size.height;
    // Picture pixels (y down) -> local box (y up), scaled to the local size.
    float kx = localSize.width / w, ky = localSize.height / h;
    Transform picture{kx, 0, 0, -ky, 0, localSize.height};
    if (flipX) picture = picture * Transform{-1, 0, 0, 1, w, 0};
    if (flipY) picture = picture * Transform{1, 0, 0, -1, 0, h};
    Transform g = designToFrame_ * nodeToWorld * picture;

    SDL_SetTextureColorMod(native, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(native, opacity);
    SDL_SetTextureBlendMode(native,
                            texture.isOpaque() && opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Rect src{static_cast<int>(source.origin.x), static_cast<int>(source.origin.y), static_cast<int>(w),
                 static_cast<int>(h)};
    ++draws_;

    float scaleRef = std::max(std::fabs(g.a) + std::fabs(g.b), std::fabs(g.c) + std::fabs(g.d));
    if (std::fabs(g.b) < kAxisEpsilon * scaleRef && std::fabs(g.c) < kAxisEpsilon * scaleRef) {
        float dw = g.a * w, dh = g.d * h;
        int flip = SDL_FLIP_NONE;
        SDL_FRect dst{g.tx, g.ty, dw, dh};
        if (dw < 0) {
            dst.x += dw;
            dst.w = -dw;
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (dh < 0) {
            dst.y += dh;
            dst.h = -dh;
            flip |= SDL_FLIP_VERTICAL;
        }
        if (dst.w < 0.5f || dst.h < 0.5f) return;
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer_, native, &src, &dst);
        else
            SDL_RenderCopyExF(renderer_, native, &src, &dst, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        return;
    }

    float orthogonality = g.a * g.c + g.b * g.d;
    if (std::fabs(orthogonality) < kAxisEpsilon * scaleRef * scaleRef) {
        // g = R(theta) * diag(sx, sy): read theta and sy from the second column.
        float sy = std::hypot(g.c, g.d);
        float theta = std::atan2(-g.c, g.d);
        float sx = g.a * std::cos(theta) + g.b * std::sin(theta);
        int flip = SDL_FLIP_NONE;
        if (sx < 0) {
            sx = -sx;
            flip |= SDL_FLIP_HORIZONTAL;
        }
        Vec2 centre = g.apply(Vec2(w * 0.5f, h * 0.5f));
        SDL_FRect dst{centre.x - sx * w * 0.5f, centre.y - sy * h * 0.5f, sx * w, sy * h};
        double degrees = theta * 180.0 / M_PI;
        SDL_RenderCopyExF(renderer_, native, &src, &dst, degrees, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
        return;
    }

    // A skewed quad: two textured triangles.
    int tw = texture.getPixelsWide(), th = texture.getPixelsHigh();
    float u0 = source.origin.x / static_cast<float>(tw), v0 = source.origin.y / static_cast<float>(th);
    float u1 = (source.origin.x + w) / static_cast<float>(tw),
          v1 = (source.origin.y + h) / static_cast<float>(th);
    SDL_Color c{color.r, color.g, color.b, opacity};
    Vec2 p0 = g.apply({0, 0}), p1 = g.apply({w, 0}), p2 = g.apply({w, h}), p3 = g.apply({0, h});
    SDL_Vertex v[4] = {{{p0.x, p0.y}, c, {u0, v0}},
                       {{p1.x, p1.y}, c, {u1, v0}},
                       {{p2.x, p2.y}, c, {u1, v1}},
                       {{p3.x, p3.y}, c, {u0, v1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(native, 255, 255, 255);
    SDL_SetTextureAlphaMod(native, 255);
    SDL_RenderGeometry(renderer_, native, v, 4, indices, 6);
}

void Renderer::fillRect(const Transform& nodeToWorld, const Size& size, const Color4B& color) {
    if (!renderer_ || color.a == 0 || size.isEmpty()) return;
    Transform g = designToFrame_ * nodeToWorld;
    ++draws_;
    if (std::fabs(g.b) < kAxisEpsilon && std::fabs(g.c) < kAxisEpsilon) {
        Vec2 p0 = g.apply({0, 0}), p1 = g.apply({size.width, size.height});
        SDL_FRect r{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x),
                    std::fabs(p1.y - p0.y)};
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    SDL_Color c{color.r, color.g, color.b, color.a};
    Vec2 p0 = g.apply({0, 0}), p1 = g.apply({size.width, 0}), p2 = g.apply({size.width, size.height}),
         p3 = g.apply({0, size.height});
    SDL_Vertex v[4] = {{{p0.x, p0.y}, c, {0, 0}},
                       {{p1.x, p1.y}, c, {0, 0}},
                       {{p2.x, p2.y}, c, {0, 0}},
                       {{p3.x, p3.y}, c, {0, 0}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
}

void Renderer::pushClip(const Rect& worldRect) {
    Rect frameRect = designToFrame_.applyToRect(worldRect);
    if (!clips_.empty()) frameRect = frameRect.intersection(clips_.back());
    clips_.push_back(frameRect);
    applyClip();
}

void Renderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    if (!renderer_) return;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& r = clips_.back();
    int x0 = static_cast<int>(std::floor(r.getMinX())), y0 = static_cast<int>(std::floor(r.getMinY()));
    int x1 = static_cast<int>(std::ceil(r.getMaxX())), y1 = static_cast<int>(std::ceil(r.getMaxY()));
    SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (clip.w == 0 || clip.h == 0) clip = SDL_Rect{-1, -1, 1, 1};  // nothing visible
    SDL_RenderSetClipRect(renderer_, &clip);
}

bool Renderer::beginOffscreen() {
    if (!renderer_ || inOffscreen_) return false;
    if (!offscreen_) {
        offscreen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       frame_->w, frame_->h);
        if (!offscreen_) {
            log("Renderer: no offscreen target: %s", SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(offscreen_, SDL_BLENDMODE_BLEND);
    }
    SDL_SetRenderTarget(renderer_, offscreen_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    inOffscreen_ = true;
    applyClip();
    return true;
}

void Renderer::endOffscreen(uint8_t alpha) {
    if (!inOffscreen_) return;
    inOffscreen_ = false;
    SDL_SetRenderTarget(renderer_, nullptr);
    applyClip();
    SDL_SetTextureAlphaMod(offscreen_, alpha);
    SDL_RenderCopy(renderer_, offscreen_, nullptr, nullptr);
}

bool Renderer::saveFrame(const std::string& path) {
    if (!renderer_) return false;
    SDL_RenderFlush(renderer_);
    // Store without the alpha channel: the frame is opaque.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(frame_, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) return false;
    bool ok = IMG_SavePNG(rgb, path.c_str()) == 0;
    SDL_FreeSurface(rgb);
    if (!ok) log("Renderer: cannot write %s: %s", path.c_str(), SDL_GetError());
    return ok;
}

uint32_t Renderer::readPixel(int x, int y) {
    if (!frame_ || x < 0 || y < 0 || x >= frame_->w || y >= frame_->h) return 0;
    SDL_RenderFlush(renderer_);
    const auto* row = static_cast<const uint8_t*>(frame_->pixels) + static_cast<ptrdiff_t>(y) * frame_->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

}  // namespace eng
