#pragma once

#include "engine/Ref.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"

#include <string>

struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class Renderer;

// A decoded picture. It keeps its pixels (32-bit ARGB) and makes the
// renderer's copy on first use, so textures survive a renderer being replaced
// and can be decoded on the loader thread. Sprites hold their texture, so a
// picture stays alive as long as something shows it, cache or not.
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
};

}  // namespace eng
