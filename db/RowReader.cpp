/*
 * Reads columns of a statement's current row. The getters go through hasColumn, which relies on
 * getColumnCount, so a null statement or bad position yields a default.
 */
#include "db/RowReader.h"

#include <sqlite3.h>

// sqlite3_data_count is 0 when no row is current, while sqlite3_column_count would still give the
// query's width.
int RowReader::getColumnCount() const {
    return statement_ ? sqlite3_data_count(statement_) : 0;
}

bool RowReader::hasColumn(int column) const {
    return column >= 0 && column < getColumnCount();
}

// Ask before reading the value: after a type conversion SQLite's reported type is undefined.
bool RowReader::isNull(int column) const {
    return !hasColumn(column) || sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

int RowReader::getInt(int column) const {
    if (!hasColumn(column)) return 0;
    return sqlite3_column_int(statement_, column);
}

int64_t RowReader::getInt64(int column) const {
    if (!hasColumn(column)) return 0;
    return sqlite3_column_int64(statement_, column);
}

double RowReader::getDouble(int column) const {
    if (!hasColumn(column)) return 0.0;
    return sqlite3_column_double(statement_, column);
}

float RowReader::getFloat(int column) const {
    return static_cast<float>(getDouble(column));
}

bool RowReader::getFlag(int column) const {
    // At full width: 4294967296 is set, not the 0 its low 32 bits read as.
    return getInt64(column) > 0;
}

std::string RowReader::getText(int column) const {
    if (!hasColumn(column)) return std::string();
    const unsigned char* text = sqlite3_column_text(statement_, column);
    if (!text) return std::string();
    // Asked after the text call, so it counts the UTF-8 bytes; embedded zero bytes are kept.
    int bytes = sqlite3_column_bytes(statement_, column);
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
}
