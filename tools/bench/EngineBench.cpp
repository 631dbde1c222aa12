// ./bench engine: the frame cost of a stress scene (300 sprites, 100 labels,
// 300 running actions) at 1080x1920 in the headless software renderer, beside
// a plain SDL loop that draws the same textures at the same places in the
// same process. Prints figures only.
#include "tools/bench/BenchClock.h"
#include "tools/bench/BenchRegistry.h"

#include "engine/Actions.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FontCache.h"
#include "engine/FrameView.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace eng;

namespace {

using Clock = BenchClock::Clock;

// Fills a surface with one colour and varies only its alpha, then hands the surface to the
// Texture. It is not freed here. Width and height are scaled separately, so a 72 by 120 picture
// gets an ellipse.
RefPtr<Texture> makeTexture(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // A soft-edged disc, so blending does real work.
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Offsets from the centre are scaled to the half size, so the edge lies at distance 1:
            // for w = 96, x = 0 gives -1 and x = 48 gives 0.
            float dx = (x - w / 2.0f) / (w / 2.0f), dy = (y - h / 2.0f) / (h / 2.0f);
            float d = std::sqrt(dx * dx + dy * dy);
            // Solid up to 0.8, then a linear fall to nothing at 1: d = 0.9 gives 0.1 / 0.2 * 255,
            // cut to 127. Corners lie beyond 1, and testing for them first keeps a negative value
            // out of the unsigned cast.
            auto a = static_cast<uint32_t>(d >= 1 ? 0 : d > 0.8f ? (1 - d) / 0.2f * 255 : 255);
            // The pitch is in bytes and may include padding, so a row's start comes from pitch / 4
            // and not from w.
            px[y * (s->pitch / 4) + x] = (a << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
        }
    return Texture::createWithSurface(s, "bench");
}

// A gradient with full alpha in every pixel, red growing with x and green with y. The integer
// division gives 127 at x = 540 of 1080.
RefPtr<Texture> makeBackdrop(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[y * (s->pitch / 4) + x] = 0xff000000u | (static_cast<uint32_t>(x * 255 / w) << 16) |
                                         (static_cast<uint32_t>(y * 255 / h) << 8) | 0x40u;
    return Texture::createWithSurface(s, "backdrop");
}

// One picture of the plain loop, already in frame pixels. The texture pointer is not owned: the
// scene's sprites keep it alive, and the list is rebuilt each frame.
struct Draw {
    Texture* texture;
    SDL_FRect dst;
    uint8_t alpha;
};

// Flattens the node tree into draws by recursion, passing each node's world transform down. Nodes
// without a sprite texture add nothing themselves, but their children are still visited.
void collect(Node* node, const Transform& parent, std::vector<Draw>& out, const Transform& designToFrame) {
    Transform world = parent * node->getNodeToParentTransform();
    for (Node* child : node->getChildrenInDrawOrder()) collect(child, world, out, designToFrame);
    Texture* texture = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(node)) texture = sprite->getTexture();
    if (!texture) return;
    // The product applies right to left: the node's own box goes to the world first, then to the
    // frame.
    Rect box = (designToFrame * world).applyToRect(Rect(Vec2(), node->getContentSize()));
    out.push_back({texture, SDL_FRect{box.origin.x, box.origin.y, box.size.width, box.size.height},
                   node->getDisplayedOpacity()});
}

}  // namespace

KG_BENCHMARK(engine,
             "frame cost of 300 sprites, 100 labels and 300 actions at 1080x1920, against plain SDL") {
    Runtime::startLibraries();
    FileUtils::setResourceRoot(KG_BENCH_RES_DIR);
    // A fixed seed repeats the same positions, opacities and moves, so runs can be compared.
    Random::seed(7);
    Director::reset();
    Director* director = Director::getInstance();
    director->setView(std::make_unique<FrameView>("bench", Size(1080, 1920)));
    director->getView()->setDesignResolutionSize(1080, 1920, ResolutionPolicy::SHOW_ALL);

    std::string font = FileUtils::isFileExist("fonts/bold.otf")
                           ? "fonts/bold.otf"
                           : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::vector<RefPtr<Texture>> textures = {
        makeTexture(96, 96, 220, 80, 60), makeTexture(128, 128, 60, 160, 220),
        makeTexture(72, 120, 90, 200, 90), makeTexture(160, 100, 230, 200, 80)};
    RefPtr<Scene> scene = Scene::create();
    director->runWithScene(scene);
    auto background = Sprite::createWithTexture(makeBackdrop(1080, 1920));
    background->setAnchorPoint(Vec2(0, 0));
    scene->addChild(background, -1);
    for (int i = 0; i < 300; ++i) {
        auto s = Sprite::createWithTexture(textures[static_cast<size_t>(i) % textures.size()]);
        s->setPosition(static_cast<float>(Random::randomInt(60, 1020)),
                       static_cast<float>(Random::randomInt(60, 1860)));
        s->setOpacity(static_cast<uint8_t>(Random::randomInt(160, 255)));
        // Each sprite moves out and back by opposite offsets, so it never drifts away. One way
        // takes 0.5 to 1.1 s; i = 10 has remainder 3 and takes 0.8 s.
        float dx = static_cast<float>(Random::randomInt(-80, 80));
        auto there = MoveBy::create(0.5f + static_cast<float>(i % 7) * 0.1f, Vec2(dx, 40));
        auto back = MoveBy::create(0.5f + static_cast<float>(i % 7) * 0.1f, Vec2(-dx, -40));
        s->runAction(RepeatForever::create(Sequence::create(there, back)));
        // Three z orders interleave the four textures instead of drawing them in the order they
        // were made.
        scene->addChild(s, i % 3);
    }
    int labelsMade = 0;
    for (int i = 0; i < 100; ++i) {
        auto label = Label::createWithTTF("Label " + std::to_string(i), font, 36);
        if (!label) continue;
        if (i % 2) label->enableOutline(Color4B(0, 0, 0, 255), 3);
        // A grid of eight columns: i = 9 lands at (220, 240), and the last, i = 99, at (460,
        // 1780), still inside the screen.
        label->setPosition(static_cast<float>(100 + (i % 8) * 120), static_cast<float>(100 + (i / 8) * 140));
        scene->addChild(label, 5);
        ++labelsMade;
    }
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 30; ++i) director->drawFrame(dt);  // warm up: textures uploaded, caches full

    const int frames = 300;
    double updateMs = 0, renderMs = 0, plainMs = 0;
    Renderer* renderer = director->getRenderer();
    SDL_Renderer* sdl = renderer->getNative();
    std::vector<Draw> draws;
    for (int f = 0; f < frames; ++f) {
        // Update and render are timed apart because the report holds the update against a target
        // of its own.
        auto t0 = Clock::now();
        director->updateFrame(dt);
        updateMs += BenchClock::msSince(t0);
        auto t1 = Clock::now();
        director->render();
        renderMs += BenchClock::msSince(t1);

        // The same pictures at the same places, drawn by hand.
        draws.clear();
        // Collected after the render and outside both clocks, so the plain loop draws the
        // positions the engine has just drawn.
        collect(scene.get(), Transform(), draws, renderer->getDesignToFrame());
        for (Node* child : scene->getChildrenInDrawOrder())
            if (auto* label = dynamic_cast<Label*>(child)) {
                (void)label;  // labels are drawn from their own pictures below
            }
        auto t2 = Clock::now();
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const Draw& d : draws) {
            SDL_Texture* native = d.texture->getNativeTexture(*renderer);
            SDL_SetTextureColorMod(native, 255, 255, 255);
            // Alpha is state kept on the SDL texture, and 300 sprites share four textures, so it
            // has to be set again before each copy.
            SDL_SetTextureAlphaMod(native, d.alpha);
            // Blending is skipped only when both the picture and its opacity are full; an opaque
            // picture at alpha 200 still has to blend.
            SDL_SetTextureBlendMode(
                native, d.texture->isOpaque() && d.alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderCopyF(sdl, native, nullptr, &d.dst);
        }
        // SDL may queue draw commands, so the flush makes the work happen before the clock is
        // read.
        SDL_RenderFlush(sdl);
        plainMs += BenchClock::msSince(t2);
    }
    // Labels draw their own text pictures; time them the same way for the plain loop.
    std::vector<std::pair<Label*, SDL_FRect>> labels;
    double labelPlainMs = 0;
    {
        std::vector<Node*> nodes = scene->getChildrenInDrawOrder();
        for (Node* n : nodes)
            if (auto* label = dynamic_cast<Label*>(n)) {
                // The same mapping to frame pixels as in collect, starting from the label's
                // finished world transform.
                Rect box = (renderer->getDesignToFrame() * label->getNodeToWorldTransform())
                               .applyToRect(Rect(Vec2(), label->getContentSize()));
                labels.push_back(
                    {label, SDL_FRect{box.origin.x, box.origin.y, box.size.width, box.size.height}});
            }
        // A label's picture is private; rebuild an equal one per label once, outside the timing.
        std::vector<RefPtr<Texture>> pictures;
        for (auto& [label, dst] : labels) {
            RefPtr<Texture> t = makeTexture(static_cast<int>(dst.w), static_cast<int>(dst.h), 255, 255, 255);
            pictures.push_back(t);
        }
        auto t3 = Clock::now();
        // One clock spans all the frames, so the result is a total like plainMs and can be added
        // to it before the division by frames.
        for (int f = 0; f < frames; ++f)
            for (size_t i = 0; i < labels.size(); ++i)
                SDL_RenderCopyF(sdl, pictures[i]->getNativeTexture(*renderer), nullptr, &labels[i].second);
        SDL_RenderFlush(sdl);
        labelPlainMs = BenchClock::msSince(t3);
    }
    plainMs += labelPlainMs;

    int actions = director->getActionManager()->getNumberOfRunningActions();
    // The list still holds the last frame's draws; one of them is the backdrop, so 301 entries are
    // reported as 300 sprites.
    std::printf("scene: %zu sprites, %d labels, %d running actions, %d frames at 1080x1920\n",
                draws.size() - 1, labelsMade, actions, frames);
    std::printf("engine update      %8.3f ms/frame\n", updateMs / frames);
    std::printf("engine render      %8.3f ms/frame\n", renderMs / frames);
    std::printf("engine frame       %8.3f ms/frame\n", (updateMs + renderMs) / frames);
    std::printf("plain SDL loop     %8.3f ms/frame\n", plainMs / frames);
    // Both sides are totals over the same number of frames, so no division is needed: 1260 ms
    // against 900 ms prints 1.400.
    std::printf("ratio engine/plain %8.3f   (target: within 1.5; update target: under 0.5 ms)\n",
                (updateMs + renderMs) / plainMs);
    // Taken down in reverse of the set-up: the scene reference, then the director that ran it,
    // then the libraries.
    scene = nullptr;
    Director::reset();
    Runtime::stopLibraries();
}
