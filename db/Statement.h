#pragma once

#include "db/RowReader.h"

#include <string>

struct sqlite3;
struct sqlite3_stmt;

// One prepared query on the game's connection: prepared when constructed,
// stepped row by row, finalized when it goes out of scope, so that no query
// is ever left open by an early return. Several may be open at once on the
// same connection (a loader runs sub-queries while its own query is open).
// A statement that failed to prepare steps no rows; getResultCode tells why.
class Statement {
public:
    Statement(sqlite3* connection, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isPrepared() const { return statement_ != nullptr; }
    int getResultCode() const { return resultCode_; }  // of the prepare, then of the last step

    // Moves to the next row; false at the end or on an error (see getResultCode).
    bool step();
    bool isDone() const;  // the last step reached the end without an error
    RowReader row() const { return RowReader(statement_); }

private:
    sqlite3_stmt* statement_ = nullptr;
    int resultCode_ = 0;
};
