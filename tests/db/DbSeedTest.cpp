// The database core on the game's own seed data.
#include "db/DbTestFixture.h"

#include "db/QueryCreate.h"
#include "db/QueryInsert.h"
#include "db/Table.h"

// Switches the fixture to the insert texts of the game. This happens in the constructor, before a
// test can open the database, because the choice has to be made before the first tables are
// filled.
class DbSeed : public DbTest {
protected:
    DbSeed() { useFixtureSeed_ = false; }
    DatabaseManager* gameDb() { return db(); }
};

TEST_F(DbSeed, FirstLaunchHoldsEveryTableWithItsCreateText) {
    DatabaseManager* manager = gameDb();
    // The order matters: the migration replaces the whole file and would wipe out tables built
    // before it. The save tables and the dictionary follow, and the last call also runs the
    // repair.
    manager->migrationAccount();
    ASSERT_TRUE(manager->resetUserTables());
    ASSERT_TRUE(manager->rebuildDictionaryAndCheck());
    // The first account read fails on a new file, but its line lacks the " - " of a titled
    // statement and so does not match here.
    EXPECT_FALSE(loggedContaining(" - error code"));  // no statement of the launch failed

    QueryCreate create;
    std::vector<std::pair<std::string, std::string>> expected;
    for (int table = 0; table < kTableCount; ++table) {
        expected.push_back({getTableName(table), create.getQuery(static_cast<TABLE>(table), -1)});
    }
    // TB_ACCOUNT is not among the numbered tables and has to be added by hand. The count further
    // down then shows that no table exists beyond this list.
    expected.push_back({"TB_ACCOUNT", QueryCreate::TB_ACCOUNT()});
    const std::string prefix = "create table if not exists ";
    for (const auto& [name, text] : expected) {
        EXPECT_EQ(queryText("select sql from sqlite_master where type='table' and name='" + name + "'"),
                  "CREATE TABLE " + text.substr(prefix.size()));
    }
    EXPECT_EQ(queryInt("select count(*) from sqlite_master where type='table' and name not like 'sqlite_%'"),
              static_cast<int>(expected.size()));
    EXPECT_EQ(queryInt("select count(*) from TB_TALK"), 421);
}

// Chunks 0 to 12 hold text, and 13 is the first empty one, which ends the insert loop. A chunk
// that became empty in the middle would silently drop the ones behind it.
TEST_F(DbSeed, TalkChunksEndAtThirteen) {
    QueryInsert insert;
    EXPECT_FALSE(insert.getQuery(TB_TALK, 12).empty());
    EXPECT_TRUE(insert.getQuery(TB_TALK, 13).empty());
    EXPECT_TRUE(insert.getQuery(TB_TALK, -1).empty());
}

TEST_F(DbSeed, RepairChangesNothingOnTheSeed) {
    DatabaseManager* manager = gameDb();
    manager->migrationAccount();
    ASSERT_TRUE(manager->resetUserTables());
    // Uses the rebuild without the check, so that the repair runs for the first time after the
    // counter has been read.
    ASSERT_TRUE(manager->rebuildDictionary());
    // The counter covers inserted, updated and deleted rows since the connection opened. Even an
    // update that writes the same value back would raise it, so equality means that no row was
    // touched.
    int before = sqlite3_total_changes(manager->getConnection());
    manager->databaseIntegrity();
    EXPECT_EQ(sqlite3_total_changes(manager->getConnection()), before);
    // Proves that the repair really ran, since one that returned early would also change nothing.
    EXPECT_EQ(countLogged("Title : TB_SHOP_GEARPACK_SLOT Integrity - update - Successed query!"), 1);
}

TEST_F(DbSeed, NormalLaunchKeepsTheSave) {
    DatabaseManager* manager = gameDb();
    manager->migrationAccount();
    ASSERT_TRUE(manager->resetUserTables());
    ASSERT_TRUE(manager->rebuildDictionaryAndCheck());
    manager->databaseExcute("update TB_ACCOUNT set GOLD=4321 where ID='guest'", "play");
    std::vector<std::string> inventory = rows("select * from TB_INVENTORY order by ID");
    std::vector<std::string> gear = rows("select * from TB_GEAR_INVENTORY order by ID");

    restartManager();
    // A normal launch only rebuilds the dictionary. Migration and reset are left out, as they
    // would put gold back to 1000 and refill the inventory.
    ASSERT_TRUE(gameDb()->rebuildDictionaryAndCheck());
    EXPECT_FALSE(gameDb()->needsFreshSave());
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT where ID='guest'"), 4321);
    EXPECT_EQ(rows("select * from TB_INVENTORY order by ID"), inventory);
    EXPECT_EQ(rows("select * from TB_GEAR_INVENTORY order by ID"), gear);
}
