#include "db/SaveTransaction.h"

#include "db/DatabaseManager.h"
#include "db/SaveFailure.h"
#include "db/SaveRefusals.h"
#include "engine/Log.h"

#include <sqlite3.h>

namespace {
// Savepoint names only need to be unique among the ones open at once.
int nextSavepoint = 0;
// How many are open (main thread only): only the outermost tells the player.
int openActions = 0;
}  // namespace

bool SaveTransaction::isAnyOpen() {
    return openActions > 0;
}

SaveTransaction::SaveTransaction(const char* name) : SaveTransaction(DatabaseManager::getInstance(), name) {}

SaveTransaction::SaveTransaction(DatabaseManager* db, const char* name)
    : db_(db), name_(name ? name : "action"), savepoint_("kg_action_" + std::to_string(nextSavepoint++)) {
    if (!db_ || !db_->getConnection()) {
        eng::log("%s - no database, the action's writes cannot be kept together", name_.c_str());
        return;
    }
    failuresAtStart_ = db_->getWriteFailures();
    active_ = run("savepoint " + savepoint_);
    if (active_) {
        ++openActions;
    } else {
        eng::log("%s - no transaction could be begun", name_.c_str());
    }
}

SaveTransaction::~SaveTransaction() {
    if (active_) rollback();
}

bool SaveTransaction::commit() {
    if (!active_) return false;
    if (db_->getWriteFailures() != failuresAtStart_) {
        eng::log("%s - a write failed, every write of the action is undone", name_.c_str());
        std::string reason = db_->getLastFailureReason();
        refused(reason);
        return false;
    }
    if (!run("release " + savepoint_)) {
        eng::log("%s - could not be saved, every write of the action is undone", name_.c_str());
        std::string reason = SaveFailure::describe(db_->getConnection(), releaseCode_);
        refused(reason);
        return false;
    }
    active_ = false;
    --openActions;
    return true;
}

void SaveTransaction::refused(const std::string& reason) {
    bool outermost = openActions == 1;
    rollback();
    if (outermost) SaveRefusals::raise(reason);
}

void SaveTransaction::rollback() {
    if (!active_) return;
    active_ = false;
    --openActions;
    // The database may already have ended the transaction itself (a full
    // disk, an I/O error); then there is nothing left to undo.
    if (sqlite3_get_autocommit(db_->getConnection())) return;
    run("rollback to " + savepoint_);
    run("release " + savepoint_);
}

bool SaveTransaction::run(const std::string& sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_->getConnection(), sql.c_str(), nullptr, nullptr, &message);
    releaseCode_ = rc;
    if (rc != SQLITE_OK)
        eng::log("%s - %s : error code : %d, error msg : %s", name_.c_str(), sql.c_str(), rc,
                 message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return rc == SQLITE_OK;
}
