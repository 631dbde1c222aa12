/*
 * Drives the ad kit through its public calls on a headless engine and checks what its listener
 * hears. The recording listener turns callbacks into short strings, so a test can compare a whole
 * sequence at once, and it notes whether they stayed on the test's thread. The kit is a singleton,
 * so the fixture destroys it before and after a test. Callbacks arrive with a later frame and not
 * inside the call, which is why the tests step frames between a call and what they expect of it.
 */
#include "support/HeadlessFixture.h"

#include "engine/AdsKit.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Scene.h"

#include <string>
#include <thread>
#include <vector>

namespace {

// Registered with the kit by address, so it has to outlive the kit: the fixture's TearDown
// destroys the kit while this member still exists.
struct Recorder final : eng::AdsKit::Listener {
    void onAdAction(const std::string& unit, const std::string& placement, int type) override {
        events.push_back(placement + " " + std::to_string(type));
        units.push_back(unit);
        // Once a callback has come on another thread the flag stays false, however many good ones
        // follow.
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
    }
    void onRewardAction(const std::string& unit, const std::string& zone, float amount,
                        bool succeeded) override {
        // The amount is cut to a whole number: 3.0 granted for "repair" reads "repair 3 yes", and
        // a fraction would not show.
        rewards.push_back(zone + " " + std::to_string(static_cast<int>(amount)) +
                          (succeeded ? " yes" : " no"));
        units.push_back(unit);
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
    }
    std::vector<std::string> events, rewards, units;
    std::thread::id mainThread = std::this_thread::get_id();
    bool onMainThread = true;
};

class AdsKitTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        // An instance left from before would bring its cached ads and placements along; the next
        // kit() call starts from an empty one.
        eng::AdsKit::destroyInstance();
        scene = runScene(eng::Scene::create());
        kit().setListener(&recorder);
    }
    void TearDown() override {
        eng::AdsKit::destroyInstance();
        HeadlessFixture::TearDown();
    }
    static eng::AdsKit& kit() { return eng::AdsKit::getInstance(); }
    // Leaves one ad ready under each of the two names. The frame delivers the loading callbacks,
    // which are then cleared so that a test sees just its own events; rewards needs no clearing,
    // as loading grants none.
    void initialise() {
        kit().initNetworkPlugin();
        kit().cache("rewarded");
        kit().cacheOnNetwork("AdMob", "repaired");
        kit().init("0123456789abcdef0123456789ABCDEF", "fedcba9876543210", "googleplay");
        stepFrames(1);
        recorder.events.clear();
        recorder.units.clear();
    }

    eng::Scene* scene = nullptr;
    Recorder recorder;
};

// Has to build the same text as Recorder::onAdAction, placement, space and number, or the
// comparisons fail.
std::string event(const std::string& placement, eng::AdsKit::ActionType type) {
    return placement + " " + std::to_string(static_cast<int>(type));
}

}  // namespace

TEST_F(AdsKitTest, CachedAdsAreReadyOnlyOnceTheKitIsInitialised) {
    kit().initNetworkPlugin();
    kit().cache("rewarded");
    // Only "rewarded" is cached, so "refill" can become available through the second name of its
    // list alone.
    kit().setPlacementAds("refill", {"refilled", "rewarded"});
    EXPECT_FALSE(kit().isAvailable("refill"));
    stepFrames(1);
    EXPECT_TRUE(recorder.events.empty());  // nothing is loaded before init
    kit().init("0123456789abcdef0123456789abcdef", "0123456789abcdef", "googleplay");
    EXPECT_TRUE(kit().isAvailable("refill"));
    EXPECT_TRUE(kit().isAvailable("rewarded"));  // a placement without an entry is served by its own name
    EXPECT_FALSE(kit().isAvailable("repair"));
    EXPECT_TRUE(recorder.events.empty());  // callbacks never run inside the call
    stepFrames(1);
    // The loading event carries the ad's own name, not the placement "refill" that it will serve.
    EXPECT_EQ(recorder.events, std::vector<std::string>{event("rewarded", eng::AdsKit::LOADED)});
    EXPECT_TRUE(recorder.onMainThread);
}

TEST_F(AdsKitTest, ShowingCountsDownOverTheSceneThenReportsTheReward) {
    initialise();
    // The placement "repair" and the ad "repaired" are different names: the events carry the
    // first, the unit at the end the second.
    kit().setPlacementAds("repair", {"repaired"});
    kit().setRewardAmount("repair", 3.0f);
    int taps = 0;
    auto button = eng::Button::create("popup/button.png");
    ASSERT_TRUE(button);
    // The button sits exactly where the test taps, so a tap that does not count was caught by the
    // overlay.
    button->setPosition(540, 960);
    button->addClickEventListener([&taps](eng::Ref*) { ++taps; });
    scene->addChild(button);

    kit().show("repair");
    EXPECT_TRUE(kit().isShowing());
    ASSERT_NE(kit().getOverlay(), nullptr);
    EXPECT_EQ(kit().getOverlay()->getParent(), scene);
    EXPECT_EQ(kit().getOverlay()->getLocalZOrder(), eng::AdsKit::OVERLAY_Z);
    EXPECT_FALSE(kit().isAvailable("repair"));  // the one cached ad is used up
    stepFrames(1);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{event("repair", eng::AdsKit::AD_STARTED),
                                                         event("repair", eng::AdsKit::REWARD_STARTED)}));
    screenshot("app_ads_overlay");
    tap(540, 960);  // the ad covers the screen
    EXPECT_EQ(taps, 0);

    // The ad runs for about three seconds: 2.9 more seconds bring no reward yet, and another 0.2
    // carry it past its end.
    step(2.9);
    EXPECT_TRUE(recorder.rewards.empty());
    step(0.2);
    EXPECT_FALSE(kit().isShowing());
    EXPECT_EQ(recorder.rewards, std::vector<std::string>{"repair 3 yes"});
    EXPECT_EQ(recorder.events.size(), 4u);
    EXPECT_EQ(recorder.events[2], event("repair", eng::AdsKit::REWARD_ENDED));
    EXPECT_EQ(recorder.events[3], event("repair", eng::AdsKit::AD_ENDED));
    EXPECT_EQ(recorder.units.back(), "AdMob:repaired");
    EXPECT_TRUE(recorder.onMainThread);
    // Just the button is left, so the overlay was taken out of the scene as well as forgotten by
    // the kit.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    tap(540, 960);
    EXPECT_EQ(taps, 1);
}

TEST_F(AdsKitTest, TheRewardSurvivesASceneChangeDuringTheAd) {
    initialise();
    kit().show("rewarded");
    stepFrames(1);
    // The overlay was attached to the scene that goes here; the countdown and its reward must not
    // depend on that scene. No amount was set for "rewarded", so it grants 1.
    runScene(eng::Scene::create());
    step(3.1);
    EXPECT_EQ(recorder.rewards, std::vector<std::string>{"rewarded 1 yes"});
}

TEST_F(AdsKitTest, NoReadyAdOrAClosedAdGrantsNothing) {
    initialise();
    // A show that cannot start still answers with a reward callback, of 0 and unsuccessful, so a
    // caller waiting for one is not left hanging.
    kit().show("refill");  // nothing serves it
    EXPECT_FALSE(kit().isShowing());
    stepFrames(1);
    EXPECT_EQ(recorder.events, std::vector<std::string>{event("refill", eng::AdsKit::LOAD_FAILED)});
    EXPECT_EQ(recorder.rewards, std::vector<std::string>{"refill 0 no"});

    recorder.events.clear();
    recorder.rewards.clear();
    kit().show("rewarded");
    kit().show("repaired");  // ignored while one shows
    step(1.0);
    kit().cancelShowing();
    stepFrames(1);
    EXPECT_EQ(recorder.rewards, std::vector<std::string>{"rewarded 0 no"});
    EXPECT_EQ(recorder.events.back(), event("rewarded", eng::AdsKit::AD_CANCELED));
    EXPECT_EQ(kit().getOverlay(), nullptr);
    // The second show used up nothing: its ad is still ready.
    EXPECT_TRUE(kit().isAvailable("repaired"));
    // Runs well past the moment the cancelled ad would have ended; a countdown left running would
    // add a second reward.
    step(3.0);
    EXPECT_EQ(recorder.rewards.size(), 1u);
}

TEST_F(AdsKitTest, CredentialsAreKeptButNeverLogged) {
    kit().initNetworkPlugin();
    kit().init("0123456789abcdef0123456789abcdef", "a148faa8d76b100a", "googleplay");
    EXPECT_TRUE(kit().hasCredentials("0123456789abcdef0123456789abcdef", "a148faa8d76b100a"));
    // Key and secret have to match together; the right key with another secret is refused.
    EXPECT_FALSE(kit().hasCredentials("0123456789abcdef0123456789abcdef", "0000000000000000"));
    kit().init("not-a-key", "short", "googleplay");
    EXPECT_TRUE(logContains("the application key is not 32 hexadecimal digits"));
    EXPECT_TRUE(logContains("the application secret is not 16 hexadecimal digits"));
    // The scan comes after both calls to init, so it covers the values that were accepted and a
    // key that was rejected.
    for (auto& line : logLines()) {
        EXPECT_EQ(line.find("0123456789abcdef0123456789abcdef"), std::string::npos) << line;
        EXPECT_EQ(line.find("a148faa8d76b100a"), std::string::npos) << line;
        EXPECT_EQ(line.find("not-a-key"), std::string::npos) << line;
    }
}
