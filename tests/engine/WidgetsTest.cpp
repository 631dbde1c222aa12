#include "engine/EngineFixture.h"

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MouseWheel.h"
#include "engine/ProgressBar.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <string>
#include <vector>

using namespace eng;

namespace {

class Widgets : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene(Scene::create());
    }
    Scene* scene = nullptr;
};

}  // namespace

TEST(LabelWrap, BreaksAtNewlinesAndBetweenWordsOrCharacters) {
    auto width = [](const std::string& s) { return static_cast<int>(s.size()) * 10; };  // 10 px a byte
    struct Case {
        std::string text;
        float max;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"one line", 0, {"one line"}},          {"first\nsecond", 0, {"first", "second"}},
        {"aa bb cc", 50, {"aa bb", "cc"}},      {"aa bb cc", 1000, {"aa bb cc"}},
        {"abcdefgh", 30, {"abc", "def", "gh"}}, {"x\n\ny", 100, {"x", "", "y"}},
    };
    for (auto& c : cases) EXPECT_EQ(Label::wrapText(c.text, c.max, width), c.lines) << c.text;
}

TEST(LabelWrap, NeverSplitsInsideAMultiByteCharacter) {
    auto width = [](const std::string& s) { return static_cast<int>(s.size()); };
    std::string hangul = "\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4";  // three syllables, 3 bytes each
    EXPECT_EQ(Label::wrapText(hangul, 4, width),
              (std::vector<std::string>{"\xea\xb0\x80", "\xeb\x82\x98", "\xeb\x8b\xa4"}));
}

TEST_F(Widgets, ProgressBarRevealsFromItsMidpoint) {
    auto bar = ProgressBar::create("bar.png");  // 200 x 20
    ASSERT_TRUE(bar);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    struct Case {
        float percent;
        Rect shown;
    };
    for (Case c : {Case{0, Rect(0, 0, 0, 20)}, Case{45, Rect(0, 0, 90, 20)}, Case{100, Rect(0, 0, 200, 20)},
                   Case{150, Rect(0, 0, 200, 20)}}) {
        bar->setPercentage(c.percent);
        EXPECT_EQ(bar->getVisibleRect(), c.shown) << c.percent;
    }
    bar->setMidpoint(Vec2(1, 0));  // from the right
    bar->setPercentage(25);
    EXPECT_EQ(bar->getVisibleRect(), Rect(150, 0, 50, 20));
    bar->setMidpoint(Vec2(0, 0));
    bar->setPercentage(50);
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setPosition(100, 100);
    scene->addChild(bar);
    stepFrames(1);
    EXPECT_EQ(pixelAt(150, 110), 0xffffff00u);
    EXPECT_EQ(pixelAt(250, 110), 0xff000000u);
}

TEST_F(Widgets, ButtonTitleAndPictureSwap) {
    writePicture("on.png", 120, 60, Color4B(0, 255, 0, 255));
    auto button = Button::create("red.png");
    button->setTitleText("Done");
    button->setTitleFontName(std::string(KG_TEST_RES_DIR "/fonts/bold.otf"));
    button->setTitleFontSize(30);
    button->setTitleColor(Color3B(230, 230, 230));
    ASSERT_TRUE(button->getTitleLabel());
    EXPECT_EQ(button->getTitleLabel()->getString(), "Done");
    EXPECT_GT(button->getTitleLabel()->getContentSize().width, 20);
    EXPECT_TRUE(button->loadTextureNormal("on.png"));
    EXPECT_EQ(button->getContentSize(), Size(120, 60));
    EXPECT_FALSE(button->loadTextureNormal("missing.png"));
    EXPECT_EQ(button->getContentSize(), Size(120, 60));
}

TEST_F(Widgets, ScrollViewDragScrollsAndCancelsTheButtonUnderTheFinger) {
    auto view = ScrollView::create();
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setContentSize(Size(400, 400));
    view->setPosition(100, 100);
    view->setInnerContainerSize(Size(400, 1200));
    view->setInertiaScrollEnabled(false);
    scene->addChild(view);
    auto button = Button::create("red.png");
    button->setPosition(200, 1100);  // near the top of the container, visible at the start
    view->addChild(button);
    EXPECT_EQ(view->getInnerContainer()->getChildrenCount(), 1u);
    int clicks = 0;
    Button::TouchEventType last = Button::TouchEventType::BEGAN;
    button->addClickEventListener([&](Ref*) { ++clicks; });
    button->addTouchEventListener([&](Ref*, Button::TouchEventType t) { last = t; });
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -800.0f);  // showing the top

    Vec2 onButton = button->convertToWorldSpace(Vec2(50, 50));
    tap(onButton.x, onButton.y);
    EXPECT_EQ(clicks, 1);

    drag(onButton.x, onButton.y, onButton.x, onButton.y + 200);  // push the list up
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(last, Button::TouchEventType::CANCELED);
    EXPECT_NEAR(view->getInnerContainerPosition().y, -600.0f, 0.5f);

    drag(300, 300, 300, 1500);  // far past the end: stops at the bottom of the list
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 0.0f);
    // The button is now above the window: clipped away, it hears nothing.
    Vec2 hidden = button->convertToWorldSpace(Vec2(50, 50));
    EXPECT_GT(hidden.y, 500);
    tap(hidden.x, hidden.y);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, LabelsOfTheSameTextShareOnePictureAndDifferOtherwise) {
    std::string font = std::string(KG_TEST_RES_DIR "/fonts/bold.otf");
    auto a = Label::createWithTTF("LV 3", font, 40);
    ASSERT_TRUE(a);
    auto b = Label::createWithTTF("LV 3", font, 40);
    EXPECT_EQ(a->getRenderedTexture(), b->getRenderedTexture());
    b->setTextColor(Color4B(255, 0, 0, 255));
    EXPECT_NE(a->getRenderedTexture(), b->getRenderedTexture());
    b->setTextColor(Color4B::WHITE);
    EXPECT_EQ(a->getRenderedTexture(), b->getRenderedTexture());
    auto outlined = Label::createWithTTF("LV 3", font, 40);
    outlined->enableOutline(Color4B::BLACK, 3);
    EXPECT_NE(outlined->getRenderedTexture(), a->getRenderedTexture());
    EXPECT_EQ(outlined->getContentSize().width, a->getContentSize().width + 6);
}

// Found by the soak benchmark: every story line shown once stayed in the
// shared pictures (a megabyte and a half each), so a long stay in town grew
// by that much a line. The shared pictures keep to their byte limit, the
// least recently used going first, and a label in use keeps its own.
TEST_F(Widgets, ALabelKnowsTheSizeOfItsTextAndWhenItsBoxCutsItShort) {
    std::string font = std::string(KG_TEST_RES_DIR "/fonts/thin.otf");
    const std::string text = "one two three four five six seven eight nine ten eleven twelve";
    auto free = Label::createWithTTF(text, font, 30);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->getTextSize().width, free->getContentSize().width);
    EXPECT_FALSE(free->isCutShort());
    struct Case {
        float width, height;
        bool cut;
    } cases[] = {{200, 60, true}, {200, 600, false}, {2000, 60, false}, {200, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto boxed = Label::createWithTTF(text, font, 30, Size(c.width, c.height));
        ASSERT_NE(boxed, nullptr);
        EXPECT_EQ(boxed->isCutShort(), c.cut);
        EXPECT_LE(boxed->getTextSize().width, c.width);
        EXPECT_GE(boxed->getTextSize().height, 30.0f * static_cast<float>(boxed->getStringNumLines()));
        // The same text again comes from the shared pictures: the same answer.
        auto again = Label::createWithTTF(text, font, 30, Size(c.width, c.height));
        EXPECT_EQ(again->getTextSize().height, boxed->getTextSize().height);
    }
}

TEST_F(Widgets, SharedLabelPicturesKeepToTheirByteLimit) {
    std::string font = std::string(KG_TEST_RES_DIR "/fonts/thin.otf");
    Label::clearRenderCache();
    auto first = Label::createWithTTF("line 0", font, 48, Size(947, 392));
    ASSERT_TRUE(first && first->getRenderedTexture());
    const size_t one = static_cast<size_t>(first->getRenderedTexture()->getPixelsWide()) *
                       static_cast<size_t>(first->getRenderedTexture()->getPixelsHigh()) * 4;
    ASSERT_GT(one, size_t{1} << 20);
    const int lines = static_cast<int>(Label::getRenderCacheLimit() / one) * 2 + 4;
    for (int i = 1; i < lines; ++i) {
        auto line = Label::createWithTTF("line " + std::to_string(i), font, 48, Size(947, 392));
        ASSERT_TRUE(line && line->getRenderedTexture());  // shown once
        EXPECT_LE(Label::getRenderCacheBytes(), Label::getRenderCacheLimit()) << "after line " << i;
    }
    EXPECT_GE(Label::getRenderCacheBytes(), Label::getRenderCacheLimit() - one);
    // The last line is still shared; the first has gone from the cache but its label still shows it.
    auto again = Label::createWithTTF("line " + std::to_string(lines - 1), font, 48, Size(947, 392));
    auto last = Label::createWithTTF("line " + std::to_string(lines - 1), font, 48, Size(947, 392));
    EXPECT_EQ(again->getRenderedTexture(), last->getRenderedTexture());
    auto firstAgain = Label::createWithTTF("line 0", font, 48, Size(947, 392));
    EXPECT_NE(firstAgain->getRenderedTexture(), first->getRenderedTexture());
    EXPECT_TRUE(first->getRenderedTexture());
    Label::clearRenderCache();
    EXPECT_EQ(Label::getRenderCacheBytes(), 0u);
}

// Screens build many labels they do not show yet (folded panels, pages off
// screen): a label is laid out at once, so everything can be placed by its
// size, but its pixels are rendered only when it is first drawn.
TEST_F(Widgets, ALabelIsRenderedOnlyWhenFirstDrawn) {
    std::string font = std::string(KG_TEST_RES_DIR "/fonts/thin.otf");
    Label::clearRenderCache();
    auto label = Label::createWithTTF("Stage 4: the drowned hall\nof a long name", font, 40);
    ASSERT_TRUE(label);
    const Size laidOut = label->getContentSize();
    EXPECT_GT(laidOut.width, 100.0f);
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_EQ(Label::getRenderCacheBytes(), 0u);

    auto root = Scene::create();
    root->addChild(label);
    Renderer renderer(Size(400, 300));
    renderer.beginFrame();
    root->visit(renderer, Transform(), 255, Color3B::WHITE);
    renderer.endFrame();
    ASSERT_TRUE(label->getRenderedTexture());
    EXPECT_GT(Label::getRenderCacheBytes(), 0u);
    EXPECT_EQ(label->getRenderedTexture()->getContentSize(), laidOut);

    // A text changed before it is ever drawn renders only the last one.
    label->setString("one");
    label->setString("two");
    const size_t before = Label::getRenderCacheBytes();
    Texture* two = label->getRenderedTexture();
    ASSERT_TRUE(two);
    EXPECT_EQ(Label::getRenderCacheBytes(), before + static_cast<size_t>(two->getPixelsWide()) *
                                                         static_cast<size_t>(two->getPixelsHigh()) * 4);
    auto twin = Label::createWithTTF("two", font, 40);
    EXPECT_EQ(twin->getRenderedTexture(), two);
    Label::clearRenderCache();
}

// A label wholly off the frame (on a page beside the one shown) or outside
// the clip is not made into pixels; it is once a pixel of it comes into view.
TEST_F(Widgets, ALabelOffTheFrameIsRenderedOnlyWhenItComesIntoView) {
    std::string font = std::string(KG_TEST_RES_DIR "/fonts/thin.otf");
    struct Case {
        const char* name;
        Vec2 away, inView;  // the label's bottom-left, design space of a 400 x 300 frame,
        Vec2 bySize;        // plus these times its width and height when in view
        bool clipped;       // drawn inside a clip of (100, 100, 200, 100)
    };
    const Case cases[] = {
        {"a page to the left", Vec2(-1400, 40), Vec2(1, 40), Vec2(-1, 0), false},
        {"a page to the right", Vec2(1080, 40), Vec2(399, 40), Vec2(), false},
        {"above", Vec2(50, 304), Vec2(50, 299), Vec2(), false},
        {"below", Vec2(50, -200), Vec2(50, 1), Vec2(0, -1), false},
        {"outside the clip", Vec2(100, 220), Vec2(100, 199), Vec2(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label::clearRenderCache();
        auto label = Label::createWithTTF(std::string("Off the frame: ") + c.name, font, 40);
        ASSERT_TRUE(label);
        label->setAnchorPoint(Vec2(0, 0));
        auto root = Scene::create();
        root->addChild(label);
        Renderer renderer(Size(400, 300));
        auto draw = [&](const Vec2& at) {
            label->setPosition(at);
            renderer.beginFrame();
            if (c.clipped) renderer.pushClip(Rect(100, 100, 200, 100));
            root->visit(renderer, Transform(), 255, Color3B::WHITE);
            if (c.clipped) renderer.popClip();
            renderer.endFrame();
        };
        const Size size = label->getContentSize();
        draw(c.away);
        EXPECT_EQ(Label::getRenderCacheBytes(), 0u);
        draw(Vec2(c.inView.x + c.bySize.x * size.width, c.inView.y + c.bySize.y * size.height));
        EXPECT_GT(Label::getRenderCacheBytes(), 0u);
    }
    Label::clearRenderCache();
}

// A notch of the mouse wheel over a scroll view is a drag of the wheel's step
// from the pointer: down moves the list up, as a finger pushing it does; the
// front-most view under the pointer takes it, a hidden one none.
TEST_F(Widgets, AWheelNotchScrollsTheFrontMostScrollViewUnderThePointer) {
    auto makeView = [this](float x) {
        auto view = ScrollView::create();
        view->setContentSize(Size(400, 400));
        view->setPosition(x, 100);
        view->setInnerContainerSize(Size(400, 1200));
        view->setInertiaScrollEnabled(false);
        scene->addChild(view);
        return view;
    };
    auto back = makeView(100);
    auto front = makeView(300);  // overlaps the right half of the first
    MouseWheel wheel;
    auto play = [&](int notches, const Vec2& pointer) {
        wheel.addNotches(notches, pointer);
        for (int frame = 0; frame < 40; ++frame) {
            for (const MouseWheel::Touch& t : wheel.nextFrame(scene)) {
                if (t.phase == MouseWheel::Phase::PRESS) backend().touchDown(t.at);
                if (t.phase == MouseWheel::Phase::MOVE) backend().touchMove(t.at);
                if (t.phase == MouseWheel::Phase::RELEASE) backend().touchUp(t.at);
            }
            stepFrames(1);
        }
    };
    play(-1, Vec2(350, 300));
    EXPECT_NEAR(front->getInnerContainerPosition().y, -800.0f + ScrollView::WHEEL_STEP, 0.5f);
    EXPECT_FLOAT_EQ(back->getInnerContainerPosition().y, -800.0f);
    play(-1, Vec2(150, 300));
    EXPECT_NEAR(back->getInnerContainerPosition().y, -800.0f + ScrollView::WHEEL_STEP, 0.5f);
    play(1, Vec2(150, 300));
    EXPECT_NEAR(back->getInnerContainerPosition().y, -800.0f, 0.5f);
    front->setVisible(false);
    play(-1, Vec2(350, 300));  // the first view, now that the second is hidden
    EXPECT_NEAR(back->getInnerContainerPosition().y, -800.0f + ScrollView::WHEEL_STEP, 0.5f);
    EXPECT_NEAR(front->getInnerContainerPosition().y, -800.0f + ScrollView::WHEEL_STEP, 0.5f);
    Vec2 from, to;
    EXPECT_FALSE(MouseWheel::gestureAt(scene, Vec2(900, 300), -1, from, to));  // beside both
}
