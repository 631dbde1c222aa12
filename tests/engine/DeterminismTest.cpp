/*
 * Checks that the engine draws the same pixels when run twice from one seed, and that a frame view
 * maps design coordinates to the frame. The first check builds a whole scene twice in one process
 * and compares hashes of the final frame, so no reference value is stored. The second works on a
 * view object alone and needs no scene.
 */
#include "engine/EngineFixture.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FrameView.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

using namespace eng;

namespace {

class Determinism : public EngineFixture {
protected:
    // Builds a scene whose sprites appear as their pictures finish loading,
    // at random places, and move; returns a hash of the frame after a second.
    uint64_t runOnce() {
        Director::reset();
        HeadlessBackend backend(Size(1080, 1920));
        Director* d = Director::getInstance();
        d->getView()->setDesignResolutionSize(1080, 1920, ResolutionPolicy::SHOW_ALL);
        d->setAnimationInterval(1.0 / 60.0);
        // Seeded on each run and before the loads start, because the callbacks draw from this
        // sequence: if they ran in another order, pictures would get other places and the hash
        // could change.
        Random::seed(99);
        RefPtr<Scene> scene = Scene::create();
        d->runWithScene(scene);
        // The callbacks capture this bare pointer; the RefPtr above keeps the scene alive while
        // the frames are stepped.
        Scene* s = scene.get();
        const char* files[] = {"red.png", "green.png", "blue.png", "white.png", "bar.png"};
        for (int i = 0; i < 40; ++i) {
            d->getTextureCache()->addImageAsync(files[i % 5], [s](Texture* t) {
                auto sprite = Sprite::createWithTexture(refOf(t));
                sprite->setPosition(static_cast<float>(Random::randomInt(0, 1080)),
                                    static_cast<float>(Random::randomInt(0, 1920)));
                sprite->runAction(
                    MoveBy::create(0.5f, Vec2(static_cast<float>(Random::randomInt(-100, 100)), 50)));
                s->addChild(sprite);
            });
        }
        backend.stepSeconds(1.0);
        d->ensureRendered();
        SDL_Surface* frame = d->getRenderer()->getFrameSurface();
        uint64_t hash = 1469598103934665603ull;
        const auto* bytes = static_cast<const uint8_t*>(frame->pixels);
        // Each byte is xored in and the result multiplied, in the FNV-1a manner, so the order of
        // the bytes counts as well as their values. Unsigned overflow simply wraps. The pitch is
        // the row length in bytes, any padding included.
        for (int i = 0; i < frame->pitch * frame->h; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
        scene = nullptr;
        return hash;
    }
};

}  // namespace

TEST_F(Determinism, SameSeedSameInputSameFrames) {
    uint64_t first = runOnce();
    uint64_t second = runOnce();
    EXPECT_EQ(first, second);
}

TEST(FrameView, ShowAllKeepsTheWholeDesignVisibleAndLetterBoxesTheRest) {
    struct Case {
        Size frame, design;
        float scale;
        Rect viewport;
    };
    // The scale is the smaller of the two ratios; the spare space is halved and cut to whole
    // pixels. In the last case min(1.78, 0.5625) gives 0.5625, the width is 1080 * 0.5625 = 607.5,
    // and the left edge (1920 - 607.5) / 2 = 656.25 becomes 656.
    const Case cases[] = {
        {Size(1080, 1920), Size(1080, 1920), 1.0f, Rect(0, 0, 1080, 1920)},
        {Size(1080, 2340), Size(1080, 2239), 1.0f, Rect(0, 50, 1080, 2239)},
        {Size(540, 960), Size(1080, 1920), 0.5f, Rect(0, 0, 540, 960)},
        {Size(1920, 1080), Size(1080, 1920), 0.5625f, Rect(656, 0, 607.5f, 1080)},
    };
    for (const Case& c : cases) {
        FrameView view("test", c.frame);
        view.setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::SHOW_ALL);
        EXPECT_FLOAT_EQ(view.getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(view.getScaleY(), c.scale);
        EXPECT_EQ(view.getViewportInFrame(), c.viewport);
        // The design's top-left corner lands on the viewport's top-left corner.
        EXPECT_TRUE(view.designToFrame(Vec2(0, c.design.height)).fuzzyEquals(c.viewport.origin, 1e-3f));
        EXPECT_TRUE(
            view.frameToDesign(view.designToFrame(Vec2(123, 456))).fuzzyEquals(Vec2(123, 456), 1e-3f));
    }
}
