#pragma once

#include "db/RowReader.h"

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One prepared query on the game's connection: prepared when constructed,
// with its values bound to the text's `?` places in order, stepped row by
// row, finalized when it goes out of scope, so that no query is ever left
// open by an early return. Numbers and texts of the game never become part
// of the text itself: they are bound, so nothing a row holds can change what
// a statement does. Several may be open at once on the same connection (a
// loader runs sub-queries while its own query is open). A statement that
// failed to prepare or to take its values steps no rows; getResultCode tells
// why.
class Statement {
public:
    // A value for one `?`: a whole number, a real, a text or NULL.
    struct Value {
        enum Kind { INTEGER, REAL, TEXT, NONE };
        Value(int v) : kind(INTEGER), integer(v) {}  // NOLINT: values are written plainly
        Value(long v) : kind(INTEGER), integer(v) {}
        Value(long long v) : kind(INTEGER), integer(v) {}
        Value(bool v) : kind(INTEGER), integer(v ? 1 : 0) {}
        Value(double v) : kind(REAL), real(v) {}
        Value(const char* v) : kind(TEXT), text(v ? v : "") {}
        Value(std::string v) : kind(TEXT), text(std::move(v)) {}
        // NULL.
        static Value null() { return Value(); }
        // An id, or NULL when it is below 0 (an empty slot, a gear in the bag).
        static Value idOrNull(int id) { return id < 0 ? null() : Value(id); }

        Kind kind = NONE;
        int64_t integer = 0;
        double real = 0.0;
        std::string text;

    private:
        Value() = default;
    };
    using Values = std::vector<Value>;

    Statement(sqlite3* connection, const std::string& sql, const Values& values = {});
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
    bool bindAll(const Values& values);

    sqlite3_stmt* statement_ = nullptr;
    int resultCode_ = 0;
};
