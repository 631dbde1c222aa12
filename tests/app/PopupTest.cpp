/*
 * Shows message pop-ups on a bare scene and checks which callback each button runs, when input
 * counts, where the text sits and which pop-up answers Enter. The callbacks only raise two
 * counters, so a test reads from them what ran and how often. Taps and keys take effect only after
 * the fade-in, so a test steps 0.3 seconds between showing a pop-up and using it, and lets the
 * closing fade run out before expecting the scene to be free of it.
 */
#include "app/AppFixture.h"

#include "app/PopupLayer.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/KeyListener.h"
#include "engine/ResourceStats.h"

#include <string>

namespace {

class PopupBox : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        scene = runScene(eng::Scene::create());
        stepFrames(1);
    }

    PopupLayer* show(Type_Popup type, PopupLayer::Callback ok, PopupLayer::Callback other) {
        // The callbacks arrive by value, so the moves empty only these copies, and a test can pass
        // first and second again for its next pop-up.
        return PopupLayer::showOn(scene, std::move(ok), std::move(other), type, "Message");
    }
    PopupLayer* open() const { return scene->getChildByTag<PopupLayer>(PopupLayer::TAG); }
    // Steps through the closing fade and one frame more, after which the tests expect the pop-up
    // to have left the scene.
    void closeFully() {
        step(0.3);
        stepFrames(1);
    }

    eng::Scene* scene = nullptr;
    int firstRuns = 0;
    int secondRuns = 0;
    PopupLayer::Callback first = [this] { ++firstRuns; };
    PopupLayer::Callback second = [this] { ++secondRuns; };
};

}  // namespace

TEST_F(PopupBox, ConfirmationsRunOkAsFirstAndCancelAsSecondThenClose) {
    for (Type_Popup type : {POPUP_CONFIRM, POPUP_CONFIRM_ALT}) {
        // Both types run in one fixture, so the counts of the previous round must go first.
        firstRuns = secondRuns = 0;
        PopupLayer* popup = show(type, first, second);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->getCancelButton(), nullptr);
        EXPECT_EQ(popup->getOkButton()->getTitleText(), "Ok");
        EXPECT_EQ(popup->getCancelButton()->getTitleText(), "Cancel");
        EXPECT_LT(popup->getOkButton()->getPositionX(), popup->getCancelButton()->getPositionX());
        step(0.3);
        tapNode(popup->getOkButton());
        EXPECT_EQ(firstRuns, 1);
        EXPECT_EQ(secondRuns, 0);
        closeFully();
        EXPECT_EQ(open(), nullptr);

        popup = show(type, first, second);
        step(0.3);
        tapNode(popup->getCancelButton());
        // Still 1 from the tap on Ok above: the counters are not reset between the two pop-ups, so
        // Cancel must leave this one alone.
        EXPECT_EQ(firstRuns, 1);
        EXPECT_EQ(secondRuns, 1);
        closeFully();
        EXPECT_EQ(open(), nullptr);
    }
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(PopupBox, NoticeRunsTheSecondCallbackAndAnEmptyOneJustCloses) {
    // The only button of a notice runs the second callback, so a caller that passes its action as
    // the first would never see it run.
    PopupLayer* popup = show(POPUP_NOTICE, first, second);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getCancelButton(), nullptr);
    EXPECT_EQ(popup->getOkButton()->getTitleText(), "Done");
    EXPECT_FLOAT_EQ(popup->getOkButton()->getPositionX(), popup->getPanel()->getContentSize().width * 0.5f);
    step(0.3);
    screenshot("app_popup_notice");
    tapNode(popup->getOkButton());
    EXPECT_EQ(firstRuns, 0);
    EXPECT_EQ(secondRuns, 1);
    closeFully();

    popup = show(POPUP_NOTICE, nullptr, nullptr);
    step(0.3);
    tapNode(popup->getOkButton());
    closeFully();
    EXPECT_EQ(open(), nullptr);
}

TEST_F(PopupBox, ButtonsIgnoreTapsWhileFadingInAndOut) {
    PopupLayer* popup = show(POPUP_CONFIRM, first, second);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getOpacity(), 0);
    tapNode(popup->getOkButton());  // frames 1 and 2 of the fade
    // These 0.2 s and the frames the taps take stay below the fade's 0.3 s; the 0.1 s stepped
    // further down carries it past the end.
    step(0.2);
    tapNode(popup->getCancelButton());  // still inside the 0.3 s
    EXPECT_EQ(firstRuns + secondRuns, 0);
    EXPECT_EQ(open(), popup);
    step(0.1);
    EXPECT_TRUE(popup->isTouchable());
    EXPECT_EQ(popup->getOpacity(), 255);

    // Keeps the pop-up alive after the scene lets go of it, so that its parent can still be asked
    // for at the end.
    eng::RefPtr<PopupLayer> hold = eng::refOf(popup);
    tapNode(popup->getOkButton());
    EXPECT_EQ(firstRuns, 1);
    tapNode(popup->getOkButton());  // fading out now
    tapNode(popup->getCancelButton());
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 0);
    closeFully();
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(hold->getParent(), nullptr);
}

TEST_F(PopupBox, ClosingTwiceFadesOutOnce) {
    PopupLayer* popup = show(POPUP_NOTICE, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    step(0.1);
    popup->closeLayer();  // closing while it fades in cuts the fade short
    popup->closeLayer();
    // A single action means that the first close stopped the fade-in and the second did not start
    // another fade-out.
    EXPECT_EQ(popup->getNumberOfRunningActions(), 1);
    closeFully();
    EXPECT_EQ(open(), nullptr);
}

TEST_F(PopupBox, EveryMessageStaysOnThePanelAboveTheButtons) {
    // The game's longest messages, on one line and on two.
    for (const char* message :
         {"Do you want to start from the beginning?", "Do you want to buy five 5ea\npacks with 450 diamond?",
          "Do you want to exit the battle?", "The deck must contain at\nleast 12 cards.", "Ok"}) {
        PopupLayer* popup = PopupLayer::showOn(scene, nullptr, nullptr, POPUP_CONFIRM, message);
        ASSERT_NE(popup, nullptr) << message;
        step(0.3);
        eng::Label* text = popup->getMessageLabel();
        ASSERT_NE(text, nullptr) << message;
        const eng::Rect box = text->getWorldBoundingBox();
        const eng::Rect panel = popup->getPanel()->getWorldBoundingBox();
        EXPECT_GE(box.getMinX(), panel.getMinX() + 20) << message;
        EXPECT_LE(box.getMaxX(), panel.getMaxX() - 20) << message;
        EXPECT_LE(box.getMaxY(), panel.getMaxY()) << message;
        // The lower edge of the text must clear the upper edge of both buttons, which a two-line
        // message is the likeliest to miss.
        for (eng::Button* button : {popup->getOkButton(), popup->getCancelButton()})
            EXPECT_GE(box.getMinY(), button->getWorldBoundingBox().getMaxY()) << message;
        // A long message may be shrunk to fit, but not below 0.8 of its size.
        EXPECT_GE(text->getScale(), 0.8f) << message;
        if (std::string(message).find("beginning") != std::string::npos) screenshot("app_popup_long_message");
        // Taken off at once, without the fade, so the next message gets the scene to itself.
        popup->removeFromParent();
    }
}

// Enter is the front pop-up's "Ok" (a notice's "Done"): only the front one of
// two acts, the one behind stays open, a listener of the scene does not hear
// the key, and nothing happens while the pop-up fades in.
TEST_F(PopupBox, EnterConfirmsTheFrontPopUpOnly) {
    int sceneHeard = 0;
    auto keys = eng::KeyListener::create();
    // The comparison is evaluated before the addition, so each released Enter adds 1 and other
    // keys add 0.
    keys->onKeyReleased = [&](eng::KeyCode key, eng::Event*) { sceneHeard += key == eng::KeyCode::ENTER; };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    auto enter = [] {
        eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
        events->keyPressed(eng::KeyCode::ENTER);
        events->keyReleased(eng::KeyCode::ENTER);
    };
    int behindRuns = 0;
    // This one finishes its fade before the notice opens, so it could act on Enter; its count
    // staying 0 shows that the key never got that far.
    PopupLayer* behind = show(
        POPUP_CONFIRM, [&] { ++behindRuns; }, nullptr);
    step(0.3);
    ASSERT_NE(show(POPUP_NOTICE, first, second), nullptr);
    enter();  // still fading in
    EXPECT_EQ(secondRuns, 0);
    step(0.3);
    enter();
    EXPECT_EQ(secondRuns, 1);
    EXPECT_EQ(behindRuns, 0);
    // Covers both presses so far: the scene stays deaf to the one during the fade-in as well as to
    // the one that confirmed.
    EXPECT_EQ(sceneHeard, 0);
    closeFully();
    // With the notice gone the lookup by tag finds the older pop-up, still open and now the one
    // Enter confirms.
    EXPECT_EQ(open(), behind);
    enter();
    EXPECT_EQ(behindRuns, 1);
    EXPECT_EQ(firstRuns, 0);
    closeFully();
    EXPECT_EQ(open(), nullptr);
    enter();  // no pop-up: the scene hears it
    EXPECT_EQ(sceneHeard, 1);
}
