#include "engine/EngineFixture.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ProgressBar.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace eng;

namespace {

class FrameSkip : public EngineFixture {
protected:
    // A small frame whose design space is its own pixels.
    eng::Size frameSize() const override { return eng::Size(270, 480); }

    // The frame's pixels as they are now.
    static std::vector<uint32_t> framePixels() {
        SDL_Surface* frame = Director::getInstance()->getRenderer()->getFrameSurface();
        std::vector<uint32_t> out(static_cast<size_t>(frame->w) * static_cast<size_t>(frame->h));
        for (int y = 0; y < frame->h; ++y)
            std::memcpy(out.data() + static_cast<size_t>(y) * static_cast<size_t>(frame->w),
                        static_cast<const uint8_t*>(frame->pixels) + static_cast<ptrdiff_t>(y) * frame->pitch,
                        static_cast<size_t>(frame->w) * 4);
        return out;
    }
};

// A scene that changes now and then and otherwise rests, in every way a node
// can change: each frame that the loop would skip, drawn anyway, is the very
// frame shown last, and each frame in which something changed is drawn.
TEST_F(FrameSkip, ASkippedFrameIsTheFrameShownLast) {
    writePicture("red.png", 30, 30, Color4B(220, 30, 30, 255));
    writePicture("blue.png", 30, 30, Color4B(30, 30, 220, 200));
    writePicture("bar.png", 60, 12, Color4B(30, 200, 30, 255));
    RefPtr<Scene> scene = Scene::create();
    auto back = LayerColor::create(Color4B(40, 40, 40, 255));
    scene->addChild(back, -1);
    auto mover = Sprite::create("red.png");
    auto fader = Sprite::create("blue.png");
    auto swapped = Sprite::create("red.png");
    auto removed = Sprite::create("blue.png");
    auto label = Label::createWithTTF("one", std::string(KG_TEST_RES_DIR "/fonts/bold.otf"), 30);
    auto bar = ProgressBar::create("bar.png");
    ASSERT_TRUE(mover && fader && swapped && removed && label && bar);
    mover->setPosition(50, 80);
    fader->setPosition(135, 220);
    swapped->setPosition(200, 380);
    removed->setPosition(70, 380);
    label->setPosition(135, 300);
    bar->setType(ProgressBar::Type::BAR);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(50);
    bar->setPosition(135, 150);
    for (Node* n : std::initializer_list<Node*>{mover.get(), fader.get(), swapped.get(), removed.get(),
                                                label.get(), bar.get()})
        scene->addChild(refOf(n), 1);
    runScene(scene);

    // Changes at whole seconds, each followed by rest.
    mover->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.3f, Vec2(80, 0)),
                                      DelayTime::create(1.0f), RotateBy::create(0.2f, 30.0f)));
    fader->runAction(Sequence::create(DelayTime::create(1.0f), FadeTo::create(0.2f, 90),
                                      DelayTime::create(1.0f), TintTo::create(0.2f, 255, 128, 0)));
    std::vector<std::pair<int, std::function<void()>>> changes = {
        {40, [&] { label->setString("two"); }},
        {55, [&] { label->setTextColor(Color4B(255, 40, 40, 255)); }},
        {70, [&] { swapped->setTexture("blue.png"); }},
        {95, [&] { fader->setVisible(false); }},
        {110, [&] { fader->setVisible(true); }},
        {125, [&] { removed->removeFromParent(); }},
        {140, [&] { mover->setLocalZOrder(5); }},
        {150, [&] { bar->setPercentage(80); }},
        {160, [&] { swapped->setFlippedX(true); }},
        {175, [&] { back->setColor(Color3B(10, 60, 10)); }},
        {190, [&] { swapped->setScale(1.5f); }},
        {205, [&] { label->setOpacity(100); }},
        {215, [&] { scene->addChild(Sprite::create("red.png"), 2); }},
    };

    Director* director = Director::getInstance();
    director->render();
    std::vector<uint32_t> shown = framePixels();
    int drawn = 0, skipped = 0;
    for (int frame = 1; frame <= 300; ++frame) {
        for (auto& [at, change] : changes)
            if (at == frame) change();
        stepFrames(1);
        if (director->needsDrawing()) {
            director->render();
            shown = framePixels();
            ++drawn;
            continue;
        }
        ++skipped;
        director->render();
        ASSERT_EQ(framePixels(), shown) << "frame " << frame << " was skipped but looks different";
    }
    // Every change was drawn, and most frames rested.
    EXPECT_GE(drawn, static_cast<int>(changes.size()) + 6);
    EXPECT_GT(skipped, 150);
}

// Input, a picture still to come and a cross-fade each make the next frame one to draw.
TEST_F(FrameSkip, InputAndCrossFadesAreDrawn) {
    writePicture("red.png", 30, 30, Color4B(220, 30, 30, 255));
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(Sprite::create("red.png"));
    runScene(scene);
    Director* director = Director::getInstance();
    stepFrames(2);
    director->render();
    EXPECT_FALSE(director->needsDrawing());

    director->getEventDispatcher()->touchBegan(0, Vec2(100, 100));
    EXPECT_TRUE(director->needsDrawing());
    director->render();
    director->getEventDispatcher()->touchEnded(0, Vec2(100, 100));
    director->render();
    EXPECT_FALSE(director->needsDrawing());

    RefPtr<Scene> next = Scene::create();
    next->addChild(Sprite::create("red.png"));
    director->replaceSceneWithCrossFade(next, 0.5f);
    for (int frame = 0; frame < 30; ++frame) {
        stepFrames(1);
        EXPECT_TRUE(director->needsDrawing()) << frame;
        director->render();
    }
    stepFrames(2);
    director->render();
    EXPECT_FALSE(director->needsDrawing());
    director->requestRedraw();
    EXPECT_TRUE(director->needsDrawing());
}

}  // namespace
