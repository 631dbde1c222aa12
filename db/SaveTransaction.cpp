/*
 * Wraps a group of writes in an SQLite savepoint. The constructor opens it and notes the
 * database's write failure count; commit() releases it if that count has not moved, and otherwise
 * rolls back. active_ is true only while the savepoint is open, so the destructor undoes just what
 * was neither committed nor rolled back.
 */
#include "db/SaveTransaction.h"

#include "db/DatabaseManager.h"
#include "engine/Log.h"

#include <sqlite3.h>

namespace {
// Savepoint names only need to be unique among the ones open at once.
int nextSavepoint = 0;
}  // namespace

SaveTransaction::SaveTransaction(const char* name) : SaveTransaction(DatabaseManager::getInstance(), name) {}

SaveTransaction::SaveTransaction(DatabaseManager* db, const char* name)
    : db_(db), name_(name ? name : "action"), savepoint_("kg_action_" + std::to_string(nextSavepoint++)) {
    if (!db_ || !db_->getConnection()) {
        eng::log("%s - no database, the action's writes cannot be kept together", name_.c_str());
        return;
    }
    failuresAtStart_ = db_->getWriteFailures();
    // Outside a transaction a savepoint begins one; inside, it nests.
    active_ = run("savepoint " + savepoint_);
    if (!active_) eng::log("%s - no transaction could be begun", name_.c_str());
}

SaveTransaction::~SaveTransaction() {
    if (active_) rollback();
}

bool SaveTransaction::commit() {
    if (!active_) return false;
    // With 3 failures at the start and 4 now, a write in between was refused, so nothing is kept.
    if (db_->getWriteFailures() != failuresAtStart_) {
        eng::log("%s - a write failed, every write of the action is undone", name_.c_str());
        rollback();
        return false;
    }
    // Releasing the outermost savepoint is the real commit and can fail. active_ is still true
    // here, so rollback() does its work.
    if (!run("release " + savepoint_)) {
        eng::log("%s - could not be saved, every write of the action is undone", name_.c_str());
        rollback();
        return false;
    }
    active_ = false;
    return true;
}

void SaveTransaction::rollback() {
    if (!active_) return;
    active_ = false;
    // The database may already have ended the transaction itself (a full
    // disk, an I/O error); then there is nothing left to undo.
    if (sqlite3_get_autocommit(db_->getConnection())) return;
    // Rolling back to a savepoint undoes its writes but leaves it open; the release then closes
    // it.
    run("rollback to " + savepoint_);
    run("release " + savepoint_);
}

bool SaveTransaction::run(const std::string& sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_->getConnection(), sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK)
        eng::log("%s - %s : error code : %d, error msg : %s", name_.c_str(), sql.c_str(), rc,
                 message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return rc == SQLITE_OK;
}
