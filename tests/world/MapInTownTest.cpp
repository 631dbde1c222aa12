/*
 * Plays the map page inside the town scene, where the hub passes touches to the page and holds the
 * popup the page opens. Each test draws the day's dungeon and starts the town on its map page,
 * then taps pins, stages or buttons and lets simulated time pass before checking the result.
 * Entering a run shows as a loading layer in the running scene, and the tests stop there.
 */
#include "world/MapFixture.h"

#include "app/LoadingScene.h"
#include "app/PopupLayer.h"
#include "town/MainFrame.h"
#include "world/InfinityLayer.h"

#include "engine/Director.h"
#include "engine/ResourceStats.h"

namespace {

class MapInTownTest : public MapFixture {
protected:
    MainFrame* openTownMap() {
        // The check must report a change, so this helper works once per test day: a second call on
        // the same date would get false and fail. It runs before the town is built, so the pin is
        // already on field map 0.
        EXPECT_TRUE(DailyDungeonSlot::getInstance()->changeOnNewDay());
        runScene(MainFrame::createScene(MainFrame::TAG_MENU_MAP));
        stepFrames(2);
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByTag<MainFrame>(MainFrame::TAG) : nullptr;
    }
    static MapLayer* mapOf(MainFrame* frame) {
        return dynamic_cast<MapLayer*>(frame->getPage(MainFrame::TAG_MAP_PAGE));
    }
    void tapNode(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        // Aims at the middle of the world box, so a node nested in a panel is hit wherever its
        // parents have put it.
        eng::Rect box = node->getWorldBoundingBox();
        tap(box.getMidX(), box.getMidY());
    }
    bool sceneIsLoading() {
        eng::Scene* running = eng::Director::getInstance()->getRunningScene();
        return running && running->getChildByTag(LoadingScene::TAG_LOADING_LAYER);
    }
};

TEST_F(MapInTownTest, TheTownsMapPageOpensAStageUnfoldsAnotherAndEntersTheRun) {
    giveDeck(12);
    MainFrame* frame = openTownMap();
    ASSERT_NE(frame, nullptr);
    MapLayer* map = mapOf(frame);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getPositionX(), 0.0f);

    tap(862, 1703);  // the daily pin
    step(0.5);
    ASSERT_NE(map->getSelectedDungeon(), nullptr);
    Dungeon* daily = map->getSelectedDungeon();
    tapNode(daily->getStage(2));  // the hub forwards the touch to the page
    step(0.5);
    EXPECT_EQ(daily->getSelectedStage(), 2);
    tapNode(daily->getStage(0));
    step(0.5);
    EXPECT_EQ(daily->getSelectedStage(), 0);

    tapNode(map->getChildByTag(MAP_TAG_STAGE_DETAIL)->getChildByTag(MAP_DETAIL_TAG_ENTER));
    stepFrames(2);
    EXPECT_TRUE(sceneIsLoading());
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(MapInTownTest, TheDeckPopupOpensOnTheHubAndATalkGuideHoldsThePanels) {
    // Cards are dealt round the four lists, so 11 gives 3, 3, 3 and 2. That is one short of the 12
    // with which the other tests enter a run, and enterDungeon refuses.
    giveDeck(11);
    MainFrame* frame = openTownMap();
    MapLayer* map = mapOf(frame);
    ASSERT_NE(map, nullptr);
    map->settingDungeonStage(fieldZero()->findDungeon(5001));
    step(0.5);
    EXPECT_FALSE(map->enterDungeon());
    auto* popup = frame->getChildByTag<PopupLayer>(MainFrame::TAG_QUEST_POPUP);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 30);
    EXPECT_NE(map->getSelectedDungeon(), nullptr);
    step(0.4);
    tapNode(popup->getOkButton());
    step(0.5);
    EXPECT_EQ(frame->getChildByTag(MainFrame::TAG_QUEST_POPUP), nullptr);

    // The town tour's talk guide: the panel neither closes nor opens.
    frame->addChild(eng::Node::create(), 40, MainFrame::TAG_TALK_GUIDE);
    // An empty node is enough, since what holds the page is a child of the frame under this tag,
    // not what that child shows.
    map->removeDungeonStage();
    EXPECT_NE(map->getSelectedDungeon(), nullptr);
    frame->removeChildByTag(MainFrame::TAG_TALK_GUIDE);
    map->removeDungeonStage();
    EXPECT_EQ(map->getSelectedDungeon(), nullptr);
    frame->addChild(eng::Node::create(), 40, MainFrame::TAG_TALK_GUIDE);
    map->settingDungeonStage(fieldZero()->findDungeon(5001));
    map->settingInfinityTower();
    EXPECT_EQ(map->getSelectedDungeon(), nullptr);
    EXPECT_EQ(map->getChildByTag(MAP_TAG_INFINITY_PANEL), nullptr);
}

TEST_F(MapInTownTest, TryStartsATowerRunFromTheTowerPanel) {
    giveDeck(12);
    MainFrame* frame = openTownMap();
    MapLayer* map = mapOf(frame);
    ASSERT_NE(map, nullptr);
    tapNode(map->getChildByTag(MAP_TAG_TOWER_BUTTON));
    step(0.5);
    auto* panel = map->getChildByTag<InfinityLayer>(MAP_TAG_INFINITY_PANEL);
    ASSERT_NE(panel, nullptr);
    tapNode(panel->getTryButton());
    stepFrames(2);
    ASSERT_TRUE(sceneIsLoading());
    auto* loading = eng::Director::getInstance()->getRunningScene()->getChildByTag<LoadingScene>(
        LoadingScene::TAG_LOADING_LAYER);
    ASSERT_NE(loading, nullptr);
    // The loading layer also appears for a dungeon run, so its presence alone would not prove a
    // tower run; the mode does.
    EXPECT_EQ(loading->getMode(), LOADING_INFINITY);
}

}  // namespace

namespace {

TEST_F(MapInTownTest, TheFieldMapsButtonsSurviveTheTownGoingAndComingBack) {
    MainFrame* first = openTownMap();
    ASSERT_NE(first, nullptr);
    Dungeon* daily = fieldZero()->findDungeon(5001);
    ASSERT_NE(daily, nullptr);
    // Off to a run and back into a new town.
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    stepFrames(2);
    // Built by hand, because openTownMap would expect a new draw on a day that already has one.
    runScene(MainFrame::createScene(MainFrame::TAG_MENU_MAP));
    stepFrames(2);
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    auto* frame = scene->getChildByTag<MainFrame>(MainFrame::TAG);
    ASSERT_NE(frame, nullptr);
    MapLayer* map = mapOf(frame);
    ASSERT_NE(map, nullptr);
    // The field map keeps the Dungeon itself, so the new page takes over the same button, and its
    // label and marker must still be attached.
    EXPECT_EQ(daily->getParent(), map);
    EXPECT_NE(daily->getChildByTag(DUNGEON_TAG_NAME_LABEL), nullptr);
    EXPECT_NE(daily->getChildByTag(DUNGEON_TAG_MARKER), nullptr);
    tap(862, 1703);
    step(0.5);
    EXPECT_EQ(map->getSelectedDungeon(), daily);
}

}  // namespace
