/*
 * Drives the settings panel, and the switches, volumes, animation speed and run record behind it,
 * through a running app. The fixture brings the app to a town, a battle or the tutorial by way of
 * its loading scene, opens the panel by tapping the settings button and finds layers again by
 * their tags. The tests tap or drag, step time past the fades, and compare what the panel shows
 * with what reached the settings store, the audio engine, the vibrator, the action clock and the
 * database. A next launch is imitated by reloading the store, destroying the option instance and
 * asking for a new one, in that order.
 */
#include "app/AppFixture.h"

#include "app/AnimationSpeed.h"
#include "app/OpenPlace.h"
#include "app/PopupLayer.h"
#include "app/RunHistoryLayer.h"
#include "battle/RunHistory.h"
#include "app/SettingLayer.h"
#include "app/SettingOption.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "engine/ActionManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/KeyListener.h"
#include "engine/ResourceStats.h"
#include "engine/SettingsStore.h"
#include "engine/Vibrator.h"

#include <string>
#include <vector>

namespace {

// The helpers keep no pointers of their own: a lookup starts from the running scene, so a test can
// ask again after a scene change or a close and compare the answer with the layer it had before.
class SettingPanel : public AppFixture {
protected:
    // A destination on screen, reached through its loading scene after a
    // first launch made the save (a town or a battle of a player past the
    // tutorials; the tutorial of a new one).
    void showDestination(LOADING_SCENE where) {
        eng::SettingsStore& store = eng::SettingsStore::getInstance();
        // The app is launched once per test, so a loop can call this for several destinations and
        // all of them share one save.
        if (!app_) {
            ASSERT_TRUE(launchApp());
            ASSERT_TRUE(runUntilDestination());
        }
        // Written on every call, in both directions: a loop that visits the tutorial sets the
        // flags to false, and the battle after it sets them back to true.
        store.setBoolForKey("GAME_TUTORIAL", where != LOADING_TUTORIAL);
        store.setBoolForKey("MAIN_TUTORIAL", where != LOADING_TUTORIAL);
        eng::RefPtr<eng::Scene> next;
        // An ordinary battle needs a place to be fought in, so its loading scene comes from a
        // parsed OpenPlace; the other destinations need no more than their enum value.
        if (where == LOADING_GAMESCENE) {
            OpenPlace place;
            std::string error;
            ASSERT_TRUE(OpenPlace::parse("battle:12:0", place, error)) << error;
            next = place.createLoadingScene();
        } else {
            next = LoadingScene::createScene(where);
        }
        // A failed ASSERT here leaves this helper but not the test that called it. The test goes
        // on to openPanel(), whose result it must check for null itself.
        ASSERT_TRUE(next);
        eng::Director::getInstance()->replaceScene(next);
        stepFrames(1);
        ASSERT_TRUE(runUntilDestination());
        ASSERT_EQ(arrivedAt(), where);
        step(1.5);  // the battle's cards in their places
        // The tutorial's first talk holds the settings button: it is read first.
        for (int i = 0;
             i < 300 && battleTutorial() && battleTutorial()->getChildByTag(GAMESCENE_TAG_GUIDE_TALK); ++i) {
            // Three frames pass after a tap, so a talk that never ends costs at most 900 frames
            // and then the helper goes on instead of hanging. A null battleTutorial() ends the
            // loop before its child is looked up.
            tap(540, 1500);
            stepFrames(3);
        }
    }

    // The settings button of the town or of the battle (its top-right corner).
    SettingLayer* openPanel() {
        // The town hands out its button, but in a battle a fixed point is tapped, so moving the
        // battle's button means changing these coordinates too. With neither on screen the result
        // is null.
        if (MainFrame* frame = town()) {
            tapNode(frame->getSettingButton());
        } else if (battle()) {
            tap(1030, 1870);
        } else {
            return nullptr;
        }
        // Right after the tap the panel is fading in and ignores touches; 0.3 s later it answers
        // them.
        step(0.3);
        return panel();
    }

    // The scene's own child, the town frame's or the battle's.
    template <class T>
    T* overlay(int tag) const {
        // The search goes from the scene to the town frame to the battle and the first match wins,
        // since the layers hang on different parents depending on where they were opened.
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        if (T* found = scene->getChildByTag<T>(tag)) return found;
        if (MainFrame* frame = town())
            if (T* found = frame->getChildByTag<T>(tag)) return found;
        GameScene* run = battle();
        return run ? run->getChildByTag<T>(tag) : nullptr;
    }
    SettingLayer* panel() const { return overlay<SettingLayer>(SettingLayer::TAG); }
    PopupLayer* popup() const { return overlay<PopupLayer>(PopupLayer::TAG); }

    std::string label(SettingLayer* layer, int tag) {
        // A missing label reads as empty text, so a comparison fails with a message instead of
        // crashing. The layer itself must not be null.
        auto* l = layer->getPanel()->getChildByTag<eng::Label>(tag);
        return l ? l->getString() : "";
    }
};

}  // namespace

TEST_F(SettingPanel, SwitchesStartOnAndPersistEachChangeAtOnce) {
    SettingOption* option = SettingOption::getInstance();
    EXPECT_TRUE(option->isVibrate());
    EXPECT_TRUE(option->isMusic());
    EXPECT_TRUE(option->isSound());
    option->setMusic(false);
    option->setVibrate(false);
    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    // The fallback is the opposite of the expected value: a key that was never written would read
    // as true and fail the check.
    EXPECT_FALSE(store.getBoolForKey("Setting_Music", true));
    EXPECT_FALSE(store.getBoolForKey("Setting_Vibrate", true));
    // Sound was read but not changed, so its key must be absent: reading a default does not store
    // it.
    EXPECT_FALSE(store.hasKey("Setting_Sound"));

    store.reload();  // as the next launch reads the file
    // Destroyed after the reload, so that the next getInstance() has to start from the stored
    // values and not from those the old instance was given.
    SettingOption::destroyInstance();
    option = SettingOption::getInstance();
    EXPECT_FALSE(option->isMusic());
    EXPECT_FALSE(option->isVibrate());
    EXPECT_TRUE(option->isSound());
}

TEST_F(SettingPanel, EachGatewayDoesNothingWhileItsSwitchIsOff) {
    SettingOption* option = SettingOption::getInstance();
    option->playBackgroundMusic("bgm/ready.mp3", true);
    option->playEffect("sound/hit.wav", false, 1.0f, 0.0f, 1.0f);
    option->actionVibrate(0.2f);
    EXPECT_EQ(eng::AudioEngine::getMusicStartCount(), 1);
    EXPECT_EQ(eng::AudioEngine::getEffectPlayCount(), 1);
    EXPECT_EQ(eng::Vibrator::getHistory(), std::vector<float>{0.2f});

    // Stopped by hand first, so the check further down that nothing plays speaks for
    // playBackgroundMusic() refusing to start, whatever setMusic(false) does to a running track.
    eng::AudioEngine::stopBackgroundMusic();
    option->setMusic(false);
    option->setSound(false);
    option->setVibrate(false);
    option->playBackgroundMusic("bgm/ready.mp3", true);
    option->playEffect("sound/hit.wav", false, 1.0f, 0.0f, 1.0f);
    option->actionVibrate(0.2f);
    // The counters still stand at 1 from the first round, so none of the three calls got through.
    EXPECT_EQ(eng::AudioEngine::getMusicStartCount(), 1);
    EXPECT_FALSE(eng::AudioEngine::isBackgroundMusicPlaying());
    EXPECT_EQ(eng::AudioEngine::getEffectPlayCount(), 1);
    EXPECT_EQ(eng::Vibrator::getHistory().size(), 1u);
}

TEST_F(SettingPanel, VolumesStartFullReachTheEngineAndPersist) {
    SettingOption* option = SettingOption::getInstance();
    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    EXPECT_EQ(option->getMusicVolume(), 100);
    EXPECT_EQ(option->getSoundVolume(), 100);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getMusicMasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getEffectsVolume(), 1.0f);

    struct Case {
        int asked, kept;
    } cases[] = {{40, 40}, {0, 0}, {100, 100}, {-5, 0}, {250, 100}};
    // Values outside 0-100 are held to the nearer end: -5 is kept as 0 and 250 as 100. The order
    // matters, as the last case leaves 100 in the store and the drag check below expects to find
    // it there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        option->setMusicVolume(c.asked);
        option->setSoundVolume(c.asked);
        EXPECT_EQ(option->getMusicVolume(), c.kept);
        // The fallback -1 lies outside the range, so a missing key cannot pass for a stored 0.
        EXPECT_EQ(store.getIntegerForKey("Setting_Music_Volume", -1), c.kept);
        EXPECT_EQ(store.getIntegerForKey("Setting_Sound_Volume", -1), c.kept);
        // The option counts in whole percent and the engine in fractions, so 40 arrives as 0.4.
        EXPECT_FLOAT_EQ(eng::AudioEngine::getMusicMasterVolume(), c.kept / 100.0f);
        EXPECT_FLOAT_EQ(eng::AudioEngine::getEffectsVolume(), c.kept / 100.0f);
    }
    // While a slider is dragged the engine follows; the store waits.
    option->setMusicVolume(30, false);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getMusicMasterVolume(), 0.3f);
    EXPECT_EQ(store.getIntegerForKey("Setting_Music_Volume", -1), 100);
    // The same value again without the false argument, which this time stores it for the reload
    // below.
    option->setMusicVolume(30);
    option->setSoundVolume(65);
    // The switches are their own keys: a volume turns none on or off.
    EXPECT_TRUE(option->isMusic());
    EXPECT_FALSE(store.hasKey("Setting_Music"));

    store.reload();  // the next launch
    // The engine's volumes do not go away with the option instance. They are set to full here so
    // that the 0.3 and 0.65 below can come from nowhere but the new instance.
    eng::AudioEngine::setMusicMasterVolume(1.0f);
    eng::AudioEngine::setEffectsVolume(1.0f);
    SettingOption::destroyInstance();
    option = SettingOption::getInstance();
    EXPECT_EQ(option->getMusicVolume(), 30);
    EXPECT_EQ(option->getSoundVolume(), 65);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getMusicMasterVolume(), 0.3f);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getEffectsVolume(), 0.65f);

    // An edited file's volume out of range is held to it, with a line.
    store.setIntegerForKey("Setting_Sound_Volume", 900);
    SettingOption::destroyInstance();
    EXPECT_EQ(SettingOption::getInstance()->getSoundVolume(), 100);
    EXPECT_TRUE(logContains("Setting_Sound_Volume 900 is out of 0-100"));
    // Puts the stored values and the engine's volumes back to full together.
    SettingOption::getInstance()->setSoundVolume(100);
    SettingOption::getInstance()->setMusicVolume(100);
}

TEST_F(SettingPanel, TheSlidersSetTheVolumesBesideTheSwitches) {
    showDestination(LOADING_MAINFRAME);
    SettingLayer* layer = openPanel();
    ASSERT_NE(layer, nullptr);
    eng::Slider* music = layer->getMusicSlider();
    eng::Slider* sound = layer->getSoundSlider();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(label(layer, SettingLayer::TAG_MUSIC_VOLUME_LABEL), "100");
    // Under the switches, above the guide buttons.
    EXPECT_LT(music->getPositionY(), layer->getMusicButton()->getPositionY() - 150);
    // A larger y is higher on the screen: the music slider lies more than 150 below its switch,
    // and the sound slider more than 100 above the battle guide button.
    EXPECT_GT(sound->getPositionY(), layer->getBattleGuideButton()->getPositionY() + 100);

    // A drag from the thumb to a quarter of the track.
    auto at = [](eng::Slider* slider, int value) {
        // Turns a slider value into a point to touch: positionOf() gives the x along the track,
        // half the height gives the y, and the result is moved from the slider's own space to the
        // world space that tap() and drag() are given here.
        return slider->convertToWorldSpace(
            eng::Vec2(slider->positionOf(value), slider->getContentSize().height / 2));
    };
    // The drag has to begin on the thumb, which stands at 100 because the volume starts full.
    eng::Vec2 from = at(music, 100), to = at(music, 25);
    drag(from.x, from.y, to.x, to.y);
    EXPECT_EQ(music->getValue(), 25);
    EXPECT_EQ(SettingOption::getInstance()->getMusicVolume(), 25);
    EXPECT_EQ(label(layer, SettingLayer::TAG_MUSIC_VOLUME_LABEL), "25");
    EXPECT_EQ(eng::SettingsStore::getInstance().getIntegerForKey("Setting_Music_Volume", -1), 25);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getMusicMasterVolume(), 0.25f);
    EXPECT_TRUE(SettingOption::getInstance()->isMusic());

    // A tap on the track puts the sound there; letting go plays a sample.
    const int effects = eng::AudioEngine::getEffectPlayCount();
    eng::Vec2 sixty = at(sound, 60);
    tap(sixty.x, sixty.y);
    EXPECT_EQ(SettingOption::getInstance()->getSoundVolume(), 60);
    EXPECT_EQ(label(layer, SettingLayer::TAG_SOUND_VOLUME_LABEL), "60");
    EXPECT_EQ(eng::SettingsStore::getInstance().getIntegerForKey("Setting_Sound_Volume", -1), 60);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getEffectsVolume(), 0.6f);
    // One more effect than before the tap, so a tap on the track plays a single sample.
    EXPECT_EQ(eng::AudioEngine::getEffectPlayCount(), effects + 1);
    screenshot("app_settings_volumes");

    // With the sound switched off the slider still keeps its number, silently.
    tapNode(layer->getSoundButton());
    eng::Vec2 ten = at(sound, 10);
    tap(ten.x, ten.y);
    EXPECT_EQ(SettingOption::getInstance()->getSoundVolume(), 10);
    EXPECT_FALSE(SettingOption::getInstance()->isSound());
    // Still the count reached by the tap to 60: the move to 10 was stored but made no sound.
    EXPECT_EQ(eng::AudioEngine::getEffectPlayCount(), effects + 1);

    // A new panel shows what was chosen; one still fading in moves nothing.
    tapNode(layer->getCloseButton());
    // The old panel must be gone before the button is tapped again, because a second panel is not
    // opened while one is there.
    step(0.4);
    MainFrame* frame = town();
    ASSERT_NE(frame, nullptr);
    // Tapped directly and not through openPanel(), whose 0.3 s wait would let the fade finish and
    // the slider answer.
    tapNode(frame->getSettingButton());
    layer = panel();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getMusicSlider()->getValue(), 25);
    EXPECT_EQ(label(layer, SettingLayer::TAG_SOUND_VOLUME_LABEL), "10");
    eng::Vec2 full = at(layer->getMusicSlider(), 100);
    tap(full.x, full.y);
    EXPECT_EQ(SettingOption::getInstance()->getMusicVolume(), 25);
    EXPECT_EQ(layer->getMusicSlider()->getValue(), 25);
    SettingOption::getInstance()->setMusicVolume(100);
    SettingOption::getInstance()->setSoundVolume(100);
}

TEST_F(SettingPanel, VibrationToggleBuzzesOnlyWhenSwitchedOn) {
    showDestination(LOADING_MAINFRAME);
    SettingLayer* layer = openPanel();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(label(layer, SettingLayer::TAG_VIBRATE_LABEL), "Vibration\non");
    screenshot("app_settings_panel");

    tapNode(layer->getVibrateButton());
    EXPECT_FALSE(SettingOption::getInstance()->isVibrate());
    EXPECT_EQ(label(layer, SettingLayer::TAG_VIBRATE_LABEL), "Vibration\noff");
    // Neither opening the panel nor switching vibration off may buzz. The single 0.1 s entry
    // checked further down therefore comes from switching it back on.
    EXPECT_TRUE(eng::Vibrator::getHistory().empty());

    tapNode(layer->getVibrateButton());
    EXPECT_TRUE(SettingOption::getInstance()->isVibrate());
    EXPECT_EQ(label(layer, SettingLayer::TAG_VIBRATE_LABEL), "Vibration\non");
    EXPECT_EQ(eng::Vibrator::getHistory(), std::vector<float>{0.1f});

    tapNode(layer->getSoundButton());
    EXPECT_FALSE(SettingOption::getInstance()->isSound());
    EXPECT_EQ(label(layer, SettingLayer::TAG_SOUND_LABEL), "Sound\noff");
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(SettingPanel, MusicToggleStopsTheMusicAndRestartsTheScenesOwnTrack) {
    showDestination(LOADING_MAINFRAME);
    ASSERT_TRUE(eng::AudioEngine::isBackgroundMusicPlaying());
    EXPECT_EQ(eng::AudioEngine::getBackgroundMusicPath(), "bgm/ready.mp3");
    // Taken once the town's own track is running, so that later starts are counted from there.
    int starts = eng::AudioEngine::getMusicStartCount();
    SettingLayer* layer = openPanel();
    ASSERT_NE(layer, nullptr);

    tapNode(layer->getMusicButton());
    EXPECT_FALSE(SettingOption::getInstance()->isMusic());
    EXPECT_FALSE(eng::AudioEngine::isBackgroundMusicPlaying());
    EXPECT_EQ(label(layer, SettingLayer::TAG_MUSIC_LABEL), "Music\noff");

    // A request made while music is off is dropped, not remembered: switching on again brings back
    // the town's ready.mp3 and not cave.mp3, and the start count grows by one.
    SettingOption::getInstance()->playBackgroundMusic("bgm/cave.mp3", true);
    EXPECT_FALSE(eng::AudioEngine::isBackgroundMusicPlaying());

    tapNode(layer->getMusicButton());
    EXPECT_TRUE(eng::AudioEngine::isBackgroundMusicPlaying());
    EXPECT_EQ(eng::AudioEngine::getBackgroundMusicPath(), "bgm/ready.mp3");
    EXPECT_EQ(eng::AudioEngine::getMusicStartCount(), starts + 1);
    EXPECT_EQ(label(layer, SettingLayer::TAG_MUSIC_LABEL), "Music\non");
}

TEST_F(SettingPanel, MusicOnOverASceneWithoutMusicRestartsNothing) {
    eng::Scene* scene = runScene(eng::Scene::create());
    // Switched off before the panel opens, so that the tap turns music on, the direction that
    // would restart a track.
    SettingOption::getInstance()->setMusic(false);
    SettingLayer* layer = SettingLayer::showOn(scene);
    ASSERT_NE(layer, nullptr);
    step(0.3);
    tapNode(layer->getMusicButton());
    EXPECT_TRUE(SettingOption::getInstance()->isMusic());
    EXPECT_EQ(eng::AudioEngine::getMusicStartCount(), 0);
}

TEST_F(SettingPanel, ButtonsIgnoreTapsWhileFadingOrWhileAGuideOrPopupIsOpen) {
    showDestination(LOADING_MAINFRAME);
    MainFrame* frame = town();
    ASSERT_NE(frame, nullptr);
    tapNode(frame->getSettingButton());
    SettingLayer* layer = panel();
    ASSERT_NE(layer, nullptr);
    // This test taps the settings button itself and checks at once, while the fade is still
    // running.
    EXPECT_FALSE(layer->isTouchable());
    tapNode(layer->getVibrateButton());  // still fading in
    EXPECT_TRUE(SettingOption::getInstance()->isVibrate());
    tapNode(frame->getSettingButton());  // a second panel is not opened
    step(0.3);
    ASSERT_TRUE(layer->isTouchable());
    eng::Node* scene = layer->getParent();
    ASSERT_NE(scene, nullptr);
    int panels = 0;
    // The comparison adds 1 for a child with the panel's tag and 0 for another, so the sum is the
    // number of panels beside each other on the same parent.
    for (auto& child : scene->getChildren()) panels += child->getTag() == SettingLayer::TAG;
    EXPECT_EQ(panels, 1);

    for (int tag : {SettingLayer::TAG_OVERLAY, SettingLayer::TAG_BATTLE_GUIDE}) {
        // A bare node with the right tag is enough to block the panel, so the panel judges by the
        // tag of its siblings and not by their type.
        scene->addChild(eng::Node::create(), 30, tag);
        EXPECT_FALSE(layer->isTouchable()) << tag;
        tapNode(layer->getVibrateButton());
        // Close is held back as well, or the panel would vanish from under the guide or popup that
        // covers it.
        tapNode(layer->getCloseButton());
        EXPECT_TRUE(SettingOption::getInstance()->isVibrate()) << tag;
        EXPECT_EQ(panel(), layer) << tag;
        scene->removeChildByTag(tag);
    }
    EXPECT_TRUE(layer->isTouchable());
    // The same button now works, which shows that the earlier taps were refused and did not simply
    // miss.
    tapNode(layer->getVibrateButton());
    EXPECT_FALSE(SettingOption::getInstance()->isVibrate());
}

TEST_F(SettingPanel, SceneActionFollowsTheGameState) {
    struct Case {
        LOADING_SCENE where;
        CurrentState state;
        std::string title;
    };
    for (const Case& c : {Case{LOADING_MAINFRAME, STATE_MAINFRAME, "data reset"},
                          Case{LOADING_TUTORIAL, STATE_TUTORIAL, "reset"},
                          Case{LOADING_GAMESCENE, STATE_GAMESCENE, "go to pub"},
                          Case{LOADING_INFINITY, STATE_INFINITY, "go to pub"}}) {
        // The title is checked twice, first from the state alone and then on the button of a panel
        // opened in the live scene.
        EXPECT_EQ(SettingLayer::sceneActionTitle(c.state), c.title);
        showDestination(c.where);
        EXPECT_EQ(Account::getInstance()->getGameState(), c.state);
        SettingLayer* layer = openPanel();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getSceneActionButton()->getTitleText(), c.title);
    }
}

TEST_F(SettingPanel, CloseFadesThePanelOut) {
    showDestination(LOADING_TUTORIAL);
    SettingLayer* layer = openPanel();
    ASSERT_NE(layer, nullptr);
    tapNode(layer->getCloseButton());
    // The panel is still found right after the tap, since closing begins a fade and the removal
    // comes after it.
    EXPECT_NE(panel(), nullptr);
    step(0.3);
    // One more frame gives the removal that follows the fade a chance to run.
    stepFrames(1);
    EXPECT_EQ(panel(), nullptr);
}

// The speed button beside close goes 1x -> 2x -> 1x; each press is stored and
// reaches the engine's action clock at once, and a launch hands the stored
// speed to the engine (a value out of range is read as the nearest speed).
TEST_F(SettingPanel, TheSpeedButtonTogglesTheAnimationSpeedAndALaunchKeepsIt) {
    showDestination(LOADING_MAINFRAME);
    eng::ActionManager* actions = eng::Director::getInstance()->getActionManager();
    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    SettingLayer* layer = openPanel();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getSpeedButton(), nullptr);
    EXPECT_EQ(layer->getSpeedButton()->getTitleText(), "Speed 1x");
    EXPECT_EQ(actions->getTimeScale(), 1.0f);
    const eng::Rect close = layer->getCloseButton()->getBoundingBox();
    EXPECT_FALSE(layer->getSpeedButton()->getBoundingBox().intersectsRect(close));
    screenshot("settings_speed");
    // Starting from 1x, three presses end at 2x, and both the shorter fade and the apply() check
    // below depend on ending there.
    for (int expected : {2, 1, 2}) {
        tapNode(layer->getSpeedButton());
        // The fallback 0 is not a speed, so a press that stored nothing would fail.
        EXPECT_EQ(store.getIntegerForKey(AnimationSpeed::KEY_SPEED, 0), expected);
        EXPECT_EQ(actions->getTimeScale(), static_cast<float>(expected));
        EXPECT_EQ(layer->getSpeedButton()->getTitleText(), AnimationSpeed::label(expected));
    }
    // The panel's own fade runs at the speed as well: closed in 0.15 s.
    tapNode(layer->getCloseButton());
    // At 2x, 0.15 s of stepping moves the actions on by 0.3 s, the time the other tests wait at
    // 1x.
    step(0.15);
    stepFrames(1);
    EXPECT_EQ(panel(), nullptr);

    // The clock is set back by hand so that apply() has to fetch the 2 from the store, as at a
    // launch.
    actions->setTimeScale(1.0f);
    AnimationSpeed::apply();
    EXPECT_EQ(actions->getTimeScale(), 2.0f);
    // Above the range 7 reads as 2, below it -3 reads as 1, and a valid 1 is left alone.
    for (auto [stored, read] : {std::pair{7, 2}, std::pair{-3, 1}, std::pair{1, 1}}) {
        store.setIntegerForKey(AnimationSpeed::KEY_SPEED, stored);
        EXPECT_EQ(AnimationSpeed::get(), read) << stored;
    }
}

// "Runs" beside close opens the record of runs over the panel: the totals and
// a row for each kept run, newest first; the back key closes the page alone
// (no exit question, the panel stays) and the panel answers again.
TEST_F(SettingPanel, TheRunsButtonShowsTheRecordOfRunsAndBackClosesItAlone) {
    showDestination(LOADING_MAINFRAME);
    DatabaseManager* db = DatabaseManager::getInstance();
    RunHistory::Entry clear;
    clear.placeName = "Moreno Cave 1";
    clear.adventurer = "Barbarian";
    clear.outcome = RunHistory::OUTCOME_CLEAR;
    clear.rooms = 10;
    clear.gold = 320;
    // A copy of the cleared run, so the adventurer and the 10 rooms carry over and the fields set
    // below are what differ.
    RunHistory::Entry tower = clear;
    tower.place = RunHistory::PLACE_TOWER;
    tower.placeName = "Infinity Tower";
    tower.outcome = RunHistory::OUTCOME_DEATH;
    tower.gold = 0;
    tower.floor = 7;
    ASSERT_TRUE(RunHistory::record(db, clear));
    // Recorded last, so the tower run is the newer one and must head the list.
    ASSERT_TRUE(RunHistory::record(db, tower));
    EXPECT_EQ(RunHistoryLayer::headText(tower), "Infinity Tower - floor 7   Defeat");
    EXPECT_EQ(RunHistoryLayer::headText(clear), "Moreno Cave 1   Clear");
    // The death counts as a run but not as a clear, and floor 7 comes from the one tower run.
    EXPECT_EQ(RunHistoryLayer::totalsText(RunHistory::totals(db)), "Runs 2   Clears 1   Best tower floor 7");

    SettingLayer* layer = openPanel();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getHistoryButton(), nullptr);
    EXPECT_FALSE(layer->getHistoryButton()->getBoundingBox().intersectsRect(
        layer->getCloseButton()->getBoundingBox()));
    tapNode(layer->getHistoryButton());
    step(0.3);
    auto* page = overlay<RunHistoryLayer>(RunHistoryLayer::TAG);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getRowCount(), 2u);
    std::vector<std::string> shown;
    // Gathers the texts in child order. A row has two labels, a head and a details line, so two
    // runs give four: heads at 0 and 2, and the details of the cave run at 3.
    for (const eng::RefPtr<eng::Node>& child : page->getList()->getInnerContainer()->getChildren())
        if (auto* text = dynamic_cast<eng::Label*>(child.get())) shown.push_back(text->getString());
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], "Infinity Tower - floor 7   Defeat");
    EXPECT_EQ(shown[2], "Moreno Cave 1   Clear");
    // rfind() with position 0 finds a match at the very start or none, which makes this a prefix
    // test; the text after the gold is left open.
    EXPECT_EQ(shown[3].rfind("Barbarian   rooms 10   gold 320   ", 0), 0u) << shown[3];
    screenshot("settings_run_history");
    tapNode(layer->getSpeedButton());  // the panel waits under the page
    // The speed stays at 1 although its button was tapped. The same tap after the page has closed
    // stores 2, which shows that the button was hit.
    EXPECT_EQ(eng::SettingsStore::getInstance().getIntegerForKey(AnimationSpeed::KEY_SPEED, 1), 1);

    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    events->keyPressed(eng::KeyCode::BACK);
    events->keyReleased(eng::KeyCode::BACK);
    step(0.3);
    stepFrames(1);
    EXPECT_EQ(overlay<RunHistoryLayer>(RunHistoryLayer::TAG), nullptr);
    EXPECT_EQ(popup(), nullptr) << "no exit question";
    ASSERT_EQ(panel(), layer);
    tapNode(layer->getSpeedButton());
    EXPECT_EQ(eng::SettingsStore::getInstance().getIntegerForKey(AnimationSpeed::KEY_SPEED, 1), 2);
}

TEST_F(SettingPanel, DataResetInTownRecreatesTheSaveAndKeepsTheSwitches) {
    // Set before the launch, because it decides that the app arrives in the town and not in the
    // tutorial.
    eng::SettingsStore::getInstance().setBoolForKey("GAME_TUTORIAL", true);
    ASSERT_TRUE(launchApp());
    ASSERT_TRUE(runUntilDestination());
    ASSERT_EQ(arrivedAt(), LOADING_MAINFRAME);
    // Marks the old save: the 1000 gold found after the reset can come only from a newly made
    // account.
    ASSERT_TRUE(
        DatabaseManager::getInstance()->executeWrite("update TB_ACCOUNT set GOLD=5 where ID='guest'"));
    // Turned on after the tour has begun, so that the reset has a true value to clear.
    eng::SettingsStore::getInstance().setBoolForKey("MAIN_TUTORIAL", true);
    // The tour's first talk holds every touch: tapped through first.
    MainFrame* frame = town();
    ASSERT_NE(frame, nullptr);
    for (int i = 0; i < 300 && frame->getChildByTag(MainFrame::TAG_TALK_GUIDE); ++i) {
        tap(540, 1500);
        stepFrames(3);
    }

    SettingLayer* layer = openPanel();
    ASSERT_NE(layer, nullptr);
    tapNode(layer->getMusicButton());  // music off, which must survive the reset
    tapNode(layer->getSceneActionButton());
    PopupLayer* confirm = popup();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getMessage(), "Reset all data?\nThis cannot be undone.");
    EXPECT_EQ(confirm->getType(), POPUP_CONFIRM);
    step(0.3);
    screenshot("app_data_reset_confirm");
    // Emptied just before the reset, so the log lines looked for below cannot be left over from
    // the first launch.
    clearLog();
    tapNode(confirm->getOkButton());
    ASSERT_NE(loadingLayer(), nullptr);
    EXPECT_EQ(loadingLayer()->getMode(), LOADING_MAINFRAME);
    EXPECT_TRUE(loadingLayer()->hasDatabaseThread());

    ASSERT_TRUE(runUntilDestination());
    EXPECT_EQ(arrivedAt(), LOADING_MAINFRAME);
    EXPECT_GE(lineIndex("TB_ACCOUNT create"), 0);
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT where ID='guest'"), 1000);
    // With true as the fallback, a key that was merely erased would fail: the reset has to leave a
    // stored false.
    for (const char* key : {"MAIN_TUTORIAL", "FIRST_CLEAR", "FIRST_GIFT", "GAME_TUTORIAL", "INIT_DB"})
        EXPECT_FALSE(eng::SettingsStore::getInstance().getBoolForKey(key, true)) << key;
    // The switch was put to off before the reset. The stored value and the option must both still
    // say so, although the game's own flags were cleared.
    EXPECT_FALSE(eng::SettingsStore::getInstance().getBoolForKey("Setting_Music", true));
    EXPECT_FALSE(SettingOption::getInstance()->isMusic());
    EXPECT_GE(lineIndex("Account loading success!!!"), 0);
    EXPECT_EQ(Account::getInstance()->getAccountName(), "guest");
}

TEST_F(SettingPanel, CancellingTheDataResetChangesNothing) {
    showDestination(LOADING_MAINFRAME);
    ASSERT_TRUE(
        DatabaseManager::getInstance()->executeWrite("update TB_ACCOUNT set GOLD=5 where ID='guest'"));
    // Counted before the popup opens, to be compared with the count after cancelling.
    const int decks = queryInt("select count(*) from TB_DECK");
    SettingLayer* layer = openPanel();
    ASSERT_NE(layer, nullptr);
    tapNode(layer->getSceneActionButton());
    PopupLayer* confirm = popup();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getMessage(), "Reset all data?\nThis cannot be undone.");
    step(0.3);
    tapNode(confirm->getCancelButton());
    step(0.3);
    stepFrames(1);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(loadingLayer(), nullptr);
    EXPECT_EQ(arrivedAt(), LOADING_MAINFRAME);
    // No database reset may be left waiting for the next loading either, and the gold and the
    // decks below must be untouched.
    EXPECT_FALSE(eng::SettingsStore::getInstance().getBoolForKey("INIT_DB", false));
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT where ID='guest'"), 5);
    EXPECT_EQ(queryInt("select count(*) from TB_DECK"), decks);
    EXPECT_TRUE(layer->isTouchable());
}

TEST_F(SettingPanel, TutorialResetAsksThenRestartsTheTutorialWithoutAWorker) {
    showDestination(LOADING_TUTORIAL);
    SettingLayer* layer = openPanel();
    ASSERT_NE(layer, nullptr);
    tapNode(layer->getSceneActionButton());
    PopupLayer* confirm = popup();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getMessage(), "Do you want to start from the beginning?");
    step(0.3);
    tapNode(confirm->getOkButton());
    ASSERT_NE(loadingLayer(), nullptr);
    EXPECT_EQ(loadingLayer()->getMode(), LOADING_TUTORIAL);
    // Unlike the data reset, which loads with a database thread, the restart leaves the database
    // alone and goes straight back through the loading scene.
    EXPECT_FALSE(loadingLayer()->hasDatabaseThread());
    ASSERT_TRUE(runUntilDestination());
    EXPECT_EQ(arrivedAt(), LOADING_TUTORIAL);
}

TEST_F(SettingPanel, GoToPubLeavesARunForTheTownWithoutAsking) {
    for (LOADING_SCENE run : {LOADING_GAMESCENE, LOADING_INFINITY}) {
        // The second pass replaces the loading scene of the first without waiting for the town.
        // The app is not launched again, so both runs end up in the same database.
        showDestination(run);
        SettingLayer* layer = openPanel();
        ASSERT_NE(layer, nullptr);
        tapNode(layer->getSceneActionButton());
        EXPECT_EQ(popup(), nullptr);
        ASSERT_NE(loadingLayer(), nullptr) << run;
        EXPECT_EQ(loadingLayer()->getMode(), LOADING_MAINFRAME);
        EXPECT_FALSE(loadingLayer()->hasDatabaseThread());
    }
    // Both runs stand in the record of runs as left.
    EXPECT_EQ(queryInt("select count(*) from TB_RUN_HISTORY where OUTCOME=300"), 2);
}
