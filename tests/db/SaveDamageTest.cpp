// A save damaged on disk: found at open, kept aside, and replaced by the
// newest good backup, or by a fresh save when there is none; user tables
// that went missing beside a good account come back with their starting rows.
#include "db/SaveFixture.h"

#include "db/SaveBackup.h"
#include "db/SaveTransaction.h"
#include "cards/Card.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

namespace {

// Reads the whole file at once, so that a test can change a page in memory or compare the file
// kept aside with the damaged one byte for byte.
std::string readBytes(const std::string& path) {
    std::string bytes;
    eng::FileUtils::readFile(path, bytes);
    return bytes;
}

// Opening with trunc drops the old content first, so an empty string leaves a file of zero bytes,
// which one of the damages below needs. The stream is a temporary and closes at the end of the
// statement, so the next line already finds the new bytes on the file.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The generator gets a fixed seed, so each run damages the file with the same bytes and a failure
// can be repeated.
std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(generator() & 0xff);
    return bytes;
}

class SaveDamage : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        firstLaunch();
        // Counted before any test calls play(), so that the rows a fresh save brings can be told
        // from the rows of progress.
        seedInventoryRows_ = queryInt("select count(*) from TB_INVENTORY");
        seedQuestSlots_ = queryInt("select count(*) from TB_QUEST_SLOT");
        // With no seeded slots the later comparison of a re-created TB_QUEST_SLOT would be 0
        // against 0 and prove nothing.
        ASSERT_GT(seedQuestSlots_, 0);
    }

    // Goes through db(), so a test that works on the closed file has to ask for the path before
    // destroyInstance(); asking afterwards would open the save again.
    std::string savePath() { return db()->getDatabasePath(); }

    // Progress a player would not want to lose: gold, a paid counter, a card.
    void play(int gold) {
        exec("update TB_ACCOUNT set GOLD=" + std::to_string(gold) + ", PAYMENT=42 where ID='guest'");
        // The row id comes from the gold: play(4321) adds row 104321 and play(9999) adds row
        // 109999. Playing the same gold twice needs the first row gone, since a taken id is
        // refused.
        exec("insert into TB_INVENTORY(ID, COUNT, ACCOUNT_ID, CARD_ID) values (" +
             std::to_string(100000 + gold) + ", 1, 'guest', 1000)");
    }
    void backup() { ASSERT_TRUE(SaveBackup::takeBackup(savePath(), SaveBackup::getDirectory())); }
    int gold() { return queryInt("select GOLD from TB_ACCOUNT where ID='guest'"); }

    // Closes the save (the WAL goes into the file), lets `damage` work on the
    // file alone, and opens it again as the next launch does.
    void damageAndReopen(const std::function<void(const std::string&)>& damage) {
        std::string path = savePath();
        DatabaseManager::destroyInstance();
        damage(path);
        // The log is emptied between the damage and the opening, so the log checks that follow see
        // what this one opening wrote.
        clearLog();
        // Asking for the manager creates it anew; the check of the file and the restore from a
        // backup happen inside this call.
        db();
    }

    int seedInventoryRows_ = 0;
    int seedQuestSlots_ = 0;
};

// The ways a save has been seen damaged, each a change to the closed file.
struct Damage {
    // Shown in the trace of a failure, and also compared as text by the test without backups to
    // pick out the zero-length file, so a changed wording has to be changed there too.
    const char* what;
    std::function<void(const std::string& path)> apply;
};

// The root page and page size are passed in because they must be asked while the save is healthy.
// The order of the list matters: one test takes the entry at index 1 for its damaged page.
std::vector<Damage> damages(int inventoryRootPage, int pageSize) {
    return {
        {"random bytes",
         [](const std::string& path) { writeBytes(path, randomBytes(std::filesystem::file_size(path), 7)); }},
        {"a damaged page of TB_INVENTORY",
         [=](const std::string& path) {
             std::string bytes = readBytes(path);
             // SQLite numbers pages from 1, so page n starts at (n - 1) x page size: root page 5
             // with pages of 4096 bytes starts at byte 16384. The 200 bytes from there cover the
             // page's header, so the table can no longer be read.
             size_t at = static_cast<size_t>(inventoryRootPage - 1) * static_cast<size_t>(pageSize);
             ASSERT_LT(at + 200, bytes.size());
             for (size_t i = at; i < at + 200; ++i) bytes[i] = '\x5a';
             writeBytes(path, bytes);
         }},
        {"every table dropped",
         [](const std::string& path) {
             sqlite3* connection = nullptr;
             ASSERT_EQ(sqlite3_open(path.c_str(), &connection), SQLITE_OK);
             // The names are collected first and the Statement's block ends before the drops:
             // SQLite refuses to drop a table while a select is still running, and sqlite3_close
             // refuses a connection with open statements.
             std::vector<std::string> tables;
             {
                 Statement list(connection, "select name from sqlite_master where type='table'");
                 while (list.step()) tables.push_back(list.row().getText(0));
             }
             // Results are not looked at, since SQLite does not let its own sqlite_ tables be
             // dropped. What remains is a well-formed database without the game's tables, so a
             // check of the file structure alone would not notice this damage.
             for (const std::string& table : tables)
                 sqlite3_exec(connection, ("drop table " + table).c_str(), nullptr, nullptr, nullptr);
             sqlite3_close(connection);
         }},
        {"a zero-length file", [](const std::string& path) { writeBytes(path, ""); }},
    };
}

}  // namespace

TEST_F(SaveDamage, EachDamageOpensAsTheNewestGoodBackupWithItsProgress) {
    // Both values are read before the loop, while TB_INVENTORY can still be found.
    int root = queryInt("select rootpage from sqlite_master where name='TB_INVENTORY'");
    int pageSize = queryInt("PRAGMA page_size");
    play(4321);
    backup();
    std::string saved = savePath();
    for (const Damage& damage : damages(root, pageSize)) {
        SCOPED_TRACE(damage.what);
        play(9999);  // after the backup: this is what the damage costs
        damageAndReopen(damage.apply);

        ASSERT_TRUE(db()->isOpen());
        EXPECT_FALSE(db()->needsFreshSave());
        EXPECT_EQ(gold(), 4321);
        EXPECT_EQ(queryInt("select PAYMENT from TB_ACCOUNT where ID='guest'"), 42);
        EXPECT_EQ(queryInt("select count(*) from TB_INVENTORY where ID=104321"), 1);
        // The one row beyond the seed is 104321 from the backup. Row 109999, played after it, is
        // lost with the damaged file.
        EXPECT_EQ(queryInt("select count(*) from TB_INVENTORY"), seedInventoryRows_ + 1);
        std::string aside = db()->getDamagedFilePath();
        ASSERT_FALSE(aside.empty());
        EXPECT_TRUE(std::filesystem::exists(aside));
        EXPECT_EQ(logLinesStartingWith("Save restored from the backup").size(), 1u);
        Statement check(db()->getConnection(), "PRAGMA integrity_check");
        ASSERT_TRUE(check.step());
        EXPECT_EQ(check.row().getText(0), "ok");
        // Matches nothing when the checks above hold. If one of them failed without ending the
        // test, this frees the id for the next round's play(9999).
        exec("delete from TB_INVENTORY where ID=109999");
    }
}

TEST_F(SaveDamage, WithoutAGoodBackupTheDamagedSaveIsKeptAsideAndAFreshOneStarts) {
    int root = queryInt("select rootpage from sqlite_master where name='TB_INVENTORY'");
    int pageSize = queryInt("PRAGMA page_size");
    for (const Damage& damage : damages(root, pageSize)) {
        SCOPED_TRACE(damage.what);
        play(4321);
        std::string original;
        damageAndReopen([&](const std::string& path) {
            damage.apply(path);
            // Read after the damage and before the opening, so the file kept aside is compared
            // with exactly what the opening found.
            original = readBytes(path);
        });
        ASSERT_TRUE(db()->isOpen());
        std::string aside = db()->getDamagedFilePath();
        if (std::string(damage.what) == "a zero-length file") {
            // An empty file with no backup beside it is a first launch cut short.
            EXPECT_TRUE(aside.empty());
        } else {
            ASSERT_FALSE(aside.empty());
            EXPECT_EQ(readBytes(aside), original);
            EXPECT_TRUE(logContains("No good backup of the save; starting with a fresh save"));
        }
        // Opening leaves the database usable but without a save; resetSave() below has to run
        // before there is an account to query.
        EXPECT_TRUE(db()->needsFreshSave());
        EXPECT_FALSE(db()->hasSave());
        // The worker's reset then starts the fresh save.
        ASSERT_TRUE(db()->resetSave());
        EXPECT_EQ(gold(), 1000);
        EXPECT_EQ(queryInt("select count(*) from TB_INVENTORY"), seedInventoryRows_);
        // Together with the reset this repeats the steps of a first launch, so the next round
        // damages a complete database again.
        ASSERT_TRUE(db()->rebuildDictionaryAndCheck());
    }
}

TEST_F(SaveDamage, ADamagedBackupIsSkippedForTheOneBeforeIt) {
    play(1111);
    backup();
    play(2222);
    backup();
    std::vector<std::string> backups = SaveBackup::listBackups();
    ASSERT_EQ(backups.size(), 2u);
    damageAndReopen([&](const std::string& path) {
        writeBytes(path, randomBytes(4096, 3));
        writeBytes(backups[0], randomBytes(std::filesystem::file_size(backups[0]), 5));  // the newest
    });
    EXPECT_EQ(gold(), 1111);
    // (A copy whose own time cannot be read any more comes last.)
    EXPECT_EQ(logLinesStartingWith("Save restored from the backup " + backups[1]).size(), 1u);

    // With every backup bad the game starts over, as without backups.
    damageAndReopen([&](const std::string& path) {
        writeBytes(path, randomBytes(4096, 4));
        for (const std::string& b : SaveBackup::listBackups()) writeBytes(b, "not a save");
    });
    EXPECT_TRUE(db()->needsFreshSave());
    EXPECT_TRUE(logContains("No good backup of the save; starting with a fresh save"));
}

TEST_F(SaveDamage, ABackupIsNeverTakenOfASaveThatFailsTheCheck) {
    int root = queryInt("select rootpage from sqlite_master where name='TB_INVENTORY'");
    int pageSize = queryInt("PRAGMA page_size");
    play(4321);
    std::string path = savePath();
    DatabaseManager::destroyInstance();
    // The damaged TB_INVENTORY page. The file still begins with a proper SQLite header, so the
    // backup is refused only if the content is checked as well.
    damages(root, pageSize)[1].apply(path);
    EXPECT_FALSE(SaveBackup::takeBackup(path, SaveBackup::getDirectory()));
    EXPECT_TRUE(SaveBackup::listBackups().empty());
    // Nothing half-made is left behind either.
    std::error_code ec;
    // With the error code given, a directory that does not exist yields an empty loop instead of
    // an exception, so having no backup directory at all passes too.
    for (const auto& entry : std::filesystem::directory_iterator(SaveBackup::getDirectory(), ec))
        ADD_FAILURE() << "left behind: " << entry.path();
}

TEST_F(SaveDamage, OnlyTheNewestThreeBackupsAreKept) {
    for (int gold = 1; gold <= 5; ++gold) {
        play(gold);
        backup();
    }
    std::vector<std::string> backups = SaveBackup::listBackups();
    ASSERT_EQ(backups.size(), 3u);
    for (size_t i = 0; i < backups.size(); ++i) {
        sqlite3* connection = nullptr;
        ASSERT_EQ(sqlite3_open_v2(backups[i].c_str(), &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        {
            Statement g(connection, "select GOLD from TB_ACCOUNT");
            EXPECT_TRUE(g.step());
            // Five backups hold gold 1 to 5 and the list is newest first: index 0 has 5, index 1
            // has 4 and index 2 has 3, while 1 and 2 were removed.
            EXPECT_EQ(g.row().getInt(0), 5 - static_cast<int>(i));
        }
        sqlite3_close(connection);
    }
}

TEST_F(SaveDamage, AKillDuringABackupOrARestoreLeavesASaveThatOpens) {
    play(4321);
    backup();
    play(5555);
    std::string path = savePath();
    DatabaseManager::destroyInstance();
    // A backup cut short leaves its temporary file in backups/; a restore cut
    // short after the damaged file went aside leaves no save and a partial copy.
    writeBytes(SaveBackup::getDirectory() + "save-000009.sqltie.tmp-77-1", readBytes(path).substr(0, 5000));
    std::string live = readBytes(path);
    clearLog();
    db();
    EXPECT_EQ(gold(), 5555);  // the half-made backup changes nothing
    // The temporary file lies in the same directory but does not count as a backup.
    EXPECT_EQ(SaveBackup::listBackups().size(), 1u);

    DatabaseManager::destroyInstance();
    std::filesystem::remove(path);
    writeBytes(path + ".tmp-77-2", live.substr(0, 3000));
    clearLog();
    db();
    EXPECT_FALSE(db()->needsFreshSave());
    // The gold is the backup's 4321. The 5555 was in the removed file, and the partial copy beside
    // it is not taken for a save.
    EXPECT_EQ(gold(), 4321);
    EXPECT_EQ(logLinesStartingWith("Save restored from the backup").size(), 1u);
}

TEST_F(SaveDamage, TheResetRemovesEveryBackupAndCarriesThePaidCounters) {
    play(4321);
    exec("update TB_ACCOUNT set OPENCOUNT=9 where ID='guest'");
    backup();
    backup();
    ASSERT_EQ(SaveBackup::listBackups().size(), 2u);
    // A reset the game makes by itself (a tour not finished, no save left
    // to use) keeps the copies; only the player's own takes them along.
    ASSERT_TRUE(db()->resetSave());
    EXPECT_EQ(SaveBackup::listBackups().size(), 2u);
    play(4321);
    ASSERT_TRUE(db()->resetSave(true));
    EXPECT_TRUE(SaveBackup::listBackups().empty());
    EXPECT_EQ(rows("select GOLD, PAYMENT, OPENCOUNT from TB_ACCOUNT"), std::vector<std::string>{"1000|42|9"});
    EXPECT_EQ(queryInt("select count(*) from TB_INVENTORY"), seedInventoryRows_);
    // And a reset save damaged at once has nothing to come back from.
    damageAndReopen([](const std::string& p) { writeBytes(p, randomBytes(8192, 9)); });
    EXPECT_TRUE(db()->needsFreshSave());
}

TEST_F(SaveDamage, AMissingUserTableComesBackWithItsStartingRowsAndTheSaveStays) {
    play(4321);
    exec("drop table TB_INVENTORY");
    exec("drop table TB_QUEST_SLOT");
    // The damage does nothing: the tables were already dropped through the open save, and this
    // just closes it and launches again.
    damageAndReopen([](const std::string&) {});
    EXPECT_FALSE(db()->needsFreshSave());
    EXPECT_TRUE(db()->getDamagedFilePath().empty());
    EXPECT_EQ(gold(), 4321);
    // The seed count without one more: card row 104321 went with the dropped table, and the rows
    // come from the starting save, not from a backup.
    EXPECT_EQ(queryInt("select count(*) from TB_INVENTORY"), seedInventoryRows_);
    EXPECT_EQ(queryInt("select count(*) from TB_QUEST_SLOT"), seedQuestSlots_);
    EXPECT_TRUE(logContains("User table TB_INVENTORY is missing; re-created with its starting rows"));
    EXPECT_TRUE(logContains("User table TB_QUEST_SLOT is missing; re-created with its starting rows"));
}

// A save from before runs were kept has no TB_RUN: it opens as it was,
// with the table there and empty.
TEST_F(SaveDamage, ASaveWithoutTheRunTableOpensWithTheTableEmpty) {
    play(4321);
    const int inventory = queryInt("select count(*) from TB_INVENTORY");
    exec("drop table TB_RUN");
    damageAndReopen([](const std::string&) {});
    EXPECT_FALSE(db()->needsFreshSave());
    EXPECT_EQ(gold(), 4321);
    EXPECT_EQ(queryInt("select count(*) from TB_INVENTORY"), inventory);
    EXPECT_EQ(queryInt("select count(*) from TB_RUN"), 0);
    EXPECT_EQ(queryInt("select count(*) from sqlite_master where name='TB_RUN'"), 1);
}

// One changed byte in the account's primary-key index: the quick check
// passes, a look-up by the name "guest" finds nothing. The full check finds
// it and the index is rebuilt in place; nothing is set aside, nothing lost.
TEST_F(SaveDamage, DamageConfinedToAnIndexIsRebuiltInPlace) {
    play(4321);
    int root = queryInt("select rootpage from sqlite_master where name='sqlite_autoindex_TB_ACCOUNT_1'");
    int pageSize = queryInt("PRAGMA page_size");
    ASSERT_GT(root, 1);
    auto damageIndex = [&](const std::string& path) {
        std::string bytes = readBytes(path);
        size_t page = static_cast<size_t>(root - 1) * static_cast<size_t>(pageSize);
        size_t key = bytes.find("guest", page);
        ASSERT_LT(key, page + static_cast<size_t>(pageSize));
        bytes[key] = 'h';
        writeBytes(path, bytes);
    };
    // A copy is never taken of a save whose index is damaged.
    std::string path = savePath();
    DatabaseManager::destroyInstance();
    damageIndex(path);
    {
        sqlite3* connection = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &connection), SQLITE_OK);
        EXPECT_EQ(testdb::queryText(connection, "PRAGMA quick_check"), "ok");
        EXPECT_EQ(testdb::queryInt(connection, "select count(*) from TB_ACCOUNT where ID='guest'"), 0);
        sqlite3_close(connection);
    }
    EXPECT_FALSE(SaveBackup::takeBackup(path, SaveBackup::getDirectory()));
    EXPECT_TRUE(SaveBackup::listBackups().empty());

    clearLog();
    ASSERT_TRUE(db()->isOpen());
    EXPECT_TRUE(db()->getDamagedFilePath().empty());
    EXPECT_FALSE(db()->needsFreshSave());
    EXPECT_TRUE(db()->hasSave());
    EXPECT_EQ(gold(), 4321);
    EXPECT_EQ(queryInt("select count(*) from TB_INVENTORY where ID=104321"), 1);
    EXPECT_TRUE(logContains("The save's indexes were rebuilt; the save passes the integrity check"));
    EXPECT_EQ(logLinesStartingWith("Save restored from the backup").size(), 0u);
    Statement check(db()->getConnection(), "PRAGMA integrity_check");
    ASSERT_TRUE(check.step());
    EXPECT_EQ(check.row().getText(0), "ok");
}

// Whether a reset would lose anything is read from what the user tables
// hold, never from one row named "guest".
TEST_F(SaveDamage, ProgressIsReadFromWhatTheSaveHolds) {
    struct Case {
        const char* what;
        const char* change;
        bool progress;
    } cases[] = {
        {"a fresh save", "select 1", false},
        {"the account renamed, nothing played", "update TB_ACCOUNT set ID='Guest'", false},
        {"gold spent", "update TB_ACCOUNT set GOLD=990", true},
        {"gold under another name", "update TB_ACCOUNT set ID='Guest', GOLD=4321", true},
        {"a card pack",
         "insert into TB_INVEN_CARDPACK(ID, CARDPACK_ID, ACCOUNT_ID) values (7, 5000, 'guest')", true},
        {"a deck row",
         "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values (7, 1, 1, 0, "
         "1000, "
         "0, 0)",
         true},
        {"a tool used", "update TB_INVENTORY set COUNT=COUNT-1 where CARD_ID=3000", true},
        {"a gear piece moved", "update TB_GEAR_INVENTORY set EQUIP_CHARACTER=NULL where ID=0", true},
        {"a stage reached", "insert into TB_STAGE_INFO(ID, PLAYABLE, CLEAR, STAGE_ID) values (7, 1, 0, 1)",
         true},
        {"a quest taken",
         "insert into TB_QUESTLIST(ID, QUEST_ID, ACCOUNT_ID, STATE) values (7, 1, 'guest', 0)", true},
        {"the shop restocked", "update TB_SHOP_CARD_SLOT set CARD_ID=1000, QUANTITY=3, COST=10 where ID=0",
         false},
        // Rows the game cannot read column by column are not taken for nothing.
        {"a progress table with a column of its own", "alter table TB_QUESTLIST add column NOTE text", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db()->resetSave());
        ASSERT_TRUE(db()->rebuildDictionaryAndCheck());
        ASSERT_FALSE(db()->hasSave());
        exec(c.change);
        EXPECT_EQ(db()->hasSave(), c.progress);
    }
}

// An update of a row that is not there writes nothing: it is a failed write,
// so the action around it is undone and the log never says it succeeded.
TEST_F(SaveDamage, AnUpdateThatChangesNoRowIsAFailedWrite) {
    Account* account = loadAccount();
    ASSERT_EQ(account->getAccountName(), "guest");
    exec("update TB_ACCOUNT set ID='nobody'");
    long failures = db()->getWriteFailures();
    clearLog();
    {
        SaveTransaction action(db(), "Gold");
        account->addGold(5);
        EXPECT_FALSE(action.commit());
    }
    EXPECT_EQ(db()->getWriteFailures(), failures + 1);
    EXPECT_FALSE(logContains("Successed update to Account."));
    db()->update(account->getInventoryCards().front().get(), CARD, 999999);
    EXPECT_EQ(db()->getWriteFailures(), failures + 2);
    EXPECT_FALSE(logContains("Successed update type : 4"));
}

// A copy leaves nothing but itself in backups/; the newest copy is the one
// whose own record of its time says so, and the next one is numbered past
// every copy there, however long the number grows.
TEST_F(SaveDamage, TheNewestCopyIsFoundByItsTimeAndNothingButCopiesIsLeft) {
    play(1111);
    ASSERT_TRUE(SaveBackup::takeBackup(savePath(), SaveBackup::getDirectory(), 20261222100000));
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(SaveBackup::getDirectory(), ec))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"save-000001.sqltie"});

    // A stray copy with the largest number there is, from long before.
    play(2222);
    ASSERT_TRUE(SaveBackup::takeBackup(savePath(), SaveBackup::getDirectory(), 20200101000000));
    std::filesystem::rename(SaveBackup::getDirectory() + "save-000002.sqltie",
                            SaveBackup::getDirectory() + "save-999999999.sqltie");
    play(3333);
    ASSERT_TRUE(SaveBackup::takeBackup(savePath(), SaveBackup::getDirectory(), 20261222110000));
    std::vector<std::string> backups = SaveBackup::listBackups();
    ASSERT_EQ(backups.size(), 3u);
    EXPECT_EQ(std::filesystem::path(backups[0]).filename(), "save-1000000000.sqltie");
    EXPECT_EQ(std::filesystem::path(backups[1]).filename(), "save-000001.sqltie");
    EXPECT_EQ(std::filesystem::path(backups[2]).filename(), "save-999999999.sqltie");

    damageAndReopen([](const std::string& path) { writeBytes(path, randomBytes(8192, 11)); });
    EXPECT_EQ(gold(), 3333);
    // The copy's record of its time stays with the copy.
    EXPECT_EQ(queryInt("select count(*) from sqlite_master where name='TB_BACKUP_INFO'"), 0);
}
