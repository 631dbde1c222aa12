#include "engine/EngineFixture.h"

#include "engine/Actions.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/KeyListener.h"
#include "engine/InputScript.h"
#include "engine/PeekListener.h"
#include "engine/Layer.h"
#include "engine/ModalLayer.h"
#include "engine/ScriptPlayer.h"
#include "engine/Sprite.h"
#include "engine/TouchListener.h"

#include <string>
#include <vector>

using namespace eng;

namespace {

class Input : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene(Scene::create());
        events = Director::getInstance()->getEventDispatcher();
    }
    // A listener that records its name on began and claims when asked.
    RefPtr<TouchListener> recorder(const std::string& name, bool claim, bool swallow) {
        auto l = TouchListener::create();
        l->setSwallowTouches(swallow);
        // The name and the claim flag are copied because the callback runs long after this
        // function has returned, while heard is reached through the fixture, which must still
        // exist whenever a touch arrives.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            heard.push_back(name);
            return claim;
        };
        l->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + " ended"); };
        return l;
    }
    Scene* scene = nullptr;
    EventDispatcher* events = nullptr;
    std::vector<std::string> heard;
};

}  // namespace

// Negative fixed priorities come first, then the scene graph from front to back, then positive
// fixed priorities. Registration is deliberately out of that order, so the result cannot come from
// it. No listener claims the touch, so all five hear it.
TEST_F(Input, FixedPrioritiesAndFrontMostNodesHearInOrder) {
    auto back = Node::create();
    auto front = Node::create();
    scene->addChild(back, 1);
    scene->addChild(front, 2);
    events->addEventListenerWithFixedPriority(recorder("fixed +5", false, false), 5);
    events->addEventListenerWithSceneGraphPriority(recorder("back node", false, false), back.get());
    events->addEventListenerWithFixedPriority(recorder("fixed -1", false, false), -1);
    events->addEventListenerWithSceneGraphPriority(recorder("front node", false, false), front.get());
    events->addEventListenerWithFixedPriority(recorder("fixed -9", false, false), -9);
    tap(10, 10);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"fixed -9", "fixed -1", "front node", "back node", "fixed +5"}));
}

TEST_F(Input, ASwallowingClaimStopsLaterListenersAndOnlyClaimersHearTheEnd) {
    auto front = Node::create();
    auto back = Node::create();
    scene->addChild(back, 1);
    scene->addChild(front, 2);
    events->addEventListenerWithSceneGraphPriority(recorder("back", true, false), back.get());
    events->addEventListenerWithSceneGraphPriority(recorder("front", true, true), front.get());
    // The front node has z 2 and is asked first. It claims and swallows, so the back listener does
    // not even get the began call, although it would have claimed too.
    tap(10, 10);
    EXPECT_EQ(heard, (std::vector<std::string>{"front", "front ended"}));
    heard.clear();
    front->removeFromParent();  // a node that leaves the scene stops hearing
    tap(10, 10);
    EXPECT_EQ(heard, (std::vector<std::string>{"back", "back ended"}));
}

TEST_F(Input, ButtonActsOnReleaseOnlyInsideIt) {
    auto button = Button::create("red.png");
    button->setPosition(540, 960);  // 100 x 100
    scene->addChild(button);
    std::vector<Button::TouchEventType> seen;
    int clicks = 0;
    button->addTouchEventListener([&](Ref*, Button::TouchEventType t) { seen.push_back(t); });
    button->addClickEventListener([&](Ref*) { ++clicks; });

    backend().touchDown(Vec2(540, 960));
    stepFrames(1);
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(clicks, 0);  // nothing happens on the press itself
    // The release is 5 off the press point in both directions, still within the button's x 490-590
    // and y 910-1010, so a small slip of the finger counts as a click.
    backend().touchUp(Vec2(545, 965));
    stepFrames(1);
    EXPECT_EQ(clicks, 1);

    // The press lands on the button but the release at x 800 is far past its right edge at 590, so
    // the touch listener gets CANCELED and the click count stays at 1.
    drag(540, 960, 800, 960);  // slides off before letting go
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen.back(), Button::TouchEventType::CANCELED);

    size_t before = seen.size();
    tap(800, 960);  // outside: not even a press
    EXPECT_EQ(seen.size(), before);
    button->setEnabled(false);
    tap(540, 960);
    EXPECT_EQ(clicks, 1);
    // Enabled again before it is hidden, so that only invisibility can explain why the next tap
    // does not click.
    button->setEnabled(true);
    button->setVisible(false);
    tap(540, 960);
    EXPECT_EQ(clicks, 1);
}

// Buttons of a screen ignore presses while the screen runs an action (a
// pop-up fading in): the handler asks its layer, as game screens do.
TEST_F(Input, APressIsRefusedWhileItsLayerRunsAnAction) {
    auto layer = Layer::create();
    scene->addChild(layer);
    auto button = Button::create("red.png");
    button->setPosition(540, 960);
    layer->addChild(button);
    int accepted = 0;
    button->addTouchEventListener([&](Ref*, Button::TouchEventType t) {
        if (t == Button::TouchEventType::ENDED && layer->getNumberOfRunningActions() == 0) ++accepted;
    });
    layer->setOpacity(0);
    layer->runAction(FadeIn::create(0.3f));
    // The fade lasts 0.3 s and is still running when this tap ends. The button itself still
    // reports ENDED; it is the handler's count of running actions that turns the press down.
    tap(540, 960);
    EXPECT_EQ(accepted, 0);
    // A full fade's length passes here, so the action has finished and left the layer's count at 0
    // before the second tap.
    step(0.3);
    tap(540, 960);
    EXPECT_EQ(accepted, 1);
}

// An open modal layer takes every touch: its own buttons hear them, nothing
// behind it or drawn around it does, nor the screens' fixed listeners; the
// platform's own (negative) ones still hear first. The front-most of two wins.
TEST_F(Input, AModalLayerTakesEveryTouchUntilItCloses) {
    auto behind = Button::create("red.png");
    behind->setPosition(540, 960);
    scene->addChild(behind, 1);
    auto modal = ModalLayer::create();
    scene->addChild(modal, 5);
    auto inside = Button::create("blue.png");
    inside->setPosition(200, 300);
    modal->addChild(inside);
    auto around = Button::create("blue.png");  // drawn over the modal layer, but not part of it
    around->setPosition(900, 300);
    scene->addChild(around, 9);
    int behindClicks = 0, insideClicks = 0, aroundClicks = 0;
    behind->addClickEventListener([&](Ref*) { ++behindClicks; });
    inside->addClickEventListener([&](Ref*) { ++insideClicks; });
    around->addClickEventListener([&](Ref*) { ++aroundClicks; });
    events->addEventListenerWithFixedPriority(recorder("screen", true, false), 1);
    events->addEventListenerWithFixedPriority(recorder("platform", false, false), -5);
    EXPECT_EQ(events->getModalNode(), modal.get());

    tap(540, 960);
    tap(900, 300);
    tap(200, 300);
    EXPECT_EQ(behindClicks, 0);
    EXPECT_EQ(aroundClicks, 0);
    EXPECT_EQ(insideClicks, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"platform", "platform", "platform"}));

    // A second modal layer in front takes them from the first.
    auto front = ModalLayer::create();
    scene->addChild(front, 6);
    tap(200, 300);
    EXPECT_EQ(insideClicks, 1);
    front->removeFromParent();

    // Hidden or gone, it takes nothing.
    modal->setVisible(false);
    EXPECT_EQ(events->getModalNode(), nullptr);
    tap(540, 960);
    EXPECT_EQ(behindClicks, 1);
    modal->setVisible(true);
    tap(540, 960);
    EXPECT_EQ(behindClicks, 1);
    modal->removeFromParent();
    heard.clear();
    tap(540, 960);
    tap(900, 300);
    tap(100, 1800);  // on nothing: the screen's own listener hears it again
    EXPECT_EQ(behindClicks, 2);
    EXPECT_EQ(aroundClicks, 1);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"platform", "platform", "platform", "screen", "screen ended"}));
}

TEST_F(Input, ButtonUnderAnotherButtonDoesNotHearTheTouch) {
    auto lower = Button::create("red.png");
    auto upper = Button::create("blue.png");
    lower->setPosition(540, 960);
    upper->setPosition(560, 960);
    scene->addChild(lower, 1);
    scene->addChild(upper, 2);
    int lowerClicks = 0, upperClicks = 0;
    lower->addClickEventListener([&](Ref*) { ++lowerClicks; });
    upper->addClickEventListener([&](Ref*) { ++upperClicks; });
    // The upper button covers x 510-610 and the lower one 490-590, so x 560 lies in both and the
    // higher z takes the touch alone.
    tap(560, 960);
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);
    // At x 495 the touch is left of the upper button's edge at 510, which shows that the upper one
    // blocks only where it is.
    tap(495, 960);  // only the lower one is there
    EXPECT_EQ(lowerClicks, 1);
}

TEST_F(Input, BackKeyReachesKeyListeners) {
    auto keys = KeyListener::create();
    std::vector<KeyCode> released;
    keys->onKeyReleased = [&](KeyCode k, Event*) { released.push_back(k); };
    // Tied to the running scene itself, so no extra node is needed for the key to find its
    // listener.
    events->addEventListenerWithSceneGraphPriority(keys, scene);
    back();
    EXPECT_EQ(released, std::vector<KeyCode>{KeyCode::BACK});
}

// A script's taps and drags are fingers, its press, move and release (what a
// window session records of the mouse) a mouse pointer, to the touch's end;
// its keys reach the key listeners pressed and let go.
TEST_F(Input, ScriptedTouchesKeepTheirPointerKindAndKeysArrive) {
    auto node = Node::create();
    scene->addChild(node, 1);
    std::vector<std::string> seen;
    auto kind = [](Touch* t) { return std::string(t->isMouse() ? "mouse" : "finger"); };
    auto l = TouchListener::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back("began " + kind(t));
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) { seen.push_back("moved " + kind(t)); };
    l->onTouchEnded = [&](Touch* t, Event*) { seen.push_back("ended " + kind(t)); };
    events->addEventListenerWithSceneGraphPriority(l, node.get());
    auto keys = KeyListener::create();
    std::vector<KeyCode> pressed, released;
    keys->onKeyPressed = [&](KeyCode k, Event*) { pressed.push_back(k); };
    keys->onKeyReleased = [&](KeyCode k, Event*) { released.push_back(k); };
    events->addEventListenerWithSceneGraphPriority(keys, scene);
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        InputScript::parseText("at 0.1 tap 10 10\nat 0.2 press 10 10\nat 0.3 move 20 20\n"
                               "at 0.4 release 20 20\nat 0.5 key 2\nat 0.5 key space\nat 0.6 quit\n",
                               script, error))
        << error;
    ScriptPlayer player(std::move(script));
    double interval = Director::getInstance()->getAnimationInterval();
    for (int frame = 1; !player.isQuitRequested() && frame < 100; ++frame) {
        player.beforeFrame(frame * interval);
        stepFrames(1);
        player.afterFrame(frame * interval);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"began finger", "ended finger", "began mouse", "moved mouse",
                                              "ended mouse"}));
    EXPECT_EQ(pressed, (std::vector<KeyCode>{KeyCode::DIGIT_2, KeyCode::SPACE}));
    EXPECT_EQ(released, pressed);
}

TEST_F(Input, ListenerRemovedInsideItsOwnCallbackIsSafe) {
    auto l = TouchListener::create();
    int calls = 0;
    l->onTouchBegan = [&](Touch*, Event*) {
        ++calls;
        // The dispatcher is still in the middle of delivering this touch when the listener goes.
        // The callback also claims the touch, so its end arrives with the claimer already removed.
        // The handle is captured by reference, so the listener does not own itself.
        events->removeEventListener(l.get());
        return true;
    };
    events->addEventListenerWithFixedPriority(l, -1);
    tap(1, 1);
    tap(1, 1);
    EXPECT_EQ(calls, 1);
}

namespace {

class CountedLayer : public Layer {
public:
    // The counter belongs to the test and must outlive the layer, since the destructor writes to
    // it.
    explicit CountedLayer(int* deaths) : deaths_(deaths) {}
    ~CountedLayer() override { ++*deaths_; }

private:
    int* deaths_;
};

}  // namespace

// A screen's close button often holds its screen; closing with clean-up must
// still free the screen, and the handler that closes it must run safely.
TEST_F(Input, AButtonThatClosesItsOwnScreenFreesIt) {
    int deaths = 0;
    {
        RefPtr<Layer> screen(new CountedLayer(&deaths));
        // The layer is built with new instead of a create function, so init has to be called by
        // hand before it joins the scene.
        screen->init();
        scene->addChild(screen);
        auto close = Button::create("red.png");
        close->setPosition(540, 960);
        screen->addChild(close);
        // Capturing the handle by value makes a ring: the screen holds the button, the button
        // holds this handler, and the handler holds the screen. Dropping the outer handles would
        // not break it; removal with clean-up has to.
        close->addTouchEventListener([screen](Ref*, Button::TouchEventType t) {
            if (t == Button::TouchEventType::ENDED) screen->removeFromParent();
        });
    }
    // The local handles are gone by now, yet the screen lives on through the scene and the ring.
    EXPECT_EQ(deaths, 0);
    tap(540, 960);
    EXPECT_EQ(deaths, 1);
}

TEST_F(Input, ANewTouchOnAnIdStillDownCancelsTheOldOneForItsListeners) {
    auto node = Node::create();
    scene->addChild(node, 1);
    auto l = recorder("holder", true, true);
    l->onTouchCancelled = [this](Touch* touch, Event*) {
        // The cast to int drops the decimals, so the log reads 20 and not 20.000000.
        heard.push_back("holder cancelled at " + std::to_string(static_cast<int>(touch->getLocation().x)));
    };
    events->addEventListenerWithSceneGraphPriority(l, node.get());
    events->touchBegan(0, Vec2(10, 10));
    events->touchMoved(0, Vec2(20, 10));
    // The old touch must be cancelled before the new one begins. Its cancel reports x 20, the last
    // place it moved to, not the 10 it began at or the 30 of the new press.
    events->touchBegan(0, Vec2(30, 30));  // the same finger id, pressed again
    events->touchEnded(0, Vec2(30, 30));
    EXPECT_EQ(heard,
              (std::vector<std::string>{"holder", "holder cancelled at 20", "holder", "holder ended"}));
    EXPECT_FALSE(events->isTouchDown(0));
}

TEST_F(Input, ManyScriptedTapsAtOneInstantEachEndOrAreCancelled) {
    auto node = Node::create();
    scene->addChild(node, 1);
    int began = 0, ended = 0, cancelled = 0;
    auto l = TouchListener::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        ++began;
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { ++ended; };
    l->onTouchCancelled = [&](Touch*, Event*) { ++cancelled; };
    events->addEventListenerWithSceneGraphPriority(l, node.get());
    std::string text;
    // All thousand taps and the drag fall due at 0.5 s on one finger, so each new press finds the
    // previous one still down.
    for (int i = 0; i < 1000; ++i) text += "at 0.5 tap 10 10\n";
    text += "at 0.5 drag 10 10 50 50 0.1\nat 1 quit\n";
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::parseText(text, script, error)) << error;
    ScriptPlayer player(std::move(script));
    double interval = Director::getInstance()->getAnimationInterval();
    // Script time is the frame number times the frame interval, and beforeFrame and afterFrame
    // must enclose each frame. The quit at 1 s falls near frame 60 at 60 frames a second; the
    // limit of 200 keeps a script that never quits from hanging the test.
    for (int frame = 1; !player.isQuitRequested() && frame < 200; ++frame) {
        player.beforeFrame(frame * interval);
        stepFrames(1);
        player.afterFrame(frame * interval);
    }
    EXPECT_TRUE(player.isFinished());
    // Every gesture began; each pressed over by the next was cancelled and the
    // last one (the drag) ended: no listener is left holding a touch.
    EXPECT_EQ(began, 1001);
    EXPECT_EQ(cancelled, 1000);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(events->isTouchDown(0));
}

// The inspect gesture: a touch held still for the long press (its holders
// then hear it cancelled), not one that wandered off its square nor one
// nobody takes; a right click; the pointer resting once per rest, not while
// a button is down; and a modal layer keeps it from what lies behind.
TEST_F(Input, LongPressRightClickAndThePointersRestInspect) {
    auto node = Node::create();
    scene->addChild(node, 1);
    std::vector<std::string> inspected;
    bool take = true;
    auto inspector = PeekListener::create();
    inspector->onInspect = [&](const Vec2& at) {
        inspected.push_back(std::to_string(static_cast<int>(at.x)) + "," +
                            std::to_string(static_cast<int>(at.y)));
        return take;
    };
    events->addEventListenerWithSceneGraphPriority(inspector, node.get());
    auto holder = recorder("holder", true, false);
    holder->onTouchCancelled = [this](Touch*, Event*) { heard.push_back("holder cancelled"); };
    events->addEventListenerWithFixedPriority(holder, 1);

    // Held still (a wobble inside the square): inspected once, the touch cancelled.
    backend().touchDown(Vec2(100, 200));
    step(EventDispatcher::LONG_PRESS_SECONDS - 0.1);
    backend().touchMove(Vec2(106, 194));
    EXPECT_TRUE(inspected.empty());
    step(0.2);
    EXPECT_EQ(inspected, (std::vector<std::string>{"106,194"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"holder", "holder cancelled"}));
    step(1.0);
    backend().touchUp(Vec2(106, 194));
    EXPECT_EQ(inspected.size(), 1u);
    EXPECT_EQ(heard.size(), 2u);  // the end of a cancelled touch is heard by no one

    // Moved off its square: a drag, never a long press.
    inspected.clear();
    heard.clear();
    backend().touchDown(Vec2(100, 200));
    backend().touchMove(Vec2(100, 210));
    backend().touchMove(Vec2(100, 200));
    step(1.0);
    backend().touchUp(Vec2(100, 200));
    EXPECT_TRUE(inspected.empty());
    EXPECT_EQ(heard, (std::vector<std::string>{"holder", "holder ended"}));

    // Nobody takes it: the touch goes on as it was.
    take = false;
    heard.clear();
    backend().touchDown(Vec2(50, 60));
    step(1.0);
    backend().touchUp(Vec2(50, 60));
    EXPECT_EQ(inspected.size(), 1u);
    EXPECT_EQ(heard, (std::vector<std::string>{"holder", "holder ended"}));
    take = true;

    // A right click.
    inspected.clear();
    EXPECT_TRUE(events->inspect(Vec2(300, 400)));
    EXPECT_EQ(inspected, (std::vector<std::string>{"300,400"}));

    // The pointer's rest: once, re-armed only by a move off its square.
    inspected.clear();
    events->pointerHovered(Vec2(500, 500));
    step(EventDispatcher::HOVER_SECONDS - 0.2);
    events->pointerHovered(Vec2(504, 497));
    EXPECT_TRUE(inspected.empty());
    step(0.3);
    EXPECT_EQ(inspected, (std::vector<std::string>{"500,500"}));
    step(3.0);
    EXPECT_EQ(inspected.size(), 1u);
    events->pointerHovered(Vec2(520, 500));
    step(EventDispatcher::HOVER_SECONDS + 0.1);
    EXPECT_EQ(inspected.size(), 2u);
    // Off the game, or with a button down, it rests for nothing.
    events->pointerHovered(Vec2(700, 500));
    events->pointerLeft();
    step(2.0);
    events->pointerHovered(Vec2(800, 500));
    backend().touchDown(Vec2(800, 500));
    backend().touchMove(Vec2(800, 530));
    step(2.0);
    backend().touchUp(Vec2(800, 530));
    EXPECT_EQ(inspected.size(), 2u);

    // Where a press and release of the mouse ended, the pointer rests for nothing.
    events->pointerHovered(Vec2(800, 530));
    step(2.0);
    EXPECT_EQ(inspected.size(), 2u);
    events->pointerHovered(Vec2(850, 530));
    step(EventDispatcher::HOVER_SECONDS + 0.1);
    EXPECT_EQ(inspected.size(), 3u);

    // Behind a modal layer nothing is inspected.
    auto modal = ModalLayer::create();
    scene->addChild(modal, 5);
    stepFrames(1);
    EXPECT_FALSE(events->inspect(Vec2(300, 400)));
    EXPECT_EQ(inspected.size(), 3u);
}

TEST(InputScriptInspect, HoverLeaveAndInspectLinesReadBack) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::parseText("at 1 hover 10 20\nat 2 leave\nat 3 inspect 30 40\n", script, error))
        << error;
    ASSERT_EQ(script.getCommands().size(), 3u);
    EXPECT_EQ(script.getCommands()[0].kind, InputScript::Kind::HOVER);
    EXPECT_EQ(script.getCommands()[0].from, Vec2(10, 20));
    EXPECT_EQ(script.getCommands()[1].kind, InputScript::Kind::LEAVE);
    EXPECT_EQ(script.getCommands()[2].kind, InputScript::Kind::INSPECT);
    EXPECT_EQ(script.getCommands()[2].from, Vec2(30, 40));
    for (const char* bad : {"at 1 hover 10\n", "at 1 leave 3\n", "at 1 inspect a b\n"})
        EXPECT_FALSE(InputScript::parseText(bad, script, error)) << bad;
}
