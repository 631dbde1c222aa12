// Values reach a statement bound to its places, never as part of its text:
// a text with quotes and a statement of its own is stored as it stands, and
// a statement given too few or too many values runs nothing.
#include "db/DbTestFixture.h"

#include "db/Statement.h"

#include <sqlite3.h>

namespace {

class StatementBind : public DbTest {};

}  // namespace

TEST_F(StatementBind, ATextIsStoredAsItStandsAndChangesNothingElse) {
    firstLaunch();
    const std::string text = "O'Brien'); drop table TB_CARD; --";
    ASSERT_TRUE(db()->databaseExcute("create table T(ID integer, NAME text, LEVEL real)", "fixture"));
    ASSERT_TRUE(db()->executeWrite("insert into T(ID, NAME, LEVEL) values (?, ?, ?)", {7, text, 2.5}));
    std::string name;
    double level = 0;
    ASSERT_TRUE(
        db()->forEachRow("select NAME, LEVEL from T where ID=?", {7}, "test", [&](const RowReader& r) {
            name = r.getText(0);
            level = r.getDouble(1);
        }));
    EXPECT_EQ(name, text);
    EXPECT_DOUBLE_EQ(level, 2.5);
    int cards = -1;
    db()->forEachRow("select count(*) from TB_CARD", "test",
                     [&](const RowReader& r) { cards = r.getInt(0); });
    EXPECT_GT(cards, 0);  // the table the text names is still there

    // NULL is a value of its own.
    ASSERT_TRUE(db()->executeWrite("update T set NAME=? where ID=?", {Statement::Value::null(), 7}));
    bool isNull = false;
    db()->forEachRow("select NAME from T where ID=?", {7}, "test",
                     [&](const RowReader& r) { isNull = r.isNull(0); });
    EXPECT_TRUE(isNull);
}

TEST_F(StatementBind, TooFewOrTooManyValuesRunNothing) {
    ASSERT_TRUE(db()->databaseExcute("create table T(ID integer, NAME text)", "fixture"));
    const long failures = db()->getWriteFailures();
    EXPECT_FALSE(db()->executeWrite("insert into T(ID, NAME) values (?, ?)", {1}));
    EXPECT_FALSE(db()->executeWrite("insert into T(ID, NAME) values (?, ?)", {1, "a", 3}));
    EXPECT_EQ(db()->getWriteFailures(), failures + 2);
    Statement query(db()->getConnection(), "select count(*) from T where ID=?", {});
    EXPECT_FALSE(query.isPrepared());
    EXPECT_EQ(query.getResultCode(), SQLITE_RANGE);
    int rows = -1;
    db()->forEachRow("select count(*) from T", "test", [&](const RowReader& r) { rows = r.getInt(0); });
    EXPECT_EQ(rows, 0);
}
