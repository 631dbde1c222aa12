/*
 * Exercises the database manager itself: opening and recovering the file, running and logging
 * statements, reading rows, starting a new account, deleting rows and handing out ids. The tests
 * reach the manager through db() and use restartManager() where a new process would open the file
 * again. Several of them plant something first, such as a damaged file, a foreign connection or a
 * fixed random seed, and then check both the stored data and the log lines. The clock and the
 * random generator are shared between tests, so a test that fixes one of them releases it at its
 * end.
 */
#include "db/DbTestFixture.h"

#include "db/RowReader.h"
#include "engine/Clock.h"
#include "engine/Random.h"

#include <climits>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using DbManager = DbTest;

namespace {

std::string readBytes(const std::string& path) {
    std::string bytes;
    eng::FileUtils::readFile(path, bytes);
    return bytes;
}

// Replaces the whole file, in binary mode so that no byte is translated. The stream closes on
// return, which flushes the bytes before the manager opens the file.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace

TEST_F(DbManager, OpensTheFileInWalModeWithNormalSync) {
    DatabaseManager* manager = db();
    ASSERT_TRUE(manager->isOpen());
    EXPECT_TRUE(logged("path : " + path("db.sqltie")));
    // The journal mode is stored in the file, while synchronous and foreign_keys are settings of
    // the connection. All three are therefore read through the manager's own connection.
    EXPECT_EQ(queryText("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(queryInt("PRAGMA synchronous"), 1);  // NORMAL
    EXPECT_EQ(queryInt("PRAGMA foreign_keys"), 0);
    EXPECT_TRUE(manager->needsFreshSave());  // there was no file before
}

TEST_F(DbManager, StatementRunnerLogsEachResult) {
    // Two statements under one title give a single log line, and the call succeeds only if both
    // run.
    EXPECT_TRUE(db()->databaseExcute("create table T(x integer); insert into T values (1)", "T create"));
    EXPECT_TRUE(logged("Title : T create - Successed query!"));
    EXPECT_FALSE(db()->databaseExcute("insert into Missing values (1)", "Missing insert"));
    EXPECT_TRUE(logged("Title : Missing insert - error code : 1, error msg : no such table: Missing"));
    EXPECT_EQ(db()->getLastErrorMessage(), "no such table: Missing");
    // An empty text counts as success but writes no line, so a table without rows does not show up
    // in the log as an insert.
    size_t before = lines_.size();
    EXPECT_TRUE(db()->databaseExcute("", "Empty"));
    EXPECT_EQ(lines_.size(), before);
}

// Reads one prepared row through the typed getters, including NULLs and columns that do not exist.
// The query returns columns 0 to 7, so 8, -1 and 99 lie outside and must yield the type's empty
// value instead of failing.
TEST_F(DbManager, RowReaderFollowsTheReadingConventions) {
    db()->databaseExcute(
        "create table R(i integer, r real, t text, n text, m integer);"
        "insert into R values (4294967298, 2.75, 'Grell wand', NULL, NULL)",
        "R");
    int rowsSeen = 0;
    db()->forEachRow("select i, r, t, n, m, 2, 0, -3 from R", "R", [&](const RowReader& row) {
        ++rowsSeen;
        EXPECT_EQ(row.getInt(0), 2);  // 32 bits of 2^32 + 2
        EXPECT_FLOAT_EQ(row.getFloat(1), 2.75f);
        EXPECT_EQ(row.getText(2), "Grell wand");
        EXPECT_EQ(row.getText(3), "");  // NULL text
        EXPECT_TRUE(row.isNull(3));
        EXPECT_EQ(row.getInt(4), 0);  // NULL number
        // The three flag columns hold 2, 0 and -3: a flag is true only above zero, so a negative
        // number does not count as set.
        EXPECT_TRUE(row.getFlag(5));
        EXPECT_FALSE(row.getFlag(6));
        EXPECT_FALSE(row.getFlag(7));
        EXPECT_EQ(row.getInt(8), 0);  // a column the row does not have
        EXPECT_EQ(row.getText(-1), "");
        EXPECT_FLOAT_EQ(row.getFloat(99), 0.0f);
    });
    // The expectations inside the callback prove nothing if it never runs, so the count confirms
    // that exactly one row arrived.
    EXPECT_EQ(rowsSeen, 1);
}

TEST_F(DbManager, ForEachRowLogsAFailedPrepareWithTheErrorPoint) {
    bool called = false;
    EXPECT_FALSE(
        db()->forEachRow("select * from TB_NOWHERE", "SATGE", [&](const RowReader&) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_TRUE(logged("error code : 1, error point : SATGE"));
}

TEST_F(DbManager, MigrationOnAFirstRunWritesAFreshGuest) {
    db()->databaseExcute("create table LEFTOVER(x)", "LEFTOVER");
    db()->migrationAccount();
    // Reading the old account fails because the table does not exist yet. The failure is logged
    // and taken to mean that there is nothing to carry over.
    EXPECT_TRUE(logged("TB_ACCOUNT error code : 1"));
    EXPECT_TRUE(logged("Title : TB_ACCOUNT insert - Successed query!"));
    // The columns are ID, GOLD, DIAMOND, DUST, PAYMENT, OPENCOUNT, SELECTOR and INFINITY_RECORD,
    // so a new guest has 1000 gold, 100 diamonds and zeros elsewhere.
    EXPECT_EQ(rows("select * from TB_ACCOUNT"), std::vector<std::string>{"guest|1000|100|0|0|0|0|0"});
    EXPECT_FALSE(tableExists("LEFTOVER"));  // the whole file was replaced
    EXPECT_FALSE(db()->needsFreshSave());
}

TEST_F(DbManager, MigrationKeepsPaymentAndOpenCountOnly) {
    db()->migrationAccount();
    // None of these values equals its starting value, so a column that is wrongly kept or wrongly
    // reset shows. After the second migration only PAYMENT 42 and OPENCOUNT 9 remain, while gold
    // goes from 5 back to 1000.
    db()->databaseExcute(
        "update TB_ACCOUNT set GOLD=5, DIAMOND=6, DUST=7, PAYMENT=42, OPENCOUNT=9, SELECTOR=2, "
        "INFINITY_RECORD=30 where ID='guest'",
        "play");
    db()->migrationAccount();
    EXPECT_TRUE(logged("Account loading...(migration)"));
    EXPECT_EQ(rows("select * from TB_ACCOUNT"), std::vector<std::string>{"guest|1000|100|0|42|9|0|0"});
}

TEST_F(DbManager, ResetLeavesNoStaleJournalBesideTheNewFile) {
    db()->migrationAccount();
    // Another connection that never checkpoints keeps its WAL beside the
    // file, as a crashed process would.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path("db.sqltie").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA wal_autocheckpoint=0; create table STALE(x); insert into STALE values (1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    writeBytes(path("db.sqltie-journal"), "an old rollback journal");
    // Guards the setup: without a WAL on disk the migration would have nothing stale to remove and
    // the test would pass for the wrong reason.
    ASSERT_TRUE(std::filesystem::exists(path("db.sqltie-wal")));

    db()->migrationAccount();

    EXPECT_FALSE(std::filesystem::exists(path("db.sqltie-journal")));
    EXPECT_FALSE(tableExists("STALE"));
    EXPECT_EQ(queryInt("select count(*) from TB_ACCOUNT"), 1);
    EXPECT_EQ(queryText("PRAGMA integrity_check"), "ok");
    sqlite3_close(other);
    // Reopened from the files alone, the new database is still the new one.
    restartManager();
    EXPECT_FALSE(tableExists("STALE"));
    EXPECT_EQ(queryInt("select count(*) from TB_ACCOUNT"), 1);
}

TEST_F(DbManager, DamagedFileIsKeptAsideAndAFreshOneStarted) {
    // The name of the file kept aside contains the time, so the clock is fixed to make it
    // predictable: 2026-03-04 05:06:07 becomes the suffix 20260304-050607.
    std::tm start{};
    ASSERT_TRUE(eng::Clock::parse("2026-03-04 05:06:07", start));
    eng::Clock::setFixedStart(start);

    // A valid file whose schema page has been overwritten.
    std::string damagedSchema;
    {
        sqlite3* good = nullptr;
        std::string goodPath = path("good.db");
        sqlite3_open(goodPath.c_str(), &good);
        sqlite3_exec(good, "create table A(x); create table B(y)", nullptr, nullptr, nullptr);
        sqlite3_close(good);
        // The bytes are taken into memory because the loop below deletes the directory that holds
        // good.db.
        damagedSchema = readBytes(goodPath);
        // Starting at byte 120 spares the 100-byte file header and the page header behind it. The
        // file still looks like a database, and the damage appears only when the schema is read,
        // which the first case with its plain text does not cover.
        for (size_t i = 120; i < 4096 && i < damagedSchema.size(); ++i) damagedSchema[i] = '\x5a';
    }
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not a database", std::string(3000, 'k')},
        {"damaged schema", damagedSchema},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartManager();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        writeBytes(path("db.sqltie"), c.bytes);
        lines_.clear();

        DatabaseManager* manager = db();
        ASSERT_TRUE(manager->isOpen());
        std::string aside = path("db.sqltie.damaged-20260304-050607");
        EXPECT_EQ(manager->getDamagedFilePath(), aside);
        // The damaged file must survive byte for byte, since it may be the only copy of the
        // player's save.
        EXPECT_EQ(readBytes(aside), c.bytes);
        EXPECT_TRUE(manager->needsFreshSave());
        EXPECT_TRUE(loggedContaining("kept as " + aside));
        EXPECT_TRUE(manager->databaseExcute("create table FRESH(x)", "FRESH"));
        EXPECT_EQ(queryText("PRAGMA integrity_check"), "ok");

        // The worker then starts a fresh save on the new file.
        manager->migrationAccount();
        EXPECT_EQ(queryInt("select count(*) from TB_ACCOUNT"), 1);
        EXPECT_FALSE(manager->needsFreshSave());
    }
    eng::Clock::useSystemTime();
}

// The counterpart of the damaged case: a sound file is neither set aside nor marked for a new
// save, and the account written before the restart is still there.
TEST_F(DbManager, AHealthyFileIsOpenedAsItIs) {
    db()->migrationAccount();
    restartManager();
    DatabaseManager* manager = db();
    EXPECT_FALSE(manager->needsFreshSave());
    EXPECT_TRUE(manager->getDamagedFilePath().empty());
    EXPECT_EQ(queryInt("select count(*) from TB_ACCOUNT"), 1);
}

TEST_F(DbManager, DeleteRowByIdAllOrRejected) {
    firstLaunch();
    struct Case {
        Request kind;
        int id;
        const char* expectedLog;
        // The cases share one database and depend on their order. Id 1 takes the inventory from
        // three rows to two, -2 is refused and leaves two, and -1 means every row and leaves none.
        int inventoryRowsAfter;
    } cases[] = {
        {CARD, 1, "Successed delete type : 4", 2},
        {CARD, -2, "Delete Error : Invaild Key", 2},
        {CARD, -1, "Delete all Row...", 0},
    };
    for (const Case& c : cases) {
        lines_.clear();
        db()->delete_row(c.kind, c.id);
        EXPECT_TRUE(logged(c.expectedLog)) << c.id;
        EXPECT_EQ(queryInt("select count(*) from TB_INVENTORY"), c.inventoryRowsAfter) << c.id;
    }
    lines_.clear();
    db()->delete_row(TALK, 3);  // a kind without a save table
    EXPECT_TRUE(loggedContaining(", error point : 15"));
}

// Draws two numbers from a known seed and occupies the first in TB_DECK. With the same seed again,
// a deck id must skip to the second number, while a card id may take the first, because uniqueness
// is checked per table.
TEST_F(DbManager, InsertIdSkipsIdsInUse) {
    firstLaunch();
    eng::Random::seed(77);
    int first = eng::Random::randomInt(0, INT_MAX);
    int second = eng::Random::randomInt(0, INT_MAX);
    db()->databaseExcute("insert into TB_DECK(ID, COUNT) values (" + std::to_string(first) + ", 1)", "deck");

    eng::Random::seed(77);
    EXPECT_EQ(db()->getInsertID(DECK), second);
    eng::Random::seed(77);
    EXPECT_EQ(db()->getInsertID(CARD), first);  // free in TB_INVENTORY
    eng::Random::reseedFromDevice();
}

// If the lookup itself fails, an id cannot be shown to be free. The manager then returns -1
// instead of an unchecked number that might overwrite a row.
TEST_F(DbManager, InsertIdHandsOutNoIdItCouldNotCheck) {
    firstLaunch();
    db()->databaseExcute("drop table TB_DECK", "damage");
    lines_.clear();
    EXPECT_EQ(db()->getInsertID(DECK), -1);  // which every write then refuses
    EXPECT_TRUE(loggedContaining("getInsertID : no free id could be confirmed in TB_DECK"));
}

TEST_F(DbManager, SqlRandomComesFromTheSeededGenerator) {
    db()->databaseExcute(
        "create table P(x integer); insert into P values (1),(2),(3),(4),(5),(6),(7),(8),(9),(10)", "P");
    auto draw = [&] {
        std::vector<int> picks;
        for (int i = 0; i < 8; ++i) picks.push_back(queryInt("select x from P order by random() limit 1"));
        return picks;
    };
    // Eight picks from ten rows would match by chance once in 100 million, so equal lists show
    // that SQL's random() follows the seed.
    eng::Random::seed(2024);
    std::vector<int> a = draw();
    eng::Random::seed(2024);
    std::vector<int> b = draw();
    EXPECT_EQ(a, b);

    // Compares one value directly: select random() returns the full 64 bits of the generator's
    // next number, without narrowing or an extra draw in between.
    eng::Random::seed(5);
    int64_t expected = eng::Random::next64();
    eng::Random::seed(5);
    Statement statement(db()->getConnection(), "select random()");
    ASSERT_TRUE(statement.step());
    EXPECT_EQ(statement.row().getInt64(0), expected);
    eng::Random::reseedFromDevice();
}

TEST_F(DbManager, CommittedWritesSurviveACrashOfTheGame) {
    // The manager is closed before the fork, because an SQLite connection must not be carried into
    // a child process. The child opens its own, and the parent opens the file only after the child
    // has ended.
    restartManager();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DatabaseManager* manager = DatabaseManager::getInstance();
        manager->migrationAccount();
        manager->databaseExcute("update TB_ACCOUNT set GOLD=777 where ID='guest'", "play");
        std::_Exit(0);  // no close, no checkpoint
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The WAL is still there because no connection closed in an orderly way. The parent's first
    // query then has to recover the committed update from it.
    ASSERT_TRUE(std::filesystem::exists(path("db.sqltie-wal")));
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT where ID='guest'"), 777);
}
