/*
 * Drives the town hub's map page and checks what it shows: nodes are looked up by tag, then their
 * positions, draw order and enabled state are compared. A test first puts dungeons, quests, the
 * clock or the record in place, then shows the map, opens a panel by a tap or by
 * settingDungeonStage or settingInfinityTower, and lets time pass with step before reading the
 * result. The map, the field map and the hub are shared state, so an open panel has to be closed
 * before another can open. The town tour has a hub of its own at the end.
 */
#include "world/MapFixture.h"

#include "app/LoadingScene.h"
#include "app/PopupLayer.h"
#include "gear/GearPack.h"
#include "quests/TutorialHost.h"
#include "world/InfinityLayer.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ResourceStats.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"

namespace {

class MapLayerTest : public MapFixture {
protected:
    // Today's daily dungeon (the slime dungeon 5001, a pin at (862, 1703)) on the map.
    MapLayer* showMapWithDaily() {
        // The day change comes before the map is shown, so that the daily pin is there from the
        // start. EXPECT is used because a fatal ASSERT cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(DailyDungeonSlot::getInstance()->changeOnNewDay());
        return showMap();
    }
    eng::Node* detail(MapLayer* map) { return map->getChildByTag(MAP_TAG_STAGE_DETAIL); }
    // Taps a stage of the open panel the way the hub forwards it.
    bool tapStage(MapLayer* map, int index) {
        // Works only while a dungeon panel is open, since the stage is taken from the selected
        // dungeon. The stage's position is in map coordinates and touchBegan gets world ones. The
        // result tells whether the touch was taken: a tap on the stage already selected gives
        // false.
        Stage* stage = map->getSelectedDungeon()->getStage(index);
        return map->touchBegan(map->convertToWorldSpace(stage->getPosition()));
    }
    int thumbnails(eng::Node* d) {
        // Thumbnails carry consecutive tags from MAP_DETAIL_TAG_THUMBNAIL on, so the count stops
        // at the first gap. Two monsters and a boss use offsets 0, 1 and 2, and offset 3 ends the
        // loop with n = 3.
        int n = 0;
        while (d->getChildByTag(MAP_DETAIL_TAG_THUMBNAIL + n)) ++n;
        return n;
    }
    bool sceneIsLoading() {
        eng::Scene* running = eng::Director::getInstance()->getRunningScene();
        return running && running->getChildByTag(LoadingScene::TAG_LOADING_LAYER);
    }
};

TEST_F(MapLayerTest, ATapOnADungeonOpensItsPanelWithTheUnlockedStage) {
    MapLayer* map = showMapWithDaily();
    ASSERT_TRUE(map);
    tap(862, 1703);
    // The checks below read end values, such as the blur at opacity 255 and the detail at scale 1,
    // so the opening gets its time first.
    step(0.5);
    ASSERT_NE(map->getSelectedDungeon(), nullptr);
    EXPECT_EQ(map->getSelectedDungeon()->getID(), 5001);
    for (int tag :
         {MAP_TAG_PANEL, MAP_TAG_TITLE, MAP_TAG_STAGE_PICTURE, MAP_TAG_STAGE_DETAIL, MAP_TAG_BACK_BUTTON})
        EXPECT_NE(map->getChildByTag(tag), nullptr) << tag;
    // Drawn from back to front: the panel at 100, the detail at 108, the back button at 109.
    EXPECT_EQ(map->getChildByTag(MAP_TAG_PANEL)->getLocalZOrder(), 100);
    EXPECT_EQ(map->getChildByTag(MAP_TAG_STAGE_DETAIL)->getLocalZOrder(), 103 + 5);
    EXPECT_EQ(map->getChildByTag(MAP_TAG_BACK_BUTTON)->getLocalZOrder(), 104 + 5);
    EXPECT_EQ(fieldZero()->getBlurSprite()->getOpacity(), 255);
    // The pin of the open dungeon is disabled for as long as its panel is up; closing the panel
    // enables it again.
    EXPECT_FALSE(map->getSelectedDungeon()->isEnabled());

    eng::Node* d = detail(map);
    ASSERT_NE(d->getChildByTag(MAP_DETAIL_TAG_ENTER), nullptr);
    EXPECT_EQ(d->getChildByTag(MAP_DETAIL_TAG_ENTER)->getPosition(), eng::Vec2(769, 99));
    EXPECT_EQ(d->getChildByTag(MAP_DETAIL_TAG_FLOOR)->getPosition(), eng::Vec2(559, 99));
    // The badge and the enter button do not overlap.
    EXPECT_LE(d->getChildByTag(MAP_DETAIL_TAG_FLOOR)->getBoundingBox().getMaxX(),
              d->getChildByTag(MAP_DETAIL_TAG_ENTER)->getBoundingBox().getMinX());
    EXPECT_FLOAT_EQ(d->getScaleY(), 1.0f);

    // The list unfolds under stage 0: 126-high plates, a 200-high detail.
    std::vector<float> ys;
    for (int i = 0; i < 5; ++i) ys.push_back(map->getSelectedDungeon()->getStage(i)->getPositionY());
    // Plates are 126 apart, but the first gap is 302 = 126 + 200 - 24, because the open detail
    // tucks 24 under its plate.
    EXPECT_EQ(ys, (std::vector<float>{1100, 798, 672, 546, 420}));
    // Stage 0's plate ends at 1100 - 63 = 1037 and the detail starts 24 higher, at 1061. Its 200
    // reach down to 861, just where the next plate begins (798 + 63).
    EXPECT_FLOAT_EQ(d->getPositionY(), 1100 - (63 - 24));
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(MapLayerTest, ALockedStageShowsItsMonstersAndFloorsWithoutTheEnterButton) {
    MapLayer* map = showMapWithDaily();
    map->settingDungeonStage(fieldZero()->findDungeon(5001));
    step(0.5);
    // Indexes start at 0, so this is the fourth stage. The reason below names the one before it,
    // which counted from 1 is stage 3.
    ASSERT_TRUE(tapStage(map, 3));
    step(0.5);
    EXPECT_EQ(map->getSelectedDungeon()->getSelectedStage(), 3);
    // This pointer is used again after the tap on stage 0, so the test relies on the map refilling
    // the same detail node and not replacing it.
    eng::Node* d = detail(map);
    EXPECT_EQ(d->getChildByTag(MAP_DETAIL_TAG_ENTER), nullptr);
    ASSERT_NE(d->getChildByTag(MAP_DETAIL_TAG_FLOOR), nullptr);
    // In the enter button's place the stage says why it is locked, the floor
    // badge beside it as beside the button.
    auto* reason = dynamic_cast<eng::Label*>(d->getChildByTag(MAP_DETAIL_TAG_LOCK_REASON));
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->getString(), "Clear stage 3 first");
    EXPECT_EQ(d->getChildByTag(MAP_DETAIL_TAG_FLOOR)->getPosition(), eng::Vec2(559, 99));
    EXPECT_LE(d->getChildByTag(MAP_DETAIL_TAG_FLOOR)->getBoundingBox().getMaxX(),
              reason->getBoundingBox().getMinX());
    EXPECT_LE(reason->getBoundingBox().getMaxX(), d->getContentSize().width);
    // The badge's label is found as its first child, not by a tag; another child placed before it
    // would make the cast give null.
    auto* floorLabel =
        dynamic_cast<eng::Label*>(d->getChildByTag(MAP_DETAIL_TAG_FLOOR)->getChildren().front().get());
    ASSERT_NE(floorLabel, nullptr);
    EXPECT_EQ(floorLabel->getString(), "4F");
    EXPECT_EQ(thumbnails(d), 1);
    EXPECT_EQ(d->getChildByTag(MAP_DETAIL_TAG_BOSS_COVER), nullptr);
    // The stage picture follows the selection.
    auto* picture = map->getChildByTag<eng::Sprite>(MAP_TAG_STAGE_PICTURE);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->getTexture(), nullptr);
    EXPECT_EQ(picture->getTexture()->getPath(), "dungeon/daily_dungeon/3.png");
    // Tapping the selected stage again changes nothing.
    EXPECT_FALSE(tapStage(map, 3));
    // An unlocked stage has the enter button and no reason.
    ASSERT_TRUE(tapStage(map, 0));
    step(0.5);
    EXPECT_NE(d->getChildByTag(MAP_DETAIL_TAG_ENTER), nullptr);
    EXPECT_EQ(d->getChildByTag(MAP_DETAIL_TAG_LOCK_REASON), nullptr);
}

// A plain TEST without the fixture: lockReason is static and needs neither a map nor a database.
// Stage 0 has no stage before it to name, hence the bare "Locked".
TEST(MapLockReason, NamesTheStageWhoseClearUnlocksIt) {
    struct Case {
        int index;
        const char* reason;
    } cases[] = {{1, "Clear stage 1 first"}, {4, "Clear stage 4 first"}, {0, "Locked"}};
    for (const Case& c : cases) EXPECT_EQ(MapLayer::lockReason(c.index), c.reason) << c.index;
}

TEST_F(MapLayerTest, ABossStageShowsOneMoreThumbnailUnderTheBossCover) {
    MapLayer* map = showMapWithDaily();
    map->settingDungeonStage(fieldZero()->findDungeon(5001));
    step(0.4);
    struct Case {
        int stage, monsters;
        bool boss;
    };
    // The panel opens on stage 0 and each case picks a different stage, because a tap on the
    // selected one is refused. Going from a boss stage to stage 1 also shows that the cover goes
    // away again.
    for (const Case& c : {Case{4, 2, true}, Case{2, 1, true}, Case{1, 1, false}}) {
        ASSERT_TRUE(tapStage(map, c.stage)) << c.stage;
        step(0.4);
        eng::Node* d = detail(map);
        int expected = c.monsters + (c.boss ? 1 : 0);
        EXPECT_EQ(thumbnails(d), expected) << c.stage;
        eng::Node* cover = d->getChildByTag(MAP_DETAIL_TAG_BOSS_COVER);
        ASSERT_EQ(cover != nullptr, c.boss) << c.stage;
        if (!c.boss) continue;
        eng::Node* last = d->getChildByTag(MAP_DETAIL_TAG_THUMBNAIL + expected - 1);
        // Slots are 150 apart from x = 99 and the boss takes the one after the monsters: 99 + 150
        // * 2 = 399 on stage 4, 249 on stage 2.
        EXPECT_EQ(cover->getPosition(), eng::Vec2(99 + 150 * c.monsters, 99)) << c.stage;
        EXPECT_EQ(last->getPosition(), cover->getPosition()) << c.stage;
        // The cover shares the boss thumbnail's place, so it has to be drawn above it.
        EXPECT_GT(cover->getLocalZOrder(), last->getLocalZOrder());
    }
}

TEST_F(MapLayerTest, TheTowerPanelShowsTheRecordAndTheNextBlocksRewards) {
    // Rewards come in blocks of five floors. A record of 7 gives 7 + 5 - 2 = 10, while a record of
    // 10, itself a multiple, moves on to 15.
    for (int record : {0, 7, 10, 14, 15})
        EXPECT_EQ(InfinityLayer::nextRewardFloor(record), record + 5 - record % 5);
    EXPECT_EQ(InfinityLayer::nextRewardFloor(7), 10);
    EXPECT_EQ(InfinityLayer::nextRewardFloor(10), 15);

    MapLayer* map = showMap();
    struct Case {
        int record;
        std::vector<int> packs;  // gear packs lying on the reward picture
    };
    for (const Case& c : {Case{0, {0}}, Case{14, {0, 0}}, Case{15, {1}}, Case{20, {}}}) {
        // The record is set before the panel opens, and the panel is opened afresh for each case.
        account()->setInfinityRecord(c.record);
        map->settingInfinityTower();
        step(0.4);
        auto* panel = map->getChildByTag<InfinityLayer>(MAP_TAG_INFINITY_PANEL);
        ASSERT_NE(panel, nullptr) << c.record;
        EXPECT_EQ(panel->getRecord(), c.record);
        eng::Node* sheet = panel->getChildByTag(InfinityLayer::TAG_PANEL);
        eng::Node* reward = sheet->getChildByTag(InfinityLayer::TAG_REWARD);
        auto* number = sheet->getChildByTag(InfinityLayer::TAG_RECORD)
                           ->getChildByTag<eng::Label>(InfinityLayer::TAG_RECORD_LABEL);
        EXPECT_EQ(number->getString(), std::to_string(c.record));
        std::vector<int> packs;
        const eng::Size& size = reward->getContentSize();
        for (const auto& child : reward->getChildren()) {
            // The reward picture may hold other children too; only gear packs are collected, in
            // child order, as the comparison with c.packs depends on it.
            auto* pack = dynamic_cast<GearPack*>(child.get());
            if (!pack) continue;
            packs.push_back(pack->getRefID());
            // Ranges, not exact places: a pack may lie up to 20 to either side of the middle, up
            // to 35 above it and turned by up to 3 degrees.
            EXPECT_GE(pack->getPositionX(), size.width / 2 - 20);
            EXPECT_LE(pack->getPositionX(), size.width / 2 + 20);
            EXPECT_GE(pack->getPositionY(), size.height / 2);
            EXPECT_LE(pack->getPositionY(), size.height / 2 + 35);
            EXPECT_LE(std::abs(pack->getRotation()), 3.0f);
        }
        EXPECT_EQ(packs, c.packs) << c.record;
        auto* tower = map->getChildByTag<eng::Button>(MAP_TAG_TOWER_BUTTON);
        ASSERT_NE(tower, nullptr);
        EXPECT_FALSE(tower->isEnabled());
        // The same call closes the tower panel and a dungeon's. Without it the next round could
        // not open its panel, and the node is looked for only after the closing has had time to
        // run.
        map->removeDungeonStage();
        step(0.4);
        EXPECT_EQ(map->getChildByTag(MAP_TAG_INFINITY_PANEL), nullptr);
        EXPECT_TRUE(tower->isEnabled());
    }
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(MapLayerTest, TwelveDeckCardsStartBothRunsElevenShowThePopupAndKeepThePanel) {
    struct Case {
        int cards;
        bool tower;
        bool starts;
    };
    // Twelve is the lowest deck size that starts a run; eleven is just below it, and zero covers
    // the empty deck.
    for (const Case& c : {Case{12, false, true}, Case{11, false, false}, Case{12, true, true},
                          Case{11, true, false}, Case{0, true, false}}) {
        SCOPED_TRACE(std::to_string(c.cards) + (c.tower ? " tower" : " dungeon"));
        // The result is not checked here: the clock stays on one day while the loop comes by
        // several times.
        DailyDungeonSlot::getInstance()->changeOnNewDay();
        // Each round shows a new map, since a run that started has left the loading scene running.
        MapLayer* map = showMap();
        giveDeck(c.cards);
        if (c.tower) {
            map->settingInfinityTower();
        } else {
            map->settingDungeonStage(fieldZero()->findDungeon(5001));
        }
        step(0.4);
        bool started = c.tower ? map->enterInfinityTower() : map->enterDungeon();
        EXPECT_EQ(started, c.starts);
        // The running scene is read only after the director has had frames in which to change it.
        stepFrames(2);
        if (c.starts) {
            EXPECT_TRUE(sceneIsLoading());
            auto* loading = eng::Director::getInstance()->getRunningScene()->getChildByTag<LoadingScene>(
                LoadingScene::TAG_LOADING_LAYER);
            ASSERT_NE(loading, nullptr);
            EXPECT_EQ(loading->getMode(), c.tower ? LOADING_INFINITY : LOADING_GAMESCENE);
        } else {
            EXPECT_FALSE(sceneIsLoading());
            // The popup hangs on the hub, not on the map, so the panel below it can stay open.
            auto* popup = hub()->getChildByTag<PopupLayer>(MapLayer::HUB_TAG_POPUP);
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->getLocalZOrder(), 30);
            EXPECT_EQ(popup->getMessage(), c.tower ? "The deck must contain at\nleast 12 cards."
                                                   : "The deck must\ncontain at least 12 cards.");
            if (c.tower) {
                EXPECT_NE(map->getChildByTag(MAP_TAG_INFINITY_PANEL), nullptr);
            } else {
                EXPECT_NE(map->getSelectedDungeon(), nullptr);
                EXPECT_NE(map->getChildByTag(MAP_TAG_PANEL), nullptr);
            }
        }
    }
}

TEST_F(MapLayerTest, OnlyOnePanelIsOpenAtATime) {
    exec("insert into TB_QUESTLIST(ID, QUEST_ID, ACCOUNT_ID, STATE) values (1, 0, 'guest', 0)");
    // The quest row and this load come before the map is shown, so that it has a second dungeon to
    // compete with the daily one.
    fieldZero()->loadDungeon(0);  // Moreno Cave (12)
    MapLayer* map = showMapWithDaily();
    Dungeon* cave = fieldZero()->findDungeon(12);
    Dungeon* daily = fieldZero()->findDungeon(5001);
    ASSERT_TRUE(cave && daily);

    map->settingDungeonStage(daily);
    // The log is emptied so that the message checked next can come only from the refused second
    // opening.
    clearLog();
    map->settingDungeonStage(cave);
    EXPECT_TRUE(logContains("자네는 뭔가 실수를 하고 있군."));
    EXPECT_EQ(map->getSelectedDungeon(), daily);
    map->settingInfinityTower();
    EXPECT_EQ(map->getChildByTag(MAP_TAG_INFINITY_PANEL), nullptr);

    map->removeDungeonStage();
    step(0.4);
    EXPECT_EQ(map->getSelectedDungeon(), nullptr);
    EXPECT_EQ(map->getChildByTag(MAP_TAG_PANEL), nullptr);
    EXPECT_EQ(daily->getParent(), map);  // the buttons stay on the map
    EXPECT_TRUE(daily->isEnabled());

    map->settingInfinityTower();
    map->settingDungeonStage(cave);  // the tower panel is open
    EXPECT_EQ(map->getSelectedDungeon(), nullptr);
    map->removeDungeonStage();
    // No step in between: a new panel may open right after the old one was told to close.
    map->settingDungeonStage(cave);
    EXPECT_EQ(map->getSelectedDungeon(), cave);
}

TEST_F(MapLayerTest, ATalkGuideKeepsPanelsAsTheyAreButAMapChangeStillClosesThem) {
    MapLayer* map = showMapWithDaily();
    Dungeon* daily = fieldZero()->findDungeon(5001);
    map->settingDungeonStage(daily);
    step(0.4);
    // An empty node is enough, because the map goes by the tag on the hub.
    hub()->addChild(eng::Node::create(), 40, MapLayer::HUB_TAG_TALK_GUIDE);
    map->removeDungeonStage();
    EXPECT_EQ(map->getSelectedDungeon(), daily);  // the guide holds the panel

    // The daily dungeon changes under the open panel.
    setClock("2026-12-24 09:00:00");
    // Unlike removeDungeonStage, the day change closes the panel despite the guide, and at once:
    // the checks that follow let no time pass.
    ASSERT_TRUE(DailyDungeonSlot::getInstance()->changeOnNewDay());
    EXPECT_EQ(map->getSelectedDungeon(), nullptr);
    for (int tag :
         {MAP_TAG_PANEL, MAP_TAG_TITLE, MAP_TAG_STAGE_PICTURE, MAP_TAG_STAGE_DETAIL, MAP_TAG_BACK_BUTTON})
        EXPECT_EQ(map->getChildByTag(tag), nullptr) << tag;
    EXPECT_EQ(fieldZero()->getBlurSprite()->getOpacity(), 0);

    hub()->removeChildByTag(MapLayer::HUB_TAG_TALK_GUIDE);
    Dungeon* goblin = fieldZero()->findDungeon(5002);
    ASSERT_NE(goblin, nullptr);
    EXPECT_TRUE(goblin->isEnabled());
    map->settingDungeonStage(goblin);
    EXPECT_EQ(map->getSelectedDungeon(), goblin);
}

TEST_F(MapLayerTest, ADungeonButtonStillAnswersOnTheNextMapPage) {
    // The buttons belong to the field map: a page that goes away must not
    // take their touch handling with it.
    showMapWithDaily();
    // Off to a run and back: the town scene goes, a new one comes.
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    stepFrames(2);
    showMap();
    MapLayer* map = hub()->getChildByTag<MapLayer>(23000);
    // A real tap, because opening the panel by a direct call would bypass the touch handling this
    // test is about.
    tap(862, 1703);
    step(0.4);
    ASSERT_NE(map, nullptr);
    Dungeon* selected = map->getSelectedDungeon();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->getID(), 5001);
}

TEST_F(MapLayerTest, LongStageNamesStayOnTheirPlates) {
    setClock("2026-12-24 09:00:00");  // Thursday: the goblin dungeon
    MapLayer* map = showMapWithDaily();
    Dungeon* goblin = fieldZero()->findDungeon(5002);
    ASSERT_NE(goblin, nullptr);
    map->settingDungeonStage(goblin);
    step(0.5);
    for (int i = 0; i < goblin->getStageCount(); ++i) {
        Stage* stage = goblin->getStage(i);
        eng::Node* name = stage->getChildByTag(STAGE_TAG_NAME_LABEL);
        ASSERT_NE(name, nullptr);
        // The name is a child of the plate, so both boxes are taken in world coordinates to be
        // comparable.
        eng::Rect plate = stage->getWorldBoundingBox();
        eng::Rect text = name->getWorldBoundingBox();
        EXPECT_LE(text.getMaxX(), plate.getMaxX()) << stage->getStageName();
        EXPECT_GE(text.getMinX(), plate.getMinX()) << stage->getStageName();
    }
    EXPECT_FALSE(screenshot("map_goblin_panel").empty());
}

TEST_F(MapLayerTest, ScreenshotsOfTheMapAStagePanelAndTheTowerPanel) {
    exec("insert into TB_QUESTLIST(ID, QUEST_ID, ACCOUNT_ID, STATE) values (1, 0, 'guest', 0)");
    fieldZero()->loadDungeon(0);
    // A record of 14 puts two packs on the tower's reward picture.
    account()->setInfinityRecord(14);
    MapLayer* map = showMapWithDaily();
    step(0.5);
    EXPECT_FALSE(screenshot("map").empty());
    // Every name whole on the screen, the daily pin's long one near the edge too.
    for (const auto& dungeon : fieldZero()->getDungeons()) {
        eng::Node* label = dungeon->getChildByTag(DUNGEON_TAG_NAME_LABEL);
        ASSERT_NE(label, nullptr);
        eng::Rect box = label->getWorldBoundingBox();
        EXPECT_GE(box.getMinX(), 0.0f) << dungeon->getID();
        EXPECT_LE(box.getMaxX(), 1080.0f) << dungeon->getID();
    }
    map->settingDungeonStage(fieldZero()->findDungeon(12));
    step(0.4);
    ASSERT_TRUE(tapStage(map, 2));
    step(0.5);
    EXPECT_FALSE(screenshot("map_stage_panel").empty());
    // The tower panel would be refused while the cave's is still open.
    map->removeDungeonStage();
    step(0.4);
    map->settingInfinityTower();
    step(0.5);
    EXPECT_FALSE(screenshot("map_tower_panel").empty());
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

}  // namespace

namespace {

// A hub that runs the town tour: it counts the steps the map asks for.
class TourHub : public eng::Scene, public TutorialHost {
public:
    // Stays true even once the tour is over, so the end has to come from the MAIN_TUTORIAL
    // setting.
    bool checkTutorialMode() const override { return true; }
    eng::RefPtr<eng::Node> createTutorialQuestPanel(Quest*) override { return nullptr; }
    void nextTutorialStep() override { ++steps; }
    int steps = 0;
};

class MapTourTest : public MapFixture {};

TEST_F(MapTourTest, TheGuideDungeonMovesTheTourOnAndEnteringItEndsTheTour) {
    eng::RefPtr<Dungeon> guide = Dungeon::createDungeon(MapLayer::MAIN_TUTORIAL_DUNGEON, "guide",
                                                        "dungeon/cave_moreno/", eng::Vec2(540, 900), false);
    ASSERT_TRUE(guide);
    // The guide joins the field's list before the map is created from it.
    fieldZero()->getDungeons().push_back(guide);
    eng::RefPtr<TourHub> hub(new TourHub());
    ASSERT_TRUE(hub->init());
    eng::RefPtr<MapLayer> map = MapLayer::create(fieldZero());
    hub->addChild(map, 0, 23000);
    runScene(hub);
    stepFrames(2);
    // With fewer than twelve cards enterDungeon would refuse and the tour would not end.
    giveDeck(12);
    eng::SettingsStore& settings = eng::SettingsStore::getInstance();
    // Starts the tour as unfinished; entering the guide dungeon is what turns this to true.
    settings.setBoolForKey("MAIN_TUTORIAL", false);

    map->settingDungeonStage(guide.get());
    EXPECT_EQ(hub->steps, 1);
    step(0.4);
    EXPECT_TRUE(map->enterDungeon());
    EXPECT_TRUE(settings.getBoolForKey("MAIN_TUTORIAL", false));

    // With the tour over, opening it again asks nothing of the hub.
    eng::RefPtr<TourHub> second(new TourHub());
    ASSERT_TRUE(second->init());
    eng::RefPtr<MapLayer> again = MapLayer::create(fieldZero());
    second->addChild(again, 0, 23000);
    again->settingDungeonStage(guide.get());
    EXPECT_EQ(second->steps, 0);
}

}  // namespace
