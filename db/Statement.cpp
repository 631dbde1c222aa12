/*
 * Prepares one query and steps it, keeping SQLite's latest result code so that a false step() can
 * be told apart as end or error.
 */
#include "db/Statement.h"

#include <sqlite3.h>

Statement::Statement(sqlite3* connection, const std::string& sql) {
    if (!connection) {
        resultCode_ = SQLITE_MISUSE;
        return;
    }
    resultCode_ =
        sqlite3_prepare_v2(connection, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr);
    if (resultCode_ != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    } else if (!statement_) {
        // SQLite reports success here, so the code is replaced to make the failure visible.
        resultCode_ = SQLITE_MISUSE;  // an empty or comment-only text prepares to nothing
    }
}

Statement::~Statement() {
    if (statement_) sqlite3_finalize(statement_);
}

bool Statement::step() {
    if (!statement_) return false;
    resultCode_ = sqlite3_step(statement_);
    return resultCode_ == SQLITE_ROW;
}

bool Statement::isDone() const {
    return resultCode_ == SQLITE_DONE;
}
