// ./bench frame: the frame cost of a battle-like screen (the dungeon backdrop,
// 60 pictures of 100 to 700 pixels, 30 outlined labels) in six cases: at
// rest, every picture 20 percent smaller, every picture turned by a few
// degrees (as the packs on the pub's table lie), everything at opacity 200,
// a cross-fade between two such screens, and a pop-up fading in over one.
// Each case prints the engine's mean, 99th percentile and worst frame, beside
// the floor of the same frame (a memcpy of every row each draw covers, the
// clear of the frame and, in a cross-fade, its layer's clear and blend: what
// any renderer has to write) and beside a plain SDL loop that draws the same
// pixels the same way with SDL's software renderer. The
// software path at the size a window on a 1080-pixel-high desktop draws and
// at the headless frame size (one core); then the
// accelerated path at the window's size in a window on the display (the
// session's or a private Xvfb), beside a plain SDL loop drawing the same
// pictures with the same accelerated renderer, each frame timed until the
// GPU has finished it. Skipped, saying so, where no accelerated renderer
// exists. Prints figures only.
#include "tools/bench/AcceleratedWindow.h"
#include "tools/bench/BenchClock.h"
#include "tools/bench/BenchRegistry.h"
#include "tools/bench/PlainDraws.h"

#include "support/VirtualDisplay.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FrameView.h"
#include "engine/GpuCanvas.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SoftwareCanvas.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace eng;

namespace {

using Clock = BenchClock::Clock;

using plainDraws::Draw;

std::vector<std::string> pictureNames() {
    std::string text;
    FileUtils::readFile(FileUtils::getResourceRoot() + "manifest.txt", text);
    std::vector<std::string> names;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.size() > 4 && line.compare(line.size() - 4, 4, ".png") == 0) names.push_back(line);
    }
    return names;
}

// The battle-like screen: backdrop, 60 pictures of 100-700 px, 30 labels.
RefPtr<Scene> battleScreen(const std::vector<RefPtr<Texture>>& pictures, const RefPtr<Texture>& backdrop,
                           float scale, uint8_t opacity, int variant, bool turned = false) {
    RefPtr<Scene> scene = Scene::create();
    auto back = Sprite::createWithTexture(backdrop);
    back->setAnchorPoint(Vec2(0, 0));
    back->setScale(1080.0f / backdrop->getContentSize().width);
    back->setOpacity(opacity);
    scene->addChild(back, -1);
    for (size_t i = 0; i < 60; ++i) {
        auto s =
            Sprite::createWithTexture(pictures[(i + static_cast<size_t>(variant) * 7) % pictures.size()]);
        s->setPosition(90.0f + static_cast<float>((i * 173) % 900),
                       150.0f + static_cast<float>((i * 311) % 1650));
        s->setScale(scale);
        s->setOpacity(opacity);
        // Turned as a pack on the table lies: a whole angle in -5..5 degrees, never 0.
        if (turned) s->setRotation(static_cast<float>(static_cast<int>(i % 10) - 5 + (i % 10 >= 5 ? 1 : 0)));
        scene->addChild(s, static_cast<int>(i % 3));
    }
    for (int i = 0; i < 30; ++i) {
        auto label = Label::createWithTTF("HP " + std::to_string(100 + i * 7) + " / ATK " + std::to_string(i),
                                          "fonts/bold.otf", 40);
        if (!label) continue;
        label->enableOutline(Color4B(0, 0, 0, 255), 3);
        label->setPosition(160.0f + static_cast<float>((i % 4) * 260),
                           120.0f + static_cast<float>((i / 4) * 230));
        label->setOpacity(opacity);
        scene->addChild(label, 5);
    }
    return scene;
}

struct Figures {
    double engineMs = 0, p99Ms = 0, worstMs = 0, plainMs = 0, floorMs = 0;
};

// A path's timing: the SDL renderer its plain loop draws with, and what
// completes a frame (the engine's, the plain loop's) before the clock stops.
struct Path {
    std::function<SDL_Renderer*()> plain;
    std::function<void()> finishEngine;
    std::function<void()> finishPlain;
};

void timeEngine(Director* director, int frames, const Path& path, Figures& f) {
    for (int i = 0; i < 5; ++i) {  // warm: copies made, caches full
        director->render();
        path.finishEngine();
    }
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        director->render();
        path.finishEngine();
        times.push_back(BenchClock::msSince(t0));
    }
    std::sort(times.begin(), times.end());
    for (double ms : times) f.engineMs += ms;
    f.engineMs /= frames;
    f.p99Ms = times[static_cast<size_t>(std::ceil(0.99 * frames)) - 1];
    f.worstMs = times.back();
}

// The floor of a frame: what any renderer must write for it. The frame is
// cleared, every row that a draw covers gets a memcpy of the picture's own
// row (of the resampled copy where the engine draws from one; a colour box
// from a row of its colour), and a cross-fade clears its layer and passes
// over the whole frame once more to blend it back.
double measureFloor(Renderer* renderer, const std::vector<Draw>& draws, bool crossFade, int frames) {
    SDL_Surface* frame = renderer->getFrameSurface();
    if (!frame) return 0;
    const int w = frame->w, h = frame->h, pitch = frame->pitch / 4;
    const float k = renderer->getPictureScale();
    std::vector<uint32_t> box(static_cast<size_t>(w), 0x80808080u);
    std::vector<uint32_t> layer(crossFade ? static_cast<size_t>(w) * static_cast<size_t>(h) : 0);
    auto* pixels = static_cast<uint32_t*>(frame->pixels);
    auto once = [&] {
        for (int y = 0; y < h; ++y) std::memset(pixels + static_cast<ptrdiff_t>(y) * pitch, 0, size_t(w) * 4);
        if (crossFade) std::memset(layer.data(), 0, layer.size() * 4);
        for (const Draw& d : draws) {
            int x0 = std::max(0, static_cast<int>(std::floor(d.dst.x)));
            int y0 = std::max(0, static_cast<int>(std::floor(d.dst.y)));
            int x1 = std::min(w, static_cast<int>(std::ceil(d.dst.x + d.dst.w)));
            int y1 = std::min(h, static_cast<int>(std::ceil(d.dst.y + d.dst.h)));
            if (x0 >= x1 || y0 >= y1) continue;
            const uint32_t* rows = box.data();
            int rowPitch = 0, rowCount = 1, rowWidth = w;
            if (d.texture) {
                SDL_Surface* source = d.texture->getSurface();
                if (k < 0.95f && d.texture->hasScaledSurface(k)) source = d.texture->getScaledSurface(k);
                if (!source) continue;
                rows = static_cast<const uint32_t*>(source->pixels);
                rowPitch = source->pitch / 4;
                rowCount = source->h;
                rowWidth = source->w;
            }
            size_t bytes = static_cast<size_t>(std::min(x1 - x0, rowWidth)) * 4;
            for (int y = y0; y < y1; ++y)
                std::memcpy(pixels + static_cast<ptrdiff_t>(y) * pitch + x0,
                            rows + static_cast<ptrdiff_t>((y - y0) % rowCount) * rowPitch, bytes);
        }
        if (crossFade)
            for (int y = 0; y < h; ++y)
                std::memcpy(pixels + static_cast<ptrdiff_t>(y) * pitch,
                            layer.data() + static_cast<ptrdiff_t>(y) * w, size_t(w) * 4);
    };
    once();
    auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) once();
    return BenchClock::msSince(t0) / frames;
}

Figures measure(Director* director, Scene* scene, int frames, const Path& path) {
    Figures f;
    timeEngine(director, frames, path, f);

    Renderer* renderer = director->getRenderer();
    std::vector<Draw> draws;
    plainDraws::collect(scene, Transform(), 255, renderer->getDesignToFrame(), draws);
    f.floorMs = measureFloor(renderer, draws, false, frames);
    SDL_Renderer* sdl = path.plain();
    PlainPictures pictures(sdl);
    float k = renderer->getPictureScale();
    plainDraws::draw(sdl, pictures, draws, k);  // textures made outside the timing
    path.finishPlain();
    auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        plainDraws::draw(sdl, pictures, draws, k);
        path.finishPlain();
    }
    f.plainMs = BenchClock::msSince(t0) / frames;
    return f;
}

// The cross-fade's plain loop: the outgoing screen, the incoming one into a
// target texture, blended over at half opacity.
double measurePlainCrossFade(Director* director, Scene* outgoing, Scene* incoming, int frames,
                             const Path& path) {
    Renderer* renderer = director->getRenderer();
    SDL_Renderer* sdl = path.plain();
    PlainPictures pictures(sdl);
    float k = renderer->getPictureScale();
    std::vector<Draw> a, b;
    plainDraws::collect(outgoing, Transform(), 255, renderer->getDesignToFrame(), a);
    plainDraws::collect(incoming, Transform(), 255, renderer->getDesignToFrame(), b);
    Size size = renderer->getFrameSize();
    SDL_Texture* layer = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           static_cast<int>(size.width), static_cast<int>(size.height));
    SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_BLEND);
    plainDraws::draw(sdl, pictures, a, k);
    plainDraws::draw(sdl, pictures, b, k);
    auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        plainDraws::draw(sdl, pictures, a, k);
        SDL_SetRenderTarget(sdl, layer);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
        SDL_RenderClear(sdl);
        plainDraws::draw(sdl, pictures, b, k);
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_SetTextureAlphaMod(layer, 128);
        SDL_RenderCopy(sdl, layer, nullptr, nullptr);
        path.finishPlain();
    }
    double ms = BenchClock::msSince(t0) / frames;
    SDL_DestroyTexture(layer);
    return ms;
}

void print(const char* name, const Figures& f) {
    if (f.floorMs > 0)
        std::printf(
            "  %-26s engine %6.3f ms, p99 %6.3f, worst %6.3f | floor %6.3f ms (p99 %5.2fx) | plain SDL %7.3f "
            "ms "
            "(%5.2fx)\n",
            name, f.engineMs, f.p99Ms, f.worstMs, f.floorMs, f.p99Ms / f.floorMs, f.plainMs,
            f.engineMs / f.plainMs);
    else
        std::printf("  %-26s engine %6.3f ms, p99 %6.3f, worst %6.3f | plain SDL %7.3f ms (%5.2fx)\n", name,
                    f.engineMs, f.p99Ms, f.worstMs, f.plainMs, f.engineMs / f.plainMs);
}

// Loads the screen's pictures: up to 24 card and character pictures of
// several sizes between 100 and 700 pixels, and the dungeon backdrop.
bool loadPictures(TextureCache* cache, std::vector<RefPtr<Texture>>& pictures, RefPtr<Texture>& backdrop) {
    for (const std::string& name : pictureNames()) {
        if (pictures.size() >= 24) break;
        if (name.find("card/") != 0 && name.find("character/") != 0) continue;
        RefPtr<Texture> t = cache->addImage(name);
        if (!t) continue;
        int side = std::max(t->getPixelsWide(), t->getPixelsHigh());
        if (side < 100 || side > 700) continue;
        // Pictures of several sizes: skip near-copies of a size already taken.
        bool taken = false;
        for (auto& p : pictures)
            taken |=
                p->getPixelsWide() == t->getPixelsWide() && p->getPath().substr(0, 12) == name.substr(0, 12);
        if (!taken) pictures.push_back(t);
    }
    backdrop = cache->addImage("bg_dungeon.png");
    return !pictures.empty() && backdrop;
}

// A director with the bench's view at the render scale.
Director* freshDirector(float renderScale) {
    Director::reset();
    Director* director = Director::getInstance();
    director->setView(std::make_unique<FrameView>("bench", Size(1080, 1920)));
    director->getView()->setDesignResolutionSize(1080, 1920, ResolutionPolicy::SHOW_ALL);
    director->setRenderScale(renderScale);
    director->getTextureCache()->setPictureScale(renderScale);
    return director;
}

// The five cases, each printed unless `report` is false (a warming pass).
void runCases(Director* director, const std::vector<RefPtr<Texture>>& pictures,
              const RefPtr<Texture>& backdrop, int frames, const Path& path, bool report = true) {
    auto print = [report](const char* name, const Figures& f) {
        if (report) ::print(name, f);
    };
    RefPtr<Scene> plain = battleScreen(pictures, backdrop, 1.0f, 255, 0);
    director->runWithScene(plain);
    director->updateFrame(1.0f / 60);
    print("at rest", measure(director, plain.get(), frames, path));

    RefPtr<Scene> scaled = battleScreen(pictures, backdrop, 0.8f, 255, 0);
    director->replaceScene(scaled);
    director->updateFrame(1.0f / 60);
    print("pictures 20% smaller", measure(director, scaled.get(), frames, path));

    RefPtr<Scene> turned = battleScreen(pictures, backdrop, 1.0f, 255, 0, true);
    director->replaceScene(turned);
    director->updateFrame(1.0f / 60);
    print("pictures turned -5..5 deg", measure(director, turned.get(), frames, path));

    RefPtr<Scene> faded = battleScreen(pictures, backdrop, 1.0f, 200, 0);
    director->replaceScene(faded);
    director->updateFrame(1.0f / 60);
    print("everything at opacity 200", measure(director, faded.get(), frames, path));

    // A cross-fade halfway through.
    RefPtr<Scene> from = battleScreen(pictures, backdrop, 1.0f, 255, 0);
    RefPtr<Scene> to = battleScreen(pictures, backdrop, 1.0f, 255, 1);
    director->replaceScene(from);
    director->updateFrame(1.0f / 60);
    director->replaceSceneWithCrossFade(to, 1.0f);
    for (int i = 0; i < 31; ++i) director->updateFrame(1.0f / 60);
    Figures fade;
    timeEngine(director, frames, path, fade);
    {
        std::vector<Draw> both;
        plainDraws::collect(from.get(), Transform(), 255, director->getRenderer()->getDesignToFrame(), both);
        plainDraws::collect(to.get(), Transform(), 255, director->getRenderer()->getDesignToFrame(), both);
        fade.floorMs = measureFloor(director->getRenderer(), both, true, frames);
    }
    fade.plainMs = measurePlainCrossFade(director, from.get(), to.get(), frames, path);
    print("cross-fade of two screens", fade);
    for (int i = 0; i < 40; ++i) director->updateFrame(1.0f / 60);  // the fade ends

    // A pop-up halfway into its 0.3 s fade: a dimming layer, a panel and its texts.
    RefPtr<Scene> under = battleScreen(pictures, backdrop, 1.0f, 255, 2);
    director->replaceScene(under);
    director->updateFrame(1.0f / 60);
    auto popup = LayerColor::create(Color4B(0, 0, 0, 150));
    popup->setCascadeOpacityEnabled(true);
    popup->setOpacity(128);
    auto panel = Sprite::createWithTexture(pictures[0]);
    panel->setPosition(540, 960);
    panel->setScale(900.0f / static_cast<float>(pictures[0]->getPixelsWide()));
    panel->setCascadeOpacityEnabled(true);
    popup->addChild(panel);
    for (int i = 0; i < 3; ++i) {
        auto text = Label::createWithTTF(i == 0   ? "Do you want to exit?"
                                         : i == 1 ? "Ok"
                                                  : "Cancel",
                                         "fonts/bold.otf", 56);
        if (!text) continue;
        text->setPosition(panel->getContentSize().width / 2,
                          panel->getContentSize().height * (0.7f - 0.25f * static_cast<float>(i)));
        panel->addChild(text);
    }
    under->addChild(popup, 100);
    print("pop-up fading in", measure(director, under.get(), frames, path));
}

// One picture turned as a pack lies, drawn by the canvas's row-at-a-time
// path and by its one-pixel walk in turn (so that a busy machine slows both
// alike): the time per covered pixel of each.
void turnedDrawPerPixel(const RefPtr<Texture>& picture) {
    SDL_Surface* surface = picture ? picture->getSurface() : nullptr;
    if (!surface) return;
    const int w = 600, h = 800;
    std::vector<uint32_t> target(static_cast<size_t>(w * h), 0xff202020u);
    SoftwareCanvas canvas;
    canvas.setTarget(target.data(), w, h, w);
    CanvasImage image{static_cast<const uint32_t*>(surface->pixels), surface->pitch / 4, surface->w,
                      surface->h, picture->isOpaque()};
    Transform t = Transform::translation(w / 2.0f, h / 2.0f) * Transform::rotationClockwise(4.0f) *
                  Transform::translation(-surface->w / 2.0f, -surface->h / 2.0f);
    double fast = 0, walk = 0;
    const int rounds = 60;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = Clock::now();
        canvas.drawTransformed(image, t, 255, Color3B::WHITE, true);
        fast += BenchClock::msSince(t0);
        t0 = Clock::now();
        canvas.drawTransformedReference(image, t, 255, Color3B::WHITE, true);
        walk += BenchClock::msSince(t0);
    }
    double pixels = static_cast<double>(surface->w) * surface->h * rounds;
    std::printf(
        "  one %dx%d picture turned 4 degrees: %.2f ns a covered pixel, the one-pixel walk %.2f ns (%.2fx)\n",
        surface->w, surface->h, fast * 1e6 / pixels, walk * 1e6 / pixels, walk / fast);
}

}  // namespace

KG_BENCHMARK(
    frame,
    "a battle-like screen at rest, scaled, faded, cross-fading and under a pop-up, against plain SDL") {
    Runtime::startLibraries();
    FileUtils::setResourceRoot(KG_BENCH_RES_DIR);
    // The window's size on a 1080-pixel-high desktop, as the window backend picks it.
    const float windowScale = 0.92f * 1080.0f / 1920.0f;
    const float windowRender = std::round(1080.0f * windowScale) / 1080.0f;
    const int frames = 200;

    for (float renderScale : {windowRender, 1.0f}) {
        Director* director = freshDirector(renderScale);
        std::vector<RefPtr<Texture>> pictures;
        RefPtr<Texture> backdrop;
        if (!loadPictures(director->getTextureCache(), pictures, backdrop)) {
            std::printf("frame: the generated pictures are missing\n");
            return;
        }
        Size out = director->getRenderSize();
        std::printf(
            "software (%s rows), %s: %dx%d pixels (render scale %.4f), %zu different pictures, 60 drawn, 30 "
            "labels, %d frames a case\n",
            CanvasRows::getName(CanvasRows::best()),
            renderScale < 1 ? "window on a 1080-pixel-high desktop" : "headless frame",
            static_cast<int>(out.width), static_cast<int>(out.height), renderScale, pictures.size(), frames);
        Path software{[director] { return director->getRenderer()->getNative(); }, [] {},
                      [director] { SDL_RenderFlush(director->getRenderer()->getNative()); }};
        runCases(director, pictures, backdrop, frames, software);
        if (renderScale == 1.0f) turnedDrawPerPixel(pictures.back());
        std::printf("  resampled copies held: %.1f MB\n",
                    static_cast<double>(Texture::getScaledBytes()) / 1048576.0);
        pictures.clear();
        backdrop = nullptr;
        Director::reset();
    }

    // The accelerated path, in a window of the window's size.
    VirtualDisplay display;
    if (!display.isAvailable()) {
        std::printf("accelerated: skipped, no display (%s)\n", display.getError().c_str());
    } else {
        Director* director = freshDirector(windowRender);
        Size out = director->getRenderSize();
        AcceleratedWindow window(display.getName(), static_cast<int>(out.width),
                                 static_cast<int>(out.height));
        if (!window.isOpen()) {
            std::printf("accelerated: skipped, %s\n", window.getError().c_str());
        } else {
            GpuCanvas canvas(window.getRenderer());
            director->setGpuCanvas(&canvas);
            std::vector<RefPtr<Texture>> pictures;
            RefPtr<Texture> backdrop;
            if (loadPictures(director->getTextureCache(), pictures, backdrop)) {
                std::printf(
                    "accelerated (%s, %s), window on a 1080-pixel-high desktop: %dx%d pixels, %d frames a "
                    "case, each until the GPU is done\n",
                    window.getDriver().c_str(),
                    window.getGlRenderer().empty() ? "no GL" : window.getGlRenderer().c_str(),
                    static_cast<int>(out.width), static_cast<int>(out.height), frames);
                if (window.isProcessorRasteriser())
                    std::printf(
                        "  (%s is Mesa's rasteriser on the processor, over all cores: not a graphics "
                        "card's figures)\n",
                        window.getGlRenderer().c_str());
                Path gpu{[&window] { return window.getRenderer(); }, [&window] { window.finish(); },
                         [&window] { window.finish(); }};
                // A first pass unreported: the GL driver compiles its shaders
                // for each new kind of draw as it first meets it.
                runCases(director, pictures, backdrop, 10, gpu, false);
                runCases(director, pictures, backdrop, frames, gpu);
                std::printf("  on the GPU: %zu pictures, %.1f MB; %d uploads%s\n", canvas.getTextureCount(),
                            static_cast<double>(canvas.getTextureBytes()) / 1048576.0,
                            canvas.getUploadCount(), canvas.hasFailed() ? "; the canvas FAILED" : "");
            }
            pictures.clear();
            backdrop = nullptr;
            Director::reset();  // before the canvas and its renderer go
        }
    }
    Director::reset();
    Runtime::stopLibraries();
}
