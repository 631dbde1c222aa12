#include "engine/EngineFixture.h"

#include "engine/Director.h"
#include "engine/GpuCanvas.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace eng;

namespace {

// The accelerated path drawn through SDL's own software renderer, which has
// SDL_RenderGeometry and target textures too, so the canvas runs without a
// display; the real accelerated renderer is tested in a window
// (WindowPicture.TheAcceleratedWindowShowsTheHeadlessPictureAtItsSize).
class GpuDrawing : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene(Scene::create());
        output = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(output);
        ASSERT_NE(sdl, nullptr);
        canvas = std::make_unique<GpuCanvas>(sdl);
    }
    void TearDown() override {
        Director::getInstance()->setGpuCanvas(nullptr);
        EngineFixture::TearDown();
        canvas.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(output);
    }
    void useGpu(bool gpu) {
        Director::getInstance()->setGpuCanvas(gpu ? canvas.get() : nullptr);
        Director::getInstance()->render();
    }
    Scene* scene = nullptr;
    SDL_Surface* output = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<GpuCanvas> canvas;
};

int channelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16})
        worst = std::max(
            worst, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    return worst;
}

}  // namespace

// Copies, opacity, tint, colour boxes, an enlarged picture and a clip come
// out of the accelerated path as the software reference draws them.
TEST_F(GpuDrawing, TheAcceleratedPathDrawsWhatTheSoftwarePathDraws) {
    auto red = Sprite::create("red.png");
    red->setPosition(200, 200);
    scene->addChild(red);
    auto green = Sprite::create("green.png");
    green->setPosition(400, 200);
    green->setOpacity(128);
    scene->addChild(green);
    auto tinted = Sprite::create("white.png");
    tinted->setPosition(600, 200);
    tinted->setColor(Color3B(255, 128, 0));
    scene->addChild(tinted);
    auto box = LayerColor::create(Color4B(0, 0, 255, 100), 200, 100);
    box->setPosition(150, 400);
    scene->addChild(box);
    auto big = Sprite::create("blue.png");
    big->setPosition(800, 800);
    big->setScale(2.5f);
    scene->addChild(big);
    // A clipping view 100 high holding a bar that reaches past it.
    auto view = ScrollView::create();
    view->setContentSize(Size(300, 100));
    view->setInnerContainerSize(Size(300, 100));
    view->setPosition(Vec2(100, 1000));
    auto bar = Sprite::create("bar.png");
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setScaleY(8.0f);  // 160 high, from the view's bottom
    view->addChild(bar);
    scene->addChild(view);
    stepFrames(1);

    struct Probe {
        float x, y;
        const char* what;
    };
    const Probe probes[] = {
        {200, 200, "opaque copy"}, {400, 200, "opacity 128"},  {600, 200, "tinted"},
        {250, 450, "colour box"},  {800, 800, "scaled"},       {760, 760, "scaled inside"},
        {150, 1050, "clipped in"}, {150, 1140, "clipped out"}, {50, 50, "nothing"}};
    useGpu(false);
    uint32_t reference[std::size(probes)];
    for (size_t i = 0; i < std::size(probes); ++i) reference[i] = pixelAt(probes[i].x, probes[i].y);
    EXPECT_EQ(reference[6], 0xffffff00u);  // the bar inside the view
    EXPECT_EQ(reference[7], 0xff000000u);  // the clip does hide the bar's top
    useGpu(true);
    ASSERT_TRUE(Director::getInstance()->getRenderer()->getGpuCanvas());
    for (size_t i = 0; i < std::size(probes); ++i) {
        uint32_t drawn = pixelAt(probes[i].x, probes[i].y);
        EXPECT_LE(channelDistance(drawn, reference[i]), 2)
            << probes[i].what << std::hex << ": 0x" << drawn << " against 0x" << reference[i];
    }
    EXPECT_FALSE(canvas->hasFailed());
}

// A label's new text is a new picture: uploaded at its next draw, while the
// unchanged label is not uploaded again; a copy not drawn for a while is let
// go.
TEST_F(GpuDrawing, ALabelsNewPictureIsUploadedAndTheOldOneLetGo) {
    std::string font = std::string(KG_TEST_RES_DIR "/fonts/bold.otf");
    auto label = Label::createWithTTF("HP 10", font, 60);
    ASSERT_TRUE(label);
    label->setPosition(540, 960);
    scene->addChild(label);
    Director::getInstance()->setGpuCanvas(canvas.get());
    stepFrames(1);
    Director::getInstance()->render();
    int uploads = canvas->getUploadCount();
    EXPECT_EQ(uploads, 1);
    uint64_t first = label->getRenderedTexture()->getSerial();
    stepFrames(1);
    Director::getInstance()->render();
    EXPECT_EQ(canvas->getUploadCount(), uploads);  // the same picture stays on the GPU

    label->setString("HP 9999");
    EXPECT_NE(label->getRenderedTexture()->getSerial(), first);
    // The new text shows: wider than the old one, its last digit lands where
    // there was nothing before.
    float right = label->getPositionX() + label->getContentSize().width / 2 - 20;
    stepFrames(1);
    Director::getInstance()->render();
    EXPECT_EQ(canvas->getUploadCount(), uploads + 1);
    EXPECT_EQ(canvas->getTextureCount(), 2u);  // the old one until it has been idle a while
    bool inked = false;
    for (float y = 940; y < 980 && !inked; y += 2) inked = pixelAt(right, y) != 0xff000000u;
    EXPECT_TRUE(inked);

    for (uint64_t i = 0; i <= GpuCanvas::IDLE_FRAMES + 60; ++i) {
        stepFrames(1);
        Director::getInstance()->render();
    }
    EXPECT_EQ(canvas->getTextureCount(), 1u);
    EXPECT_EQ(canvas->getUploadCount(), uploads + 1);
}

// Past the memory bound the least recently drawn copies go first; what a
// frame draws is never let go in that frame.
TEST_F(GpuDrawing, CopiesStayWithinTheirBoundLeastRecentlyDrawnFirst) {
    canvas->setBytesLimit(2 * 100 * 100 * 4);  // two of the 100x100 pictures
    auto red = Sprite::create("red.png");
    red->setPosition(200, 200);
    scene->addChild(red);
    Director::getInstance()->setGpuCanvas(canvas.get());
    stepFrames(1);
    Director::getInstance()->render();
    auto green = Sprite::create("green.png");
    green->setPosition(400, 200);
    scene->addChild(green);
    stepFrames(1);
    Director::getInstance()->render();
    EXPECT_EQ(canvas->getTextureCount(), 2u);
    red->setVisible(false);
    stepFrames(1);
    Director::getInstance()->render();  // green only: red is now the older one
    auto blue = Sprite::create("blue.png");
    blue->setPosition(600, 200);
    scene->addChild(blue);
    stepFrames(1);
    Director::getInstance()->render();
    EXPECT_EQ(canvas->getTextureCount(), 2u);
    EXPECT_EQ(canvas->getTextureBytes(), size_t{2 * 100 * 100 * 4});
    EXPECT_EQ(pixelAt(400, 200), 0xff00ff00u);
    EXPECT_EQ(pixelAt(600, 200), 0xff0000ffu);
    // Red again beside both: one frame needs all three, so all three stay
    // (over the bound for as long as a frame needs them) and nothing is
    // uploaded again frame after frame.
    red->setVisible(true);
    stepFrames(1);
    Director::getInstance()->render();
    EXPECT_EQ(canvas->getTextureCount(), 3u);
    int uploads = canvas->getUploadCount();
    stepFrames(1);
    Director::getInstance()->render();
    EXPECT_EQ(canvas->getUploadCount(), uploads);
    EXPECT_EQ(pixelAt(200, 200), 0xffff0000u);
    EXPECT_EQ(pixelAt(400, 200), 0xff00ff00u);
    EXPECT_EQ(pixelAt(600, 200), 0xff0000ffu);
}

// A lost device takes every texture with it: the canvas drops its copies and
// uploads each picture again at its next draw, and the frame is whole.
TEST_F(GpuDrawing, AfterALostDeviceEveryPictureIsUploadedAgain) {
    auto red = Sprite::create("red.png");
    red->setPosition(200, 200);
    scene->addChild(red);
    auto green = Sprite::create("green.png");
    green->setPosition(400, 200);
    scene->addChild(green);
    Director::getInstance()->setGpuCanvas(canvas.get());
    stepFrames(1);
    Director::getInstance()->render();
    EXPECT_EQ(canvas->getUploadCount(), 2);
    canvas->onDeviceReset();
    EXPECT_EQ(canvas->getTextureCount(), 0u);
    EXPECT_EQ(canvas->getTextureBytes(), 0u);
    stepFrames(1);
    Director::getInstance()->render();
    EXPECT_EQ(canvas->getUploadCount(), 4);
    EXPECT_EQ(pixelAt(200, 200), 0xffff0000u);
    EXPECT_EQ(pixelAt(400, 200), 0xff00ff00u);
    EXPECT_FALSE(canvas->hasFailed());
}

// Halfway through a cross-fade the incoming scene, drawn into the canvas's
// offscreen layer, lies over the outgoing one at half its opacity, as in
// the software path; the layer goes back to the frame (later draws land on
// the frame, not in the layer).
TEST_F(GpuDrawing, ACrossFadeBlendsTheIncomingSceneOverTheOutgoingOne) {
    auto red = Sprite::create("red.png");
    red->setPosition(540, 960);
    red->setScale(4.0f);
    scene->addChild(red);
    RefPtr<Scene> incoming = Scene::create();
    auto green = Sprite::create("green.png");
    green->setPosition(540, 960);
    green->setScale(2.0f);
    incoming->addChild(green);
    stepFrames(1);
    Director::getInstance()->replaceSceneWithCrossFade(incoming, 1.0f);
    stepFrames(31);
    ASSERT_TRUE(Director::getInstance()->isInTransition());
    const Vec2 probes[] = {{540, 960}, {400, 960}, {540, 780}};  // both, red only, nothing drawn
    useGpu(false);
    uint32_t reference[3];
    for (int i = 0; i < 3; ++i) reference[i] = pixelAt(probes[i].x, probes[i].y);
    useGpu(true);
    EXPECT_EQ(canvas->getLayerCount(), 1);
    for (int i = 0; i < 3; ++i) {
        uint32_t drawn = pixelAt(probes[i].x, probes[i].y);
        EXPECT_LE(channelDistance(drawn, reference[i]), 2)
            << i << std::hex << ": 0x" << drawn << " against 0x" << reference[i];
    }
    EXPECT_GT((reference[0] >> 8) & 0xff, 100u);  // green and red both show
    EXPECT_GT((reference[0] >> 16) & 0xff, 100u);
    EXPECT_FALSE(canvas->hasFailed());
}

// Once shown, the accelerated frame has no pixels left to read: looking at
// it (a script's screenshot, a test) draws it again first.
TEST_F(GpuDrawing, AFrameAlreadyShownIsDrawnAgainToBeRead) {
    auto red = Sprite::create("red.png");
    red->setPosition(200, 200);
    scene->addChild(red);
    useGpu(true);
    canvas->present();
    SDL_FillRect(output, nullptr, 0);  // what a swapped-out back buffer may hold
    EXPECT_TRUE(Director::getInstance()->getRenderer()->isPresented());
    EXPECT_EQ(pixelAt(200, 200), 0xffff0000u);
    EXPECT_FALSE(Director::getInstance()->getRenderer()->isPresented());
}
