/*
 * Fills a database in memory once for the whole suite and then questions it with SQL, so the tests
 * share one connection and one set of rows. Statements that fail while filling are collected
 * rather than reported at once, and a test of its own shows them. Most checks count the rows that
 * break a rule and expect 0; known exceptions have their exact number. The tests leave the shared
 * rows as they are: the one that runs writing statements rolls them back to a savepoint.
 */
#include <gtest/gtest.h>

#include "db/IntegrityCheck.h"
#include "db/QueryCreate.h"
#include "db/QueryInsert.h"
#include "db/Table.h"

#include <sqlite3.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// The seed data as the rebuild writes it: every create text of the builders
// and every insert text of QueryInsert, run into a database in memory, then
// read back.

namespace {

// Everything here is static because GoogleTest makes a new fixture object for each test, while the
// filled database has to outlive them all.
class SeedDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        QueryCreate create;
        QueryInsert insert;
        // All tables are created before the first insert, so the inserts below do not depend on
        // the order of the creates.
        for (int table = 0; table < kTableCount; ++table) {
            run(getTableName(table) + std::string(" create"), create.getQuery(static_cast<TABLE>(table), -1));
        }
        // The lifecycle's order: the dictionary (talk in chunks until the first
        // empty one), then the starting save.
        for (int table = kFirstDictionaryTable; table <= kLastDictionaryTable; ++table) {
            // Talk is asked for by chunk number. With the -1 used here its text would be empty and
            // no line would be stored, so the next loop takes it instead.
            if (table == TB_TALK) continue;
            run(getTableName(table) + std::string(" insert"), insert.getQuery(static_cast<TABLE>(table), -1));
        }
        for (int chunk = 0;; ++chunk) {
            std::string text = insert.getQuery(TB_TALK, chunk);
            // The empty text is the only way out of this loop. Chunks 0 to 12 have text and chunk
            // 13 is empty, so talkChunks ends at 13.
            if (text.empty()) break;
            run("TB_TALK " + std::to_string(chunk) + " insert", text);
            ++talkChunks;
        }
        for (int table = kFirstUserTable; table <= kLastUserTable; ++table) {
            run(getTableName(table) + std::string(" insert"), insert.getQuery(static_cast<TABLE>(table), -1));
        }
    }

    static void TearDownTestSuite() {
        sqlite3_close(db);
        db = nullptr;
    }

    // Runs one text, which may hold many statements; sqlite3_exec stops at the first that fails,
    // so a text adds at most one entry to failures. Filling goes on after a failure, so one run
    // shows all the texts that are wrong.
    static void run(const std::string& title, const std::string& sql) {
        // A table without seed rows has an empty insert text; this is not a failure.
        if (sql.empty()) return;
        char* message = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            failures.push_back(title + ": " + (message ? message : "?"));
        }
        // The message is allocated by SQLite and must be given back with sqlite3_free, which
        // accepts null when there was no error.
        sqlite3_free(message);
    }

    // The rows of a query, each as its columns joined by "|" (NULL for null).
    static std::vector<std::string> rows(const std::string& sql) {
        // Columns are read as text whatever their type, so a real shows its decimal point: 1
        // stored as a real comes back as "1.0". The expected strings in the tests depend on this.
        std::vector<std::string> out;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            // A query that cannot be prepared fails the test here and returns no rows. This
            // matters for checks that expect an empty list, which would otherwise pass on a
            // mistyped query.
            ADD_FAILURE() << "cannot prepare: " << sql << ": " << sqlite3_errmsg(db);
            return out;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                if (i > 0) row += "|";
                const unsigned char* text = sqlite3_column_text(statement, i);
                // Copied at once, because the text SQLite hands out is valid only until the next
                // step or finalize. A null pointer stands for a null value and becomes the word
                // NULL.
                row += text ? reinterpret_cast<const char*>(text) : "NULL";
            }
            out.push_back(row);
        }
        sqlite3_finalize(statement);
        return out;
    }

    // For queries that must give exactly one row. Any other count is turned into a text such as
    // "<0 rows>", so the comparison fails and the message says why.
    static std::string one(const std::string& sql) {
        std::vector<std::string> found = rows(sql);
        if (found.size() == 1) return found[0];
        std::string count = "<";
        count += std::to_string(found.size());
        count += " rows>";
        return count;
    }

    // Used with counts, which give one row even over an empty table. On any other result one()
    // returns "<n rows>" or other text that is no number, and std::stoi throws, which GoogleTest
    // reports as a failure.
    static int number(const std::string& sql) { return std::stoi(one(sql)); }

    static sqlite3* db;
    // Filled by run() as "title: message" and read by the first test.
    static std::vector<std::string> failures;
    static int talkChunks;
};

sqlite3* SeedDatabase::db = nullptr;
std::vector<std::string> SeedDatabase::failures;
int SeedDatabase::talkChunks = 0;

}  // namespace

// The place to look first when many tests fail together: a create that failed here makes the
// inserts and queries on its table fail as well.
TEST_F(SeedDatabase, EveryStatementSucceeds) {
    for (const std::string& failure : failures) {
        ADD_FAILURE() << failure;
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(SeedDatabase, RowCountsAreTheSeedLists) {
    // Lists the tables that have seed rows. A table that is not named here is expected to be
    // empty, so a newly seeded table has to be added.
    const std::map<std::string, int> expected = {
        {"TB_CARD", 50},
        {"TB_HANDABLE", 33},
        {"TB_THROWABLE", 43},
        {"TB_GEAR", 56},
        {"TB_GEAR_PASSIVE_STAT", 17},
        {"TB_GEAR_PASSIVE_STATIC_STAT", 13},
        {"TB_GEAR_PASSIVE_SKILLUP", 12},
        {"TB_GEAR_PASSIVE_PASS", 4},
        {"TB_GEAR_PASSIVE_TRIGGER", 6},
        {"TB_GEAR_ACTIVE", 3},
        {"TB_GEARPACK", 3},
        {"TB_CARDPACK", 6},
        {"TB_CHARACTER_BASE", 59},
        {"TB_D_EVENT", 8},
        {"TB_FIELDMAP", 1},
        {"TB_DUNGEON", 44},
        {"TB_STAGE_TYPE", 5},
        {"TB_STAGE", 101},
        {"TB_APPEARMON", 148},
        {"TB_INFINITY_APPEARMON", 62},
        {"TB_MONSTER_WEAPON", 52},
        {"TB_MONSTER_GEAR", 79},
        {"TB_QUEST", 22},
        {"TB_INFINITY_REWARD_PACKAGE", 4},
        {"TB_INFINITY_REWARD_GEARPACK", 4},
        {"TB_DAILY_DUNGEON", 7},
        {"TB_TALK_PACKAGE", 19},
        {"TB_TALK", 421},
        // the starting save
        {"TB_GEAR_INVENTORY", 10},
        {"TB_INVENTORY", 42},
        {"TB_CHARACTER_PLAYABLE", 3},
        {"TB_QUEST_SLOT", 4},
        {"TB_DAILY_SLOT", 1},
        {"TB_SHOP", 1},
        {"TB_SHOP_CARD_SLOT", 3},
        {"TB_SHOP_CARDPACK_SLOT", 1},
        {"TB_SHOP_GEAR_SLOT", 3},
        {"TB_SHOP_GEARPACK_SLOT", 1},
    };
    // Goes through every table rather than through the map, so that rows in a table nobody listed
    // are noticed: TB_DECK, for example, is not in the map and must count 0.
    for (int table = 0; table < kTableCount; ++table) {
        std::string name = getTableName(table);
        auto it = expected.find(name);
        EXPECT_EQ(number("select count(*) from " + name), it == expected.end() ? 0 : it->second) << name;
    }
}

TEST_F(SeedDatabase, TalkComesInThirteenChunksAndChunkThirteenIsEmpty) {
    // The number counted while filling. The chunks are numbered from 0, so the last one with text
    // is 12.
    EXPECT_EQ(talkChunks, 13);
    QueryInsert insert;
    EXPECT_EQ(insert.getQuery(TB_TALK, 13), "");
    // A chunk number outside the range gives an empty text on both sides, which is what lets the
    // filling loop find its end.
    EXPECT_EQ(insert.TB_TALK(-1), "");
    EXPECT_EQ(insert.TB_TALK(100), "");
    EXPECT_EQ(insert.TB_DAILY_TALK(), "");

    struct Chunk {
        // Number of rows and the first and last ID of a chunk. IDs may have gaps: chunk 4 has 36
        // rows between 130 and 168, a span of 39 IDs. The row numbers add up to 421, the size of
        // TB_TALK.
        int rows, first, last;
    } chunks[] = {{44, 0, 43},    {17, 50, 66},     {27, 70, 96},        {22, 100, 121}, {36, 130, 168},
                  {23, 170, 192}, {31, 200, 230},   {42, 240, 281},      {27, 290, 316}, {37, 320, 356},
                  {36, 360, 395}, {68, 1000, 1079}, {11, 100000, 100010}};
    for (int k = 0; k < 13; ++k) {
        const std::string prefix =
            "insert into TB_TALK(ID, TALK, CHARACTER_ID, SEL_POSITION, BACKGROUND, SEL_FACE, "
            "PACKAGE_ID, TIMING) values (";
        std::string text = insert.TB_TALK(k);
        // rfind with position 0 looks at the start of the text alone, so this asks whether the
        // text begins with the prefix.
        EXPECT_EQ(text.rfind(prefix, 0), 0u) << k;
        // The comma after the ID is part of the comparison. Without it chunk 3, which starts at
        // 100, would also accept a text that starts at 1000 or 100000.
        EXPECT_EQ(text.rfind(prefix + std::to_string(chunks[k].first) + ", ", 0), 0u) << k;
        std::string range = " from TB_TALK where ID between " + std::to_string(chunks[k].first) + " and " +
                            std::to_string(chunks[k].last);
        // Checks number and limits in one row, for chunk 1 "17|50|66". The ID ranges do not
        // overlap, so a line that slipped into another chunk's range changes that chunk's count.
        EXPECT_EQ(one("select count(*), min(ID), max(ID)" + range), std::to_string(chunks[k].rows) + "|" +
                                                                        std::to_string(chunks[k].first) +
                                                                        "|" + std::to_string(chunks[k].last))
            << k;
    }
}

// A sample of the rows the game's data fixes, as the database returns them
// (all columns in table order unless the query says otherwise).
TEST_F(SeedDatabase, ListedRowsAreStoredExactly) {
    // A query that gives one row, and that row as rows() writes it: columns joined by "|", null as
    // NULL. Where several rows are wanted, group_concat folds them into one.
    struct Case {
        const char* query;
        const char* row;
    } cases[] = {
        {"select * from TB_CARD where ID=1000", "1000|War-hammer |gear/war_hammer.png|1|1|1"},
        {"select * from TB_CARD where ID=1106", "1106|crude wand|gear/wood_wand.png|1|1023|0"},
        {"select * from TB_CARD where ID=2101", "2101|Magic shield|skill/magic_shield.png|2|4|1"},
        {"select * from TB_CARD where ID=3003", "3003|Holy water|tool/holy_water.png|3|1023|1"},
        {"select * from TB_HANDABLE where ID=1003", "1003|3|0|1|0"},
        {"select * from TB_HANDABLE where ID=1104", "1104|1|6|0|1"},
        {"select * from TB_HANDABLE where ID=4003", "4003|15|0|2|0"},
        {"select * from TB_THROWABLE where ID=2054", "2054|1|1.0|10|1|20|0|0|1|15|3|2|1|20|1.0|1.0|0.5"},
        {"select * from TB_THROWABLE where ID=4000", "4000|2|5.0|10|1|0|0|0|1|16|1|3|1|20|0.0|0.0|0.0"},
        {"select * from TB_THROWABLE where ID=2050", "2050|3|0.5|10|0|11|0|1|0|0|0|0|0|20|0.05|0.0|0.0"},
        {"select * from TB_THROWABLE where ID=4001", "4001|2|10.0|10|1|0|0|0|0|14|0|1|1|20|0.0|0.0|0.0"},
        {"select * from TB_GEAR where ID=27", "27|Leather Hood|0|1|5|2|assa1|1|2|1"},
        {"select * from TB_GEAR where ID=41", "41|Ancient horn Glasses|0|0|4|4|mage3|1|0|1"},
        {"select * from TB_GEAR where ID=25", "25|Iron Heart|5|2|3|8|mon1|0|0|0"},
        {"select * from TB_GEAR where ID=103", "103|몬스터 방어 업4|6|3|3|0|mon1|0|0|0"},
        {"select * from TB_CHARACTER_BASE where ID=1", "1|Assasin|4|0|20|0|0|8|0|2|character/assa/"},
        {"select * from TB_CHARACTER_BASE where ID=25", "25|Prince|0|6|25|0|0|2|0|256|character/npc21/"},
        {"select * from TB_CHARACTER_BASE where ID=892", "892|Bargle|8|0|30|0|0|1|6|0|character/worm1/"},
        {"select * from TB_CHARACTER_BASE where ID=6914", "6914|Player|100|100|1|1|1|1|0|0|chchch"},
        {"select * from TB_CHARACTER_BASE where ID=6974", "6974|Master L|1|1|100|100|100|100|0|0|"},
        {"select * from TB_D_EVENT where ID=4", "4|Locked Chest|4|2|3002|NULL"},
        {"select * from TB_D_EVENT where ID=7", "7|Giant spider web|1|1|3001|0"},
        {"select * from TB_FIELDMAP", "0|field/season_1/|둠드 평원"},
        {"select * from TB_DUNGEON where ID=12", "12|Moreno Cave|dungeon/cave_moreno/|671|776|0|0"},
        {"select * from TB_DUNGEON where ID=999", "999|Tower of Ordeal|dungeon/tower_infinity/|920|540|0|0"},
        {"select * from TB_DUNGEON where ID=19721121",
         "19721121|SLIME DUNGEON|dungeon/cave_grouta/|671|776|0|0"},
        {"select * from TB_STAGE_TYPE where ID=4", "4|지하감옥|dungeon/type/dungeon/"},
        {"select * from TB_GEAR_PASSIVE_STAT where ID=26", "26|3|77|1|1"},
        {"select * from TB_GEAR_PASSIVE_STAT where ID=10", "10|4|1|5|8"},
        {"select * from TB_GEAR_PASSIVE_STATIC_STAT where ID=10", "10|M.ATTACK + |4|5|10"},
        {"select * from TB_GEAR_PASSIVE_STATIC_STAT where ID=113", "113|HP MAX + |5|1|113"},
        {"select * from TB_GEAR_PASSIVE_SKILLUP where ID=7", "7|Soul cutter|2|2001|NULL"},
        {"select * from TB_GEAR_PASSIVE_PASS where ID=2", "2|TORCH KIT|7|5|20"},
        {"select * from TB_GEAR_PASSIVE_TRIGGER where ID=0",
         "0|powerful initiative|21|0.2|10|1|10|1|1|1|0|0.0|0|0|0|0|0|17"},
        {"select * from TB_GEAR_PASSIVE_TRIGGER where ID=4",
         "4|weapon break|41|2.0|21|1|0|0|0|1|0|0.0|0|0|0|0|0|25"},
        {"select ID, NAME, TRIGGER, GEAR_ID from TB_GEAR_PASSIVE_TRIGGER where ID=7474", "7474|suffle|35|51"},
        {"select * from TB_GEAR_ACTIVE where ID=2", "2|Heal|10|15|4|13"},
        {"select group_concat(ID || ':' || TYPE) from TB_CARDPACK",
         "5000:0,5001:1,5002:2,5004:4,5005:5,5006:6"},
        {"select group_concat(FLOOR || ':' || GEARPACK_ID || ':' || COUNT) from TB_INFINITY_REWARD_GEARPACK",
         "1:0:1,2:0:1,3:0:2,4:1:1"},
        {"select group_concat(BASE_ID || ':' || LEVEL, ', ') from TB_INFINITY_APPEARMON where FLOOR=7",
         "110:5, 120:3, 121:2, 122:1, 140:4, 180:3, 181:1, 350:0"},
        {"select ID, TITLE, QUEST_IMG, PREV_ID, GOLD, DUNGEON_ID, STAGE_ID, TYPE, PACKAGE_ID from TB_QUEST "
         "where ID=0",
         "0|Find missing children!|character/npc2/3.png|19721121|100|12|4|0|0"},
        {"select ID, TITLE, QUEST_IMG, PREV_ID, GOLD, DUNGEON_ID, STAGE_ID, TYPE, PACKAGE_ID from TB_QUEST "
         "where ID=12",
         "12|Track the treasure|character/npc21/3.png|11|100|1002|124|0|3"},
        {"select ID, TITLE, QUEST_IMG, PREV_ID, GOLD, DUNGEON_ID, STAGE_ID, TYPE, PACKAGE_ID from TB_QUEST "
         "where ID=1007",
         "1007|lost wooden knife|character/npc4/|19721121|50|310|1074|1|1007"},
        {"select ID, TITLE, QUEST_IMG, PREV_ID, GOLD, DUNGEON_ID, STAGE_ID, TYPE, PACKAGE_ID from TB_QUEST "
         "where "
         "ID=10001",
         "10001|오크 수배지|character/orc1/|19721121|40|11|74|2|NULL"},
        {"select ID, TITLE, QUEST_IMG, PREV_ID, GOLD, DUNGEON_ID, STAGE_ID, TYPE, PACKAGE_ID from TB_QUEST "
         "where "
         "ID=19721121",
         "19721121|gross slime|character/npc52/0.png|NULL|50|19721121|19721121|0|19721121"},
        {"select * from TB_DAILY_DUNGEON where ID=4",
         "4|TRICKSTER GOBLIN DUNGEON|Every Time a monster strikes,\nShuffle the "
         "deck.|daily_dungeon/goblin_dungeon/|"
         "5002|0"},
        {"select group_concat(DAY || ':' || ID || ':' || DUNGEON_ID) from (select * from TB_DAILY_DUNGEON "
         "order by DAY)",
         "0:4:5002,1:5:5002,2:2:5001,3:3:5001,4:6:5002,5:0:5000,6:1:5000"},
        {"select group_concat(ID) from TB_TALK_PACKAGE",
         "0,1,2,3,4,5,6,7,8,9,1000,1001,1002,1003,1004,1005,1006,1007,"
         "19721121"},
        {"select * from TB_TALK where ID=0",
         "0|Did you find your granddaughter, Chief?|12|0|talk/bg_pub.png|3|0|0"},
        {"select * from TB_TALK where ID=5",
         "5|At that moment, a person came into the village inn.|6974|1|talk/bg_pub.png|0|0|0"},
        {"select * from TB_TALK where ID=100006",
         "100006|I hope you get the good news soon!|52|2|talk/bg_pub.png|0|19721121|1"},
        // a text with an apostrophe keeps it
        {"select instr(TALK, '''') > 0 from TB_TALK where ID=1", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(one(c.query), c.row) << c.query;
    }
}

// Every reference from one dictionary table to another, and from the starting
// save to the dictionary, finds its row. The few that do not are part of the
// data as it has always been, counted exactly so that no new one slips in.
TEST_F(SeedDatabase, ReferencesPointAtExistingRows) {
    struct Case {
        const char* what;
        // In SQL, null "not in" a list is neither true nor false, so a row without a reference is
        // not counted. That is why the three quest slots with a null quest do not appear as
        // dangling.
        const char* dangling;  // counts the rows whose reference finds nothing
        // Zero except for known leftovers. For gear, speaker and package a second case marked
        // "(which)" leaves out the known ids and expects 0, so a new bad reference cannot hide by
        // taking the place of an old one.
        int expected;
    } cases[] = {
        {"handable -> card", "select count(*) from TB_HANDABLE where ID not in (select ID from TB_CARD)", 0},
        {"throwable -> card", "select count(*) from TB_THROWABLE where ID not in (select ID from TB_CARD)",
         0},
        {"static stat -> gear",
         "select count(*) from TB_GEAR_PASSIVE_STATIC_STAT where GEAR_ID not in (select ID from TB_GEAR)", 0},
        {"skill-up -> skill card",
         "select count(*) from TB_GEAR_PASSIVE_SKILLUP where SKILL_ID not in (select ID from TB_CARD where "
         "TYPE=2)",
         0},
        {"pass -> gear",
         "select count(*) from TB_GEAR_PASSIVE_PASS where GEAR_ID not in (select ID from TB_GEAR)", 0},
        {"pass -> event",
         "select count(*) from TB_GEAR_PASSIVE_PASS where TARGET_ID not in (select ID from TB_D_EVENT)", 0},
        {"trigger -> gear",
         "select count(*) from TB_GEAR_PASSIVE_TRIGGER where GEAR_ID not in (select ID from TB_GEAR)", 0},
        {"active -> gear",
         "select count(*) from TB_GEAR_ACTIVE where GEAR_ID not in (select ID from TB_GEAR)", 0},
        {"event -> tool card",
         "select count(*) from TB_D_EVENT where THROWABLE_ID not in (select ID from TB_CARD where TYPE=3)",
         0},
        {"event -> stage type",
         "select count(*) from TB_D_EVENT where STAGE_TYPE_ID not in (select ID from TB_STAGE_TYPE)", 0},
        {"dungeon -> field map",
         "select count(*) from TB_DUNGEON where FIELD_ID not in (select ID from TB_FIELDMAP)", 0},
        {"stage -> dungeon",
         "select count(*) from TB_STAGE where DUNGEON_ID not in (select ID from TB_DUNGEON)", 0},
        {"stage -> stage type",
         "select count(*) from TB_STAGE where TYPE_ID not in (select ID from TB_STAGE_TYPE)", 0},
        {"stage -> boss",
         "select count(*) from TB_STAGE where BOSS_ID not in (select ID from TB_CHARACTER_BASE)", 0},
        {"stage -> card pack",
         "select count(*) from TB_STAGE where CARDPACK_ID not in (select ID from TB_CARDPACK)", 0},
        {"appearing monster -> character",
         "select count(*) from TB_APPEARMON where BASE_ID not in (select ID from TB_CHARACTER_BASE)", 0},
        // stage ids left from earlier layouts; never reached, since stages are loaded first
        {"appearing monster -> stage",
         "select count(distinct STAGE_ID) from TB_APPEARMON where STAGE_ID not in (select ID from TB_STAGE)",
         22},
        {"tower monster -> character",
         "select count(*) from TB_INFINITY_APPEARMON where BASE_ID not in (select ID from TB_CHARACTER_BASE)",
         0},
        {"monster weapon -> character",
         "select count(*) from TB_MONSTER_WEAPON where BASE_ID not in (select ID from TB_CHARACTER_BASE)", 0},
        {"monster weapon -> card",
         "select count(*) from TB_MONSTER_WEAPON where CARD_ID not in (select ID from TB_CARD)", 0},
        {"monster gear -> character",
         "select count(*) from TB_MONSTER_GEAR where BASE_ID not in (select ID from TB_CHARACTER_BASE)", 0},
        // the slimes' drop id 1006, which names no gear; the gear join skips it
        {"monster gear -> gear",
         "select count(*) from TB_MONSTER_GEAR where GEAR_ID not in (select ID from TB_GEAR)", 4},
        {"monster gear -> gear (which)",
         "select count(*) from TB_MONSTER_GEAR where GEAR_ID not in (select ID from TB_GEAR) and "
         "GEAR_ID<>1006",
         0},
        {"quest -> dungeon",
         "select count(*) from TB_QUEST where DUNGEON_ID not in (select ID from TB_DUNGEON)", 0},
        {"quest -> stage", "select count(*) from TB_QUEST where STAGE_ID not in (select ID from TB_STAGE)",
         0},
        {"quest -> previous quest",
         "select count(*) from TB_QUEST where PREV_ID not in (select ID from TB_QUEST)", 0},
        {"quest -> talk package",
         "select count(*) from TB_QUEST where PACKAGE_ID not in (select ID from TB_TALK_PACKAGE)", 0},
        {"tower reward -> block",
         "select count(*) from TB_INFINITY_REWARD_GEARPACK where FLOOR not in (select FLOOR from "
         "TB_INFINITY_REWARD_PACKAGE)",
         0},
        {"tower reward -> gear pack",
         "select count(*) from TB_INFINITY_REWARD_GEARPACK where GEARPACK_ID not in (select ID from "
         "TB_GEARPACK)",
         0},
        {"daily dungeon -> dungeon",
         "select count(*) from TB_DAILY_DUNGEON where DUNGEON_ID not in (select ID from TB_DUNGEON)", 0},
        // speakers 22, 23, 111, 112 and 150 have no base row: their lines are never shown
        {"talk -> speaker",
         "select count(*) from TB_TALK where CHARACTER_ID not in (select ID from TB_CHARACTER_BASE)", 28},
        {"talk -> speaker (which)",
         "select count(*) from TB_TALK where CHARACTER_ID not in (select ID from TB_CHARACTER_BASE) and "
         "CHARACTER_ID not in (22, 23, 111, 112, 150)",
         0},
        // the epilogue, package 10, has no package row and no quest
        {"talk -> package",
         "select count(*) from TB_TALK where PACKAGE_ID not in (select ID from TB_TALK_PACKAGE)", 36},
        {"talk -> package (which)",
         "select count(*) from TB_TALK where PACKAGE_ID not in (select ID from TB_TALK_PACKAGE) and "
         "PACKAGE_ID<>10",
         0},
        // the starting save
        {"playable -> character",
         "select count(*) from TB_CHARACTER_PLAYABLE where BASE_ID not in (select ID from TB_CHARACTER_BASE)",
         0},
        {"owned gear -> gear",
         "select count(*) from TB_GEAR_INVENTORY where GEAR_ID not in (select ID from TB_GEAR)", 0},
        {"owned gear -> wearer",
         "select count(*) from TB_GEAR_INVENTORY where EQUIP_CHARACTER not in (select ID from "
         "TB_CHARACTER_PLAYABLE)",
         0},
        {"owned card -> card",
         "select count(*) from TB_INVENTORY where CARD_ID not in (select ID from TB_CARD)", 0},
        {"quest slot -> quest",
         "select count(*) from TB_QUEST_SLOT where QUEST_ID not in (select ID from TB_QUEST)", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(number(c.dangling), c.expected) << c.what;
    }
}

// The first query counts the cards that fit no range, so a card with a new ID needs a range of its
// own here. The ranges span 50 IDs, as many as there are cards. Of these 17 are skills, which
// leaves the 33 rows of TB_HANDABLE, and 7 have TAKE=0, which leaves the 43 rows of TB_THROWABLE.
TEST_F(SeedDatabase, CardsFollowTheirIdLayout) {
    // type, using class and take by id range
    EXPECT_EQ(number("select count(*) from TB_CARD where not ("
                     "(ID between 1000 and 1005 and TYPE=1 and USING_CLASS=1 and TAKE=1) or "
                     "(ID between 1006 and 1011 and TYPE=1 and USING_CLASS=1023 and TAKE=0) or "
                     "(ID between 1050 and 1054 and TYPE=1 and USING_CLASS=2 and TAKE=1) or "
                     "(ID between 1100 and 1105 and TYPE=1 and USING_CLASS=4 and TAKE=1) or "
                     "(ID=1106 and TYPE=1 and USING_CLASS=1023 and TAKE=0) or "
                     "(ID between 2000 and 2005 and TYPE=2 and USING_CLASS=1 and TAKE=1) or "
                     "(ID between 2050 and 2055 and TYPE=2 and USING_CLASS=2 and TAKE=1) or "
                     "(ID between 2101 and 2105 and TYPE=2 and USING_CLASS=4 and TAKE=1) or "
                     "(ID between 3000 and 3003 and TYPE=3 and USING_CLASS=1023 and TAKE=1) or "
                     "(ID between 4000 and 4004 and TYPE=4 and USING_CLASS=1023 and TAKE=1))"),
              0);
    // every held, tool and food card has a hand part and no skill has one
    EXPECT_EQ(one("select count(*) from TB_CARD where TYPE<>2 and ID not in (select ID from TB_HANDABLE)"),
              "0");
    // The other direction of the check above: that one finds cards without a hand part, this one
    // finds skills that have one.
    EXPECT_EQ(one("select count(*) from TB_HANDABLE where ID in (select ID from TB_CARD where TYPE=2)"), "0");
    // exactly the cards a player can be handed have a throw part
    EXPECT_EQ(one("select count(*) from TB_CARD where (TAKE=1) <> (ID in (select ID from TB_THROWABLE))"),
              "0");
    // random draws (shop, packs) never hand out a monster-only card
    EXPECT_EQ(one("select count(*) from TB_CARD where TAKE=1 and (ID between 1006 and 1011 or ID=1106)"),
              "0");
    // A draw limited to one card type would have nothing to choose from if that type had no card
    // with TAKE=1.
    for (int type = 1; type <= 4; ++type) {
        EXPECT_GT(number("select count(*) from TB_CARD where TAKE=1 and TYPE=" + std::to_string(type)), 0)
            << type;
    }
    // the shop's gear offers: takeable tier 4 and 5, artifacts and armour alike
    EXPECT_EQ(
        one("select group_concat(TIER) from (select distinct TIER from TB_GEAR where TIER>=4 and TAKE=1 "
            "order by TIER)"),
        "4,5");
    // The tier list above shows that tiers 4 and 5 both occur but not in which kind of gear. TYPE
    // 3 is counted here and the remaining types in the next line, so neither half of the offer is
    // empty.
    EXPECT_GT(number("select count(*) from TB_GEAR where TIER>=4 and TAKE=1 and TYPE=3"), 0);
    EXPECT_GT(number("select count(*) from TB_GEAR where TIER>=4 and TAKE=1 and TYPE<>3"), 0);
    // the gear pack's guaranteed tier 3 piece exists in both kinds
    EXPECT_GT(number("select count(*) from TB_GEAR where TIER=3 and TAKE=1 and TYPE=3"), 0);
}

// The first query lists the 25 dungeons that have stages, and its numbers add up to the 101 rows
// of TB_STAGE: 40 in dungeons 8 to 310, 45 in 1000 to 1008, 15 in 5000 to 5002 and one in
// 19721121.
TEST_F(SeedDatabase, DungeonsAndStagesFollowTheirLayout) {
    // stages per dungeon
    EXPECT_EQ(
        one("select group_concat(ID || ':' || n) from (select d.ID, (select count(*) from TB_STAGE s where "
            "s.DUNGEON_ID=d.ID) n from TB_DUNGEON d where n>0 order by d.ID)"),
        "8:3,11:3,12:5,16:3,19:5,101:3,103:3,110:3,120:3,210:3,220:3,310:3,1000:5,1001:5,1002:5,1003:5,"
        "1004:5,1005:5,1006:5,1007:5,1008:5,5000:5,5001:5,5002:5,19721121:1");
    // the examples the layout gives
    EXPECT_EQ(one("select group_concat(ID) from TB_STAGE where DUNGEON_ID=12"), "0,1,2,3,4");
    // Together with the lines around it this shows that stage IDs do not follow from the dungeon
    // ID by one formula: dungeon 12 starts at 0, 1000 at 100, 120 at 1002 and 5000 at 190.
    EXPECT_EQ(one("select group_concat(ID) from TB_STAGE where DUNGEON_ID=1000"), "100,101,102,103,104");
    EXPECT_EQ(one("select group_concat(ID) from TB_STAGE where DUNGEON_ID=120"), "1002,1003,1004");
    EXPECT_EQ(one("select group_concat(ID) from TB_STAGE where DUNGEON_ID=5000"), "190,191,192,193,194");
    // Each monster is written as its base ID and level, so stage 3 has monsters 101 and 130, both
    // at level 0.
    EXPECT_EQ(one("select group_concat(BASE_ID || ':' || LEVEL) from TB_APPEARMON where STAGE_ID=3"),
              "101:0,130:0");

    // a dungeon's stages have consecutive ids and are named after it, numbered from 1
    std::vector<std::string> bad = rows(
        "select s.ID from TB_STAGE s, TB_DUNGEON d where s.DUNGEON_ID=d.ID and s.NAME <> d.NAME || ' ' || "
        "(s.ID - (select min(ID) from TB_STAGE where DUNGEON_ID=d.ID) + 1)");
    // The name ends in the stage's place in its dungeon: stage 3 of dungeon 12, whose IDs start at
    // 0, must be "Moreno Cave 4". bad.front() on an empty list would be undefined, but the message
    // after the macro is evaluated only when the check fails, and then the list has an element.
    EXPECT_TRUE(bad.empty()) << bad.size() << " misnamed, first " << bad.front();
    // IDs without a gap span as many numbers as there are stages: for dungeon 1000, 104 - 100 + 1
    // = 5. A dungeon without stages has a null max and min, which coalesce turns into 0 to match
    // its count.
    EXPECT_EQ(
        number(
            "select count(*) from TB_DUNGEON d where (select count(*) from TB_STAGE where DUNGEON_ID=d.ID) "
            "<> coalesce((select max(ID) - min(ID) + 1 from TB_STAGE where DUNGEON_ID=d.ID), 0)"),
        0);
    // floors: 3, and 4 and 5 for the fourth and fifth of five; 1 for the guide stage
    EXPECT_EQ(number("select count(*) from TB_STAGE s where FLOOR <> case "
                     "when ID=19721121 then 1 "
                     "when (select count(*) from TB_STAGE where DUNGEON_ID=s.DUNGEON_ID)=5 "
                     "then max(3, ID - (select min(ID) from TB_STAGE where DUNGEON_ID=s.DUNGEON_ID) + 1) "
                     "else 3 end"),
              0);
    // clear rewards, backgrounds, boss levels
    EXPECT_EQ(
        number(
            "select count(*) from TB_STAGE where CARDPACK_ID <> case when DUNGEON_ID between 5000 and 5002 "
            "then 5001 else 5004 end"),
        0);
    // The inner select removes duplicates and sorts, so the text lists each type in use once.
    // These are four of the five rows of TB_STAGE_TYPE.
    EXPECT_EQ(
        one("select group_concat(TYPE_ID) from (select distinct TYPE_ID from TB_STAGE order by TYPE_ID)"),
        "0,1,2,4");
    // A null level is not counted by "not between", so this limits the levels that are set and
    // does not require one.
    EXPECT_EQ(number("select count(*) from TB_STAGE where BOSS_LEVEL not between 0 and 2"), 0);
    // the last stage of every dungeon that has five or three stages holds a boss
    EXPECT_EQ(number("select count(*) from TB_STAGE s where ID=(select max(ID) from TB_STAGE where "
                     "DUNGEON_ID=s.DUNGEON_ID) and BOSS_ID is null"),
              0);
    // one to three monster kinds per stage, levels 0 to 5
    EXPECT_EQ(
        number(
            "select count(*) from TB_STAGE s where (select count(*) from TB_APPEARMON where STAGE_ID=s.ID) "
            "not between 1 and 3"),
        0);
    EXPECT_EQ(number("select count(*) from TB_APPEARMON where LEVEL not between 0 and 5"), 0);
    // map places without stages
    EXPECT_EQ(number("select count(*) from TB_DUNGEON d where ID<=23 and ID not in (8, 11, 12, 16, 19) and "
                     "exists (select 1 from TB_STAGE where DUNGEON_ID=d.ID)"),
              0);
}

// Weapons and gear are tied to a monster by base ID and level together, so the limits below apply
// to one monster at one level and not to all its levels added up.
TEST_F(SeedDatabase, MonstersCarryWhatTheirSlotsHold) {
    EXPECT_EQ(number("select count(*) from TB_MONSTER_WEAPON where LEVEL not between 1 and 6"), 0);
    // Gear may start at level 0, while the weapons above start at 1.
    EXPECT_EQ(number("select count(*) from TB_MONSTER_GEAR where LEVEL not between 0 and 6"), 0);
    // two hands: a third weapon would be refused
    EXPECT_EQ(
        number("select count(*) from (select BASE_ID, LEVEL from TB_MONSTER_WEAPON group by BASE_ID, LEVEL "
               "having count(*) > 2)"),
        0);
    // one head, shoulder and body piece and three artifacts at most
    EXPECT_EQ(
        number("select count(*) from (select m.BASE_ID, m.LEVEL, g.TYPE, count(*) n from TB_MONSTER_GEAR m, "
               "TB_GEAR g where m.GEAR_ID=g.ID group by m.BASE_ID, m.LEVEL, g.TYPE "
               "having n > case when g.TYPE=3 then 3 else 1 end)"),
        0);
    // drop chances
    EXPECT_EQ(one("select group_concat(LEVEL || ':' || CARD_ID) from TB_MONSTER_WEAPON where GATCHA=0.2 and "
                  "BASE_ID=100"),
              "3:1001,4:1002,5:1002,6:1004");
    // The query above already lists four weapons of monster 100 with a chance of 0.2, so a total
    // of four means that no other monster has a weapon with a chance.
    EXPECT_EQ(number("select count(*) from TB_MONSTER_WEAPON where GATCHA<>0.0"), 4);
    // Ten gear rows, shared by monsters 130 and 131. Comparing a real with = works here because
    // the same decimal text gives the same stored value.
    EXPECT_EQ(one("select count(*), group_concat(distinct BASE_ID) from TB_MONSTER_GEAR where GATCHA=0.05"),
              "10|130,131");
    EXPECT_EQ(
        number("select count(*) from TB_MONSTER_GEAR where GATCHA<>0.0 and GEAR_ID not in (11, 103, 1006)"),
        0);
    // the daily dungeons' rules come from what their monsters wear
    EXPECT_GT(number("select count(*) from TB_MONSTER_GEAR where BASE_ID=180 and GEAR_ID in (24, 25)"), 0);
    EXPECT_GT(number("select count(*) from TB_MONSTER_GEAR where BASE_ID=131 and GEAR_ID=50"), 0);
    // Gear 51 is the gear of trigger 7474, as the listed rows show, so these monsters wear what
    // carries the shuffling.
    EXPECT_GT(number("select count(*) from TB_MONSTER_GEAR where BASE_ID=109 and GEAR_ID=51"), 0);
}

// Quest 0 shows the first rule: its dungeon 12 has stages 0 to 4 and its target is 4. The second
// half of that query is needed for a dungeon without stages, where max(ID) is null, the comparison
// is null as well, and the quest would go uncounted.
TEST_F(SeedDatabase, QuestsCanBeFinished) {
    // the target is the last stage of the quest's dungeon, so clearing it completes the quest
    std::vector<std::string> bad = rows(
        "select q.ID from TB_QUEST q where q.STAGE_ID <> (select max(ID) from TB_STAGE where "
        "DUNGEON_ID=q.DUNGEON_ID) or not exists (select 1 from TB_STAGE where ID=q.STAGE_ID and "
        "DUNGEON_ID=q.DUNGEON_ID)");
    // The first bad quest is named only on failure; the macro does not evaluate front() on an
    // empty list.
    EXPECT_TRUE(bad.empty()) << bad.size() << " unfinishable, first " << bad.front();

    // the main chain: one main quest follows each, from the guide quest to the rescue of the prince
    std::string chain;
    // The walk starts at the guide quest, which is not put into the chain itself.
    std::string previous = "19721121";
    // The limit keeps the walk from running forever if the data ever formed a ring. The chain has
    // 11 quests, so 20 steps leave room and the loop ends by finding no follower.
    for (int step = 0; step < 20; ++step) {
        std::vector<std::string> next = rows("select ID from TB_QUEST where TYPE=0 and PREV_ID=" + previous);
        if (next.empty()) break;
        // Two main quests with the same predecessor would make the chain branch, and the walk
        // could not tell which to follow, so the test stops here.
        ASSERT_EQ(next.size(), 1u) << previous;
        previous = next[0];
        if (!chain.empty()) chain += ",";
        chain += previous;
    }
    EXPECT_EQ(chain, "0,1,10,11,12,13,14,15,16,17,18");
    EXPECT_EQ(one("select TITLE from TB_QUEST where ID=18"), "Rescue the Prince!");
    // side quests and posters open after the guide quest
    EXPECT_EQ(number("select count(*) from TB_QUEST where TYPE in (1, 2) and PREV_ID<>19721121"), 0);
    // the guide quest's one stage: one floor and a boss
    EXPECT_EQ(one("select FLOOR, BOSS_ID is not null from TB_STAGE where ID=19721121"), "1|1");
    EXPECT_EQ(number("select count(*) from TB_QUEST where SUMMARY is null or SUMMARY=''"), 0);
}

// What the player sees of the story: every quest with talk offers it, ends it,
// and its battle lines come at a moment the battle asks for.
TEST_F(SeedDatabase, EveryQuestTellsItsStory) {
    // Added to the end of a query on TB_TALK. Lines whose speaker has no base row are left out, so
    // a quest cannot pass by lines the player does not see.
    const std::string shown = " and CHARACTER_ID in (select ID from TB_CHARACTER_BASE)";
    // Main and side quests only. Type 2 is left out because those quests have no talk, which the
    // last check of this test confirms.
    for (const std::string& quest : rows("select ID from TB_QUEST where TYPE in (0, 1)")) {
        // The start of a query that the checks below complete with a condition on TIMING. The
        // package is looked up through the quest because the numbers can differ: quest 12 uses
        // package 3.
        std::string lines =
            "select count(*) from TB_TALK where PACKAGE_ID=(select PACKAGE_ID from TB_QUEST where ID=" +
            quest + ")" + shown;
        EXPECT_GT(number(lines + " and TIMING=0"), 0) << quest;
        EXPECT_GT(number(lines + " and TIMING=1"), 0) << quest;
        // Moments 0, 1 and 2 are each required once at least. Larger numbers are battle lines and
        // have to match a stage: stage 4 gives 3 + 3 x 4 + 1 = 16, and so does stage 1004, since
        // just the remainder by 5 counts.
        EXPECT_GT(number(lines + " and TIMING=2"), 0) << quest;
        // the battle shows moment 1 of the stage it reaches: 3 + 3 x (stage mod 5) + 1,
        // and only while the quest runs, so only its own stages count
        EXPECT_EQ(number(lines +
                         " and TIMING>2 and TIMING not in (select 3 + 3 * (s.ID % 5) + 1 from TB_STAGE s, "
                         "TB_QUEST q where q.ID=" +
                         quest + " and s.DUNGEON_ID=q.DUNGEON_ID)"),
                  0)
            << quest;
    }
    // every main quest after the guide has a scene in the boss room of its last stage
    EXPECT_EQ(
        number("select count(*) from TB_QUEST q where TYPE=0 and ID<>19721121 and not exists (select 1 from "
               "TB_TALK t where t.PACKAGE_ID=q.PACKAGE_ID and t.TIMING=16" +
               shown + ")"),
        0);
    // Joined by package, and a null package matches nothing in SQL, so quests without a package
    // give no row. The count rises as soon as a type 2 quest is given a package that has lines.
    EXPECT_EQ(
        number("select count(*) from TB_TALK t, TB_QUEST q where q.TYPE=2 and t.PACKAGE_ID=q.PACKAGE_ID"), 0);
}

// Exact counts for the texts as a whole. A line that is added, removed or given to another speaker
// changes a number here, and a new line changes the package list and the chunk sizes as well.
TEST_F(SeedDatabase, TalkLinesFollowTheirLayout) {
    // The speaker stored as "Player" among the characters; the next line counts "Master L".
    EXPECT_EQ(number("select count(*) from TB_TALK where CHARACTER_ID=6914"), 153);
    EXPECT_EQ(number("select count(*) from TB_TALK where CHARACTER_ID=6974"), 62);
    // The same 28 lines that the reference test counts as speakers without a row, here found by
    // their numbers.
    EXPECT_EQ(number("select count(*) from TB_TALK where CHARACTER_ID in (22, 23, 111, 112, 150)"), 28);
    // The counts repeat the chunk sizes: packages 0 to 10 match chunks 0 to 10, packages 1000 to
    // 1007 add up to the 68 rows of chunk 11, and the 11 lines of package 19721121 match chunk 12.
    EXPECT_EQ(
        one("select group_concat(PACKAGE_ID || ':' || n) from (select PACKAGE_ID, count(*) n from TB_TALK "
            "group by PACKAGE_ID order by PACKAGE_ID)"),
        "0:44,1:17,2:27,3:22,4:36,5:23,6:31,7:42,8:27,9:37,10:36,1000:9,1001:8,1002:8,1003:8,1004:9,1005:8,"
        "1006:8,1007:10,19721121:11");
    EXPECT_EQ(number("select count(*) from TB_TALK where SEL_POSITION not between 0 and 2"), 0);
    // One value below 0 is allowed, so the number cannot be taken as an index without a check.
    EXPECT_EQ(number("select count(*) from TB_TALK where SEL_FACE not between -1 and 9"), 0);
    // Of the battle moments here just 16 has the form 3 + 3 x (stage mod 5) + 1, with a remainder
    // of 4. The story test accepts no other form for a quest's visible lines, so lines at 11, 14
    // and 17 have a speaker without a row or a package outside the main and side quests.
    EXPECT_EQ(number("select count(*) from TB_TALK where TIMING not in (0, 1, 2, 11, 14, 16, 17)"), 0);
    EXPECT_EQ(
        number(
            "select count(*) from TB_TALK where BACKGROUND not in ('talk/bg_pub.png', 'talk/bg_dungeon.png', "
            "'talk/bg_town.png', 'talk/bg_wagon.png')"),
        0);
    // the player's lines show the adventurer's own picture, face 0
    EXPECT_EQ(number("select count(*) from TB_TALK where CHARACTER_ID=6914 and SEL_FACE<>0"), 0);
    EXPECT_EQ(number("select count(*) from TB_TALK where TALK is null or TALK=''"), 0);
}

TEST_F(SeedDatabase, FreshSaveIsTheStartingSave) {
    // Each character's own ID equals its base ID. The class check below depends on that: it joins
    // EQUIP_CHARACTER, an ID of TB_CHARACTER_PLAYABLE, directly with TB_CHARACTER_BASE.
    EXPECT_EQ(
        one("select group_concat(ID || ':' || BASE_ID || ':' || ACCOUNT_ID) from TB_CHARACTER_PLAYABLE"),
        "0:0:guest,1:1:guest,2:2:guest");
    // each character wears a head, a shoulder and a body piece
    for (const char* character : {"0", "1", "2"}) {
        // The rows are sorted by ID before they are joined, so that the types come out in the
        // order in which the pieces were stored. The result also excludes a second piece of the
        // same type.
        EXPECT_EQ(one(std::string(
                          "select group_concat(g.TYPE) from (select * from TB_GEAR_INVENTORY order by ID) i, "
                          "TB_GEAR g where i.GEAR_ID=g.ID and i.EQUIP_CHARACTER=") +
                      character),
                  "0,1,2")
            << character;
    }
    // Three characters with three pieces each; the tenth gear row is the unworn one in the next
    // line.
    EXPECT_EQ(number("select count(*) from TB_GEAR_INVENTORY where EQUIP_CHARACTER is not null"), 9);
    EXPECT_EQ(one("select ID, GEAR_ID from TB_GEAR_INVENTORY where EQUIP_CHARACTER is null"), "3|4");
    // the worn sets belong to their wearer's class
    EXPECT_EQ(number("select count(*) from TB_GEAR_INVENTORY i, TB_GEAR g, TB_CHARACTER_BASE b where "
                     "i.GEAR_ID=g.ID and i.EQUIP_CHARACTER=b.ID and (g.USABLE & b.TYPE)=0"),
              0);

    // 34 weapon and skill cards, in ID blocks of 6, 6, 5, 6, 6 and 5, and 8 tool and food cards.
    // Row IDs are not card IDs: by the rule further down row 8 holds card 2000 + 8 - 6 = 2002, and
    // row 57 holds 2050 + 57 - 56 = 2051.
    EXPECT_EQ(number("select count(*) from TB_INVENTORY"), 42);
    EXPECT_EQ(number("select count(*) from TB_INVENTORY where LEVEL<>1 or ACCOUNT_ID<>'guest'"), 0);
    // ID 19 is skipped and card 4003 has no row, so the list goes from 18:4002 straight to
    // 20:4004.
    EXPECT_EQ(one("select group_concat(ID || ':' || CARD_ID || ':' || COUNT) from TB_INVENTORY where "
                  "CARD_ID>=3000"),
              "12:3000:5,13:3001:5,14:3002:5,15:3003:5,16:4000:1,17:4001:1,18:4002:1,20:4004:1");
    // Weapons and skills have a row from the start, but with a count of 0. Code that looks just
    // for the row would take such a card for one in stock.
    EXPECT_EQ(number("select count(*) from TB_INVENTORY where CARD_ID<3000 and COUNT<>0"), 0);
    // the weapon and skill cards of the three classes, each id matching its card
    EXPECT_EQ(number("select count(*) from TB_INVENTORY where CARD_ID<3000 and CARD_ID <> case "
                     "when ID<=5 then 1000 + ID when ID<=11 then 2000 + ID - 6 when ID<=54 then 1000 + ID "
                     "when ID<=61 then 2050 + ID - 56 when ID<=105 then 1000 + ID else 2101 + ID - 107 end"),
              0);
    // Ties the save to the card table: what the player starts with must be a card that a player
    // may be handed.
    EXPECT_EQ(number("select count(*) from TB_INVENTORY i, TB_CARD c where i.CARD_ID=c.ID and c.TAKE<>1"), 0);

    // ifnull is needed because joining text with null gives null, and group_concat leaves nulls
    // out: without it slots 1 to 3 would vanish from the result. One slot is of type 0 and holds
    // the guide quest, one is of type 1 and two are of type 2.
    EXPECT_EQ(one("select group_concat(ID || ':' || ifnull(QUEST_ID, 'NULL') || ':' || RELOAD_TIME || ':' || "
                  "SLOT_TYPE "
                  "|| ':' || ACCOUNT_ID) from TB_QUEST_SLOT"),
              "0:19721121:0:0:guest,1:NULL:0:1:guest,2:NULL:0:2:guest,3:NULL:0:2:guest");
    // Comparing the whole row also proves that the table has one row, since one() returns a row
    // count in its place otherwise.
    EXPECT_EQ(one("select * from TB_DAILY_SLOT"), "0|NULL|0|0|0");
    EXPECT_EQ(one("select * from TB_SHOP"), "0|0|0|guest");
    // The three slots exist before the shop has anything to offer: no card, quantity 0 and cost 0.
    // Code that fills the shop finds rows to update.
    EXPECT_EQ(
        one("select group_concat(ID || ':' || ifnull(CARD_ID, 'NULL') || ':' || QUANTITY || ':' || COST || "
            "':' || SHOP_ID) from TB_SHOP_CARD_SLOT"),
        "0:NULL:0:0:0,1:NULL:0:0:0,2:NULL:0:0:0");
    EXPECT_EQ(
        one("select group_concat(ID || ':' || ifnull(GEAR_ID, 'NULL') || ':' || QUANTITY || ':' || COST || "
            "':' || SHOP_ID) from TB_SHOP_GEAR_SLOT"),
        "0:NULL:0:0:0,1:NULL:0:0:0,2:NULL:0:0:0");
    EXPECT_EQ(one("select * from TB_SHOP_CARDPACK_SLOT"), "0|NULL|0|0|0");
    EXPECT_EQ(one("select * from TB_SHOP_GEARPACK_SLOT"), "0|NULL|0|0|0");
    // no packs, decks, stage progress, accepted quests or rolled skills yet
    for (const char* empty :
         {"TB_INVEN_GEARPACK", "TB_INVEN_CARDPACK", "TB_DECK", "TB_STAGE_INFO", "TB_QUESTLIST",
          "TB_GEAR_INVENTORY_PASSIVE_STAT", "TB_GEAR_INVENTORY_PASSIVE_PASS", "TB_GEAR_INVENTORY_ACTIVE",
          "TB_INFINITY_REWARD_CHECK"}) {
        // These tables must exist as well as be empty: on a table that was not created the query
        // fails to prepare and the test with it.
        EXPECT_EQ(number(std::string("select count(*) from ") + empty), 0) << empty;
    }
    // every save row names the guest account where its table has the column
    for (const char* table :
         {"TB_GEAR_INVENTORY", "TB_INVENTORY", "TB_CHARACTER_PLAYABLE", "TB_QUEST_SLOT", "TB_SHOP"}) {
        // "is not" treats null as a value that differs from 'guest', so a row without an account
        // is counted. With <> it would slip through.
        EXPECT_EQ(number(std::string("select count(*) from ") + table + " where ACCOUNT_ID is not 'guest'"),
                  0)
            << table;
    }
}

// The repair run after every rebuild finds nothing to repair in the seed: the
// starting save refers only to rows the dictionary has.
TEST_F(SeedDatabase, RepairChangesNothingOnTheSeed) {
    // The repair steps may write, and the other tests read the same database. The savepoint lets
    // everything done here be undone, and without it there would be nothing to roll back to, so
    // the test stops if it fails.
    ASSERT_EQ(sqlite3_exec(db, "savepoint repair", nullptr, nullptr, nullptr), SQLITE_OK);
    for (const IntegrityCheck::Step& step : IntegrityCheck::getSteps()) {
        // SQLite counts the changed rows since the connection was opened, so the number before the
        // step is subtracted. An update counts even when it writes the value already there, so a
        // step passes only if it touches no row at all.
        int before = sqlite3_total_changes(db);
        EXPECT_EQ(sqlite3_exec(db, step.sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << step.title;
        EXPECT_EQ(sqlite3_total_changes(db) - before, 0) << step.title;
    }
    // Rolling back to a savepoint undoes the changes but leaves the savepoint in place, so the
    // release after it is needed to end the transaction for the tests that follow.
    sqlite3_exec(db, "rollback to repair", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "release repair", nullptr, nullptr, nullptr);
}

// Every dictionary statement names every column of its table, in table order.
TEST_F(SeedDatabase, DictionaryStatementsListEveryColumnInOrder) {
    QueryInsert insert;
    for (int table = kFirstDictionaryTable; table <= kLastDictionaryTable; ++table) {
        std::string name = getTableName(table);
        // Chunk 0 rather than -1, because TB_TALK gives an empty text for -1 and would be passed
        // over by the next line.
        std::string text = insert.getQuery(static_cast<TABLE>(table), 0);
        // A dictionary table without seed rows has no statement to look at.
        if (text.empty()) continue;
        std::string head = "insert into " + name + "(";
        // Must hold before the cut below, which counts on the head's length. It stops the test
        // because a text with another beginning would be cut at the wrong place.
        ASSERT_EQ(text.rfind(head, 0), 0u) << name;
        // Takes the text between the opening bracket and ") values (". For TB_CARD the head has 20
        // characters, so the cut starts at 20 and its length is the position of the end mark less
        // 20.
        std::string listed = text.substr(head.size(), text.find(") values (") - head.size());
        // The expected list comes from the created table itself, sorted by column number and
        // joined with a comma and one space. A column added to the create text but not to the
        // insert text, a changed order or a different spacing all fail here.
        EXPECT_EQ(listed, one("select group_concat(name, ', ') from (select name from pragma_table_info('" +
                              name + "') order by cid)"))
            << name;
    }
}
