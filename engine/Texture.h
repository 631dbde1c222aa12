#pragma once

#include "engine/Ref.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"

#include <condition_variable>
#include <functional>
#include <cstdint>
#include <memory>
#include <mutex>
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
//
// A texture may be made before its pixels (createDeferred): its size is known
// from the file's header at once and the pixels come from the loader thread
// once something asks for them soon (requestPixels: a sprite showing it
// enters the screen, a draw that cannot wait); whatever needs them at once
// (drawing, a pixel read) waits for them, or decodes them itself when the
// loader has not started on them yet. A picture that is made but never shown
// (the account's figures and maps during a battle) is never decoded.
//
// A picture may be stored smaller than it is laid out (the browser's bundle
// keeps large pictures at the scale a phone needs; its list of such pictures,
// "pictures.txt" beside the resources, gives each one's design size): its
// size is then the design size, as the full picture's would be, and its
// pixels stand for 1 / getStoredScale() design pixels each. Drawing, pixel
// reads and the resampled copies (whose scale stays the design's) take that
// into account; nothing else sees a difference.
class Texture : public Ref {
public:
    // The loader's side of a texture made before its pixels.
    struct PendingPixels {
        std::mutex mutex;
        std::condition_variable ready;
        bool started = false, done = false;
        SDL_Surface* surface = nullptr;  // ARGB8888; null when the file could not be decoded
        bool opaque = false;
        SDL_Surface* scaled = nullptr;
        float scaledFor = 0.0f;
        float storedScale = 1.0f;  // stored pixels per design pixel
        int designWidth = 0;       // of a picture stored smaller
        // Puts the pixels on the loader's queue (false when the cache that
        // made the picture has gone): set by the cache, called on the main
        // thread until it succeeds (`queued` is the main thread's too).
        std::function<bool()> enqueue;
        bool queued = false;
        ~PendingPixels();
        // Decodes `path` (a resource name) and makes the copy for `scale`;
        // done by whoever claims it first.
        void produce(const std::string& path, float scale);
    };

    // Takes ownership of the surface; converts it to ARGB8888 if needed.
    static RefPtr<Texture> createWithSurface(SDL_Surface* surface, const std::string& path);
    static RefPtr<Texture> createDeferred(const std::string& path, int width, int height,
                                          std::shared_ptr<PendingPixels> pixels);
    // True when every pixel of the surface is fully opaque.
    static bool scanOpaque(const SDL_Surface* surface);
    // The list of pictures stored smaller than laid out: one "NAME WIDTH
    // HEIGHT" line each (the design size; '#' starts a comment). Loaded once
    // at start, before any picture; false when the file cannot be read.
    static bool loadStoredSizes(const std::string& listFile);
    static void clearStoredSizes();
    // Stored pixels per design pixel of the picture `name` whose file is
    // `fileWidth` pixels wide (1 for a picture stored at its size), and its
    // design size.
    static float storedScaleOf(const std::string& name, int fileWidth, int* designW = nullptr,
                               int* designH = nullptr);
    // A resource picture decoded to ARGB8888; null when missing or unreadable.
    static SDL_Surface* decodeResource(const std::string& name);
    bool isDecoded() const;  // the pixels are here (always, unless deferred)
    // The loader decodes the pixels now, if nothing asked yet. False when no
    // loader will bring them (its cache has gone): whoever needs them decodes.
    bool requestPixels() const;
    ~Texture() override;

    const std::string& getPath() const { return path_; }
    // A number no other texture of this run has: a drawing backend's key for
    // its own copy of these pixels (a label's new picture is a new texture).
    uint64_t getSerial() const { return serial_; }
    // The design size (see the stored scale above).
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    SDL_Surface* getSurface() const {
        if (pending_) awaitPixels();
        return surface_;
    }
    SDL_Texture* getNativeTexture(Renderer& renderer);
    // Stored pixels per design pixel: 1, or less for a picture stored smaller.
    float getStoredScale() const { return storedScale_; }

    // The copy resampled to `scale` design pixels a pixel (0 < scale < 1),
    // made now if there is none for that scale yet; null when the copies'
    // memory bound is reached, and when the stored pixels are that small
    // already.
    SDL_Surface* getScaledSurface(float scale);
    bool hasScaledSurface(float scale) const;
    // Hands over a copy made elsewhere (the loader thread) for `scale`.
    void adoptScaledSurface(SDL_Surface* scaled, float scale);
    // The resampling itself: a new surface of floor(size * scale) pixels a side.
    static SDL_Surface* resample(SDL_Surface* source, float scale);
    // The other way: a new surface `factor` (> 1) times as large, bilinear.
    static SDL_Surface* enlarge(SDL_Surface* source, float factor);
    // Whether pictures stored smaller are enlarged for the view when decoded
    // (the software rasteriser then copies them; a GPU scales them itself).
    static void setEnlargeStored(bool enlarge);
    static size_t getScaledBytes();  // held by every texture's copy now
    static void setScaledBytesLimit(size_t bytes);
    static size_t getScaledBytesLimit();
    // Pixel colour at (x, y) from the top-left, as 0xAARRGGBB; 0 outside.
    uint32_t getPixel(int x, int y) const;
    // True when every pixel is fully opaque: such pictures are copied
    // without blending, which is several times faster in software.
    bool isOpaque() const {
        if (pending_) awaitPixels();
        return opaque_;
    }

private:
    Texture();
    void awaitPixels() const;
    void adoptScaledLocked(SDL_Surface* scaled, float scale) const;

    std::string path_;
    uint64_t serial_ = 0;
    mutable std::shared_ptr<PendingPixels> pending_;
    mutable SDL_Surface* surface_ = nullptr;
    SDL_Texture* native_ = nullptr;
    unsigned nativeGeneration_ = 0;
    int width_ = 0, height_ = 0;
    mutable float storedScale_ = 1.0f;  // may change once the pixels come (enlarged for the view)
    mutable bool opaque_ = false;
    mutable SDL_Surface* scaled_ = nullptr;
    mutable float scaledFor_ = 0.0f;
};

}  // namespace eng
