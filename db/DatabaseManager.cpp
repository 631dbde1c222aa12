#include "db/DatabaseManager.h"

#include "db/AccountLoadCache.h"

#include "db/IntegrityCheck.h"
#include "db/QueryCreate.h"
#include "db/SaveBackup.h"
#include "db/SaveCheck.h"
#include "db/SaveFailure.h"
#include "db/Statement.h"
#include "db/Table.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"

#include <climits>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <sqlite3.h>

DatabaseManager* DatabaseManager::instance_ = nullptr;

namespace {

const char* const kDatabaseName = "db.sqltie";
// The files SQLite keeps beside the database while it works on it.
const char* const kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};
// How many failed count queries getInsertID accepts before it gives up.
const int kInsertIdAttempts = 4;

// The save table of each kind, as delete_row addresses it.
const char* deleteTable(Request kind) {
    switch (kind) {
        case CARD:
            return "TB_INVENTORY";
        case DECK:
            return "TB_DECK";
        case CARDPACK:
            return "TB_INVEN_CARDPACK";
        case REGION:
            return "TB_CHARACTER_PLAYABLE";
        case STAGE:
            return "TB_STAGE_INFO";
        case QUEST:
            return "TB_QUESTLIST";
        case GEAR:
            return "TB_GEAR_INVENTORY";
        case GEARPACK:
            return "TB_INVEN_GEARPACK";
        default:
            return "";
    }
}

// The save table in which getInsertID looks for a free id.
const char* insertIdTable(Request kind) {
    switch (kind) {
        case CARD:
            return "TB_INVENTORY";
        case DECK:
            return "TB_DECK";
        case CARDPACK:
            return "TB_INVEN_CARDPACK";
        case STAGE:
            return "TB_STAGE_INFO";
        case QUEST:
            return "TB_QUESTLIST";
        case GEAR:
            return "TB_GEAR_INVENTORY";
        case GEARPACK:
            return "TB_INVEN_GEARPACK";
        case GEARSKILL_PASSIVE_PASS:
            return "TB_GEAR_INVENTORY_PASSIVE_PASS";
        case GEARSKILL_ACTIVE:
            return "TB_GEAR_INVENTORY_ACTIVE";
        default:
            return "";
    }
}

// The user tables that hold the player's progress (the shop's stock, the
// quest board and the daily slot change by themselves as time goes).
const char* const kProgressTables[] = {"TB_INVEN_GEARPACK",
                                       "TB_GEAR_INVENTORY",
                                       "TB_GEAR_INVENTORY_PASSIVE_STAT",
                                       "TB_GEAR_INVENTORY_PASSIVE_PASS",
                                       "TB_GEAR_INVENTORY_ACTIVE",
                                       "TB_INVEN_CARDPACK",
                                       "TB_INVENTORY",
                                       "TB_CHARACTER_PLAYABLE",
                                       "TB_DECK",
                                       "TB_STAGE_INFO",
                                       "TB_QUESTLIST"};

// The table's columns by name, in the order the table declares them; none
// when the table cannot be read.
std::optional<std::vector<std::string>> tableColumns(sqlite3* connection, const char* table) {
    Statement columns(connection, "select name from pragma_table_info(?) order by cid", {table});
    std::vector<std::string> out;
    while (columns.step()) out.push_back(columns.row().getText(0));
    if (!columns.isDone() || out.empty()) return std::nullopt;
    return out;
}

// Every row of the table as text, read by the columns given, in a fixed
// order; none when it cannot be read.
std::optional<std::vector<std::string>> tableRows(sqlite3* connection, const char* table,
                                                  const std::vector<std::string>& columns) {
    std::string list;
    for (const std::string& column : columns) {
        // A column's name as an SQL identifier (its own quotes doubled).
        std::string quoted = "\"";
        for (char ch : column) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        list += (list.empty() ? "" : ", ") + quoted + "\"";
    }
    Statement rows(connection, "select " + list + " from " + table + " order by 1, 2, 3");
    if (!rows.isPrepared()) return std::nullopt;
    std::vector<std::string> out;
    while (rows.step()) {
        std::string line;
        RowReader r = rows.row();
        for (int c = 0; c < r.getColumnCount(); ++c) line += (r.isNull(c) ? "NULL" : r.getText(c)) + "|";
        out.push_back(line);
    }
    if (!rows.isDone()) return std::nullopt;
    return out;
}

// SQL random() draws from the game's generator, so a seeded run picks the
// same "order by random()" rows every time.
void sqlRandom(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_int64(context, eng::Random::next64());
}

// The game's objects read and write the save through their interfaces; the
// manager (made on first use) answers both unless a test plugs in its own.
[[maybe_unused]] const bool kAnswersObjects = [] {
    ObjectLoader::setDefaultSource([]() -> ObjectLoader* { return DatabaseManager::getInstance(); });
    SaveWriter::setDefaultSource([]() -> SaveWriter* { return DatabaseManager::getInstance(); });
    return true;
}();

}  // namespace

DatabaseManager* DatabaseManager::getInstance() {
    if (!instance_) {
        instance_ = new DatabaseManager();
        instance_->openDB();
    }
    return instance_;
}

void DatabaseManager::destroyInstance() {
    // A copy being made reads the file through a connection of its own.
    SaveBackup::getInstance().wait();
    delete instance_;
    instance_ = nullptr;
}

DatabaseManager::DatabaseManager() = default;

DatabaseManager::~DatabaseManager() {
    closeDB();
}

std::string DatabaseManager::getDatabasePath() const {
    return eng::FileUtils::getWritablePath() + kDatabaseName;
}

bool DatabaseManager::openDB() {
    std::string path = getDatabasePath();
    eng::log("path : %s", path.c_str());
    closeDB();
    unavailable_ = false;
    unavailableReason_.clear();
    unavailableKeptAs_.clear();
    std::error_code ec;
    // Never through a link: the save, its journal files or its WAL index
    // elsewhere would have the game write into another program's files.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path + suffix, ec))) continue;
        lastResultCode_ = SQLITE_CANTOPEN;
        eng::log("The save's file %s%s is a symbolic link; it is not opened", path.c_str(), suffix);
        eng::log("failed to create db");
        return false;
    }
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        lastResultCode_ = SQLITE_CANTOPEN;
        eng::log("The save %s is not a file; it cannot be opened", path.c_str());
        eng::log("failed to create db");
        return false;
    }
    bool existed = eng::FileUtils::isFileExist(path);
    // A journal or WAL without its save belongs to a file set aside by a
    // run cut short: applied to the next file it would bring the old pages back.
    if (!existed) setOrphanCompanionsAside();
    // No save but good copies of one: a damaged save was set aside by a run
    // that ended before it could put its backup in place.
    if (!existed && !SaveBackup::listBackups().empty()) {
        SaveBackup::Restore restore = SaveBackup::restoreNewest(path);
        if (restore.result == SaveBackup::Restore::UNAVAILABLE) return markUnavailable(restore.reason);
        existed = restore.result == SaveBackup::Restore::RESTORED;
    }

    bool ok = openConnection() && configureConnection();
    SaveCheck::Verdict verdict = SaveCheck::SOUND;
    if (!ok) {
        verdict = SaveFailure::isDamage(lastResultCode_) ? SaveCheck::DAMAGED : SaveCheck::UNREADABLE;
    } else if (existed) {
        verdict = checkSaveAtOpen();
    }
    if (verdict == SaveCheck::UNREADABLE) return markUnavailable(unavailableReason_);
    if (verdict == SaveCheck::DAMAGED) {
        int damage = SaveFailure::isDamage(lastResultCode_) ? lastResultCode_ : SQLITE_CORRUPT;
        closeDB();
        if (!setDamagedFileAside(damage)) return markUnavailable("the damaged save could not be set aside");
        // From here the damaged file is no longer where it was: the stop says so.
        const std::string keptAs = damagedFilePath_;
        SaveBackup::Restore restore = SaveBackup::restoreNewest(path);
        if (restore.result == SaveBackup::Restore::UNAVAILABLE)
            return markUnavailable(restore.reason, keptAs);
        existed = restore.result == SaveBackup::Restore::RESTORED;
        if (!existed) eng::log("No good backup of the save; starting with a fresh save");
        ok = openConnection() && configureConnection();
        if (!ok) {
            if (!SaveFailure::isDamage(lastResultCode_)) return markUnavailable(unavailableReason_, keptAs);
        } else if (existed) {
            SaveCheck::Verdict again = checkSaveAtOpen();
            if (again == SaveCheck::UNREADABLE) return markUnavailable(unavailableReason_, keptAs);
            if (again == SaveCheck::DAMAGED) existed = false;
        }
    }
    if (!ok) {
        eng::log("failed to create db");
        closeDB();
        return false;
    }
    // An empty file (a first launch cut short) holds no save either.
    if (existed && !hasTable("TB_ACCOUNT")) existed = false;
    if (!existed) {
        needsFreshSave_ = true;
    } else {
        needsFreshSave_ = false;
        recreateMissingUserTables();
        createUserIndexes();
    }
    return true;
}

bool DatabaseManager::markUnavailable(const std::string& reason, const std::string& damagedKeptAs) {
    closeDB();
    unavailable_ = true;
    unavailableReason_ = reason.empty() ? std::string("it cannot be read") : reason;
    unavailableKeptAs_ = damagedKeptAs;
    if (damagedKeptAs.empty()) {
        eng::log("The save %s cannot be used now: %s; nothing was moved or changed",
                 getDatabasePath().c_str(), unavailableReason_.c_str());
    } else {
        eng::log(
            "The save %s cannot be used now: %s; the damaged save is kept as %s, nothing else was changed",
            getDatabasePath().c_str(), unavailableReason_.c_str(), damagedKeptAs.c_str());
    }
    eng::log("failed to create db");
    return false;
}

void DatabaseManager::setUnreadable(int resultCode, const std::string& detail) {
    lastResultCode_ = resultCode;
    std::string reason = SaveFailure::describe(connection_, resultCode);
    unavailableReason_ = reason.empty() ? detail : reason;
}

void DatabaseManager::setOrphanCompanionsAside() {
    std::string path = getDatabasePath();
    // The newest damaged file is the one they belong with.
    std::string damaged;
    std::error_code ec;
    std::string prefix = std::string(kDatabaseName) + ".damaged-";
    for (const auto& entry : std::filesystem::directory_iterator(eng::FileUtils::getWritablePath(), ec)) {
        std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        bool companion = false;
        for (const char* suffix : kCompanionSuffixes) {
            std::string s = suffix;
            if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
                companion = true;
        }
        if (!companion && name > std::filesystem::path(damaged).filename().string())
            damaged = entry.path().string();
    }
    for (const char* suffix : kCompanionSuffixes) {
        std::string companion = path + suffix;
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(companion, ec))) continue;
        if (!damaged.empty() && !std::filesystem::exists(damaged + suffix, ec) &&
            eng::FileUtils::renameFile(companion, damaged + suffix)) {
            eng::log("%s without its save went with the damaged file: %s%s", companion.c_str(),
                     damaged.c_str(), suffix);
            continue;
        }
        eng::log("%s without its save is removed, so that it cannot be applied to another file",
                 companion.c_str());
        eng::FileUtils::removeFile(companion);
    }
}

SaveCheck::Verdict DatabaseManager::checkSaveAtOpen() {
    SaveCheck::Result check = SaveCheck::check(connection_, true);
    if (check.verdict == SaveCheck::UNREADABLE) {
        setUnreadable(check.resultCode, check.detail);
        return SaveCheck::UNREADABLE;
    }
    if (check.verdict == SaveCheck::DAMAGED) {
        lastResultCode_ = SaveFailure::isDamage(check.resultCode) ? check.resultCode : SQLITE_CORRUPT;
        eng::log("The save fails the integrity check at open: %s", check.detail.c_str());
        return SaveCheck::DAMAGED;
    }
    int tables = 0;
    bool account = false;
    bool listed = forEachRow("select name from sqlite_master where type='table'", "save check",
                             [&](const RowReader& row) {
                                 ++tables;
                                 if (row.getText(0) == "TB_ACCOUNT") account = true;
                             });
    if (!listed) {
        if (SaveFailure::isDamage(lastResultCode_)) return SaveCheck::DAMAGED;
        setUnreadable(lastResultCode_, "its tables cannot be listed");
        return SaveCheck::UNREADABLE;
    }
    if (account) return repairAccountRow();
    if (tables == 0 && SaveBackup::listBackups().empty()) return SaveCheck::SOUND;  // a first run cut short
    eng::log("The save holds no account table");
    lastResultCode_ = SQLITE_CORRUPT;
    return SaveCheck::DAMAGED;
}

SaveCheck::Verdict DatabaseManager::repairAccountRow() {
    // The account is addressed by the name "guest" everywhere; a row that
    // lost it would load as an empty account and every write of it would
    // change nothing.
    int guests = 0;
    int rows = 0;
    std::string other;
    bool read = forEachRow("select ID from TB_ACCOUNT", "account check", [&](const RowReader& row) {
        ++rows;
        if (row.getText(0) == "guest") {
            ++guests;
        } else {
            other = row.getText(0);
        }
    });
    if (!read) {
        if (SaveFailure::isDamage(lastResultCode_)) return SaveCheck::DAMAGED;
        setUnreadable(lastResultCode_, "its account cannot be read");
        return SaveCheck::UNREADABLE;
    }
    if (guests > 0 || rows > 1) return SaveCheck::SOUND;
    std::string sql;
    Statement::Values values;
    if (rows == 1) {
        eng::log("The save's account row is named '%s'; it is named 'guest' again", other.c_str());
        sql = "update TB_ACCOUNT set ID='guest' where ID=?";
        values.push_back(other);
    } else {
        eng::log("The save has no account row; a fresh one is written and every other row is kept");
        sql =
            "insert into TB_ACCOUNT(ID, GOLD, DIAMOND, DUST, PAYMENT, OPENCOUNT, SELECTOR, INFINITY_RECORD) "
            "values ('guest', 1000, 100, 0, 0, 0, 0, 0)";
    }
    Statement write(connection_, sql, values);
    if (write.isPrepared()) write.step();
    int rc = write.getResultCode();
    if (write.isPrepared() && write.isDone()) return SaveCheck::SOUND;
    std::string why = sqlite3_errmsg(connection_);
    lastResultCode_ = rc;
    if (SaveFailure::isDamage(rc)) return SaveCheck::DAMAGED;
    setUnreadable(rc, why);
    return SaveCheck::UNREADABLE;
}

void DatabaseManager::recreateMissingUserTables() {
    std::vector<int> missing;
    for (int table = kFirstUserTable; table <= kLastUserTable; ++table) {
        Statement exists(connection_, "select count(*) from sqlite_master where type='table' and name=?",
                         {getTableName(table)});
        if (exists.step() && exists.row().getInt(0) == 0) missing.push_back(table);
    }
    if (missing.empty()) return;
    // Any user table without its account is damage; without the others the
    // save lives on with their starting rows.
    QueryCreate create;
    std::unique_ptr<QueryManager> insert = createInsertBuilder();
    if (!beginStep("User tables repair")) return;
    for (int table : missing) {
        eng::log("User table %s is missing; re-created with its starting rows", getTableName(table));
        databaseExcute(create.getQuery(static_cast<TABLE>(table), -1),
                       std::string(getTableName(table)) + " create");
        databaseExcute(insert->getQuery(static_cast<TABLE>(table), -1),
                       std::string(getTableName(table)) + " insert");
    }
    endStep(false);
}

bool DatabaseManager::hasTable(const char* name) {
    if (!connection_) return false;
    Statement exists(connection_, "select count(*) from sqlite_master where type='table' and name=?", {name});
    return exists.step() && exists.row().getInt(0) > 0;
}

bool DatabaseManager::hasSave() {
    if (!connection_ || needsFreshSave_ || !hasTable("TB_ACCOUNT")) return false;
    // Currencies and records beyond a fresh account's, under any name.
    {
        Statement account(connection_,
                          "select count(*) from TB_ACCOUNT where GOLD<>1000 or DIAMOND<>100 or DUST<>0 or "
                          "SELECTOR<>0 or INFINITY_RECORD<>0");
        if (!account.step() || account.row().getInt64(0) > 0) return true;
    }
    // The player's things: every progress table compared with the starting
    // rows a reset would write.
    sqlite3* fresh = nullptr;
    if (sqlite3_open_v2(":memory:", &fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(fresh);
        return true;  // cannot tell: keep the save
    }
    QueryCreate create;
    std::unique_ptr<QueryManager> insert = createInsertBuilder();
    for (int table = kFirstUserTable; table <= kLastUserTable; ++table) {
        sqlite3_exec(fresh, create.getQuery(static_cast<TABLE>(table), -1).c_str(), nullptr, nullptr,
                     nullptr);
        sqlite3_exec(fresh, insert->getQuery(static_cast<TABLE>(table), -1).c_str(), nullptr, nullptr,
                     nullptr);
    }
    bool progress = false;
    for (const char* table : kProgressTables) {
        if (!hasTable(table)) continue;
        // Read by the starting table's columns; a table of another shape
        // cannot be told from progress, so it counts as progress.
        auto columns = tableColumns(fresh, table);
        if (!columns || tableColumns(connection_, table) != columns) {
            progress = true;
            break;
        }
        auto saved = tableRows(connection_, table, *columns);
        auto start = tableRows(fresh, table, *columns);
        if (!saved || !start || *saved != *start) {
            progress = true;
            break;
        }
    }
    sqlite3_close(fresh);
    return progress;
}

bool DatabaseManager::hasDictionary() {
    return hasTable(getTableName(kFirstDictionaryTable)) && hasTable(getTableName(kLastDictionaryTable));
}

bool DatabaseManager::openConnection() {
    std::string path = getDatabasePath();
    sqlite3* connection = nullptr;
    lastResultCode_ =
        sqlite3_open_v2(path.c_str(), &connection,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (lastResultCode_ != SQLITE_OK) {
        lastErrorMessage_ = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(lastResultCode_);
        std::string reason = SaveFailure::describe(connection, lastResultCode_);
        unavailableReason_ = reason.empty() ? lastErrorMessage_ : reason;
        sqlite3_close(connection);
        return false;
    }
    // A save the system lets the game read but not write (the file is
    // read-only, or the disk under it): SQLite opens it for reading without
    // a word, and every action of the run would be undone. It cannot be used now.
    if (sqlite3_db_readonly(connection, "main") == 1) {
        lastResultCode_ = SQLITE_READONLY;
        lastErrorMessage_ = "the save is open for reading only";
        unavailableReason_ = "the save file is read-only";
        sqlite3_close(connection);
        return false;
    }
    connection_ = connection;
    return true;
}

bool DatabaseManager::configureConnection() {
    // The first statement reads the header and the schema: this is where a
    // file that is not a database, or a damaged one, shows itself.
    {
        Statement probe(connection_, "select count(*) from sqlite_master");
        bool readable = probe.step();
        lastResultCode_ = probe.getResultCode();
        if (!readable) {
            lastErrorMessage_ = sqlite3_errmsg(connection_);
            eng::log("error code : %d, error msg : %s", lastResultCode_, lastErrorMessage_.c_str());
            // Damage, or a save that cannot be read now (a full disk, a lock
            // held elsewhere, an I/O error): either way the open ends here.
            if (!SaveFailure::isDamage(lastResultCode_)) setUnreadable(lastResultCode_, lastErrorMessage_);
            return false;
        }
    }
    {
        Statement journal(connection_, "PRAGMA journal_mode=WAL");
        if (!journal.step() || journal.row().getText(0) != "wal") {
            eng::log("journal mode : WAL not available (error code : %d), staying with %s",
                     journal.getResultCode(), journal.row().getText(0).c_str());
        }
    }
    runControl("PRAGMA synchronous=NORMAL");
    int rc =
        sqlite3_create_function(connection_, "random", 0, SQLITE_UTF8, nullptr, &sqlRandom, nullptr, nullptr);
    if (rc != SQLITE_OK) eng::log("random() override failed, error code : %d", rc);
    return true;
}

bool DatabaseManager::setDamagedFileAside(int resultCode) {
    std::string path = getDatabasePath();
    std::tm now = eng::Clock::now();
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &now);
    std::string base = path + ".damaged-" + stamp;
    std::string aside = base;
    for (int n = 2; eng::FileUtils::isFileExist(aside); ++n) aside = base + "-" + std::to_string(n);

    if (!eng::FileUtils::renameFile(path, aside)) {
        eng::log("Damaged database (error code : %d) could not be kept aside; it stays at %s", resultCode,
                 path.c_str());
        return false;
    }
    damagedFilePath_ = aside;
    needsFreshSave_ = true;
    eng::log("Damaged database (error code : %d) kept as %s", resultCode, aside.c_str());
    // The journal and WAL of the damaged file go with it: left behind they
    // would be applied to the new file. (A run cut short here leaves them
    // without their save; the next open sets them aside as well.)
    for (const char* suffix : kCompanionSuffixes) {
        std::string companion = path + suffix;
        if (!eng::FileUtils::isFileExist(companion)) continue;
        if (!eng::FileUtils::renameFile(companion, aside + suffix)) eng::FileUtils::removeFile(companion);
    }
    return true;
}

void DatabaseManager::closeDB() {
    if (!connection_) return;
    int rc = sqlite3_close(connection_);
    if (rc != SQLITE_OK) {
        // Only an unfinished statement keeps a connection busy; let it close
        // once that is finalized rather than leaking it.
        eng::log("closeDB error code : %d", rc);
        sqlite3_close_v2(connection_);
    }
    connection_ = nullptr;
    stepName_ = nullptr;
}

bool DatabaseManager::removeDatabaseFiles(bool withFile) {
    std::string path = getDatabasePath();
    bool ok = !withFile || eng::FileUtils::removeFile(path);
    for (const char* suffix : kCompanionSuffixes) ok = eng::FileUtils::removeFile(path + suffix) && ok;
    if (!ok) eng::log("failed to delete %s and its journal files", path.c_str());
    return ok;
}

bool DatabaseManager::databaseExcute(const std::string& sql, const std::string& title) {
    if (sql.empty()) return true;
    char* message = nullptr;
    if (connection_) {
        lastResultCode_ = sqlite3_exec(connection_, sql.c_str(), nullptr, nullptr, &message);
    } else {
        lastResultCode_ = SQLITE_MISUSE;
    }
    if (lastResultCode_ == SQLITE_OK) {
        lastErrorMessage_.clear();
        eng::log("Title : %s - Successed query!", title.c_str());
        return true;
    }
    lastErrorMessage_ = message ? message : (connection_ ? sqlite3_errmsg(connection_) : "no database");
    sqlite3_free(message);
    ++writeFailures_;
    return stepStatementFailed(title);
}

bool DatabaseManager::databaseExcute(const std::string& sql, const Statement::Values& values,
                                     const std::string& title) {
    if (values.empty()) return databaseExcute(sql, title);
    if (executeWrite(sql, values)) {
        eng::log("Title : %s - Successed query!", title.c_str());
        return true;
    }
    return stepStatementFailed(title);
}

bool DatabaseManager::stepStatementFailed(const std::string& title) {
    eng::log("Title : %s - error code : %d, error msg : %s", title.c_str(), lastResultCode_,
             lastErrorMessage_.c_str());
    if (stepName_) {
        ++stepFailures_;
        if (connection_ && sqlite3_get_autocommit(connection_)) {
            // The database ended the transaction itself (full disk, I/O
            // error). The rest of the step goes into a new one, which will be
            // rolled back, so nothing of it lands half done.
            eng::log("%s - transaction ended by the database, carrying on in a new one", stepName_);
            runControl("begin");
        }
    }
    return false;
}

bool DatabaseManager::runControl(const char* sql) {
    if (!connection_) return false;
    char* message = nullptr;
    int rc = sqlite3_exec(connection_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        eng::log("%s - %s : error code : %d, error msg : %s", stepName_ ? stepName_ : "database", sql, rc,
                 message ? message : sqlite3_errstr(rc));
    }
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

bool DatabaseManager::beginStep(const char* name) {
    stepName_ = name;
    stepFailures_ = 0;
    if (runControl("begin")) return true;
    // Without a transaction the step could land half done: leave it out.
    eng::log("%s - skipped, no transaction could be begun", name);
    stepName_ = nullptr;
    return false;
}

bool DatabaseManager::endStep(bool commitDespiteFailures) {
    const char* name = stepName_;
    int failures = stepFailures_;
    bool ok = false;
    if (connection_ && (failures == 0 || commitDespiteFailures)) {
        ok = runControl("commit");
        if (!ok) runControl("rollback");
    } else if (connection_) {
        runControl("rollback");
    }
    stepName_ = nullptr;
    stepFailures_ = 0;
    if (!ok) {
        eng::log("%s - rolled back (%d failed statements); the file stays as it was", name, failures);
    } else if (failures > 0) {
        eng::log("%s - committed with %d failed statements", name, failures);
        return false;
    }
    return ok;
}

void DatabaseManager::databaseIntegrity() {
    // One transaction for speed and so that a crash cannot leave half a
    // repair; as ever, a failing statement does not stop the later ones.
    if (!beginStep("Integrity")) return;
    for (const IntegrityCheck::Step& step : IntegrityCheck::getSteps()) databaseExcute(step.sql, step.title);
    endStep(true);
}

int DatabaseManager::getInsertID(Request kind) {
    return getInsertID(kind, [] { return eng::Random::randomInt(0, INT_MAX); });
}

int DatabaseManager::getInsertID(Request kind, const std::function<int()>& draw) {
    std::string head = std::string("select count(ID) from") + " " + insertIdTable(kind) + " " + "where ID=?";
    // An id is handed out only once its table has said it is free: when the
    // count cannot be read a few times over, there is no id (-1, which every
    // write refuses).
    for (int failures = 0; failures < kInsertIdAttempts;) {
        int id = draw();
        if (id < 0) {
            ++failures;
            continue;
        }
        Statement count(connection_, head, {id});
        if (count.step()) {
            if (count.row().getInt(0) == 0) return id;
            continue;
        }
        lastResultCode_ = count.getResultCode();
        ++failures;
    }
    eng::log("getInsertID : no free id could be confirmed in %s (error code : %d)", insertIdTable(kind),
             lastResultCode_);
    return -1;
}

void DatabaseManager::delete_row(Request kind, int id) {
    if (id < -1) {
        eng::log("Delete Error : Invaild Key");
        return;
    }
    std::string sql = std::string("delete from ") + deleteTable(kind);
    Statement::Values values;
    if (id == -1) {
        eng::log("Delete all Row...");
    } else {
        sql += " where ID=?";
        values.push_back(id);
    }
    if (executeWrite(sql, values)) {
        eng::log("Successed delete type : %d", static_cast<int>(kind));
    } else {
        eng::log("error code : %d, error msg : %s, error point : %d", lastResultCode_,
                 lastErrorMessage_.c_str(), static_cast<int>(kind));
    }
}

bool DatabaseManager::forEachRow(const std::string& sql, const char* errorPoint,
                                 const std::function<void(const RowReader&)>& onRow) {
    return forEachRow(sql, Statement::Values{}, errorPoint, onRow);
}

bool DatabaseManager::forEachRow(const std::string& sql, const Statement::Values& values,
                                 const char* errorPoint, const std::function<void(const RowReader&)>& onRow) {
    Statement statement(connection_, sql, values);
    lastResultCode_ = statement.getResultCode();
    if (!statement.isPrepared()) {
        eng::log("error code : %d, error point : %s", lastResultCode_, errorPoint);
        return false;
    }
    while (statement.step()) onRow(statement.row());
    if (!statement.isDone()) {
        lastResultCode_ = statement.getResultCode();
        eng::log("error code : %d, error point : %s", lastResultCode_, errorPoint);
        return false;
    }
    return true;
}
