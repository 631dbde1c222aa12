#include "engine/EngineFixture.h"

#include "engine/Director.h"
#include "engine/ResourceStats.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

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
    auto again = Sprite::create("green.png");  // loads anew into the empty cache
    ASSERT_TRUE(again);
    EXPECT_NE(again->getTexture(), sprite->getTexture());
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
