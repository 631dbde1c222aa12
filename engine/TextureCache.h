#pragma once

#include "engine/RefPtr.h"
#include "engine/Texture.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace eng {

// Pictures by resource name. addImage returns at once with a picture whose
// size comes from the file's header and whose pixels the loader thread
// decodes as soon as something showing it enters the screen (the first draw
// waits for them if it must; see Texture), so that building a screen never
// decodes on the main thread and a picture nothing shows costs only its
// header; addImageAsync (the loading scene's list) decodes on
// the loader thread and calls back on the main thread, once per request and
// in the order of the requests (a missing file completes too, with no
// texture, after one log line). Emptying the cache drops only the cache's
// hold: sprites that show a picture keep it, and a picture asked for again
// while something still shows it is that same picture, not decoded anew
// (the loading scene's splash stays on screen through a purge).
//
// Deterministic delivery (the headless mode) makes completions arrive at
// frames that do not depend on the machine's speed: each frame delivers the
// next few requests, waiting for the loader if it has not finished them.
// Otherwise (the window) each frame hands over every request the loader has
// finished, in order, for as long as a few milliseconds of the frame allow.
// When the renderer draws smaller than the pictures (a small window), the
// loader also makes each picture's copy resampled to that scale.
class TextureCache {
public:
    using Callback = std::function<void(Texture*)>;
    static constexpr int COMPLETIONS_PER_FRAME = 4;
    static constexpr unsigned LOADER_THREADS = 2;

    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    RefPtr<Texture> addImage(const std::string& name);  // empty when it cannot be loaded
    void addImageAsync(const std::string& name, Callback callback);
    RefPtr<Texture> getTextureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();
    void removeUnusedTextures();  // those only the cache holds
    size_t getTextureCount() const { return cache_.size(); }
    // The pixels of the cached pictures, at their full size.
    size_t getCachedBytes() const;
    // Past this many bytes, the pictures only the cache still holds (those of
    // screens that closed) are let go as new pictures are asked for, so a
    // long stay on one scene does not keep every picture it ever showed; a
    // picture asked for again is decoded again, on the loader.
    static constexpr size_t CACHE_BUDGET_BYTES = size_t{128} << 20;
    static constexpr int CHECK_EVERY = 16;
    void setBudgetBytes(size_t bytes) { budgetBytes_ = bytes; }  // tests
    size_t getBudgetBytes() const { return budgetBytes_; }
    size_t getPendingAsyncCount() const;
    size_t getDecodedAsyncCount() const;  // pending requests the loader has finished

    void setDeterministicDelivery(bool deterministic) { deterministic_ = deterministic; }
    // The loaders decode at a low priority, yielding to the frame loop: the
    // window asks for it, so that on a machine of one core decoding fills the
    // loop's idle time instead of stretching its frames. (Headless runs wait
    // for their pictures and keep the loaders at the normal priority.)
    void setLoadersYield(bool yield) { loadersYield_ = yield; }
    static constexpr double DELIVERY_BUDGET_MS = 4.0;  // per frame, without deterministic delivery
    // Frame pixels per picture pixel the renderer draws at (1: none smaller).
    void setPictureScale(float scale) { pictureScale_ = scale; }
    float getPictureScale() const { return pictureScale_; }
    // addImage decodes at once instead of on the loader (tools that read
    // every picture once); on by default.
    void setDeferredDecoding(bool deferred) { deferDecoding_ = deferred; }
    void deliverCompletions();  // main thread, once a frame

private:
    struct Request {
        std::string name;
        Callback callback;
        bool decoded = false;    // set by the loader
        RefPtr<Texture> cached;  // already in the cache when asked for
        struct SDL_Surface* surface = nullptr;
        struct SDL_Surface* scaled = nullptr;  // resampled to scaledFor
        float scaledFor = 0.0f;
        std::shared_ptr<Texture::PendingPixels> deferred;  // a picture addImage handed out already
    };
    static bool readPngSize(const std::string& name, int& width, int& height);
    void loaderLoop();
    static struct SDL_Surface* decode(const std::string& name);

    RefPtr<Texture> find(const std::string& name);  // the cache, then pictures still shown
    void pruneRetired();

    std::unordered_map<std::string, RefPtr<Texture>> cache_;
    int addedSinceCheck_ = 0;
    size_t budgetBytes_ = CACHE_BUDGET_BYTES;
    void keepToBudget();
    // Pictures the cache let go of that something else still held; each is
    // dropped once nothing but this list holds it.
    std::unordered_map<std::string, RefPtr<Texture>> retired_;
    bool deterministic_ = false;
    bool deferDecoding_ = true;
    std::atomic<float> pictureScale_{1.0f};
    std::atomic<bool> loadersYield_{false};

    mutable std::mutex mutex_;
    std::condition_variable wake_;                  // loader waits for work
    std::condition_variable decoded_;               // main thread waits for a result
    std::deque<std::shared_ptr<Request>> pending_;  // in request order
    std::deque<std::shared_ptr<Request>> toDecode_;
    bool stopping_ = false;
    std::vector<std::thread> loaders_;  // requests still complete in order, whoever decodes them
    // Pictures handed out may outlive the cache: their requests check this first.
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace eng
