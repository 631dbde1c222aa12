#include "db/Statement.h"

#include <sqlite3.h>

Statement::Statement(sqlite3* connection, const std::string& sql, const Values& values) {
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
        resultCode_ = SQLITE_MISUSE;  // an empty or comment-only text prepares to nothing
    } else if (!bindAll(values)) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

Statement::~Statement() {
    if (statement_) sqlite3_finalize(statement_);
}

bool Statement::bindAll(const Values& values) {
    // Exactly one value per place: a missing one would silently read as NULL.
    if (static_cast<int>(values.size()) != sqlite3_bind_parameter_count(statement_)) {
        resultCode_ = SQLITE_RANGE;
        return false;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        const Value& v = values[i];
        const int at = static_cast<int>(i) + 1;
        switch (v.kind) {
            case Value::INTEGER:
                resultCode_ = sqlite3_bind_int64(statement_, at, v.integer);
                break;
            case Value::REAL:
                resultCode_ = sqlite3_bind_double(statement_, at, v.real);
                break;
            case Value::TEXT:
                resultCode_ = sqlite3_bind_text(statement_, at, v.text.c_str(),
                                                static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
                break;
            case Value::NONE:
                resultCode_ = sqlite3_bind_null(statement_, at);
                break;
        }
        if (resultCode_ != SQLITE_OK) return false;
    }
    return true;
}

bool Statement::step() {
    if (!statement_) return false;
    resultCode_ = sqlite3_step(statement_);
    return resultCode_ == SQLITE_ROW;
}

bool Statement::isDone() const {
    return resultCode_ == SQLITE_DONE;
}
