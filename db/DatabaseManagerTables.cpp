// The save's tables built: the dictionary and the user tables dropped,
// created and filled from the statement builders, and a fresh save built in
// a file of its own beside the old one and only then put in its place.
#include "db/DatabaseManager.h"

#include "db/QueryCreate.h"
#include "db/QueryDrop.h"
#include "db/QueryInsert.h"
#include "db/SaveBackup.h"
#include "db/Statement.h"
#include "db/Table.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <sqlite3.h>

namespace {

// A builder that never ends its talk chunks must not hang the launch.
const int kMaxTalkChunks = 1000;

}  // namespace

std::unique_ptr<QueryManager> DatabaseManager::createInsertBuilder() const {
    if (insertFactory_) return insertFactory_();
    return std::make_unique<QueryInsert>();
}

bool DatabaseManager::runLifecycle(QueryManager& builder, int first, int last, const char* suffix) {
    bool ok = true;
    for (int table = first; table <= last; ++table) {
        std::string title = std::string(getTableName(table)) + suffix;
        ok = databaseExcute(builder.getQuery(static_cast<TABLE>(table), -1), title) && ok;
    }
    return ok;
}

bool DatabaseManager::runTalkChunks(QueryManager& builder) {
    bool ok = true;
    for (int chunk = 0; chunk < kMaxTalkChunks; ++chunk) {
        std::string sql = builder.getQuery(TB_TALK, chunk);
        if (sql.empty()) return ok;
        char title[48];
        std::snprintf(title, sizeof title, "TB_TALK %d", chunk);
        ok = databaseExcute(sql, std::string(title) + " insert") && ok;
    }
    eng::log("TB_TALK insert - stopped after %d chunks", kMaxTalkChunks);
    return false;
}

bool DatabaseManager::dropDictionaryTable() {
    QueryDrop builder;
    return runLifecycle(builder, kFirstDictionaryTable, kLastDictionaryTable, " drop");
}

bool DatabaseManager::createDictionaryTable() {
    QueryCreate builder;
    return runLifecycle(builder, kFirstDictionaryTable, kLastDictionaryTable, " create");
}

bool DatabaseManager::insertDictionaryTable() {
    std::unique_ptr<QueryManager> builder = createInsertBuilder();
    bool ok = runLifecycle(*builder, kFirstDictionaryTable, TB_TALK_PACKAGE, " insert");
    ok = runLifecycle(*builder, TB_DAILY_TALK, TB_DAILY_TALK, " insert") && ok;
    return runTalkChunks(*builder) && ok;
}

bool DatabaseManager::dropUserTable() {
    QueryDrop builder;
    return runLifecycle(builder, kFirstUserTable, kLastUserTable, " drop");
}

bool DatabaseManager::createUserTable() {
    QueryCreate builder;
    bool created = runLifecycle(builder, kFirstUserTable, kLastUserTable, " create");
    return createUserIndexes() && created;
}

bool DatabaseManager::createUserIndexes() {
    // An owned gear's turn skill is found by the gear it belongs to: without
    // these every gear of a load would read the whole table. Made when
    // missing (the rows themselves stay as they are).
    bool ok = databaseExcute(
        "create index if not exists IX_GEAR_INVENTORY_PASSIVE_PASS_GEAR_ID "
        "on TB_GEAR_INVENTORY_PASSIVE_PASS(GEAR_ID)",
        "TB_GEAR_INVENTORY_PASSIVE_PASS index");
    return databaseExcute(
               "create index if not exists IX_GEAR_INVENTORY_ACTIVE_GEAR_ID "
               "on TB_GEAR_INVENTORY_ACTIVE(GEAR_ID)",
               "TB_GEAR_INVENTORY_ACTIVE index") &&
           ok;
}

bool DatabaseManager::insertUserTable() {
    std::unique_ptr<QueryManager> builder = createInsertBuilder();
    return runLifecycle(*builder, kFirstUserTable, kLastUserTable, " insert");
}

bool DatabaseManager::resetUserTables() {
    if (!beginStep("User tables reset")) return false;
    dropUserTable();
    createUserTable();
    insertUserTable();
    return endStep(false);
}

bool DatabaseManager::rebuildDictionary() {
    if (!beginStep("Dictionary rebuild")) return false;
    dropDictionaryTable();
    createDictionaryTable();
    insertDictionaryTable();
    return endStep(false);
}

bool DatabaseManager::rebuildDictionaryAndCheck() {
    bool hadDictionary = hasDictionary();
    if (rebuildDictionary()) {
        databaseIntegrity();
        return true;
    }
    if (hadDictionary) {
        eng::log("Integrity check skipped: the dictionary rebuild failed and the previous dictionary stays");
    } else {
        eng::log(
            "Integrity check skipped: the dictionary rebuild failed and there is no previous dictionary");
    }
    return false;
}

bool DatabaseManager::migrationAccount() {
    return buildFreshSave(false, false);
}

bool DatabaseManager::resetSave(bool removeBackups) {
    return buildFreshSave(true, removeBackups);
}

bool DatabaseManager::buildFreshSave(bool withUserTables, bool removeBackups) {
    // A copy being made reads the old file; it must not land after the reset.
    SaveBackup::getInstance().wait();
    int payment = 0;
    int openCount = 0;
    {
        Statement account(connection_, "select PAYMENT, OPENCOUNT from TB_ACCOUNT where ID='guest'");
        lastResultCode_ = account.getResultCode();
        if (!account.isPrepared()) {
            eng::log("TB_ACCOUNT error code : %d", account.getResultCode());
        } else if (account.step()) {
            payment = account.row().getInt(0);
            openCount = account.row().getInt(1);
            eng::log("Account loading...(migration)");
        }
    }

    auto writeAccount = [&]() {
        if (!beginStep("Account reset")) return false;
        databaseExcute("drop table if exists TB_ACCOUNT", "TB_ACCOUNT drop");
        databaseExcute(QueryCreate::TB_ACCOUNT(), "TB_ACCOUNT create");
        databaseExcute(
            "insert into TB_ACCOUNT(ID, GOLD, DIAMOND, DUST, PAYMENT, OPENCOUNT, SELECTOR, "
            "INFINITY_RECORD) values (?, 1000, 100, 0, ?, ?, 0, 0)",
            {"guest", payment, openCount}, "TB_ACCOUNT insert");
        return endStep(false);
    };

    std::string path = getDatabasePath();
    // The new save is built whole in a file of its own and only then renamed
    // over the old one: at every instant the file is the old save or the
    // complete new one. The same on a first run: nothing in the directory
    // is ever deleted to make room for it.
    std::string temp = eng::FileUtils::uniqueTempPath(path);
    auto discard = [&temp] {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
            std::error_code ec;
            std::filesystem::remove(temp + suffix, ec);
        }
    };
    sqlite3* fresh = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &fresh,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        lastResultCode_ = rc;
        eng::log("Save reset stopped: %s could not be created (error code : %d); the previous save stays",
                 temp.c_str(), rc);
        sqlite3_close(fresh);
        discard();
        return false;
    }
    // Nothing to recover in a file nobody uses yet: the journal stays in
    // memory and the file is flushed once, when it is complete.
    sqlite3_exec(fresh, "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);

    bool ok = false;
    {
        // The statements run on the new file; the old connection comes back
        // however the building ends (an exception included).
        struct Swap {
            sqlite3*& slot;
            sqlite3* previous;
            const char*& step;
            ~Swap() {
                slot = previous;
                step = nullptr;
            }
        } swap{connection_, connection_, stepName_};
        connection_ = fresh;
        try {
            ok = writeAccount();
            if (ok && withUserTables) ok = resetUserTables();
        } catch (...) {
            sqlite3_close_v2(fresh);
            discard();
            throw;
        }
    }
    ok = sqlite3_close(fresh) == SQLITE_OK && ok;
    ok = ok && eng::FileUtils::syncPath(temp);
    if (!ok) {
        eng::log("Save reset stopped: the new save could not be written; the previous save stays");
        discard();
        return false;
    }

    // The old file's WAL is merged into it first: a WAL left beside the new
    // file would be applied to it.
    if (connection_) {
        if (!runControl("PRAGMA wal_checkpoint(TRUNCATE)"))
            eng::log("Save reset: the previous save's WAL stays");
    }
    closeDB();
    std::error_code ec;
    if (std::filesystem::exists(path + "-wal", ec) && std::filesystem::file_size(path + "-wal", ec) > 0) {
        eng::log("Save reset stopped: the previous save could not be closed; it stays as it was");
        discard();
        openDB();
        return false;
    }
    removeDatabaseFiles(false);
    if (!eng::FileUtils::renameFile(temp, path)) {
        eng::log("Save reset stopped: the new save could not be put in place; the previous save stays");
        discard();
        openDB();
        return false;
    }
    eng::FileUtils::syncPath(eng::FileUtils::getWritablePath());
    // Only the player's own data reset takes the backups with it; a reset
    // the game made by itself leaves them for a restore.
    if (removeBackups) SaveBackup::removeAll();
    damagedFilePath_.clear();
    if (!openDB()) return false;
    needsFreshSave_ = false;
    return true;
}
