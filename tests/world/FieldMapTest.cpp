/*
 * Checks how a field map fills and empties its dungeon list from the database. Quest rows are
 * written with plain SQL, then loadDungeon and loadDailyDungeon look up what belongs on the map
 * and append it, and the ids read back show the outcome. A quest's dungeon needs an accepted quest
 * still in progress and the map's own field id, while a daily row needs neither. The rows must be
 * in place before the load call.
 */
#include "world/WorldFixture.h"

#include "world/Dungeon.h"
#include "world/FieldMap.h"

#include "engine/ResourceStats.h"

namespace {

class FieldMapTest : public WorldFixture {
protected:
    // Makes a new map on each call, so a test sees just the dungeons it loads into it.
    eng::RefPtr<FieldMap> fieldZero() { return FieldMap::createFieldMap(0, "field/season_1/", "둠드 평원"); }
    // An accepted quest in the quest list (state 0 in progress, 1 complete).
    void accept(int listId, int questId, int state) {
        exec("insert into TB_QUESTLIST(ID, QUEST_ID, ACCOUNT_ID, STATE) values (" + std::to_string(listId) +
             ", " + std::to_string(questId) + ", 'guest', " + std::to_string(state) + ")");
    }
    // Keeps list order and repeats, so 12, 12, 5001 shows both the load order and a dungeon held
    // twice.
    static std::vector<int> ids(const FieldMap& map) {
        std::vector<int> out;
        for (const eng::RefPtr<Dungeon>& d : map.getDungeons()) out.push_back(d->getID());
        return out;
    }
};

TEST_F(FieldMapTest, ANewFieldMapHasBothPicturesAndNoDungeons) {
    eng::RefPtr<FieldMap> map = fieldZero();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getID(), 0);
    EXPECT_EQ(map->getName(), "둠드 평원");
    EXPECT_FALSE(map->isBlur());
    EXPECT_TRUE(map->getDungeons().empty());
    ASSERT_TRUE(map->getMapSprite());
    ASSERT_TRUE(map->getBlurSprite());
    EXPECT_GT(map->getMapSprite()->getContentSize().width, 0.0f);
    EXPECT_EQ(map->getMapSprite()->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(map->getBlurSprite()->getOpacity(), 0);
    EXPECT_EQ(map->getBlurSprite()->getLocalZOrder(), 1);
    EXPECT_TRUE(map->getBlurSprite()->isCascadeOpacityEnabled());
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(FieldMapTest, AnAcceptedQuestPlacesItsDungeonAFinishedOneDoesNot) {
    eng::RefPtr<FieldMap> map = fieldZero();
    accept(1, 0, 0);     // main quest 0 -> Moreno Cave (12)
    accept(2, 1000, 1);  // sub quest 1000 -> Grujia Cave (120), already complete
    map->loadDungeon(0);
    map->loadDungeon(1000);
    EXPECT_EQ(ids(*map), (std::vector<int>{12}));
    Dungeon* moreno = map->findDungeon(12);
    ASSERT_TRUE(moreno);
    EXPECT_EQ(moreno->getDungeonName(), "Moreno Cave");
    EXPECT_EQ(moreno->getImagePath(), "dungeon/cave_moreno/");
    EXPECT_EQ(moreno->getLocation(), eng::Vec2(671, 776));
    EXPECT_FALSE(moreno->isHidden());

    // Another field map holds no dungeon of field 0.
    eng::RefPtr<FieldMap> other = FieldMap::createFieldMap(1, "field/season_1/", "other");
    // Quest 0 is still in progress here, so the empty list comes from the field id alone: Moreno
    // Cave belongs to field 0, not 1.
    other->loadDungeon(0);
    EXPECT_TRUE(other->getDungeons().empty());
}

TEST_F(FieldMapTest, TwoQuestsToOneDungeonListItTwiceAndDeletingTakesOneAtATime) {
    // Main quest 0 and the wanted poster 10000 both as if they led to Moreno Cave.
    exec("update TB_QUEST set DUNGEON_ID=12 where ID=10000");
    accept(1, 0, 0);
    accept(2, 10000, 0);
    eng::RefPtr<FieldMap> map = fieldZero();
    map->loadDungeon(0);
    map->loadDungeon(10000);
    map->loadDailyDungeon(3);  // 5001
    ASSERT_EQ(ids(*map), (std::vector<int>{12, 12, 5001}));
    // Taken before the delete to tell the two entries for dungeon 12 apart by address. Afterwards
    // first is compared but not dereferenced, as the list may have held its last reference.
    Dungeon* first = map->getDungeons()[0].get();
    Dungeon* second = map->getDungeons()[1].get();

    map->deleteDungeon(999);
    EXPECT_EQ(ids(*map), (std::vector<int>{12, 12, 5001}));
    EXPECT_EQ(map->findDungeon(999), nullptr);

    map->deleteDungeon(12);
    EXPECT_EQ(ids(*map), (std::vector<int>{12, 5001}));
    EXPECT_EQ(map->getDungeons()[0].get(), second);
    EXPECT_NE(map->findDungeon(12), first);
}

TEST_F(FieldMapTest, TheStartUpFormListsEveryAcceptedQuestOfTheMap) {
    accept(1, 0, 0);
    accept(2, 10000, 0);  // Goblin Fortress (16)
    std::vector<int> values;
    // The call returns the query text and fills values with what has to be bound to it; -1 in
    // place of a quest id takes in every accepted quest. The added order by fixes the row order,
    // 12 before 16.
    const std::string sql = FieldMap::getQuestDungeonQuery(0, -1, &values) + " order by d.ID";
    EXPECT_EQ(rows(sql, Statement::Values(values.begin(), values.end())),
              (std::vector<std::string>{"12|Moreno Cave|dungeon/cave_moreno/|671|776|0",
                                        "16|Goblin Fortress|dungeon/fortress_goblin/|330|1358|0"}));
}

TEST_F(FieldMapTest, TheDailyDungeonIsPlacedWhateverItsField) {
    exec("update TB_DUNGEON set FIELD_ID=7 where ID=5002");
    eng::RefPtr<FieldMap> map = fieldZero();
    map->loadDailyDungeon(4);  // Sunday's row: the goblin dungeon 5002
    EXPECT_EQ(ids(*map), (std::vector<int>{5002}));
    map->loadDailyDungeon(99);  // no such row
    EXPECT_EQ(ids(*map), (std::vector<int>{5002}));
}

TEST_F(FieldMapTest, AFailingQueryIsLoggedAndLeavesTheListAsItWas) {
    eng::RefPtr<FieldMap> map = fieldZero();
    // One dungeon is loaded first, so a list left alone, {5002}, differs from one that a failed
    // load cleared.
    map->loadDailyDungeon(4);
    exec("drop table TB_QUESTLIST");
    map->loadDungeon(0);
    EXPECT_TRUE(logContains("Loading Dungeon Error : 1"));
    exec("drop table TB_DAILY_DUNGEON");
    map->loadDailyDungeon(4);
    EXPECT_TRUE(logContains("Loading Daily Dungeon Error : 1"));
    EXPECT_EQ(ids(*map), (std::vector<int>{5002}));
}

TEST_F(FieldMapTest, AMissingPictureStillGivesAUsableFieldMap) {
    eng::RefPtr<FieldMap> map = FieldMap::createFieldMap(3, "field/no_such_season/", "gone");
    ASSERT_TRUE(map);
    ASSERT_TRUE(map->getMapSprite());
    ASSERT_TRUE(map->getBlurSprite());
    // Map 3 takes the daily dungeon as map 0 does, so missing pictures do not stop later loads.
    map->loadDailyDungeon(4);
    EXPECT_EQ(ids(*map), (std::vector<int>{5002}));
}

}  // namespace
