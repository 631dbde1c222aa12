#pragma once

// The query helpers every database and object test shares, on any connection
// (the game's, or a file opened apart): the first column of the first row as
// a number or a text, the first row or every row as "a|b|c" lines with NULL
// written "NULL", and whether a table exists. A query that cannot be
// prepared fails the test where it is asked.
#include <gtest/gtest.h>

#include "db/RowReader.h"
#include "db/Statement.h"

#include <string>
#include <vector>

struct sqlite3;

namespace testdb {

inline std::string rowText(const RowReader& row) {
    std::string line;
    for (int c = 0; c < row.getColumnCount(); ++c) {
        if (c) line += "|";
        line += row.isNull(c) ? "NULL" : row.getText(c);
    }
    return line;
}

// missing when there is no row.
inline int queryInt(sqlite3* connection, const std::string& sql, int missing = -1) {
    Statement statement(connection, sql);
    EXPECT_TRUE(statement.isPrepared()) << sql;
    return statement.step() ? statement.row().getInt(0) : missing;
}

inline std::string queryText(sqlite3* connection, const std::string& sql,
                             const std::string& missing = "<no row>") {
    Statement statement(connection, sql);
    EXPECT_TRUE(statement.isPrepared()) << sql;
    return statement.step() ? statement.row().getText(0) : missing;
}

// The first row, "" when there is none.
inline std::string queryRow(sqlite3* connection, const std::string& sql) {
    Statement statement(connection, sql);
    EXPECT_TRUE(statement.isPrepared()) << sql;
    return statement.step() ? rowText(statement.row()) : std::string();
}

inline std::vector<std::string> queryRows(sqlite3* connection, const std::string& sql,
                                          const Statement::Values& values = {}) {
    std::vector<std::string> out;
    Statement statement(connection, sql, values);
    EXPECT_TRUE(statement.isPrepared()) << sql;
    while (statement.step()) out.push_back(rowText(statement.row()));
    return out;
}

inline bool tableExists(sqlite3* connection, const std::string& name) {
    return queryInt(connection,
                    "select count(*) from sqlite_master where type='table' and name='" + name + "'") == 1;
}

}  // namespace testdb
