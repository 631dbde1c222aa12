#pragma once

#include "engine/Ref.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"

#include <string>

struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class Renderer;

// A decoded picture. It keeps its pixels (32-bit ARGB); the renderer draws
// straight from them, so textures survive a renderer being replaced and can
// be decoded on the loader thread. A window smaller than the frame asks for
// a copy resampled once to its view scale (area-averaged, made at most once
// per scale, all copies together within a memory bound), so that a sprite at
// its natural size is a plain copy there too. SDL's own texture is made only
// for tools that draw with SDL beside the engine. Sprites hold their texture,
// so a picture stays alive as long as something shows it, cache or not.
class Texture : public Ref {
public:
    // Takes ownership of the surface; converts it to ARGB8888 if needed.
    static RefPtr<Texture> createWithSurface(SDL_Surface* surface, const std::string& path);
    ~Texture() override;

    const std::string& getPath() const { return path_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    SDL_Surface* getSurface() const { return surface_; }
    SDL_Texture* getNativeTexture(Renderer& renderer);

    // The copy resampled to `scale` (0 < scale < 1), made now if there is
    // none for that scale yet; null when the copies' memory bound is reached.
    SDL_Surface* getScaledSurface(float scale);
    bool hasScaledSurface(float scale) const;
    // Hands over a copy made elsewhere (the loader thread) for `scale`.
    void adoptScaledSurface(SDL_Surface* scaled, float scale);
    // The resampling itself: a new surface of floor(size * scale) pixels a side.
    static SDL_Surface* resample(SDL_Surface* source, float scale);
    static size_t getScaledBytes();  // held by every texture's copy now
    static void setScaledBytesLimit(size_t bytes);
    static size_t getScaledBytesLimit();
    // Pixel colour at (x, y) from the top-left, as 0xAARRGGBB; 0 outside.
    uint32_t getPixel(int x, int y) const;
    // True when every pixel is fully opaque: such pictures are copied
    // without blending, which is several times faster in software.
    bool isOpaque() const { return opaque_; }

private:
    Texture() = default;
    std::string path_;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* native_ = nullptr;
    unsigned nativeGeneration_ = 0;
    int width_ = 0, height_ = 0;
    bool opaque_ = false;
    SDL_Surface* scaled_ = nullptr;
    float scaledFor_ = 0.0f;
};

}  // namespace eng
