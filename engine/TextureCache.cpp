#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ResourceStats.h"

#include <SDL.h>
#include <SDL_image.h>

namespace eng {

TextureCache::TextureCache() : loader_([this] { loaderLoop(); }) {}

TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (loader_.joinable()) loader_.join();
    for (auto& r : pending_) {
        if (r->surface) SDL_FreeSurface(r->surface);
        if (r->scaled) SDL_FreeSurface(r->scaled);
    }
}

SDL_Surface* TextureCache::decode(const std::string& name) {
    std::string path = FileUtils::fullPathForFilename(name);
    if (name.empty() || !FileUtils::isFileExist(path)) return nullptr;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    if (loaded->format->format == SDL_PIXELFORMAT_ARGB8888) return loaded;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

RefPtr<Texture> TextureCache::find(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    auto shown = retired_.find(name);
    if (shown == retired_.end()) return nullptr;
    RefPtr<Texture> texture = shown->second;
    retired_.erase(shown);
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

RefPtr<Texture> TextureCache::addImage(const std::string& name) {
    if (RefPtr<Texture> known = find(name)) return known;
    SDL_Surface* surface = decode(name);
    if (!surface) {
        log("Texture not found or unreadable: %s", name.c_str());
        ResourceStats::recordFailure("picture", name);
        return nullptr;
    }
    RefPtr<Texture> texture = Texture::createWithSurface(surface, name);
    if (texture) cache_[name] = texture;
    return texture;
}

void TextureCache::addImageAsync(const std::string& name, Callback callback) {
    auto request = std::make_shared<Request>();
    request->name = name;
    request->callback = std::move(callback);
    RefPtr<Texture> known = find(name);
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
    for (;;) {
        std::shared_ptr<Request> request;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !toDecode_.empty(); });
            if (stopping_) return;
            request = toDecode_.front();
            toDecode_.pop_front();
        }
        SDL_Surface* surface = decode(request->name);
        float scale = pictureScale_;
        SDL_Surface* scaled = nullptr;
        if (surface && scale > 0.0f && scale < 0.95f) {
            size_t bytes =
                static_cast<size_t>(static_cast<double>(surface->pitch) * surface->h * scale * scale);
            if (Texture::getScaledBytes() + bytes <= Texture::getScaledBytesLimit())
                scaled = Texture::resample(surface, scale);
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            request->surface = surface;
            request->scaled = scaled;
            request->scaledFor = scale;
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
        if (deterministic_ ? delivered >= COMPLETIONS_PER_FRAME
                           : delivered > 0 && SDL_GetPerformanceCounter() - start > budget)
            return;
        std::shared_ptr<Request> request;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (pending_.empty()) return;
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
                SDL_FreeSurface(request->scaled);
            }
        } else {
            log("Texture not found or unreadable: %s", request->name.c_str());
            ResourceStats::recordFailure("picture", request->name);
        }
        request->surface = nullptr;
        request->scaled = nullptr;
        if (request->callback) request->callback(texture.get());
    }
}

RefPtr<Texture> TextureCache::getTextureForKey(const std::string& name) const {
    auto it = cache_.find(name);
    return it == cache_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& name) {
    cache_.erase(name);
}

void TextureCache::removeAllTextures() {
    for (auto& [name, texture] : cache_)
        if (texture->getReferenceCount() > 1) retired_[name] = texture;
    cache_.clear();
    pruneRetired();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second->getReferenceCount() == 1)
            it = cache_.erase(it);
        else
            ++it;
    }
}

}  // namespace eng
