#include "world/MapFixture.h"

#include "battle/RunSettlement.h"
#include "world/Dungeon.h"

#include "engine/ResourceStats.h"
#include "engine/Sprite.h"

#include <algorithm>

namespace {

class DailyDungeonTest : public MapFixture {
protected:
    DailyDungeonSlot* slot() { return DailyDungeonSlot::getInstance(); }
    // DUNGEON_ID can be null on a day without a daily dungeon, so ifnull gives it a readable text
    // in the joined row.
    std::string slotRow() {
        return queryRow("select ID, ifnull(DUNGEON_ID, 'NULL'), YEAR, MONTH, DAY from TB_DAILY_SLOT");
    }
    // Counts the dungeons 5000 to 5002 on the map, so a leftover from the day before shows up as
    // 2.
    int dailyCountOnFieldZero() {
        std::vector<int> ids = fieldZeroIds();
        return static_cast<int>(
            std::count_if(ids.begin(), ids.end(), [](int id) { return id >= 5000 && id <= 5002; }));
    }
};

TEST_F(DailyDungeonTest, TheFirstCheckAfterInstallationDrawsForTheClocksWeekdayAndSavesTheDate) {
    // The starting slot: nothing drawn, a date no day has.
    EXPECT_EQ(slot()->getDungeon(), nullptr);
    EXPECT_EQ(slot()->getID(), 0);
    EXPECT_EQ(slot()->getYear(), 0);
    EXPECT_TRUE(fieldZeroIds().empty());

    // 2026-12-22 is a Tuesday: the slime dungeon (daily row 2, dungeon 5001).
    ASSERT_TRUE(slot()->changeOnNewDay());
    ASSERT_NE(slot()->getDungeon(), nullptr);
    EXPECT_EQ(slot()->getDungeon()->getID(), 2);
    EXPECT_EQ(slot()->getDungeon()->getDungeonID(), 5001);
    EXPECT_EQ(slot()->getDungeon()->getDay(), 2);
    EXPECT_EQ(slot()->getDungeon()->getTitle(), "PRESISTENT SLIME DUNGEON");
    EXPECT_EQ(slot()->getDungeon()->getImagePath(), "daily_dungeon/slime_dungeon/");
    EXPECT_EQ(slotRow(), "0|2|126|11|22");

    ASSERT_EQ(fieldZeroIds(), (std::vector<int>{5001}));
    Dungeon* daily = fieldZero()->findDungeon(5001);
    auto* marker = daily->getChildByTag<eng::Sprite>(DUNGEON_TAG_MARKER);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getTexture()->getPath(), "dungeon/daily.png");  // a small pin's marker
    // A new slot read from the save finds the same.
    DailyDungeonSlot::destroyInstance();
    ASSERT_NE(slot()->getDungeon(), nullptr);
    EXPECT_EQ(slot()->getDungeon()->getID(), 2);
    EXPECT_EQ(slot()->getDay(), 22);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(DailyDungeonTest, ASecondCheckTheSameDayChangesNothing) {
    ASSERT_TRUE(slot()->changeOnNewDay());
    Dungeon* before = fieldZero()->findDungeon(5001);
    exec("update TB_STAGE_INFO set PLAYABLE=1, CLEAR=1 where STAGE_ID=195");
    step(3600);  // an hour later, the same date
    EXPECT_FALSE(slot()->changeOnNewDay());
    EXPECT_EQ(slotRow(), "0|2|126|11|22");
    EXPECT_EQ(fieldZeroIds(), (std::vector<int>{5001}));
    EXPECT_EQ(fieldZero()->findDungeon(5001), before);
    EXPECT_EQ(queryInt("select CLEAR from TB_STAGE_INFO where STAGE_ID=195"), 1);
}

TEST_F(DailyDungeonTest, MidnightReplacesTheSlimeDungeonAndErasesItsProgressEvenWhenDrawnAgain) {
    setClock("2026-12-22 23:59:58");
    ASSERT_TRUE(slot()->changeOnNewDay());
    Dungeon* tuesday = fieldZero()->findDungeon(5001);
    ASSERT_NE(tuesday, nullptr);
    eng::RefPtr<Dungeon> held = eng::refOf(tuesday);
    // The player got to stage 2 on Tuesday.
    exec("update TB_STAGE_INFO set PLAYABLE=1, CLEAR=1 where STAGE_ID in (195, 196)");
    exec("update TB_STAGE_INFO set PLAYABLE=1 where STAGE_ID=197");
    EXPECT_FALSE(slot()->changeOnNewDay());

    step(3.0);  // past midnight: Wednesday, whose draw is the slime dungeon again (daily row 3)
    ASSERT_TRUE(slot()->changeOnNewDay());
    EXPECT_EQ(slot()->getDungeon()->getID(), 3);
    EXPECT_EQ(slotRow(), "0|3|126|11|23");
    ASSERT_EQ(fieldZeroIds(), (std::vector<int>{5001}));
    Dungeon* wednesday = fieldZero()->findDungeon(5001);
    EXPECT_NE(wednesday, tuesday);  // a new button, built from the fresh rows
    EXPECT_EQ(wednesday->getSelectedStage(), 0);
    std::vector<std::string> progress;
    for (int i = 0; i < wednesday->getStageCount(); ++i)
        progress.push_back(std::to_string(wednesday->getStage(i)->isPlayable()) +
                           std::to_string(wednesday->getStage(i)->isClear()));
    EXPECT_EQ(progress, (std::vector<std::string>{"10", "00", "00", "00", "00"}));
    EXPECT_EQ(queryInt("select count(*) from TB_STAGE_INFO where CLEAR=1"), 0);
    EXPECT_EQ(
        queryInt(
            "select count(*) from TB_STAGE_INFO i, TB_STAGE s where i.STAGE_ID=s.ID and s.DUNGEON_ID=5001"),
        5);
}

TEST_F(DailyDungeonTest, FieldMapZeroNeverHoldsTwoDailyDungeons) {
    // Tuesday slime, Wednesday slime, Thursday goblin, Friday golem, and a
    // clock set back to Monday (goblin).
    struct Case {
        const char* clock;
        int daily;
        int dungeon;
    };
    for (const Case& c : {Case{"2026-12-22 08:00:00", 2, 5001}, Case{"2026-12-23 08:00:00", 3, 5001},
                          Case{"2026-12-24 08:00:00", 6, 5002}, Case{"2026-12-25 08:00:00", 0, 5000},
                          Case{"2026-12-21 08:00:00", 5, 5002}}) {
        setClock(c.clock);
        ASSERT_TRUE(slot()->changeOnNewDay()) << c.clock;
        EXPECT_EQ(slot()->getDungeon()->getID(), c.daily) << c.clock;
        EXPECT_EQ(dailyCountOnFieldZero(), 1) << c.clock;
        EXPECT_NE(fieldZero()->findDungeon(c.dungeon), nullptr) << c.clock;
    }
}

TEST_F(DailyDungeonTest, ADayWithoutADailyDungeonLeavesTheMapEmptyButSavesTheDate) {
    ASSERT_TRUE(slot()->changeOnNewDay());
    exec("delete from TB_DAILY_DUNGEON where DAY=3");
    setClock("2026-12-23 09:00:00");
    ASSERT_TRUE(slot()->changeOnNewDay());
    EXPECT_EQ(slot()->getDungeon(), nullptr);
    EXPECT_TRUE(fieldZeroIds().empty());
    EXPECT_EQ(slotRow(), "0|NULL|126|11|23");
    EXPECT_FALSE(slot()->changeOnNewDay());
}

TEST_F(DailyDungeonTest, AChangeThatCannotBeSavedLeavesSlotMapAndProgressAsTheyWere) {
    ASSERT_TRUE(slot()->changeOnNewDay());
    exec("update TB_STAGE_INFO set PLAYABLE=1, CLEAR=1 where STAGE_ID=195");
    // The slot row cannot be written any more (a trigger refuses it).
    exec(
        "create trigger refuse_slot before update on TB_DAILY_SLOT begin select raise(abort, 'refused'); "
        "end");
    setClock("2026-12-24 09:00:00");
    EXPECT_FALSE(slot()->changeOnNewDay());
    ASSERT_NE(slot()->getDungeon(), nullptr);
    EXPECT_EQ(slot()->getDungeon()->getID(), 2);
    EXPECT_EQ(slot()->getDay(), 22);  // the next check tries again
    EXPECT_EQ(fieldZeroIds(), (std::vector<int>{5001}));
    EXPECT_EQ(queryInt("select CLEAR from TB_STAGE_INFO where STAGE_ID=195"), 1);  // the erase was undone

    exec("drop trigger refuse_slot");
    ASSERT_TRUE(slot()->changeOnNewDay());
    EXPECT_EQ(slot()->getDungeon()->getID(), 6);
    EXPECT_EQ(fieldZeroIds(), (std::vector<int>{5002}));
}

TEST_F(DailyDungeonTest, TheChangeRebuildsTheMapPage) {
    MapLayer* map = showMap();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getChildByTag(5001), nullptr);
    ASSERT_TRUE(slot()->changeOnNewDay());
    EXPECT_NE(map->getChildByTag(5001), nullptr);
    // Past midnight into Thursday: the goblin dungeon takes the slime's place on the page.
    setClock("2026-12-24 00:00:01");
    ASSERT_TRUE(slot()->changeOnNewDay());
    EXPECT_EQ(map->getChildByTag(5001), nullptr);
    ASSERT_NE(map->getChildByTag(5002), nullptr);
    EXPECT_EQ(map->getChildByTag(5002), fieldZero()->findDungeon(5002));
    EXPECT_NE(map->getChildByTag(MAP_TAG_TOWER_BUTTON), nullptr);
}

// The daily dungeon has no quest to complete: clearing its last stage pays
// and marks the stage, and the dungeon stays on the map for the rest of the day.
TEST_F(DailyDungeonTest, ClearingTheDailyDungeonsLastStageLeavesItOnTheMap) {
    ASSERT_TRUE(slot()->changeOnNewDay());
    eng::RefPtr<Dungeon> daily = eng::refOf(fieldZero()->findDungeon(5001));
    ASSERT_TRUE(daily);
    Stage* last = daily->getStage(daily->getStageCount() - 1);
    ASSERT_NE(last, nullptr);
    last->setPlayable(true);
    const int gold = account()->getGold();
    RunSettlement::Clear clear = RunSettlement::settleClear(db(), account(), daily.get(), last, nullptr, 5);
    ASSERT_TRUE(clear.saved);
    EXPECT_EQ(clear.nextStage, nullptr);
    EXPECT_EQ(clear.dungeon, daily.get());
    EXPECT_EQ(fieldZero()->findDungeon(5001), daily.get());
    EXPECT_TRUE(last->isClear());
    EXPECT_EQ(account()->getGold(), gold + 5);
}

}  // namespace
