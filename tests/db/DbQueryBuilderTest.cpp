/*
 * Pins down the SQL text the query builders produce, since SQLite keeps create texts in the
 * database file. The first test uses a small drop builder to show which operation getQuery picks
 * for a table number. The second runs create texts through an in-memory database and reads back
 * what was stored, and the last compares chosen texts with literals. Each test makes its own
 * builder, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "db/QueryCreate.h"
#include "db/QueryDrop.h"
#include "db/Table.h"

#include <sqlite3.h>

#include <string>

namespace {

// Answers every table with its own name, and talk chunks with the index, so
// that getQuery's choice of operation is visible.
class NamingBuilder : public QueryDrop {
public:
    std::string TB_TALK(int chunk) override { return "TB_TALK#" + std::to_string(chunk); }
};

std::string storedSql(sqlite3* db, const std::string& table) {
    sqlite3_stmt* statement = nullptr;
    std::string sql = "select sql from sqlite_master where type='table' and name='" + table + "'";
    // Stays as the result when the query fails or finds no row, so a table that was not created
    // shows up as a readable mismatch.
    std::string out = "<missing>";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied
        // first.
        out = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    // Also reached after a failed prepare, when the pointer is null and this does nothing.
    sqlite3_finalize(statement);
    return out;
}

}  // namespace

TEST(DbQueryBuilder, GetQueryPicksTheTableOperationAndFallsBackToTbCard) {
    NamingBuilder builder;
    for (int table = 0; table < kTableCount; ++table) {
        // Its text carries the chunk instead of a drop statement, so it is checked separately
        // below.
        if (table == TB_TALK) continue;
        EXPECT_EQ(builder.getQuery(static_cast<TABLE>(table), 7),
                  std::string("drop table if exists ") + getTableName(table))
            << table;
    }
    EXPECT_EQ(builder.getQuery(TB_TALK, 7), "TB_TALK#7");
    EXPECT_EQ(builder.getQuery(TB_TALK, -1), "TB_TALK#-1");
    // Zero is also covered by the loop above, so both checks pass only if table 0 is named
    // TB_CARD. kTableCount is the first number past the end.
    for (int outside : {0, kTableCount, 99, -1}) {
        EXPECT_EQ(builder.getQuery(static_cast<TABLE>(outside), 3), "drop table if exists TB_CARD")
            << outside;
    }
}

TEST(DbQueryBuilder, EveryCreateTextIsAcceptedAndStoredLetterForLetter) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    QueryCreate create;
    const std::string prefix = "create table if not exists ";
    auto check = [&](const std::string& name, const std::string& text) {
        // Searching from position 0 backwards can match only at the front. The bracket ends the
        // name, so a text for TB_STAGE_INFO cannot pass for TB_STAGE. A failure leaves just the
        // lambda, and the remaining tables are still checked.
        ASSERT_EQ(text.rfind(prefix + name + "(", 0), 0u) << text;
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << name << ": " << (message ? message : "");
        // The message is allocated by SQLite on an error and stays null on success, which
        // sqlite3_free accepts.
        sqlite3_free(message);
        // SQLite keeps the text, with "CREATE TABLE" in front of the rest.
        EXPECT_EQ(storedSql(db, name), "CREATE TABLE " + text.substr(prefix.size())) << name;
    };
    // Any order works, because SQLite does not look for a foreign key's parent table at creation.
    for (int table = 0; table < kTableCount; ++table) {
        check(getTableName(table), create.getQuery(static_cast<TABLE>(table), -1));
    }
    check("TB_ACCOUNT", QueryCreate::TB_ACCOUNT());
    EXPECT_EQ(create.TB_TALK(0), create.TB_TALK(12));
    sqlite3_close(db);
}

// The texts existing files carry, including their odd spots: the type
// "interger", two constraints without a comma between them, the quoted CHECK
// column, and a reference to a column the package table does not have.
TEST(DbQueryBuilder, CreateTextsKeepTheFileFormat) {
    QueryCreate create;
    // CHECK is an SQL keyword, hence its brackets. SQLite gives integer affinity to any type name
    // containing INT, so EQUIP still holds integers.
    struct Case {
        std::string text;
        const char* expected;
    } cases[] = {
        {create.TB_CARD(),
         "create table if not exists TB_CARD(ID integer primary key autoincrement,NAME text,PATH_IMG text,"
         "TYPE integer,USING_CLASS integer,TAKE integer)"},
        {create.TB_DECK(),
         "create table if not exists TB_DECK(ID integer primary key autoincrement,COUNT integer,LEVEL "
         "integer,"
         "PLAYABLE_ID integer,CARD_ID integer,PRIORITY integer,EQUIP interger,foreign key (PLAYABLE_ID) "
         "references TB_CHARACTER_PLAYABLE(ID),foreign key (CARD_ID) references TB_CARD(ID))"},
        {create.TB_STAGE_INFO(),
         "create table if not exists TB_STAGE_INFO(ID integer primary key autoincrement,PLAYABLE integer,"
         "CLEAR integer,STAGE_ID integer,ACCOUNT_ID text,foreign key (ACCOUNT_ID) references TB_ACCOUNT(ID)"
         "foreign key (STAGE_ID) references TB_STAGE(ID))"},
        {create.TB_INFINITY_REWARD_CHECK(),
         "create table if not exists TB_INFINITY_REWARD_CHECK(ID integer primary key autoincrement,"
         "INFINITY_FLOOR integer,ACCOUNT_ID text,[CHECK] integer,foreign key (INFINITY_FLOOR) references "
         "TB_INFINITY_REWARD_PACKAGE(FLOOR),foreign key (ACCOUNT_ID) references TB_ACCOUNT(ID))"},
        {create.TB_INFINITY_REWARD_GEARPACK(),
         "create table if not exists TB_INFINITY_REWARD_GEARPACK(FLOOR integer,GEARPACK_ID integer,"
         "COUNT integer,foreign key (FLOOR) references TB_INFINITY_REWARD_PACKAGE(ID),foreign key "
         "(GEARPACK_ID) references TB_GEARPACK(ID),primary key(FLOOR, GEARPACK_ID))"},
        {create.TB_APPEARMON(),
         "create table if not exists TB_APPEARMON(STAGE_ID integer,BASE_ID integer,LEVEL integer,"
         "foreign key (STAGE_ID) references TB_STAGE(ID),foreign key (BASE_ID) references "
         "TB_CHARACTER_BASE(ID),primary key(STAGE_ID, BASE_ID, LEVEL))"},
        {QueryCreate::TB_ACCOUNT(),
         "create table if not exists TB_ACCOUNT(ID text primary key,GOLD integer,DIAMOND integer,DUST "
         "integer,"
         "PAYMENT integer,OPENCOUNT integer,SELECTOR integer,INFINITY_RECORD integer)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}
