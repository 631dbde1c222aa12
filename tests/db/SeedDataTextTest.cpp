/*
 * Seed values are compared with the exact SQL literals they yield, and small tables with the
 * single insert statement they build or the index of a row whose width is wrong. The last test
 * runs such a statement in an in-memory SQLite database and reads the rows back, so the escaping
 * is judged by a real parser too.
 */
#include <gtest/gtest.h>

#include "db/seed/SeedTable.h"
#include "db/seed/SeedValue.h"

#include <sqlite3.h>

#include <string>

// How seed values become SQL literals, and how a table becomes its statement.

TEST(SeedDataText, ValuesBecomeTheirLiterals) {
    // Whole doubles keep their decimal point, so 7.0 gives 7.0 while the integer 12 gives 12.
    // Quotes are doubled, then the text is wrapped: two quotes become four, plus the outer pair
    // makes six. A null pointer gives NULL, but an empty text stays a text.
    struct Case {
        SeedValue value;
        const char* sql;
    } cases[] = {
        {SeedValue(12), "12"},
        {SeedValue(-1), "-1"},
        {SeedValue(19721121), "19721121"},
        {SeedValue(7.0), "7.0"},
        {SeedValue(0.05), "0.05"},
        {SeedValue(0.2), "0.2"},
        {SeedValue(1.2), "1.2"},
        {SeedValue(-2.5), "-2.5"},
        {SeedValue(0.0), "0.0"},
        {SeedValue("gear/war_hammer.png"), "'gear/war_hammer.png'"},
        {SeedValue("War-hammer "), "'War-hammer '"},
        {SeedValue(""), "''"},
        {SeedValue("The prince's ring"), "'The prince''s ring'"},
        {SeedValue("''"), "''''''"},
        {SeedValue("two\nlines"), "'two\nlines'"},
        {SeedValue(kNull), "NULL"},
        {SeedValue(static_cast<const char*>(nullptr)), "NULL"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.toSql(), c.sql);
    }
}

TEST(SeedDataText, TableBuildsOneMultiRowStatementAndNothingWhenEmpty) {
    SeedTable table("TB_CHARACTER_PLAYABLE", {"ID", "BASE_ID", "ACCOUNT_ID"},
                    {{0, 0, "guest"}, {1, 1, "guest"}, {2, 2, "guest"}});
    EXPECT_EQ(table.insertText(),
              "insert into TB_CHARACTER_PLAYABLE(ID, BASE_ID, ACCOUNT_ID) values (0, 0, 'guest'),(1, 1, "
              "'guest'),(2, 2, 'guest')");
    EXPECT_EQ(table.findMisshapenRow(), -1);

    // SQL rejects "values" with no row after it, so a table without rows must yield no statement
    // at all.
    SeedTable empty("TB_DECK", {"ID"}, {});
    EXPECT_EQ(empty.insertText(), "");
}

TEST(SeedDataText, MisshapenRowIsFound) {
    // The index counts from zero: the second row has one value for two columns.
    SeedTable table("TB_X", {"A", "B"}, {{1, 2}, {3}, {4, 5}});
    EXPECT_EQ(table.findMisshapenRow(), 1);
}

// Texts with quotes, and texts that look like SQL, are stored as they are
// and change nothing around them.
TEST(SeedDataText, QuotedTextsSurviveTheDatabase) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "create table TB_T(ID integer primary key,TALK text)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    // With its quote left single, the fourth text would end the literal and run the drop as a
    // second statement.
    const char* texts[] = {
        "The prince's ring",        "'quoted'",      "It's Bargle's, isn't it?",
        "x'); drop table TB_T; --", "고블린 수배지", "line one\nline two",
    };
    // Each ID is also the index into texts, which lets the read-back loop find the expected text.
    SeedTable table(
        "TB_T", {"ID", "TALK"},
        {{0, texts[0]}, {1, texts[1]}, {2, texts[2]}, {3, texts[3]}, {4, texts[4]}, {5, texts[5]}});
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(db, table.insertText().c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    sqlite3_free(message);

    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "select ID, TALK from TB_T order by ID", -1, &statement, nullptr),
              SQLITE_OK);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        int id = sqlite3_column_int(statement, 0);
        ASSERT_LT(id, 6);
        EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)), std::string(texts[id]));
        ++rows;
    }
    // The statement must be finalized before the close, which otherwise fails as busy.
    sqlite3_finalize(statement);
    // An error from sqlite3_step also ends the loop, so the count proves that no row was missed.
    EXPECT_EQ(rows, 6);
    sqlite3_close(db);
}
