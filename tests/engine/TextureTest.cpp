#include "engine/EngineFixture.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ProgressBar.h"
#include "engine/Renderer.h"
#include "engine/ResourceStats.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace eng;

namespace {

class Textures : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene(Scene::create());
        cache = Director::getInstance()->getTextureCache();
    }
    Scene* scene = nullptr;
    TextureCache* cache = nullptr;
};

}  // namespace

TEST_F(Textures, EmptyingTheCacheLeavesLiveSpritesTheirPictures) {
    auto sprite = Sprite::create("green.png");
    sprite->setPosition(540, 960);
    scene->addChild(sprite);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_FALSE(cache->getTextureForKey("green.png"));
    stepFrames(1);
    EXPECT_EQ(pixelAt(540, 960), 0xff00ff00u);

    // Asked for again while it is still shown: the same picture, not decoded
    // anew (the file changing on disk shows which one it is).
    writePicture("green.png", 100, 100, Color4B(255, 0, 0, 255));
    auto again = Sprite::create("green.png");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getTexture(), sprite->getTexture());
    EXPECT_EQ(cache->getTextureCount(), 1u);
    Texture* viaLoader = nullptr;
    cache->removeAllTextures();
    cache->addImageAsync("green.png", [&](Texture* t) { viaLoader = t; });
    stepFrames(1);
    EXPECT_EQ(viaLoader, sprite->getTexture());

    // Once nothing shows it, the next request decodes the file as it is now.
    sprite->removeFromParent();
    sprite = nullptr;
    again = nullptr;
    cache->removeAllTextures();
    stepFrames(1);
    auto fresh = Sprite::create("green.png");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->getTexture()->getPixel(50, 50), 0xffff0000u);
}

TEST_F(Textures, AsyncLoaderCompletesEveryRequestInOrderIncludingDuplicatesAndMissingFiles) {
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        std::string name = "list/" + std::to_string(i) + ".png";
        writePicture(name, 8 + i, 8, Color4B(static_cast<uint8_t>(i), 0, 0, 255));
        names.push_back(name);
    }
    for (int i = 0; i < 18; ++i) names.push_back(names[static_cast<size_t>(i * 2)]);  // requested twice
    names.insert(names.begin() + 30, "list/missing.png");
    ASSERT_EQ(names.size(), 59u);

    std::vector<std::string> completed;
    int withoutTexture = 0;
    for (auto& name : names) {
        cache->addImageAsync(name, [&, name](Texture* texture) {
            completed.push_back(name);
            if (!texture)
                ++withoutTexture;
            else
                EXPECT_EQ(texture->getPath(), name);
        });
    }
    EXPECT_TRUE(completed.empty());  // nothing completes before a frame runs
    step(2.0);
    EXPECT_EQ(completed, names);
    EXPECT_EQ(withoutTexture, 1);
    EXPECT_EQ(ResourceStats::getFailureCount(), 1);
    EXPECT_EQ(logLinesStartingWith("Texture not found").size(), 1u);
    EXPECT_EQ(cache->getTextureCount(), 40u);
}

TEST_F(Textures, DeterministicDeliveryHandsOverAFixedNumberPerFrame) {
    std::vector<uint64_t> frames;
    for (int i = 0; i < 10; ++i)
        cache->addImageAsync("red.png",
                             [&](Texture*) { frames.push_back(Director::getInstance()->getFrameIndex()); });
    stepFrames(3);
    std::vector<uint64_t> expected;
    for (int i = 0; i < 10; ++i)
        expected.push_back(1 + static_cast<uint64_t>(i / TextureCache::COMPLETIONS_PER_FRAME));
    EXPECT_EQ(frames, expected);
}

// The window hands over whatever the loader has finished, not a few a frame.
TEST_F(Textures, WindowDeliveryHandsOverEveryFinishedLoadInOneFrame) {
    cache->setDeterministicDelivery(false);
    std::vector<std::string> names, completed;
    for (int i = 0; i < 12; ++i) {
        names.push_back("many/" + std::to_string(i) + ".png");
        writePicture(names.back(), 16, 16, Color4B(0, 0, static_cast<uint8_t>(i * 20), 255));
    }
    for (auto& name : names) cache->addImageAsync(name, [&, name](Texture*) { completed.push_back(name); });
    for (int wait = 0; wait < 10000 && cache->getDecodedAsyncCount() < names.size(); ++wait) SDL_Delay(1);
    ASSERT_EQ(cache->getDecodedAsyncCount(), names.size());
    stepFrames(1);
    EXPECT_EQ(completed, names);
    EXPECT_EQ(cache->getPendingAsyncCount(), 0u);
}

TEST_F(Textures, TheLoaderResamplesForASmallerViewAndTheCopiesStayWithinTheirBound) {
    cache->setPictureScale(0.5f);
    Texture* loaded = nullptr;
    cache->addImageAsync("red.png", [&](Texture* t) { loaded = t; });
    stepFrames(1);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->hasScaledSurface(0.5f));
    EXPECT_FALSE(loaded->hasScaledSurface(0.25f));
    EXPECT_GE(Texture::getScaledBytes(), size_t{50 * 50 * 4});

    size_t limit = Texture::getScaledBytesLimit();
    Texture::setScaledBytesLimit(Texture::getScaledBytes());  // no room for another copy
    RefPtr<Texture> green = cache->addImage("green.png");
    EXPECT_EQ(green->getScaledSurface(0.5f), nullptr);
    Texture::setScaledBytesLimit(limit);
    SDL_Surface* copy = green->getScaledSurface(0.5f);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(green->getScaledSurface(0.5f), copy);  // made once
}

TEST(TextureResample, AveragesTheCoveredAreaWithoutDarkeningTransparentEdges) {
    struct Case {
        int w, h;
        float scale;
        int outW, outH;
    };
    const Case cases[] = {
        {100, 100, 0.5f, 50, 50}, {101, 37, 0.5f, 50, 18}, {1080, 10, 0.5175f, 558, 5}, {3, 3, 0.2f, 1, 1}};
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
        auto* px = static_cast<uint32_t*>(s->pixels);
        // Left half transparent black, right half opaque orange.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                px[y * (s->pitch / 4) + x] = x < c.w / 2 ? 0x00000000u : 0xffff8000u;
        SDL_Surface* out = Texture::resample(s, c.scale);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->w, c.outW);
        EXPECT_EQ(out->h, c.outH);
        const auto* o = static_cast<const uint32_t*>(out->pixels);
        for (int x = 0; x < out->w; ++x) {
            uint32_t p = o[x];
            if ((p >> 24) == 0) continue;
            EXPECT_EQ(p & 0xffffffu, 0xff8000u) << "column " << x << " of " << c.w << "x" << c.h;
        }
        if (out->w > 2) {
            EXPECT_EQ(o[out->w - 1], 0xffff8000u);
            EXPECT_EQ(o[0], 0u);
        } else {
            EXPECT_NEAR(static_cast<int>(o[0] >> 24), 170, 1);  // two thirds covered
        }
        SDL_FreeSurface(out);
        SDL_FreeSurface(s);
    }
}

// A window at half the frame's size draws at its own size: a sprite at its
// natural scale comes from the picture's resampled copy, pixel for pixel.
TEST_F(Textures, AHalfSizeWindowDrawsFromTheResampledCopy) {
    Director* director = Director::getInstance();
    director->setRenderScale(0.5f);
    auto sprite = Sprite::create("red.png");
    sprite->setPosition(540, 960);
    scene->addChild(sprite);
    stepFrames(1);
    director->ensureRendered();
    Renderer* renderer = director->getRenderer();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->getFrameSize(), Size(540, 960));
    EXPECT_TRUE(sprite->getTexture()->hasScaledSurface(0.5f));
    struct Probe {
        int x, y;
        uint32_t colour;
    };
    const Probe probes[] = {{245, 455, 0xffff0000u}, {294, 504, 0xffff0000u}, {244, 470, 0xff000000u},
                            {295, 470, 0xff000000u}, {270, 454, 0xff000000u}, {270, 505, 0xff000000u}};
    for (const Probe& p : probes) EXPECT_EQ(renderer->readPixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
}

// A picture asked for on the main thread is handed out at once with its size
// from the file's header; the loader decodes it meanwhile.
// addImage answers from the file's header at once; the loader decodes the
// pixels as soon as a sprite showing the picture enters the running scene (or
// the loading scene's list asks for it), and a picture nothing shows, such as
// the account's figures during a battle, is never decoded at all.
TEST_F(Textures, AddImageHandsOutThePictureAtOnceAndTheLoaderDecodesItWhenShown) {
    writePicture("wide.png", 300, 40, Color4B(10, 20, 30, 255));
    writePicture("unseen.png", 50, 50, Color4B(1, 2, 3, 255));
    writePicture("listed.png", 60, 60, Color4B(4, 5, 6, 255));
    RefPtr<Texture> wide = cache->addImage("wide.png");
    RefPtr<Texture> unseen = cache->addImage("unseen.png");
    RefPtr<Texture> listed = cache->addImage("listed.png");
    ASSERT_TRUE(wide && unseen && listed);
    EXPECT_EQ(wide->getContentSize(), Size(300, 40));
    auto held = Sprite::createWithTexture(unseen);  // made, never shown
    ASSERT_TRUE(held);
    SDL_Delay(30);
    EXPECT_FALSE(wide->isDecoded());

    writePicture("bar.png", 80, 10, Color4B(7, 8, 9, 255));
    auto bar = ProgressBar::create("bar.png");  // its sprite is drawn by hand, never entered
    ASSERT_TRUE(bar);
    Texture* barPicture = bar->getSprite()->getTexture();

    auto sprite = Sprite::createWithTexture(wide);
    scene->addChild(sprite);  // enters the running scene
    scene->addChild(bar);
    Texture* delivered = nullptr;
    cache->addImageAsync("listed.png", [&](Texture* t) { delivered = t; });
    for (int wait = 0; wait < 10000 && !(wide->isDecoded() && listed->isDecoded() && barPicture->isDecoded());
         ++wait)
        SDL_Delay(1);
    EXPECT_TRUE(wide->isDecoded());  // the loader did it, nobody drew it
    EXPECT_TRUE(listed->isDecoded());
    EXPECT_TRUE(barPicture->isDecoded());
    EXPECT_EQ(wide->getPixel(299, 39), 0xff0a141eu);
    EXPECT_TRUE(wide->isOpaque());
    EXPECT_EQ(cache->addImage("wide.png"), wide);
    stepFrames(1);
    EXPECT_EQ(delivered, listed.get());
    EXPECT_FALSE(unseen->isDecoded());
    EXPECT_EQ(unseen->getPixel(0, 0), 0xff010203u);  // asked for at last: decoded there and then

    EXPECT_FALSE(cache->addImage("no/such.png"));
    EXPECT_EQ(ResourceStats::getFailureCount(), 1);
}

// A picture that no loader will bring (the cache that made it has gone) is
// not left out for good: the window decodes it in the frame that draws it.
TEST_F(Textures, APictureNoLoaderWillBringIsDecodedWhereItIsDrawn) {
    writePicture("orphan.png", 10, 10, Color4B(200, 100, 50, 255));
    RefPtr<Texture> texture;
    {
        TextureCache gone;
        texture = gone.addImage("orphan.png");
    }
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->isDecoded());
    EXPECT_FALSE(texture->requestPixels());
    Renderer renderer(Size(20, 20));
    renderer.setWaitForPictures(false);
    renderer.beginFrame();
    renderer.drawTexture(*texture, Rect(0, 0, 10, 10), Transform(), 255, Color3B::WHITE);
    EXPECT_EQ(renderer.getPicturesNotReady(), 0);
    EXPECT_EQ(renderer.readPixel(5, 15), 0xffc86432u);
}

TEST_F(Textures, APictureThatCannotBeDecodedIsReportedOnceAndDrawsNothing) {
    // A real header, then garbage.
    writePicture("broken.png", 64, 64, Color4B(255, 0, 0, 255));
    std::string path = FileUtils::getResourceRoot() + "broken.png";
    {
        std::string bytes;
        ASSERT_TRUE(FileUtils::readFile(path, bytes));
        bytes.resize(40);
        bytes += std::string(200, 'x');
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    auto sprite = Sprite::create("broken.png");
    ASSERT_TRUE(sprite);  // its size is known from the header
    sprite->setPosition(540, 960);
    scene->addChild(sprite);
    stepFrames(1);
    EXPECT_EQ(pixelAt(540, 960), 0xff000000u);
    EXPECT_EQ(sprite->getTexture()->getSurface(), nullptr);
    EXPECT_EQ(ResourceStats::getFailureCount(), 1);
    EXPECT_EQ(logLinesStartingWith("Texture not found or unreadable: broken.png").size(), 1u);
}

// A resized window asks for another scale: the copy is made again for it and
// the old one's memory is given back.
TEST_F(Textures, AResizedWindowGetsCopiesForItsNewScale) {
    RefPtr<Texture> red = cache->addImage("red.png");
    size_t before = Texture::getScaledBytes();
    SDL_Surface* half = red->getScaledSurface(0.5f);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->w, 50);
    EXPECT_EQ(Texture::getScaledBytes(), before + 50 * 50 * 4);
    SDL_Surface* quarter = red->getScaledSurface(0.25f);
    ASSERT_NE(quarter, nullptr);
    EXPECT_EQ(quarter->w, 25);
    EXPECT_FALSE(red->hasScaledSurface(0.5f));
    EXPECT_EQ(Texture::getScaledBytes(), before + 25 * 25 * 4);
    red = nullptr;
    cache->removeAllTextures();
    EXPECT_EQ(Texture::getScaledBytes(), before);
}

// Over its budget the cache lets go of the pictures only it still holds (of
// screens that closed), never of one a sprite shows; a picture let go is
// simply read again when asked for.
TEST_F(Textures, OverItsBudgetTheCacheLetsGoOfPicturesNothingShows) {
    cache->setBudgetBytes(100 * 100 * 4 * 8);  // eight of the test's pictures
    for (int i = 0; i < 40; ++i)
        writePicture("p" + std::to_string(i) + ".png", 100, 100, Color4B(0, 0, 255, 255));
    auto shown = Sprite::create("p0.png");
    ASSERT_TRUE(shown);
    scene->addChild(shown);
    for (int i = 1; i < 40; ++i) cache->addImage("p" + std::to_string(i) + ".png");
    EXPECT_LE(cache->getTextureCount(), 8u + TextureCache::CHECK_EVERY + 1);
    EXPECT_TRUE(cache->getTextureForKey("p0.png"));   // still on screen
    EXPECT_TRUE(cache->getTextureForKey("p39.png"));  // the newest stay until the next look
    EXPECT_FALSE(cache->getTextureForKey("p1.png"));
    RefPtr<Texture> again = cache->addImage("p1.png");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getPixel(50, 50), 0xff0000ffu);
}

// The browser's bundle keeps large pictures at half their size and lists
// their design sizes: such a picture is laid out, drawn, cut and read as the
// full picture would be.
TEST_F(Textures, APictureStoredAtHalfItsSizeIsLaidOutAndDrawnAsTheFullOne) {
    // 50 x 40 stored pixels standing for 100 x 80: red on the left, blue on the right.
    SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, 50, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(half);
    SDL_FillRect(half, nullptr, SDL_MapRGBA(half->format, 255, 0, 0, 255));
    SDL_Rect right{25, 0, 25, 40};
    SDL_FillRect(half, &right, SDL_MapRGBA(half->format, 0, 0, 255, 255));
    std::string root = FileUtils::getResourceRoot();
    ASSERT_EQ(IMG_SavePNG(half, (root + "stored.png").c_str()), 0);
    SDL_FreeSurface(half);
    {
        std::FILE* list = std::fopen((root + "pictures.txt").c_str(), "w");
        ASSERT_TRUE(list);
        std::fputs("# name width height\nstored.png 100 80\n", list);
        std::fclose(list);
    }
    ASSERT_TRUE(Texture::loadStoredSizes(root + "pictures.txt"));
    struct Cleared {
        ~Cleared() { Texture::clearStoredSizes(); }
    } cleared;

    auto whole = Sprite::create("stored.png");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->getContentSize(), Size(100, 80));
    EXPECT_FLOAT_EQ(whole->getTexture()->getStoredScale(), 0.5f);
    EXPECT_EQ(whole->getTexture()->getPixel(10, 70), 0xffff0000u);
    EXPECT_EQ(whole->getTexture()->getPixel(90, 10), 0xff0000ffu);
    whole->setPosition(300, 960);  // covers x 250..350, y 920..1000
    scene->addChild(whole);
    // The right half by its design rectangle: 50 x 80, all blue.
    auto part = Sprite::create("stored.png", Rect(50, 0, 50, 80));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->getContentSize(), Size(50, 80));
    part->setPosition(700, 960);  // covers x 675..725
    scene->addChild(part);
    stepFrames(1);
    struct Probe {
        float x, y;
        uint32_t colour;
    };
    const Probe probes[] = {{253, 923, 0xffff0000u}, {297, 997, 0xffff0000u}, {303, 923, 0xff0000ffu},
                            {347, 997, 0xff0000ffu}, {246, 960, 0xff000000u}, {354, 960, 0xff000000u},
                            {678, 923, 0xff0000ffu}, {722, 997, 0xff0000ffu}, {671, 960, 0xff000000u},
                            {729, 960, 0xff000000u}};
    for (const Probe& p : probes) EXPECT_EQ(pixelAt(p.x, p.y), p.colour) << p.x << ", " << p.y;

    // A view a quarter of the design size draws from a copy made from the stored pixels.
    Director::getInstance()->setRenderScale(0.25f);
    stepFrames(1);
    Director::getInstance()->ensureRendered();
    EXPECT_TRUE(whole->getTexture()->hasScaledSurface(0.25f));
    Renderer* renderer = Director::getInstance()->getRenderer();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->readPixel(66, 240), 0xffff0000u);  // design (264, 960)
    EXPECT_EQ(renderer->readPixel(84, 240), 0xff0000ffu);  // design (336, 960)
}
