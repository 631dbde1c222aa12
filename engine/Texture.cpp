/*
 * Keeps a picture's ARGB pixels, a shrunken copy for one drawing scale and an SDL texture, the
 * last two made on demand. A texture starts from a ready surface or deferred, with a PendingPixels
 * record shared with the loader: whoever calls produce() first decodes, and awaitPixels() moves
 * the result into the texture. Accessors that need pixels go through awaitPixels(), so they can
 * block. A file narrower than its listed design size reports the design size for layout and
 * remembers the ratio as its stored scale. Shrunken copies share one byte limit across all
 * textures.
 */
#include "engine/Texture.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/TextureCache.h"
#include "engine/LaunchTimeline.h"
#include "engine/Log.h"
#include "engine/ResourceStats.h"
#include "engine/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {
namespace {

// Bytes of the shrunken copies that textures have adopted. Atomic, because produce() reads it on
// whichever thread decodes.
std::atomic<size_t> g_scaledBytes{0};
// 96 shifted by 20 bits is 96 MiB.
std::atomic<size_t> g_scaledLimit{size_t{96} << 20};
std::atomic<uint64_t> g_nextSerial{1};
std::atomic<bool> g_enlargeStored{true};

size_t bytesOf(const SDL_Surface* s) {
    // Uses the pitch, so padding at the row ends counts too.
    return s ? static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h) : 0;
}

bool sameScale(float a, float b) {
    // Scales are computed floats, so a copy is recognised within a small tolerance rather than by
    // equality.
    return std::fabs(a - b) < 1e-4f;
}

// Pictures stored smaller than laid out: name -> design size. Filled once at
// start, read from any thread afterwards.
std::unordered_map<std::string, std::pair<int, int>>& storedSizes() {
    static std::unordered_map<std::string, std::pair<int, int>> sizes;
    return sizes;
}

// The resampling of stored pixels that gives a copy at `scale` design pixels
// a pixel; 0 when the stored pixels are fine enough as they are.
float copyRatio(float scale, float stored) {
    float ratio = scale / stored;
    // Scale 0.4 over stored 0.8 gives 0.5. A ratio of 0.95 or more would save too little and
    // counts as fine enough.
    return ratio > 0.0f && ratio < 0.95f ? ratio : 0.0f;
}

}  // namespace

// Each line holds a name, a width and a height split by whitespace. Lines that do not parse or
// have a size of zero or less are skipped, and a repeated name takes the later size. False means
// only that the list could not be opened.
bool Texture::loadStoredSizes(const std::string& listFile) {
    std::ifstream in(listFile);
    if (!in) return false;
    auto& sizes = storedSizes();
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        int w = 0, h = 0;
        if (fields >> name >> w >> h && w > 0 && h > 0) sizes[name] = {w, h};
    }
    return true;
}

void Texture::clearStoredSizes() {
    storedSizes().clear();
}

// Writes the design size only when the file is narrower than listed, so callers fill in the file's
// own size first. A file 512 wide listed as 1024 by 600 gives 0.5 and a layout size of 1024 by
// 600. The width alone decides.
float Texture::storedScaleOf(const std::string& name, int fileWidth, int* designW, int* designH) {
    const auto& sizes = storedSizes();
    auto it = sizes.empty() ? sizes.end() : sizes.find(name);
    if (it == sizes.end() || fileWidth <= 0 || fileWidth >= it->second.first) return 1.0f;
    if (designW) *designW = it->second.first;
    if (designH) *designH = it->second.second;
    return static_cast<float>(fileWidth) / static_cast<float>(it->second.first);
}

// The caller owns the surface returned. Null stands for an empty name, an absent file, or a failed
// decode or conversion.
SDL_Surface* Texture::decodeResource(const std::string& name) {
    std::string path = FileUtils::fullPathForFilename(name);
    if (name.empty() || !FileUtils::isFileExist(path)) return nullptr;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    if (loaded->format->format == SDL_PIXELFORMAT_ARGB8888) return loaded;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

Texture::Texture() : serial_(g_nextSerial++) {}

// Takes over the surface even on failure: if the conversion fails, the surface is freed here and
// the caller must not use it.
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
    texture->storedScale_ = storedScaleOf(path, surface->w, &texture->width_, &texture->height_);
    texture->opaque_ = scanOpaque(surface);
    return texture;
}

// Needs ARGB8888 pixels. It stops at the first pixel with alpha below 255, so mostly transparent
// pictures end early.
bool Texture::scanOpaque(const SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] >> 24) != 0xff) return false;
    }
    return true;
}

RefPtr<Texture> Texture::createDeferred(const std::string& path, int width, int height,
                                        std::shared_ptr<PendingPixels> pixels) {
    if (!pixels || width <= 0 || height <= 0) return nullptr;
    RefPtr<Texture> texture(new Texture());
    texture->path_ = path;
    texture->width_ = width;
    texture->height_ = height;
    texture->storedScale_ = storedScaleOf(path, width, &texture->width_, &texture->height_);
    // Written without the lock although produce() reads them, so the record must not have been
    // started when it is passed in.
    pixels->storedScale = texture->storedScale_;
    pixels->designWidth = texture->width_;
    texture->pending_ = std::move(pixels);
    return texture;
}

// awaitPixels() nulls the pointers it takes, so this frees just what no texture collected, as when
// the texture went away during the load.
Texture::PendingPixels::~PendingPixels() {
    if (surface) SDL_FreeSurface(surface);
    if (scaled) SDL_FreeSurface(scaled);
}

// The first caller decodes, outside the lock; a later caller returns at once with no result and
// has to wait on `ready`.
void Texture::PendingPixels::produce(const std::string& path, float scale) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (started) return;
        started = true;
    }
    SDL_Surface* decoded = decodeResource(path);
    // A picture stored smaller than the view draws it is enlarged once, here
    // on the loader, rather than sampled up at every frame.
    if (decoded && g_enlargeStored && storedScale < 1.0f && designWidth > 0 && scale > storedScale * 1.05f) {
        // A 512-wide file for a 1024 design, drawn at 0.8, grows by 1.6 to 819 pixels, and its
        // stored scale becomes 819 / 1024, about 0.8. If enlarging fails, the small picture is
        // kept.
        if (SDL_Surface* larger = enlarge(decoded, scale / storedScale)) {
            SDL_FreeSurface(decoded);
            decoded = larger;
            storedScale = std::min(1.0f, static_cast<float>(decoded->w) / static_cast<float>(designWidth));
        }
    }
    bool isOpaque = decoded && scanOpaque(decoded);
    SDL_Surface* copy = nullptr;
    float ratio = copyRatio(scale, storedScale);
    if (decoded && ratio > 0.0f) {
        // Both sides shrink, so the bytes fall with the square of the ratio. Over the limit, the
        // copy is left out and getScaledSurface() can try later.
        auto bytes = static_cast<size_t>(static_cast<double>(decoded->pitch) * decoded->h * ratio * ratio);
        if (getScaledBytes() + bytes <= getScaledBytesLimit()) copy = resample(decoded, ratio);
    }
    {
        // Published together, and `done` is set even when decoding failed, or a waiting thread
        // would never wake.
        std::lock_guard<std::mutex> lock(mutex);
        surface = decoded;
        opaque = isOpaque;
        scaled = copy;
        scaledFor = scale;
        done = true;
    }
    ready.notify_all();
}

// True means nothing is left to ask for. On false the enqueue function is kept, so the request can
// be made again.
bool Texture::requestPixels() const {
    if (!pending_ || pending_->queued) return true;
    {
        std::lock_guard<std::mutex> lock(pending_->mutex);
        if (pending_->started) return true;  // being decoded already
    }
    if (!pending_->enqueue || !pending_->enqueue()) return false;
    pending_->queued = true;
    pending_->enqueue = nullptr;  // what it captured goes with it
    return true;
}

bool Texture::isDecoded() const {
    if (!pending_) return true;
    std::lock_guard<std::mutex> lock(pending_->mutex);
    return pending_->done;
}

void Texture::awaitPixels() const {
    auto began = std::chrono::steady_clock::now();
    // A handle of its own keeps the record alive through the wait. pending_ must not be null on
    // entry.
    std::shared_ptr<PendingPixels> pixels = pending_;
    // Not started by the loader yet: decode here rather than wait behind its
    // queue (a picture stored smaller is enlarged for the view, as the loader would).
    float viewScale = 0.0f;
    // Without a director the view scale stays 0, which makes produce() neither enlarge nor shrink.
    if (pixels->storedScale < 1.0f)
        if (Director* director = Director::existing())
            viewScale = director->getTextureCache()->getPictureScale();
    // Returns at once if the loader has started; the wait below then covers the rest of its work.
    pixels->produce(path_, viewScale);
    {
        std::unique_lock<std::mutex> lock(pixels->mutex);
        pixels->ready.wait(lock, [&] { return pixels->done; });
        surface_ = pixels->surface;
        pixels->surface = nullptr;
        opaque_ = pixels->opaque;
        storedScale_ = pixels->storedScale;  // enlarged for the view, perhaps
        if (pixels->scaled) {
            // Not adoptScaledSurface(): pending_ is still set, so that would enter awaitPixels()
            // again with this mutex held.
            adoptScaledLocked(pixels->scaled, pixels->scaledFor);
            pixels->scaled = nullptr;
        }
    }
    // From here the accessors no longer wait. A failed decode leaves surface_ null and is not
    // tried again.
    pending_.reset();
    // Decoding, or waiting for it, while a frame is being built.
    LaunchTimeline::instance().addMainThreadDecode(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
    if (!surface_) {
        log("Texture not found or unreadable: %s", path_.c_str());
        ResourceStats::recordFailure("picture", path_);
    }
}

Texture::~Texture() {
    // The renderer destroys its textures itself when it goes away first.
    if (native_ && nativeGeneration_ == Renderer::liveGeneration()) SDL_DestroyTexture(native_);
    if (surface_) SDL_FreeSurface(surface_);
    if (scaled_) {
        // Subtracted before freeing, as the size is read from the surface.
        g_scaledBytes -= bytesOf(scaled_);
        SDL_FreeSurface(scaled_);
    }
}

size_t Texture::getScaledBytes() {
    return g_scaledBytes;
}

void Texture::setScaledBytesLimit(size_t bytes) {
    g_scaledLimit = bytes;
}

size_t Texture::getScaledBytesLimit() {
    return g_scaledLimit;
}

void Texture::setEnlargeStored(bool enlarge) {
    g_enlargeStored = enlarge;
}

// Returns a new surface and leaves the source to the caller. A factor of 1 or less gives null.
SDL_Surface* Texture::enlarge(SDL_Surface* source, float factor) {
    if (!source || factor <= 1.0f) return nullptr;
    int w = static_cast<int>(std::lround(static_cast<float>(source->w) * factor));
    int h = static_cast<int>(std::lround(static_cast<float>(source->h) * factor));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    if (SDL_SoftStretchLinear(source, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

SDL_Surface* Texture::resample(SDL_Surface* source, float scale) {
    if (!source || scale <= 0.0f || scale >= 1.0f) return nullptr;
    int sw = source->w, sh = source->h;
    // The small addition keeps a product such as 6.9999 from dropping to 6, and a very thin
    // picture keeps at least one pixel.
    int dw = std::max(1, static_cast<int>(std::floor(static_cast<float>(sw) * scale + 1e-3f)));
    int dh = std::max(1, static_cast<int>(std::floor(static_cast<float>(sh) * scale + 1e-3f)));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Each target pixel averages the source area it covers (in 8.8 fixed
    // point per axis), colours weighted by alpha so transparent pixels do not
    // darken the edges.
    struct Tap {
        int first = 0, count = 0;
        std::vector<uint32_t> weights;  // the covered part of each source pixel, 8.8 fixed point
        uint64_t sum = 0;
    };
    // Lists, for one axis, the source pixels under each target pixel. From 5 to 2 the ratio is
    // 2.5: the first target pixel takes weights 256, 256, 128 and the second 128, 256, 256, each
    // summing to 640.
    auto taps = [](int from, int to) {
        std::vector<Tap> list(static_cast<size_t>(to));
        double ratio = static_cast<double>(from) / to;
        for (int i = 0; i < to; ++i) {
            double a = i * ratio, b = (i + 1) * ratio;
            // One less than the ceiling, so a right edge on a whole number does not take in the
            // next pixel.
            int first = static_cast<int>(std::floor(a)),
                last = std::min(from - 1, static_cast<int>(std::ceil(b)) - 1);
            Tap& t = list[static_cast<size_t>(i)];
            t.first = first;
            t.count = last - first + 1;
            for (int k = first; k <= last; ++k) {
                double cover = std::min(b, k + 1.0) - std::max(a, static_cast<double>(k));
                t.weights.push_back(static_cast<uint32_t>(std::lround(std::max(0.0, cover) * 256.0)));
                t.sum += t.weights.back();
            }
        }
        return list;
    };
    std::vector<Tap> xs = taps(sw, dw), ys = taps(sh, dh);
    const auto* src = static_cast<const uint8_t*>(source->pixels);
    auto* dst = static_cast<uint8_t*>(out->pixels);
    // 64 bits, because one fully covered pixel can add 65536 * 255 * 255 = 4261478400, and a
    // second would overflow 32.
    std::vector<uint64_t> row(static_cast<size_t>(dw) *
                              4);  // premultiplied a, r, g, b sums of one target row
    for (int y = 0; y < dh; ++y) {
        std::fill(row.begin(), row.end(), 0);
        const Tap& ty = ys[static_cast<size_t>(y)];
        for (int ky = 0; ky < ty.count; ++ky) {
            uint32_t wy = ty.weights[static_cast<size_t>(ky)];
            if (!wy) continue;
            const auto* line = reinterpret_cast<const uint32_t*>(src + static_cast<ptrdiff_t>(ty.first + ky) *
                                                                           source->pitch);
            for (int x = 0; x < dw; ++x) {
                const Tap& tx = xs[static_cast<size_t>(x)];
                uint64_t* acc = &row[static_cast<size_t>(x) * 4];
                for (int kx = 0; kx < tx.count; ++kx) {
                    uint32_t p = line[tx.first + kx];
                    uint64_t w = static_cast<uint64_t>(wy) * tx.weights[static_cast<size_t>(kx)];
                    uint64_t a = p >> 24;
                    acc[0] += w * a;
                    acc[1] += w * a * ((p >> 16) & 0xff);
                    acc[2] += w * a * ((p >> 8) & 0xff);
                    acc[3] += w * a * (p & 0xff);
                }
            }
        }
        auto* outLine = reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < dw; ++x) {
            // The total weight of the covered area; adding half of it before dividing rounds to
            // nearest. An opaque pixel of red 200 averaged with a transparent one of equal weight
            // gives alpha 128 and keeps red at 200.
            uint64_t area = xs[static_cast<size_t>(x)].sum * ty.sum;
            const uint64_t* acc = &row[static_cast<size_t>(x) * 4];
            uint32_t a = area ? static_cast<uint32_t>((acc[0] + area / 2) / area) : 0;
            uint32_t r = 0, g = 0, b = 0;
            // Dividing by the alpha sum undoes the weighting. A wholly transparent area has none
            // and stays zero.
            if (acc[0]) {
                r = static_cast<uint32_t>((acc[1] + acc[0] / 2) / acc[0]);
                g = static_cast<uint32_t>((acc[2] + acc[0] / 2) / acc[0]);
                b = static_cast<uint32_t>((acc[3] + acc[0] / 2) / acc[0]);
            }
            outLine[x] = (std::min(a, 255u) << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) |
                         std::min(b, 255u);
        }
    }
    return out;
}

// The texture owns the copy it returns and holds one scale at a time, so adopting another scale
// frees it. Null tells the caller to draw from other pixels: no shrink is needed, the limit is
// reached or there is no picture.
SDL_Surface* Texture::getScaledSurface(float scale) {
    if (pending_) awaitPixels();
    if (scaled_ && sameScale(scaledFor_, scale)) return scaled_;
    float ratio = copyRatio(scale, storedScale_);
    if (!surface_ || scale <= 0.0f || scale >= 1.0f || ratio <= 0.0f) return nullptr;
    size_t old = bytesOf(scaled_);
    size_t wanted =
        static_cast<size_t>(std::ceil(static_cast<double>(surface_->pitch) * surface_->h * ratio * ratio));
    // The copy about to be replaced is taken off first: with a limit of 100, 90 in use, 20 of them
    // the old copy and 25 wanted, the total is 95 and fits.
    if (g_scaledBytes - old + wanted > g_scaledLimit) return nullptr;
    adoptScaledSurface(resample(surface_, ratio), scale);
    return scaled_;
}

bool Texture::hasScaledSurface(float scale) const {
    if (pending_) awaitPixels();
    return scaled_ && sameScale(scaledFor_, scale);
}

// Takes ownership of the copy. Waiting first keeps a copy from the pending record from replacing
// this one later.
void Texture::adoptScaledSurface(SDL_Surface* scaled, float scale) {
    if (pending_) awaitPixels();
    adoptScaledLocked(scaled, scale);
}

void Texture::adoptScaledLocked(SDL_Surface* scaled, float scale) const {
    if (!scaled) return;
    if (scaled_) {
        g_scaledBytes -= bytesOf(scaled_);
        SDL_FreeSurface(scaled_);
    }
    scaled_ = scaled;
    scaledFor_ = scale;
    g_scaledBytes += bytesOf(scaled_);
}

SDL_Texture* Texture::getNativeTexture(Renderer& renderer) {
    if (pending_) awaitPixels();
    if (native_ && nativeGeneration_ == renderer.getGeneration()) return native_;
    // Only a texture whose renderer is still live may be destroyed; otherwise it went with that
    // renderer and just the pointer is dropped.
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

// Coordinates are design pixels, whatever size the file has. Outside the picture, or without
// pixels, the answer is 0.
uint32_t Texture::getPixel(int x, int y) const {
    if (pending_) awaitPixels();
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    if (storedScale_ < 1.0f) {
        // At stored scale 0.5, x = 101 reads stored column 50; the cap keeps rounding from passing
        // the last one.
        x = std::min(surface_->w - 1, static_cast<int>(static_cast<float>(x) * storedScale_));
        y = std::min(surface_->h - 1, static_cast<int>(static_cast<float>(y) * storedScale_));
    }
    const auto* row =
        static_cast<const uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

}  // namespace eng
