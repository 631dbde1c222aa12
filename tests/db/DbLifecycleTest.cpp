/*
 * Runs the launch sequence against a real database file: the first launch builds and fills the
 * tables, later steps change the save or the insert texts, and then a rebuild, a reset or a repair
 * is started by hand. The tests steer the dictionary through fixture_.texts, which maps a table to
 * its insert statement, and judge the outcome by querying the file and by searching the captured
 * log lines. Save rows are compared before and after, because a rebuild may replace definitions
 * but must touch the save only where a definition has vanished.
 */
#include "db/DbTestFixture.h"

#include "db/Table.h"

using DbLifecycle = DbTest;

namespace {

// Both ranges include their last table, hence the + 1: a range from 3 to 5 holds three tables.
int userTableCount = kLastUserTable - kFirstUserTable + 1;
int dictionaryTableCount = kLastDictionaryTable - kFirstDictionaryTable + 1;

}  // namespace

TEST_F(DbLifecycle, FirstLaunchBuildsEveryTableWithTitledLogLines) {
    firstLaunch();
    // The extra 1 is TB_ACCOUNT, which belongs to neither range. Names starting with sqlite_ are
    // left out because SQLite adds its own sqlite_sequence table as soon as a table uses
    // autoincrement.
    EXPECT_EQ(queryInt("select count(*) from sqlite_master where type='table' and name not like 'sqlite_%'"),
              dictionaryTableCount + userTableCount + 1);
    EXPECT_TRUE(logged("Title : TB_CARD drop - Successed query!"));
    EXPECT_TRUE(logged("Title : TB_DAILY_TALK create - Successed query!"));
    EXPECT_TRUE(logged("Title : TB_SHOP_GEARPACK_SLOT create - Successed query!"));
    EXPECT_TRUE(logged("Title : TB_CARD insert - Successed query!"));
    EXPECT_TRUE(logged("Title : TB_TALK 0 insert - Successed query!"));
    EXPECT_TRUE(logged("Title : TB_TALK 1 insert - Successed query!"));
    EXPECT_FALSE(loggedContaining("TB_TALK 2"));                    // the first empty chunk ends the loop
    EXPECT_FALSE(loggedContaining("TB_QUEST_REWARD_CARD insert"));  // no rows, no statement
    EXPECT_TRUE(logged("Title : TB_SHOP_GEAR_SLOT Integrity - update - Successed query!"));
    // One row came from chunk 0 and one from chunk 1, so the chunks add to the table instead of
    // replacing each other.
    EXPECT_EQ(queryInt("select count(*) from TB_TALK"), 2);
    // An apostrophe has to be doubled inside an SQL literal; reading the text back shows that a
    // single one was stored.
    EXPECT_EQ(queryText("select SUMMARY from TB_QUEST where ID=0"), "It's late.");
}

// A later launch whose rebuild breaks: a statement the database rejects, or a
// full disk part way through. Either way the previous dictionary stays, the
// repair does not run, and not one save row is lost.
TEST_F(DbLifecycle, AFailedRebuildKeepsThePreviousDictionaryAndTheSave) {
    enum Failure { kRejectedStatement, kDiskFull };
    for (Failure failure : {kRejectedStatement, kDiskFull}) {
        SCOPED_TRACE(failure == kDiskFull ? "disk full" : "rejected statement");
        // Both passes start from an empty directory and the default fixture, so the broken insert
        // text of the first pass cannot leak into the second. The manager is restarted before the
        // directory goes, and the database is opened again on the next use.
        restartManager();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        fixture_ = FixtureInsert();
        firstLaunch();
        std::vector<std::string> cardsBefore = rows("select * from TB_CARD order by ID");
        std::vector<std::string> inventoryBefore = rows("select * from TB_INVENTORY order by ID");
        std::vector<std::string> gearBefore = rows("select * from TB_GEAR_INVENTORY order by ID");
        // Without save rows the comparisons below would hold trivially, so the test insists on the
        // three inventory rows first.
        ASSERT_EQ(inventoryBefore.size(), 3u);

        // The new build's card insert fails, and later tables have big texts.
        if (failure == kRejectedStatement) {
            // NOPE is not a column of TB_CARD, so SQLite rejects the statement while preparing it
            // and no row is written.
            fixture_.texts[::TB_CARD] = "insert into TB_CARD(ID, NAME, NOPE) values (1, 'x', 2)";
        } else {
            // The file may grow by only two pages from its present size. The insert below carries
            // 20000 rows, ids 0 to 19999, which need far more room, so the disk appears full in
            // the middle of the rebuild and not at its start.
            int pages = queryInt("PRAGMA page_count");
            db()->databaseExcute("PRAGMA max_page_count=" + std::to_string(pages + 2), "limit");
            std::string big = "insert into TB_TALK_PACKAGE(ID) values (0)";
            for (int i = 1; i < 20000; ++i) big += ",(" + std::to_string(i) + ")";
            fixture_.texts[::TB_TALK_PACKAGE] = big;
        }
        // The first launch logged successful inserts too. Clearing here makes the checks below see
        // only the lines of the failing rebuild.
        lines_.clear();
        EXPECT_FALSE(db()->rebuildDictionaryAndCheck());

        EXPECT_TRUE(loggedContaining("Dictionary rebuild - rolled back"));
        if (failure == kDiskFull) {
            // 13 is SQLITE_FULL, which shows that the page limit caused the failure and not some
            // other error.
            EXPECT_TRUE(loggedContaining("error code : 13, error msg : database or disk is full"));
        }
        EXPECT_TRUE(
            logged("Integrity check skipped: the dictionary rebuild failed and the previous "
                   "dictionary stays"));
        EXPECT_FALSE(loggedContaining("Integrity - Successed query!"));
        // Statements after the failure still ran and logged.
        EXPECT_TRUE(logged("Title : TB_TALK 1 insert - Successed query!") ||
                    loggedContaining("Title : TB_TALK 1 insert - error code"));
        EXPECT_EQ(rows("select * from TB_CARD order by ID"), cardsBefore);
        EXPECT_EQ(rows("select * from TB_INVENTORY order by ID"), inventoryBefore);
        EXPECT_EQ(rows("select * from TB_GEAR_INVENTORY order by ID"), gearBefore);
        EXPECT_EQ(queryInt("select count(*) from TB_TALK"), 2);
        // Equal rows do not prove a sound file, so SQLite's own check also walks the pages and
        // indexes after the rollback.
        EXPECT_EQ(queryText("PRAGMA integrity_check"), "ok");
        // The page limit belongs to the connection and would also stop later writes, so it is
        // raised again. In the rejected statement pass it was never lowered.
        db()->databaseExcute("PRAGMA max_page_count=1073741823", "unlimit");
    }
}

// Breaks one insert in the middle of a user table reset. The played value 9 and the old TB_SHOP
// row must both still be there, which holds only if the drops and creates already done are rolled
// back together with the failed insert.
TEST_F(DbLifecycle, UserTableResetIsAllOrNothing) {
    firstLaunch();
    db()->databaseExcute("update TB_INVENTORY set COUNT=9 where ID=0", "play");
    fixture_.texts[::TB_SHOP] = "insert into TB_SHOP(NOPE) values (0)";
    EXPECT_FALSE(db()->resetUserTables());
    EXPECT_EQ(queryInt("select COUNT from TB_INVENTORY where ID=0"), 9);
    EXPECT_EQ(queryInt("select count(*) from TB_SHOP"), 1);
}

// Sets up save rows in pairs, one naming a definition that stays and one naming a definition the
// next build drops, then rebuilds and lists the survivors. A repair that removes too little fails
// as clearly as one that removes too much.
TEST_F(DbLifecycle, RepairRemovesExactlyTheRowsOfVanishedDefinitions) {
    firstLaunch();
    // The whole play session goes through one call with many statements. Foreign keys are not
    // enforced on this connection, so later dropping the definitions leaves these rows dangling
    // until the repair deals with them.
    db()->databaseExcute(
        "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values "
        "(10, 1, 1, 0, 1001, 0, 0),(11, 1, 1, 0, 1000, 1, 0),(12, 1, 1, 1, 1001, 0, 1),(13, 1, 1, 1, 2000, "
        "1, 0);"
        "insert into TB_INVEN_CARDPACK(ID, CARDPACK_ID, ACCOUNT_ID) values (1, 5000, 'guest'),(2, 5001, "
        "'guest');"
        "insert into TB_QUESTLIST(ID, QUEST_ID, ACCOUNT_ID, STATE) values (1, 0, 'guest', 0),(2, 1, 'guest', "
        "0);"
        "insert into TB_STAGE_INFO(ID, PLAYABLE, CLEAR, STAGE_ID) values (1, 1, 1, 0),(2, 1, 0, 1);"
        "insert into TB_GEAR_INVENTORY_PASSIVE_STAT(GEAR_INVENTORY_ID, PASSIVE_ID, STAT) values (0, 0, "
        "3),(1, 0, 4);"
        "insert into TB_GEAR_INVENTORY_PASSIVE_PASS(ID, PASSIVE_ID, TURN, GEAR_ID) values (1, 0, 2, 1);"
        "insert into TB_GEAR_INVENTORY_ACTIVE(ID, ACTIVE_ID, TURN, GEAR_ID) values (1, 0, 2, 1);"
        "update TB_QUEST_SLOT set QUEST_ID=1 where ID=1;"
        "update TB_DAILY_SLOT set DUNGEON_ID=0 where ID=0;"
        "update TB_SHOP_CARD_SLOT set CARD_ID=1001, QUANTITY=3, COST=25 where ID=0;"
        "update TB_SHOP_CARD_SLOT set CARD_ID=1000, QUANTITY=2, COST=25 where ID=1;",
        "play");
    // The result of the batch is not looked at, so this checks its last statement: shop slot 1
    // holds card 1000 only if the statements before it ran as well.
    ASSERT_EQ(queryInt("select count(*) from TB_SHOP_CARD_SLOT where CARD_ID=1000"), 1);

    // The new build drops card 1001, character 1, gear 1, pack 5001, quest 1,
    // stage 1 and the daily dungeon.
    fixture_.texts[::TB_CARD] =
        "insert into TB_CARD(ID, NAME, PATH_IMG, TYPE, USING_CLASS, TAKE) values "
        "(1000, 'War-hammer ', 'gear/war_hammer.png', 1, 1, 1),(2000, 'Smash', 'skill/smash.png', 2, 1, 1)";
    fixture_.texts[::TB_CHARACTER_BASE] =
        "insert into TB_CHARACTER_BASE(ID, NAME, ATK, MGC, HP, DEF, MRG, SPD, GOLD_TIER, TYPE, PATH_IMG) "
        "values "
        "(0, 'Babarian', 5, 0, 30, 0, 0, 3, 0, 1, 'character/baba/')";
    fixture_.texts[::TB_GEAR] =
        "insert into TB_GEAR(ID, NAME, STAT, TYPE, TIER, USABLE, PATH, TAKE, ZORDER, ERASE_DEFAULT) values "
        "(0, 'Helm', 1, 0, 5, 1, 'baba1', 1, 0, 0)";
    fixture_.texts[::TB_CARDPACK] = "insert into TB_CARDPACK(ID, TYPE) values (5000, 0)";
    fixture_.texts[::TB_QUEST] =
        "insert into TB_QUEST(ID, TITLE, SUMMARY, QUEST_IMG, PREV_ID, GOLD, DUNGEON_ID, STAGE_ID, TYPE, "
        "PACKAGE_ID) "
        "values (0, 'Find missing children!', 'It''s late.', NULL, NULL, 100, 12, 1, 0, 0)";
    fixture_.texts[::TB_STAGE] =
        "insert into TB_STAGE(ID, NAME, FLOOR, BOSS_ID, BOSS_LEVEL, CARDPACK_ID, TYPE_ID, DUNGEON_ID) values "
        "(0, 'Moreno Cave 1', 3, NULL, 0, 5004, 0, 12)";
    // A table without an insert text is still created but stays empty, so the daily dungeon that
    // slot 0 points at no longer exists.
    fixture_.texts.erase(::TB_DAILY_DUNGEON);
    ASSERT_TRUE(db()->rebuildDictionaryAndCheck());

    EXPECT_EQ(rows("select ID, CARD_ID from TB_INVENTORY order by ID"),
              (std::vector<std::string>{"0|1000", "2|2000"}));
    // Deck rows go with the card (10) and with the character (12, 13).
    EXPECT_EQ(rows("select ID from TB_DECK order by ID"), std::vector<std::string>{"11"});
    EXPECT_EQ(rows("select ID from TB_CHARACTER_PLAYABLE"), std::vector<std::string>{"0"});
    EXPECT_EQ(rows("select ID from TB_GEAR_INVENTORY"), std::vector<std::string>{"0"});
    // The detail rows name an owned gear, not a gear definition. Owned gear 1 was removed, so its
    // stat row, pass row and active row must go as well, or they would attach to a later gear
    // given the same id.
    EXPECT_EQ(rows("select GEAR_INVENTORY_ID from TB_GEAR_INVENTORY_PASSIVE_STAT"),
              std::vector<std::string>{"0"});
    EXPECT_EQ(queryInt("select count(*) from TB_GEAR_INVENTORY_PASSIVE_PASS"), 0);
    EXPECT_EQ(queryInt("select count(*) from TB_GEAR_INVENTORY_ACTIVE"), 0);
    EXPECT_EQ(rows("select ID from TB_INVEN_CARDPACK"), std::vector<std::string>{"1"});
    EXPECT_EQ(rows("select ID from TB_QUESTLIST"), std::vector<std::string>{"1"});
    EXPECT_EQ(rows("select ID from TB_STAGE_INFO"), std::vector<std::string>{"1"});
    // Slots stay and lose their content.
    EXPECT_EQ(rows("select ID, QUEST_ID from TB_QUEST_SLOT order by ID"),
              (std::vector<std::string>{"0|0", "1|NULL"}));
    EXPECT_EQ(rows("select ID, DUNGEON_ID from TB_DAILY_SLOT"), std::vector<std::string>{"0|NULL"});
    // Slot 0 held three of card 1001 at cost 25 and is emptied in all three columns, since a price
    // without a card would be meaningless. Slot 1 keeps its 2 and 25 because card 1000 is still
    // defined.
    EXPECT_EQ(rows("select ID, CARD_ID, QUANTITY, COST from TB_SHOP_CARD_SLOT order by ID"),
              (std::vector<std::string>{"0|NULL|0|0", "1|1000|2|25", "2|NULL|0|0"}));
}

TEST_F(DbLifecycle, RepairDeletesShopSlotsOnlyWhenTheirShopIsGone) {
    firstLaunch();
    db()->databaseExcute(
        "insert into TB_SHOP_GEARPACK_SLOT(ID, GEARPACK_ID, QUANTITY, COST, SHOP_ID) values "
        "(0, 0, 1, 500, 0),(1, 1, 1, 500, 7);"
        "insert into TB_INFINITY_REWARD_CHECK(ID, INFINITY_FLOOR, ACCOUNT_ID, [CHECK]) values "
        "(1, 1, 'guest', 1),(2, 9, 'guest', 1)",
        "play");
    // Calls the repair directly, without a rebuild. Slot 1 names shop 7 and reward row 2 names
    // floor 9, neither of which exists, so these two rows are deleted while their neighbours for
    // shop 0 and floor 1 stay.
    db()->databaseIntegrity();
    EXPECT_EQ(rows("select ID, GEARPACK_ID from TB_SHOP_GEARPACK_SLOT"), std::vector<std::string>{"0|0"});
    EXPECT_EQ(rows("select ID from TB_INFINITY_REWARD_CHECK"), std::vector<std::string>{"1"});
}
