/*
 * Checks that rows match the column list, then joins everything into one insert text. Table and
 * column names go in as given, while values pass through toSql().
 */
#include "db/seed/SeedTable.h"

#include "engine/Log.h"

#include <utility>

SeedTable::SeedTable(std::string tableName, std::initializer_list<const char*> columnNames,
                     std::initializer_list<Row> tableRows)
    : name(std::move(tableName)), columns(columnNames.begin(), columnNames.end()), rows(tableRows) {}

// With three columns and rows of 3, 2 and 4 values it returns 1; later misfits are not reported.
int SeedTable::findMisshapenRow() const {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].size() != columns.size()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string SeedTable::insertText() const {
    if (rows.empty()) {
        return "";
    }
    int misshapen = findMisshapenRow();
    if (misshapen >= 0) {
        eng::log("Seed %s : row %d has %d values for %d columns", name.c_str(), misshapen,
                 static_cast<int>(rows[static_cast<size_t>(misshapen)].size()),
                 static_cast<int>(columns.size()));
    }

    std::string sql = "insert into " + name + "(";
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) {
            sql += ", ";
        }
        sql += columns[i];
    }
    sql += ") values ";
    // The separator goes before every row but the first, so no comma trails. Each row is written
    // at its own width, even when that differs from the column count.
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r > 0) {
            sql += ",";
        }
        sql += "(";
        const Row& row = rows[r];
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0) {
                sql += ", ";
            }
            sql += row[i].toSql();
        }
        sql += ")";
    }
    return sql;
}
