#include "world/MapFixture.h"

#include "battle/DungeonEvent.h"
#include "battle/InfinityTower.h"
#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "gear/Gear.h"
#include "battle/TowerRecord.h"
#include "battle/UnsavedEndPanel.h"
#include "app/LoadingScene.h"
#include "gear/GearPack.h"
#include "town/MainFrame.h"

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ResourceStats.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/SettingsStore.h"

#include <vector>

namespace {

class InfinityTowerTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        eng::SettingsStore::getInstance().setBoolForKey("GAME_TUTORIAL", true);
        // Cleared after the base set-up, so the failure counts checked at the end of a test cover
        // only what was loaded from here on.
        eng::ResourceStats::reset();
        giveDeck(12);
    }

    // The record must be set before the scene is created. The result is null when the running
    // scene holds no tower, so callers assert on it.
    InfinityTower* openTower(int record) {
        account()->setInfinityRecord(record);
        runScene(InfinityTower::createScene());
        stepFrames(1);
        return tower();
    }
    InfinityTower* tower() const {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (const auto& child : scene->getChildren())
            if (auto* t = dynamic_cast<InfinityTower*>(child.get())) return t;
        return nullptr;
    }
    // Steps until the scene is still (or the limit in seconds).
    void settle(double limit = 8.0) {
        // The tower is looked up again on each pass because a step may replace the scene; with no
        // tower left there is nothing to wait for. Running into the limit is not reported as a
        // failure, so what follows must check the state itself.
        for (double t = 0; t < limit; t += 1.0 / 60) {
            InfinityTower* t0 = tower();
            if (!t0 || (t0->checkTouchEnabled() && t0->getNumberOfRunningActions() == 0 &&
                        (!t0->getCurrentDungeonClass() ||
                         t0->getCurrentDungeonClass()->getNumberOfRunningActions() == 0)))
                return;
            stepFrames(1);
        }
    }
    // The tower level a monster of the run was drawn from: the one whose
    // appearance row has its base and level.
    bool drawnFromLevel(const Monster* m, int level) {
        // Integer columns are matched as stored, and exactly one row must fit: a monster found in
        // no row, or in two rows of the level, counts as wrong.
        return queryInt("select count(*) from TB_INFINITY_APPEARMON where FLOOR=" + std::to_string(level) +
                        " and BASE_ID=" + std::to_string(m->getRefID()) +
                        " and LEVEL=" + std::to_string(m->getLevel())) == 1;
    }
    // Clears the room the player stands in and waits for its pickups and
    // the way on.
    void clearRoom() {
        InfinityTower* t = tower();
        ASSERT_NE(t, nullptr);
        DungeonClass* occupant = t->getCurrentDungeonClass();
        ASSERT_NE(occupant, nullptr) << "room " << t->getRoomCount();
        // No fight is played. A monster gets zero health by hand before the reward is asked for,
        // while an event needs no preparation.
        if (auto* monster = dynamic_cast<Monster*>(occupant)) monster->setHp(0);
        t->createReward();
        // The fixed wait covers the pickups, because settle looks only at touch and running
        // actions.
        step(2.5);
        settle();
    }
    struct Walk {
        std::vector<int> floors;      // the floor of each room entered
        bool levelsRight = true;      // every monster from its own floor's level
        bool lastWasMonster = false;  // room 25
    };
    // Walks from the entrance to room `last`, clearing every room on the way
    // (but not the last one).
    Walk walkTo(int last) {
        Walk walk;
        InfinityTower* t = tower();
        if (!t) {
            // A fatal assertion cannot be used in a function that returns a value, so the failure
            // is recorded and an empty walk returned.
            ADD_FAILURE() << "no tower";
            return walk;
        }
        settle();
        while (t->getRoomCount() < last) {
            // The entrance has no occupant and is left as it is. The loop ends on reaching the
            // last room, which therefore stays uncleared for the test.
            if (t->getCurrentDungeonClass()) clearRoom();
            int entering = t->getRoomCount() + 1;
            t->nextRoom();
            settle();
            walk.floors.push_back(t->getFloor());
            // The expected floor is computed from the room number, not read from the scene, so a
            // wrong floor in the scene cannot hide a wrong monster. Started at floor 21, room 25
            // is floor 25 and its level is 25 / 5 = 5, while floors 21 to 24 use level 4.
            int floor = TowerRecord::floorOfRoom(t->getStartFloor(), entering);
            if (auto* m = dynamic_cast<Monster*>(t->getCurrentDungeonClass())) {
                if (!drawnFromLevel(m, floor / 5)) walk.levelsRight = false;
            }
            if (entering == TowerRecord::ROOMS_PER_RUN)
                walk.lastWasMonster = dynamic_cast<Monster*>(t->getCurrentDungeonClass()) != nullptr;
        }
        return walk;
    }
    std::string accountRow() { return queryRow("select GOLD, INFINITY_RECORD from TB_ACCOUNT"); }
};

TEST_F(InfinityTowerTest, ARunStartsAtTheFirstFloorOfTheRecordsBlock) {
    struct Case {
        int record, start, end;
    };
    // A record inside a block restarts that block, so 7 gives 6 to 10. A record on a block's last
    // floor counts as that block done, so 5 gives 6 to 10 as well.
    for (const Case& c : {Case{0, 1, 5}, Case{7, 6, 10}, Case{5, 6, 10}}) {
        InfinityTower* t = openTower(c.record);
        ASSERT_NE(t, nullptr) << c.record;
        EXPECT_EQ(t->getFloor(), c.start) << c.record;
        EXPECT_EQ(t->getStartFloor(), c.start) << c.record;
        EXPECT_EQ(t->getBlockEndFloor(), c.end) << c.record;
        EXPECT_EQ(t->getRoomCount(), 1);
        EXPECT_EQ(account()->getGameState(), STATE_INFINITY);
        auto* floorLabel = t->getChildByTag<eng::Label>(GAMESCENE_TAG_FLOOR_LABEL);
        ASSERT_NE(floorLabel, nullptr);
        EXPECT_EQ(floorLabel->getString(), std::to_string(c.start) + "F");
        auto* title = t->getChildByTag<eng::Label>(GAMESCENE_TAG_STAGE_NAME);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), "Tower of ordeal");
        EXPECT_EQ(t->getChildByTag(GAMESCENE_TAG_LAST_FLOOR_LABEL), nullptr);
        EXPECT_NE(t->getNextDungeonClass(), nullptr);
        EXPECT_EQ(t->getMusicPath(), "bgm/cave.mp3");
    }
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(InfinityTowerTest, RecordZeroClimbsFloorsOneToFiveAndRoomTwentyFivePaysBlockOne) {
    InfinityTower* t = openTower(0);
    ASSERT_NE(t, nullptr);
    Walk walk = walkTo(TowerRecord::ROOMS_PER_RUN);
    // Rooms 2-25: floors 1 to 5, five rooms each (room 1 is the entrance).
    std::vector<int> floors;
    for (int room = 2; room <= 25; ++room) floors.push_back((room - 1) / 5 + 1);
    EXPECT_EQ(walk.floors, floors);
    EXPECT_TRUE(walk.levelsRight);  // floors 1-4 from level 0, floor 5 from level 1
    EXPECT_TRUE(walk.lastWasMonster);
    EXPECT_EQ(t->getNextDungeonClass(), nullptr);

    // Read before room 25 is cleared, so the account check below also requires that this room adds
    // no gold to the run.
    int gold = t->getTakeGold();
    size_t packsBefore = account()->getGearPacks().size();
    clearRoom();
    // The block's one gear pack 0 is in the save, the record is 5 and the
    // run's gold is paid.
    ASSERT_EQ(account()->getGearPacks().size(), packsBefore + 1);
    EXPECT_EQ(account()->getGearPacks().back()->getRefID(), 0);
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_GEARPACK where GEARPACK_ID=0"), 1);
    ASSERT_NE(t->getChildByTag(GAMESCENE_TAG_GAMEOVER), nullptr);
    EXPECT_EQ(account()->getInfinityRecord(), 5);
    // The columns are joined by a bar: starting from 1000, a run with 40 gold would read 1040|5.
    EXPECT_EQ(accountRow(), std::to_string(1000 + gold) + "|5");
    EXPECT_FALSE(screenshot("tower_block_cleared").empty());

    // The next run starts at floor 6.
    InfinityTower* next = openTower(account()->getInfinityRecord());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getFloor(), 6);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(InfinityTowerTest, ABlockWithoutRewardsEndsRoomTwentyFiveAtOnce) {
    // Record 20: floors 21-25, block 5 has no reward rows.
    InfinityTower* t = openTower(20);
    ASSERT_NE(t, nullptr);
    Walk walk = walkTo(TowerRecord::ROOMS_PER_RUN);
    EXPECT_TRUE(walk.levelsRight);
    EXPECT_TRUE(walk.lastWasMonster);
    size_t packs = account()->getGearPacks().size();
    DungeonClass* last = t->getCurrentDungeonClass();
    ASSERT_NE(last, nullptr);
    static_cast<Monster*>(last)->setHp(0);
    // The reward is called directly because clearRoom would wait 2.5 seconds and hide whether the
    // end comes within two frames.
    t->createReward();
    stepFrames(2);
    EXPECT_NE(t->getChildByTag(GAMESCENE_TAG_GAMEOVER), nullptr);  // no pickups to wait for
    EXPECT_EQ(account()->getGearPacks().size(), packs);
    EXPECT_EQ(account()->getInfinityRecord(), 25);
}

TEST_F(InfinityTowerTest, ADeathSetsTheFloorBelowAsRecordOnlyAboveTheOldOne) {
    struct Case {
        int record, floor, after;
    };
    for (const Case& c : {Case{5, 8, 7}, Case{7, 6, 7}, Case{6, 6, 6}}) {
        InfinityTower* t = openTower(c.record);
        ASSERT_NE(t, nullptr);
        t->setFloor(c.floor);
        t->setTakeGold(40);
        t->gameOver(GAMEOVER_DEATH);
        EXPECT_EQ(account()->getInfinityRecord(), c.after) << c.record << " " << c.floor;
        EXPECT_EQ(accountRow(), "1000|" + std::to_string(c.after)) << "a death pays no gold";
        ASSERT_NE(t->getChildByTag(GAMESCENE_TAG_GAMEOVER), nullptr);
        // A second end changes nothing.
        t->gameOver(GAMEOVER_CLEAR);
        EXPECT_EQ(account()->getInfinityRecord(), c.after);
    }
}

TEST_F(InfinityTowerTest, TheEndLayersButtonsLeadToTownOrIntoTheNextRun) {
    InfinityTower* t = openTower(0);
    ASSERT_NE(t, nullptr);
    t->setFloor(3);
    t->gameOver(GAMEOVER_DEATH);
    step(0.5);
    eng::Node* layer = t->getChildByTag(GAMESCENE_TAG_GAMEOVER);
    ASSERT_NE(layer, nullptr);
    eng::Node* again = layer->getChildByTag(2);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getPosition(), eng::Vec2(740, 283));
    EXPECT_EQ(layer->getChildByTag(1)->getPosition(), eng::Vec2(350, 283));
    EXPECT_FALSE(screenshot("tower_game_over").empty());
    // Button positions are relative to the layer, while a tap needs screen coordinates, hence the
    // world box.
    eng::Rect box = again->getWorldBoundingBox();
    tap(box.getMidX(), box.getMidY());
    // Two frames only, because the loading scene moves on by itself and must still be running when
    // its mode is read.
    stepFrames(2);
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    auto* loading = running->getChildByTag<LoadingScene>(LoadingScene::TAG_LOADING_LAYER);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getMode(), LOADING_INFINITY);
}

// An end of a run whose record the save refuses is not shown: the layer says
// so and offers a new try, which then shows the end with the record stored.
TEST_F(InfinityTowerTest, AnEndTheSaveRefusesIsNotShownAndCanBeTriedAgain) {
    struct Case {
        GameOverSelector selector;
        int record, floor, gold;
        const char* picture;
        std::string after;  // gold and record once stored
    };
    for (const Case& c : {Case{GAMEOVER_CLEAR, 0, 5, 4, "ui/game_clear.png", "1004|5"},
                          Case{GAMEOVER_DEATH, 5, 8, 4, "ui/game_over.png", "1000|7"}}) {
        SCOPED_TRACE(c.selector);
        TearDown();
        SetUp();
        InfinityTower* t = openTower(c.record);
        ASSERT_NE(t, nullptr);
        const std::string before = accountRow();
        t->setFloor(c.floor);
        t->setTakeGold(c.gold);
        exec(
            "create trigger refuse_record before update of INFINITY_RECORD on TB_ACCOUNT "
            "begin select raise(abort, 'refused'); end");
        t->gameOver(c.selector);
        step(0.5);
        eng::Node* layer = t->getChildByTag(GAMESCENE_TAG_GAMEOVER);
        ASSERT_NE(layer, nullptr);
        auto* panel = layer->getChildByTag<UnsavedEndPanel>(UnsavedEndPanel::TAG);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(layer->getChildByTag(2), nullptr);  // no way on into a run not stored
        EXPECT_EQ(accountRow(), before);
        EXPECT_EQ(account()->getInfinityRecord(), c.record);
        if (c.selector == GAMEOVER_CLEAR) screenshot("tower_end_not_saved");
        tapNode(panel->getRetryButton());
        stepFrames(2);
        EXPECT_EQ(panel->getFailedTries(), 1);
        EXPECT_EQ(t->getChildByTag(GAMESCENE_TAG_GAMEOVER), layer);
        exec("drop trigger refuse_record");
        tapNode(panel->getRetryButton());
        stepFrames(2);
        eng::Node* end = t->getChildByTag(GAMESCENE_TAG_GAMEOVER);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->getChildByTag(UnsavedEndPanel::TAG), nullptr);
        EXPECT_NE(end->getChildByTag(2), nullptr);
        bool titled = false;
        for (const auto& child : end->getChildren())
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child.get()))
                titled = titled || (sprite->getTexture() && sprite->getTexture()->getPath() == c.picture);
        EXPECT_TRUE(titled);
        EXPECT_EQ(accountRow(), c.after);
    }
}

// Over the end of a run the back key is the way to town, once the layer is
// in place; it opens no question under the layer.
TEST_F(InfinityTowerTest, TheBackKeyOverTheEndLeadsToTown) {
    InfinityTower* t = openTower(0);
    ASSERT_NE(t, nullptr);
    t->setFloor(3);
    t->gameOver(GAMEOVER_DEATH);
    back();  // while it fades in
    stepFrames(2);
    ASSERT_EQ(tower(), t);
    EXPECT_EQ(t->getChildByTag(GAMESCENE_TAG_POPUP), nullptr);
    step(0.5);
    back();
    stepFrames(2);
    EXPECT_EQ(tower(), nullptr);
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    auto* loading = running ? running->getChildByTag<LoadingScene>(LoadingScene::TAG_LOADING_LAYER) : nullptr;
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getMode(), LOADING_MAINFRAME);
}

// The end of a run takes the deck cards and the worn gear off the scene:
// nothing of the run shows under the end layer.
TEST_F(InfinityTowerTest, TheEndLayerStandsOverNoCardOrGearOfTheRun) {
    for (GameOverSelector selector : {GAMEOVER_DEATH, GAMEOVER_CLEAR}) {
        SCOPED_TRACE(selector);
        TearDown();
        SetUp();
        InfinityTower* t = openTower(0);
        ASSERT_NE(t, nullptr);
        settle();
        RegionClass* player = t->getCurrentCharacter();
        ASSERT_FALSE(player->getDeck().empty());
        ASSERT_FALSE(player->getWornGear().empty());
        t->initGearLayer(t);  // the worn gear on the scene too
        step(0.5);
        for (Gear* gear : player->getWornGear()) ASSERT_NE(gear->getParent(), nullptr);
        t->gameOver(selector);
        step(0.5);
        ASSERT_NE(t->getChildByTag(GAMESCENE_TAG_GAMEOVER), nullptr);
        for (const auto& card : player->getDeck()) EXPECT_EQ(card->getParent(), nullptr);
        for (Gear* gear : player->getWornGear()) EXPECT_EQ(gear->getParent(), nullptr);
        EXPECT_EQ(t->getChildByTag(GAMESCENE_TAG_GEAR_LAYER), nullptr);
        EXPECT_FALSE(
            screenshot(std::string("tower_end_") + (selector == GAMEOVER_CLEAR ? "clear" : "death")).empty());
    }
}

// A start with no adventurer to take along (a damaged selector) ends in
// town, not on a loading screen that stays at 100% for good.
TEST_F(InfinityTowerTest, AStartWithoutAnAdventurerGoesToTown) {
    eng::RefPtr<Dungeon> cave =
        Dungeon::createDungeon(12, "Moreno Cave", "dungeon/cave_moreno/", eng::Vec2(671, 776), false);
    ASSERT_TRUE(cave);
    for (bool toTower : {true, false}) {
        SCOPED_TRACE(toTower ? "tower" : "dungeon");
        account()->setSelectedCharacter(7);
        clearLog();
        runScene(toTower ? LoadingScene::createScene(LOADING_INFINITY)
                         : LoadingScene::createScene(cave.get(), cave->getStage(0), nullptr));
        step(4.0);
        EXPECT_TRUE(findByTagPath({MainFrame::TAG}));
        EXPECT_EQ(tower(), nullptr);
        EXPECT_TRUE(logContains("back to town"));
        EXPECT_FALSE(logContains("it stays"));
    }
}

}  // namespace
