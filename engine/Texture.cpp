#include "engine/Texture.h"

#include "engine/Log.h"
#include "engine/Renderer.h"

#include <SDL.h>

namespace eng {

RefPtr<Texture> Texture::createWithSurface(SDL_Surface* surface, const std::string& path) {
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) {
            log("Texture: cannot convert %s: %s", path.c_str(), SDL_GetError());
            return nullptr;
        }
        surface = converted;
    }
    RefPtr<Texture> texture(new Texture());
    texture->surface_ = surface;
    texture->path_ = path;
    texture->width_ = surface->w;
    texture->height_ = surface->h;
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
    }
    texture->opaque_ = opaque;
    return texture;
}

Texture::~Texture() {
    // The renderer destroys its textures itself when it goes away first.
    if (native_ && nativeGeneration_ == Renderer::liveGeneration()) SDL_DestroyTexture(native_);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Texture* Texture::getNativeTexture(Renderer& renderer) {
    if (native_ && nativeGeneration_ == renderer.getGeneration()) return native_;
    if (native_ && nativeGeneration_ == Renderer::liveGeneration()) SDL_DestroyTexture(native_);
    native_ = nullptr;
    if (!surface_ || !renderer.getNative()) return nullptr;
    native_ = SDL_CreateTextureFromSurface(renderer.getNative(), surface_);
    if (!native_) {
        log("Texture: cannot upload %s: %s", path_.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(native_, SDL_ScaleModeLinear);
    nativeGeneration_ = renderer.getGeneration();
    return native_;
}

uint32_t Texture::getPixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const auto* row =
        static_cast<const uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

}  // namespace eng
