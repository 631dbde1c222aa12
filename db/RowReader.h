#pragma once

#include <cstdint>
#include <string>

struct sqlite3_stmt;

// A look at the current result row of a prepared query, with the game's
// reading conventions: numbers are 32-bit integers (the save's counts,
// currencies, prices, levels and times are read at full width and held to
// their range through SaveRange instead), flags are read at full width, "real" columns are read
// as double and narrowed to float, a flag is an integer greater than 0, text
// is UTF-8 and a NULL text reads as empty. A column the row does not have,
// or a NULL number, reads as 0. Row layouts are positional, so every getter
// takes the column's position from 0. The reader does not own the statement
// and is only valid until the statement steps again.
class RowReader {
public:
    explicit RowReader(sqlite3_stmt* statement) : statement_(statement) {}

    int getColumnCount() const;
    bool isNull(int column) const;  // also true for a missing column

    int getInt(int column) const;
    int64_t getInt64(int column) const;  // for the rare full-width value
    float getFloat(int column) const;
    double getDouble(int column) const;
    bool getFlag(int column) const;
    std::string getText(int column) const;

private:
    bool hasColumn(int column) const;

    sqlite3_stmt* statement_;
};
