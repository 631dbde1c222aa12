/*
 * Checks how the database manager creates, counts and deletes a dungeon's progress rows, one per
 * stage, against a database the fixture rebuilds for each test. A test calls insertNewStageInfo()
 * or deleteStageInfo(), then reads the outcome back through getStageInfoCount(), SQL of its own
 * and the log. The last test covers the lookup of a stage type's picture folder.
 */
#include "world/WorldFixture.h"

#include "engine/Random.h"

#include <climits>
#include <set>

namespace {

using StageInfoTest = WorldFixture;

// Moreno Cave (dungeon 12) has the stages 0 to 4.
const int kMorenoCave = 12;

TEST_F(StageInfoTest, AFirstVisitCreatesOneLockedRowPerStageWithIdsCountingUp) {
    EXPECT_EQ(db()->getStageInfoCount(kMorenoCave), 0);
    db()->insertNewStageInfo(kMorenoCave);
    EXPECT_EQ(db()->getStageInfoCount(kMorenoCave), 5);

    std::vector<std::string> found = rows(
        "select i.STAGE_ID, i.PLAYABLE, i.CLEAR, i.ACCOUNT_ID from TB_STAGE_INFO i, TB_STAGE s "
        "where i.STAGE_ID=s.ID and s.DUNGEON_ID=12 order by i.ID");
    EXPECT_EQ(found, (std::vector<std::string>{"0|0|0|NULL", "1|0|0|NULL", "2|0|0|NULL", "3|0|0|NULL",
                                               "4|0|0|NULL"}));
    int first = queryInt("select min(ID) from TB_STAGE_INFO where STAGE_ID in (0, 1, 2, 3, 4)");
    int last = queryInt("select max(ID) from TB_STAGE_INFO where STAGE_ID in (0, 1, 2, 3, 4)");
    // Five rows whose ids span 4 have no gap between them, as in 10 to 14.
    EXPECT_EQ(last - first, 4);
    EXPECT_TRUE(logContains("Insert to Stage_info. index : " + std::to_string(first)));
}

TEST_F(StageInfoTest, ATakenFollowingIdDoesNotCostAStageItsRow) {
    // The first free id the manager will draw, and a row already sitting on the one after it.
    eng::Random::seed(77);
    int drawn = eng::Random::randomInt(0, INT_MAX);
    // Rewinds the generator so that the manager's first draw repeats the number just taken;
    // without this the collision would not be set up.
    eng::Random::seed(77);
    if (drawn == INT_MAX) GTEST_SKIP() << "the drawn id has no successor";
    // Stage 50 lies outside Moreno Cave's 0 to 4, so this row adds nothing to that dungeon's count
    // but does add to the table's: 5 + 1 = 6 ids below.
    exec("insert into TB_STAGE_INFO(ID, PLAYABLE, CLEAR, STAGE_ID) values (" + std::to_string(drawn + 1) +
         ", 1, 1, 50)");

    db()->insertNewStageInfo(kMorenoCave);

    EXPECT_EQ(db()->getStageInfoCount(kMorenoCave), 5);
    EXPECT_EQ(queryInt("select count(distinct ID) from TB_STAGE_INFO"), 6);
    // The row in the way keeps its 1|1, where a new row would hold 0|0.
    EXPECT_EQ(
        rows("select PLAYABLE, CLEAR, STAGE_ID from TB_STAGE_INFO where ID=" + std::to_string(drawn + 1)),
        (std::vector<std::string>{"1|1|50"}));
    EXPECT_FALSE(logContains("Insert new stage info error"));
}

TEST_F(StageInfoTest, DeletingADungeonsProgressLeavesOtherDungeonsAlone) {
    db()->insertNewStageInfo(kMorenoCave);
    db()->insertNewStageInfo(19);  // Skull Cave
    ASSERT_EQ(db()->getStageInfoCount(19), 5);

    db()->deleteStageInfo(kMorenoCave);

    EXPECT_EQ(db()->getStageInfoCount(kMorenoCave), 0);
    EXPECT_EQ(db()->getStageInfoCount(19), 5);
    EXPECT_TRUE(logContains("Success delete Stage Info"));
}

TEST_F(StageInfoTest, ADungeonWithoutStagesHasNoRowsAndGetsNone) {
    db()->insertNewStageInfo(0);  // King's Hold: a map place without stages
    EXPECT_EQ(db()->getStageInfoCount(0), 0);
    EXPECT_EQ(queryInt("select count(*) from TB_STAGE_INFO"), 0);
}

TEST_F(StageInfoTest, FailuresAreLoggedAndReportedAsMinusOne) {
    // With the table gone, statements on it fail in SQLite. The count reports that as -1, distinct
    // from the 0 of a dungeon without rows; the insert and the delete are checked by their log
    // lines.
    exec("drop table TB_STAGE_INFO");
    EXPECT_EQ(db()->getStageInfoCount(kMorenoCave), -1);
    EXPECT_TRUE(logContains("getStageInfoCount error"));

    db()->insertNewStageInfo(kMorenoCave);
    EXPECT_TRUE(
        logContains("Insert new stage info error - code : 1, error msg : no such table: TB_STAGE_INFO"));

    db()->deleteStageInfo(kMorenoCave);
    EXPECT_TRUE(logContains("error point : deleteStageInfo"));
}

TEST_F(StageInfoTest, TheBackgroundFolderOfAStageType) {
    struct Case {
        std::string sql;
        std::string folder;
    };
    // An id with no row and a query that fails both give an empty folder, so the result alone
    // cannot tell them apart.
    const Case cases[] = {
        {"select PATH_IMG from TB_STAGE_TYPE where ID=0", "dungeon/type/cave/"},
        {"select PATH_IMG from TB_STAGE_TYPE where ID=4", "dungeon/type/dungeon/"},
        {"select PATH_IMG from TB_STAGE_TYPE where ID=99", ""},
        {"select PATH_IMG from TB_NO_SUCH_TABLE where ID=0", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(db()->selectPathStageBG(c.sql), c.folder) << c.sql;
}

}  // namespace
