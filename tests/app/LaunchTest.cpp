/*
 * Launches the whole application on the headless engine and follows it from the loading scene to
 * its destination, largely through the captured log, where the positions of lines prove the order
 * of worker, account loading and scene building. A first launch leads to the tutorial, one with
 * the tutorial marked done to the town, and the tower is reached by running its loading scene
 * directly. Further tests cover what the launch sets on the director and the ad kit, how the frame
 * size shapes the design size, and how a branch of nodes is emptied.
 */
#include "app/AppFixture.h"

#include "app/BuildInfo.h"
#include "app/GameManager.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "engine/AdsKit.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/ProgressBar.h"
#include "engine/ResourceStats.h"
#include "engine/SettingsStore.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Settings that a first launch has to leave stored as false.
const char* const kResetKeys[] = {"MAIN_TUTORIAL", "FIRST_CLEAR", "FIRST_GIFT", "GAME_TUTORIAL", "INIT_DB"};

// The log that loading a list must produce: first a line for each queued picture, numbered from 0,
// then three lines for each finished one, counted from 1 and in list order. The percentage is cut,
// so with 44 pictures the first gives 2 and the 43rd 97. An empty list gives no lines and reaches
// no division.
std::vector<std::string> expectedLoadingLog(const std::vector<std::string>& images) {
    std::vector<std::string> lines;
    int n = static_cast<int>(images.size());
    for (int i = 0; i < n; ++i) lines.push_back("Add Image Async : " + std::to_string(i));
    for (int k = 1; k <= n; ++k) {
        lines.push_back("Current Number : " + std::to_string(k));
        lines.push_back("Loading Successed : " + images[static_cast<size_t>(k - 1)]);
        lines.push_back("loading percent : " + std::to_string(k * 100 / n));
    }
    return lines;
}

}  // namespace

using AppLaunch = AppFixture;

TEST_F(AppLaunch, FirstLaunchRunsTheTutorialLoadingWithTheWorkerAndCreatesTheSave) {
    ASSERT_TRUE(launchApp());
    LoadingScene* loading = loadingLayer();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getMode(), LOADING_TUTORIAL);
    EXPECT_TRUE(loading->hasDatabaseThread());
    // Copied while the layer is alive; the raw pointer must not be used once the destination has
    // replaced the loading scene.
    std::vector<std::string> images = loading->getImageList();
    ASSERT_EQ(images.size(), 44u);

    stepFrames(5);
    screenshot("app_loading_tutorial");
    ASSERT_TRUE(runUntilDestination());
    EXPECT_EQ(arrivedAt(), LOADING_TUTORIAL);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
    screenshot("app_destination_tutorial");

    // The start-up lines, in order and nothing else between them of their kinds.
    std::vector<std::string> expected = {"Size - width : 1080, height : 1920"};
    for (auto& line : expectedLoadingLog(images)) expected.push_back(line);
    // Comparing the filtered log as a whole catches lines that are extra, absent or out of order,
    // while the worker's lines, whose place varies, are left out by the prefixes.
    EXPECT_EQ(linesWith({"Size - width", "Add Image Async", "Current Number", "Loading Successed",
                         "loading percent"}),
              expected);

    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    for (const char* key : kResetKeys) {
        // An absent key would read as the default, true; so false here was really stored.
        EXPECT_TRUE(store.hasKey(key)) << key;
        EXPECT_FALSE(store.getBoolForKey(key, true)) << key;
    }
    EXPECT_TRUE(eng::FileUtils::isFileExist(dataDir() + "db.sqltie"));
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT where ID='guest'"), 1000);
    EXPECT_GT(queryInt("select count(*) from TB_CARD"), 0);
    EXPECT_EQ(Account::getInstance()->getAccountName(), "guest");
    EXPECT_EQ(Account::getInstance()->getGameState(), STATE_TUTORIAL);
}

TEST_F(AppLaunch, DestinationIsBuiltOnlyAfterTheJoinAndTheQueuedAccountLoading) {
    ASSERT_TRUE(launchApp());
    ASSERT_TRUE(runUntilDestination());
    // The queued loading may run before the join (a worker quicker than the
    // pictures) or in the frame of the join; the destination comes after both.
    int reset = lineIndex("TB_ACCOUNT create");
    int finished = lineIndex("Database worker finished");
    int joined = lineIndex("Database worker joined");
    int queued = lineIndex("Loading the save into memory");
    int loaded = lineIndex("Account loading success!!!");
    int stocked = lineIndex("Successed update type : Gear Slot - 2");  // the shop, after the account
    int built = lineIndex("The battle tutorial begins");
    for (int index : {reset, finished, joined, queued, loaded, stocked}) {
        // Needed before the comparison: a line that was not found has index -1, which would pass
        // as earlier than the destination. If the destination's own line is absent, its -1 fails
        // the comparison instead.
        ASSERT_GE(index, 0);
        EXPECT_LT(index, built);
    }
    EXPECT_LT(reset, queued);  // the account comes from the fresh save
    EXPECT_LT(queued, loaded);
    EXPECT_LT(loaded, stocked);
    EXPECT_LT(finished, joined);
    EXPECT_EQ(lineIndex("The battle tutorial begins", built + 1), -1);  // built once
}

TEST_F(AppLaunch, TutorialDoneGoesThroughTheTownListAndShowsFullOnlyAtTheLastPicture) {
    // Has to be set before the launch, which picks the loading mode from it.
    eng::SettingsStore::getInstance().setBoolForKey("GAME_TUTORIAL", true);
    ASSERT_TRUE(launchApp());
    LoadingScene* loading = loadingLayer();
    ASSERT_NE(loading, nullptr);
    ASSERT_EQ(loading->getMode(), LOADING_MAINFRAME);
    ASSERT_EQ(loading->getImageList().size(), 59u);
    // Keeps the layer, and with it the label and the bar, alive after the destination replaces its
    // scene, since all three are read until the last picture is in.
    eng::RefPtr<LoadingScene> hold = eng::refOf(loading);
    auto* label = loading->getChildByTag<eng::Label>(LoadingScene::TAG_PERCENT_LABEL);
    auto* bar = loading->getChildByTag<eng::ProgressBar>(LoadingScene::TAG_PROGRESS_BAR);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(label->getString(), "");

    int lastSeen = 0;
    // The bound of 600 frames, ten seconds, turns a stalled loading into a failed assertion
    // instead of an endless loop.
    for (int frame = 0; frame < 600 && hold->getLoadedCount() < 59; ++frame) {
        stepFrames(1);
        int loaded = hold->getLoadedCount();
        // Frames without progress are skipped, and several pictures may finish in one frame, so
        // not every count need show on the label. The log, checked below, has a line for each.
        if (loaded == lastSeen) continue;
        lastSeen = loaded;
        // Cut, not rounded: 58 of 59 gives 5800 / 59 = 98, so 100 comes with the last picture
        // alone.
        int percent = loaded * 100 / 59;
        EXPECT_EQ(label->getString(), std::to_string(percent) + "%") << loaded;
        EXPECT_FLOAT_EQ(bar->getPercentage(), static_cast<float>(percent)) << loaded;
        if (loaded < 59) {
            EXPECT_LT(percent, 100);
        }
    }
    ASSERT_EQ(hold->getLoadedCount(), 59);
    EXPECT_EQ(label->getString(), "100%");
    std::vector<std::string> percents = linesWith({"loading percent"});
    ASSERT_EQ(percents.size(), 59u);
    EXPECT_EQ(percents[57], "loading percent : 98");
    EXPECT_EQ(percents[58], "loading percent : 100");

    ASSERT_TRUE(runUntilDestination());
    EXPECT_EQ(arrivedAt(), LOADING_MAINFRAME);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
    screenshot("app_destination_town");
}

TEST_F(AppLaunch, TowerListShowsItsPercentsAndCrossFadesForOneSecondWithoutAWorker) {
    // The tower takes the account's adventurer into its run: a save as at launch.
    DatabaseManager* db = DatabaseManager::getInstance();
    db->migrationAccount();
    ASSERT_TRUE(db->resetUserTables());
    ASSERT_TRUE(db->rebuildDictionaryAndCheck());
    // Read last, after the tables it comes from have been reset.
    db->selectAccount(Account::getInstance());
    // Goes round launchApp, so no earlier loading scene runs and no worker is started; the last
    // check relies on that.
    runScene(LoadingScene::createScene(LOADING_INFINITY));
    LoadingScene* loading = loadingLayer();
    ASSERT_NE(loading, nullptr);
    ASSERT_EQ(loading->getImageList().size(), 25u);
    EXPECT_FALSE(loading->hasDatabaseThread());
    eng::RefPtr<LoadingScene> hold = eng::refOf(loading);
    // Stops on the very frame in which the last picture completes; the frame counts below start
    // from there.
    for (int frame = 0; frame < 600 && hold->getLoadedCount() < 25; ++frame) stepFrames(1);
    ASSERT_EQ(hold->getLoadedCount(), 25);
    std::vector<std::string> percents = linesWith({"loading percent"});
    ASSERT_EQ(percents.size(), 25u);
    EXPECT_EQ(percents[0], "loading percent : 4");
    EXPECT_EQ(percents[23], "loading percent : 96");
    EXPECT_EQ(percents[24], "loading percent : 100");

    // One frame's delay, then a one-second cross-fade.
    eng::Director* director = eng::Director::getInstance();
    EXPECT_EQ(tower(), nullptr);
    // This frame starts the cross-fade. At 60 frames a second it is still running after 59 more
    // and over with the 60th, which fixes its length at one second.
    stepFrames(1);
    ASSERT_NE(tower(), nullptr);
    EXPECT_TRUE(director->isInTransition());
    stepFrames(59);
    EXPECT_TRUE(director->isInTransition());
    stepFrames(1);
    EXPECT_FALSE(director->isInTransition());
    EXPECT_EQ(arrivedAt(), LOADING_INFINITY);
    // Searches the whole log, so a worker started at any point of this test would show.
    EXPECT_FALSE(logContains("Database worker"));
}

TEST(LoadingPercent, TruncatesTheCompletedShare) {
    struct Case {
        int loaded, total, percent;
    };
    // The shares just short of the whole show that the result is cut: 43 of 44 is 97.7 and gives
    // 97. 53 of 100 must give exactly 53, which a share worked out in float and then cut can miss.
    // An empty list counts as complete and must not divide by zero.
    for (Case c : {Case{1, 25, 4}, Case{24, 25, 96}, Case{25, 25, 100}, Case{58, 59, 98}, Case{59, 59, 100},
                   Case{1, 44, 2}, Case{43, 44, 97}, Case{53, 100, 53}, Case{0, 59, 0}, Case{0, 0, 100}})
        EXPECT_EQ(LoadingScene::loadingPercent(c.loaded, c.total), c.percent) << c.loaded << "/" << c.total;
}

TEST_F(AppLaunch, ImageListsHoldTheirLiteralEntriesInOrder) {
    // The list can be read from a layer that was never put in a scene. It is returned as a copy,
    // since the layer goes at the end of the call, and a layer that could not be created gives an
    // empty list, which fails the size checks.
    auto listOf = [](LOADING_SCENE mode) {
        eng::RefPtr<LoadingScene> layer = LoadingScene::create(mode);
        return layer ? layer->getImageList() : std::vector<std::string>{};
    };
    std::vector<std::string> town = listOf(LOADING_MAINFRAME);
    ASSERT_EQ(town.size(), 59u);
    EXPECT_EQ(town.front(), "mainframe/title.png");
    EXPECT_EQ(town.back(), "talk/bg_wagon.png");
    std::vector<std::string> unique = town;
    // std::unique drops only neighbouring duplicates, hence the sort, done on a copy so that the
    // town's list keeps its order.
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    EXPECT_EQ(unique.size(), 55u);  // four pictures are asked for twice

    std::vector<std::string> tower = listOf(LOADING_INFINITY);
    ASSERT_EQ(tower.size(), 25u);
    EXPECT_EQ(tower[0], "dungeon/type/dungeon/bg.png");
    EXPECT_EQ(tower[4], "dungeon/type/dungeon/ui_bg.png");
    EXPECT_EQ(tower[5], "ingame/panel1.png");
    EXPECT_EQ(tower[24], "character/ui/icon_mrg.png");

    std::vector<std::string> tutorial = listOf(LOADING_TUTORIAL);
    ASSERT_EQ(tutorial.size(), 44u);
    EXPECT_EQ(tutorial[0], "dungeon/type/cave/bg.png");
    // Entries 5 to 24 are common to both lists; the tutorial's own pictures follow from 25.
    EXPECT_TRUE(std::equal(tutorial.begin() + 5, tutorial.begin() + 25, tower.begin() + 5));
    EXPECT_EQ(tutorial[25], "tutorial/tuto1_1.png");
    EXPECT_EQ(tutorial[43], "talk/panel.png");

    // A dungeon battle cannot be loaded without its dungeon and stage.
    EXPECT_FALSE(LoadingScene::createScene(nullptr, nullptr, nullptr));
    // The refused scene above is not counted as a failed resource either.
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(AppLaunch, ALoadingSceneDroppedEarlyWaitsForItsWorker) {
    eng::RefPtr<eng::Scene> scene = LoadingScene::createScene(LOADING_MAINFRAME);
    auto* loading = scene->getChildByTag<LoadingScene>(LoadingScene::TAG_LOADING_LAYER);
    ASSERT_NE(loading, nullptr);
    runScene(scene);
    loading->callLoadingDatabaseThread();
    loading->callLoadingDatabaseThread();  // a second call starts nothing
    EXPECT_TRUE(logContains("Database worker already started"));
    // Gives up the test's own reference, so that replacing the running scene can really let the
    // loading scene go. From then on `loading` must not be used.
    scene = nullptr;
    runScene(eng::Scene::create());  // the loading scene goes before its pictures complete
    stepFrames(1);
    eng::Director::reset();  // its pending completions go with the director
    // Read after everything is gone: the line can be there only if the worker was allowed to
    // finish.
    EXPECT_TRUE(logContains("Database worker finished"));
}

TEST_F(AppLaunch, SurfaceAttributesFrameRateAndAdsKitFollowTheLaunchSequence) {
    // Values that differ from the expected ones, as do the interval and the statistics flag below;
    // a launch that set nothing would otherwise pass on the defaults.
    eng::DrawingSurfaceAttributes other;
    other.depth = 16;
    other.stencil = 0;
    other.multisampling = 4;
    eng::Director::getInstance()->setDrawingSurfaceAttributes(other);
    eng::Director::getInstance()->setAnimationInterval(1.0 / 30);
    eng::Director::getInstance()->setDisplayStats(true);
    ASSERT_TRUE(launchApp());

    const eng::DrawingSurfaceAttributes& a = eng::Director::getInstance()->getDrawingSurfaceAttributes();
    EXPECT_EQ((std::vector<int>{a.red, a.green, a.blue, a.alpha, a.depth, a.stencil, a.multisampling}),
              (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));
    EXPECT_DOUBLE_EQ(eng::Director::getInstance()->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(eng::Director::getInstance()->isDisplayStats());

    eng::AdsKit& kit = eng::AdsKit::getInstance();
    // The order counts: the ads are asked for before init, and the entry for init carries the
    // store's name but no credentials.
    EXPECT_EQ(kit.getCallHistory(),
              (std::vector<std::string>{"initNetworkPlugin", "cache rewarded", "cache repaired",
                                        "cacheOnNetwork AdMob rewarded", "cacheOnNetwork AdMob repaired",
                                        "init googleplay"}));
    EXPECT_TRUE(kit.hasCredentials(BuildInfo::adsAppKey(), BuildInfo::adsAppSecret()));
    EXPECT_EQ(kit.getStoreName(), "googleplay");
    // Nothing was cached under these two names, so the launch must also have mapped both
    // placements to the cached ads.
    EXPECT_TRUE(kit.isAvailable("refill"));
    EXPECT_TRUE(kit.isAvailable("repair"));
    // Runs on to the destination so that the scan below covers the log of the loading too.
    ASSERT_TRUE(runUntilDestination());
    for (auto& line : logLines()) {
        EXPECT_EQ(line.find(BuildInfo::adsAppKey()), std::string::npos) << line;
        EXPECT_EQ(line.find(BuildInfo::adsAppSecret()), std::string::npos) << line;
    }
}

TEST_F(AppLaunch, MinimisingStopsTheFrameLoopAndRestoringRestartsIt) {
    ASSERT_TRUE(launchApp());
    ASSERT_TRUE(runUntilDestination());
    eng::Director* director = eng::Director::getInstance();
    uint64_t before = director->getFrameIndex();
    backend().minimize();
    EXPECT_FALSE(director->isAnimating());
    stepFrames(10);
    // Stepping is possible while minimised, but the director counts no frame.
    EXPECT_EQ(director->getFrameIndex(), before);
    backend().restore();
    EXPECT_TRUE(director->isAnimating());
    stepFrames(3);
    // Exactly three: the ten steps taken while minimised are not made up for.
    EXPECT_EQ(director->getFrameIndex(), before + 3);
}

// ---- Screen geometry ---------------------------------------------------------

struct FrameCase {
    eng::Size frame;
    eng::Size design;
    int revision;
    bool refused;
};

// GoogleTest finds this by name and uses it in failure messages; without it the struct would be
// printed as raw bytes.
void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << c.frame.width << "x" << c.frame.height;
}

class LaunchFrame : public AppFixture, public ::testing::WithParamInterface<FrameCase> {
protected:
    // Gives the headless window its size from the test's parameter.
    eng::Size frameSize() const override { return GetParam().frame; }
};

TEST_P(LaunchFrame, DesignResolutionAndRevisionHeightFollowTheFrame) {
    const FrameCase& c = GetParam();
    ASSERT_TRUE(launchApp());
    EXPECT_EQ(eng::Director::getInstance()->getWinSize(), c.design);
    EXPECT_EQ(GameManager::getInstance()->getRivisionHeight(), c.revision);
    EXPECT_EQ(logContains("Not able device..."), c.refused);
    // The log tells the frame as it was given, not the design size: a refused width appears as 0
    // although the design falls back to 1080 by 1920.
    EXPECT_TRUE(logContains("Size - width : " + std::to_string(static_cast<int>(c.frame.width)) +
                            ", height : " + std::to_string(static_cast<int>(c.frame.height))));
    ASSERT_TRUE(runUntilDestination());
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

// The tall frame gets a taller design and an offset of 46, the plain one maps onto itself, and the
// zero width is refused but still has to reach its destination.
INSTANTIATE_TEST_SUITE_P(Frames, LaunchFrame,
                         ::testing::Values(FrameCase{eng::Size(1080, 2340), eng::Size(1080, 2239), 46, false},
                                           FrameCase{eng::Size(1080, 1920), eng::Size(1080, 1920), 0, false},
                                           FrameCase{eng::Size(0, 1920), eng::Size(1080, 1920), 0, true}),
                         [](const ::testing::TestParamInfo<FrameCase>& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants them unique, so the size is written in whole
                             // numbers, as in 1080x2340.
                             return std::to_string(static_cast<int>(param.param.frame.width)) + "x" +
                                    std::to_string(static_cast<int>(param.param.frame.height));
                         });

TEST(GameManagerNotch, OnlyTheExactRatioCountsAndAZeroDimensionKeepsTheFlag) {
    struct Case {
        float width, height;
        bool notch;
    };
    // The flag lives in a singleton; destroying it here and at the end keeps it from passing
    // between tests.
    GameManager::destroyInstance();
    GameManager* manager = GameManager::getInstance();
    // The sizes that count have the ratio 13 to 6: 2340 / 1080, 3120 / 1440 and 1560 / 720. 2280
    // and 2400 miss it on either side, and so does the landscape frame. 1080.9 by 2340.7 counts
    // because fractions are dropped before the comparison. Sizes that do not count follow ones
    // that do, so the flag must also be cleared again.
    for (Case c : {Case{1080, 2340, true}, Case{1080, 2280, false}, Case{1080, 1920, false},
                   Case{1440, 3120, true}, Case{720, 1560, true}, Case{1080.9f, 2340.7f, true},
                   Case{2340, 1080, false}, Case{1080, 2400, false}}) {
        manager->setDeviceFrameSize(eng::Size(c.width, c.height));
        EXPECT_EQ(manager->getNotchDesign(), c.notch) << c.width << "x" << c.height;
        EXPECT_EQ(manager->getResolutionSize(), eng::Size(1080, c.notch ? 2239 : 1920));
        EXPECT_EQ(manager->getRivisionHeight(), c.notch ? 46 : 0);
    }
    manager->setDeviceFrameSize(eng::Size(1080, 2340));
    manager->setDeviceFrameSize(eng::Size(0, 1920));
    EXPECT_TRUE(manager->getNotchDesign());
    // A height of 0.5 is cut to 0 and so is treated like the zero width before it: the flag from
    // the last valid size stays.
    manager->setDeviceFrameSize(eng::Size(1080, 0.5f));
    EXPECT_TRUE(manager->getNotchDesign());
    GameManager::destroyInstance();
}

TEST_F(AppLaunch, ReleaseBranchChildEmptiesEveryInnerNodeBottomUp) {
    eng::RefPtr<eng::Node> lone = eng::Node::create();
    eng::Scene* scene = runScene(eng::Scene::create());
    scene->addChild(lone);
    lone->schedule([](float) {}, 1.0f, "tick");
    // A node without children is left as it is: its timer runs on and it stays in the scene.
    GameManager::releaseBranchChild(lone.get());
    EXPECT_TRUE(lone->isScheduled("tick"));
    EXPECT_EQ(lone->getParent(), scene);

    // The tree is root with a and d, a with b, b with c. The references held here keep the nodes
    // alive once they are detached, so that they can still be examined.
    eng::RefPtr<eng::Node> root = eng::Node::create(), a = eng::Node::create(), b = eng::Node::create(),
                           c = eng::Node::create(), d = eng::Node::create();
    scene->addChild(root);
    root->addChild(a);
    root->addChild(d);
    a->addChild(b);
    b->addChild(c);
    c->schedule([](float) {}, 1.0f, "tick");
    GameManager::releaseBranchChild(root.get());
    for (eng::Node* node : {root.get(), a.get(), b.get(), c.get(), d.get()})
        EXPECT_EQ(node->getChildrenCount(), 0u);
    // The node passed in keeps its own place; only what hangs below it is released.
    EXPECT_EQ(root->getParent(), scene);
    EXPECT_EQ(b->getParent(), nullptr);
    // A leaf like the first node, but its parent was emptied, and being removed stopped its timer.
    EXPECT_FALSE(c->isScheduled("tick"));
}
