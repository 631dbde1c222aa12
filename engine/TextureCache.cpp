/*
 * Hands out shared pictures by name, decoding them on background threads where it can. cache_ and
 * retired_ are used without a lock and so belong to the main thread, while mutex_ guards the two
 * queues and the results the loaders write into a request. A picture from addImage comes back at
 * once, and its pixels are queued later through the enqueue hook. An asynchronous request sits in
 * pending_ and, when not yet known, in toDecode_ as well; a loader fills it in and
 * deliverCompletions, called once a frame, turns it into a texture and runs its callback.
 */
#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/LaunchTimeline.h"
#include "engine/Log.h"
#include "engine/ResourceStats.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace eng {

TextureCache::TextureCache() {
    for (unsigned i = 0; i < LOADER_THREADS; ++i) loaders_.emplace_back([this] { loaderLoop(); });
}

// The loaders must be joined before the leftover surfaces are freed, since a decode in progress
// still writes into its request. Requests not yet delivered are dropped without their callbacks
// being run.
TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& loader : loaders_)
        if (loader.joinable()) loader.join();
    for (auto& r : pending_) {
        if (r->surface) SDL_FreeSurface(r->surface);
        if (r->scaled) SDL_FreeSurface(r->scaled);
    }
}

SDL_Surface* TextureCache::decode(const std::string& name) {
    return Texture::decodeResource(name);
}

// Reads just the 24 bytes that hold the size: the signature at 0, the chunk type at 12, then width
// at 16 and height at 20, both big-endian. Bytes 00 00 04 00 give 1024. A false result, for a
// missing file or another format, sends addImage to the immediate decode.
bool TextureCache::readPngSize(const std::string& name, int& width, int& height) {
    if (name.empty()) return false;
    SDL_RWops* file = SDL_RWFromFile(FileUtils::fullPathForFilename(name).c_str(), "rb");
    if (!file) return false;
    unsigned char header[24] = {};
    size_t got = SDL_RWread(file, header, 1, sizeof header);
    SDL_RWclose(file);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got != sizeof header || std::memcmp(header, signature, 8) != 0 ||
        std::memcmp(header + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [&](int at) {
        return (static_cast<uint32_t>(header[at]) << 24) | (static_cast<uint32_t>(header[at + 1]) << 16) |
               (static_cast<uint32_t>(header[at + 2]) << 8) | static_cast<uint32_t>(header[at + 3]);
    };
    uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

RefPtr<Texture> TextureCache::find(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    auto shown = retired_.find(name);
    if (shown == retired_.end()) return nullptr;
    RefPtr<Texture> texture = shown->second;
    retired_.erase(shown);
    // The map entry is already erased, so a count of 1 means this local reference is the last one.
    // A caller then treats the name as unknown and loads it afresh.
    if (texture->getReferenceCount() <= 1) return nullptr;  // shown no more: it goes
    cache_[name] = texture;
    return texture;
}

void TextureCache::pruneRetired() {
    for (auto it = retired_.begin(); it != retired_.end();) {
        if (it->second->getReferenceCount() <= 1)
            it = retired_.erase(it);
        else
            ++it;
    }
}

// Counts four bytes a pixel whether or not the pixels have been decoded yet: a 1024 x 1024 picture
// adds 4 MiB, so 32 of them reach the default budget without exceeding it.
size_t TextureCache::getCachedBytes() const {
    size_t bytes = 0;
    for (const auto& entry : cache_) {
        const Size size = entry.second->getContentSize();
        bytes += static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4;
    }
    return bytes;
}

// Runs before the new picture enters the cache, so the sweep cannot drop the one being made. Names
// already known return earlier in addImage and do not advance the counter.
void TextureCache::keepToBudget() {
    // Looked at every few new pictures: the sum is a walk over the cache.
    if (++addedSinceCheck_ < CHECK_EVERY) return;
    addedSinceCheck_ = 0;
    if (getCachedBytes() > budgetBytes_) removeUnusedTextures();
}

RefPtr<Texture> TextureCache::addImage(const std::string& name) {
    if (RefPtr<Texture> known = find(name)) return known;
    keepToBudget();
    int width = 0, height = 0;
    if (deferDecoding_ && readPngSize(name, width, height)) {
        auto pixels = std::make_shared<Texture::PendingPixels>();
        RefPtr<Texture> texture = Texture::createDeferred(name, width, height, pixels);
        // The hook is stored inside the pixels it refers to; a strong pointer here would form a
        // cycle and they would never be freed.
        std::weak_ptr<Texture::PendingPixels> target = pixels;
        std::weak_ptr<char> alive = alive_;
        pixels->enqueue = [this, alive, target, name] {
            std::shared_ptr<Texture::PendingPixels> wanted = target.lock();
            // The alive check has to precede any use of `this`, because the texture holding this
            // hook may outlast the cache.
            if (alive.expired() || !wanted) return false;
            auto request = std::make_shared<Request>();
            request->name = name;
            request->deferred = std::move(wanted);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // This request never enters pending_, so it has no callback and does not hold up
                // the ordered deliveries.
                toDecode_.push_front(std::move(request));  // shown now: before the lists read ahead
            }
            wake_.notify_one();
            return true;
        };
        cache_[name] = texture;
        return texture;
    }
    Uint64 began = SDL_GetPerformanceCounter();
    SDL_Surface* surface = decode(name);
    LaunchTimeline::instance().addMainThreadDecode(static_cast<double>(SDL_GetPerformanceCounter() - began) *
                                                   1000.0 /
                                                   static_cast<double>(SDL_GetPerformanceFrequency()));
    if (!surface) {
        log("Texture not found or unreadable: %s", name.c_str());
        ResourceStats::recordFailure("picture", name);
        return nullptr;
    }
    RefPtr<Texture> texture = Texture::createWithSurface(surface, name);
    if (texture) cache_[name] = texture;
    return texture;
}

// A picture already known still goes through pending_, so its callback keeps its place in the
// order and never runs inside this call. Two requests for a name not yet cached are both decoded;
// the second result is discarded on delivery.
void TextureCache::addImageAsync(const std::string& name, Callback callback) {
    auto request = std::make_shared<Request>();
    request->name = name;
    request->callback = std::move(callback);
    RefPtr<Texture> known = find(name);
    if (known) known->requestPixels();  // asked for ahead of its screen: decode it now
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (known) {
            request->decoded = true;
            request->cached = known;
        } else {
            toDecode_.push_back(request);
        }
        pending_.push_back(request);
    }
    wake_.notify_one();
}

void TextureCache::loaderLoop() {
    bool yielding = false;
    for (;;) {
        std::shared_ptr<Request> request;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Stopping is tested before the queue, so shutdown abandons queued work instead of
            // finishing it.
            wake_.wait(lock, [this] { return stopping_ || !toDecode_.empty(); });
            if (stopping_) {
                // SDL keeps each thread's error text in storage only SDL's own
                // threads free; this one is ours.
                lock.unlock();
                SDL_TLSCleanup();
                return;
            }
            request = toDecode_.front();
            toDecode_.pop_front();
        }
        if (loadersYield_ != yielding) {
            yielding = loadersYield_;
            SDL_SetThreadPriority(yielding ? SDL_THREAD_PRIORITY_LOW : SDL_THREAD_PRIORITY_NORMAL);
        }
        if (request->deferred) {
            request->deferred->produce(request->name, pictureScale_);
            continue;
        }
        SDL_Surface* surface = decode(request->name);
        float scale = pictureScale_;
        SDL_Surface* scaled = nullptr;
        // A picture stored smaller needs a copy only below its stored scale.
        float ratio = surface ? scale / Texture::storedScaleOf(request->name, surface->w) : 0.0f;
        // With a view scale of 0.5, a picture stored at 0.8 gets a ratio of 0.625 and is
        // resampled; one stored at 0.5 gets 1 and needs no copy. From 0.95 up the copy is skipped
        // too.
        if (surface && ratio > 0.0f && ratio < 0.95f) {
            size_t bytes =
                static_cast<size_t>(static_cast<double>(surface->pitch) * surface->h * ratio * ratio);
            if (Texture::getScaledBytes() + bytes <= Texture::getScaledBytesLimit())
                scaled = Texture::resample(surface, ratio);
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            request->surface = surface;
            request->scaled = scaled;
            // Records the view scale, not the ratio used for resampling, because copies are looked
            // up by design scale.
            request->scaledFor = scale;
            // Set even when decoding failed, otherwise a missing file would block everything
            // queued behind it.
            request->decoded = true;
        }
        decoded_.notify_all();
    }
}

size_t TextureCache::getPendingAsyncCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

size_t TextureCache::getDecodedAsyncCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (auto& r : pending_) n += r->decoded ? 1 : 0;
    return n;
}

void TextureCache::deliverCompletions() {
    if (!retired_.empty()) pruneRetired();
    Uint64 start = SDL_GetPerformanceCounter();
    auto budget =
        static_cast<Uint64>(DELIVERY_BUDGET_MS / 1000.0 * static_cast<double>(SDL_GetPerformanceFrequency()));
    for (int delivered = 0;; ++delivered) {
        // Without deterministic delivery the first request is exempt from the time limit, so each
        // frame makes progress even if one delivery overruns it.
        if (deterministic_ ? delivered >= COMPLETIONS_PER_FRAME
                           : delivered > 0 && SDL_GetPerformanceCounter() - start > budget)
            return;
        std::shared_ptr<Request> request;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (pending_.empty()) return;
            // Only the front is examined: a later request that finished first waits its turn.
            if (!pending_.front()->decoded) {
                if (!deterministic_) return;
                decoded_.wait(lock, [this] { return pending_.front()->decoded; });
            }
            request = pending_.front();
            pending_.pop_front();
        }
        RefPtr<Texture> texture;
        RefPtr<Texture> known = request->cached ? nullptr : find(request->name);
        if (request->cached) {
            texture = request->cached;
            // Stored again because the cache may have been emptied between the request and its
            // delivery.
            cache_[request->name] = texture;
        } else if (known) {
            texture = known;  // an earlier request, or a sync load, got there first
            if (request->surface) SDL_FreeSurface(request->surface);
            if (request->scaled) SDL_FreeSurface(request->scaled);
        } else if (request->surface) {
            texture = Texture::createWithSurface(request->surface, request->name);
            if (texture) {
                texture->adoptScaledSurface(request->scaled, request->scaledFor);
                cache_[request->name] = texture;
            } else if (request->scaled) {
                // The full surface was handed to createWithSurface, which owns it; the scaled copy
                // is still ours to free.
                SDL_FreeSurface(request->scaled);
            }
        } else {
            log("Texture not found or unreadable: %s", request->name.c_str());
            ResourceStats::recordFailure("picture", request->name);
        }
        request->surface = nullptr;
        request->scaled = nullptr;
        // The lock is not held here, so a callback may request more pictures. It receives null on
        // failure, and the local reference keeps the texture alive during the call.
        if (request->callback) request->callback(texture.get());
    }
}

RefPtr<Texture> TextureCache::getTextureForKey(const std::string& name) const {
    auto it = cache_.find(name);
    return it == cache_.end() ? nullptr : it->second;
}

// Does not move the picture to retired_, unlike removeAllTextures.
void TextureCache::removeTextureForKey(const std::string& name) {
    cache_.erase(name);
}

void TextureCache::removeAllTextures() {
    // Must come before the clear: a count above 1 shows that something besides the cache holds the
    // picture, and retired_ lets find return that same one later.
    for (auto& [name, texture] : cache_)
        if (texture->getReferenceCount() > 1) retired_[name] = texture;
    cache_.clear();
    pruneRetired();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A picture waiting in a request's `cached` field has a second holder and so survives.
        if (it->second->getReferenceCount() == 1)
            it = cache_.erase(it);
        else
            ++it;
    }
}

}  // namespace eng
