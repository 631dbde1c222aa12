/*
 * Builds an in-memory SQLite database to simulate from. open() fills it from the save in the data
 * directory or, if none exists, with new user tables and a starting account, and then replaces the
 * dictionary tables in either case. The steps share the connection db_ and report failure by
 * returning false with a reason in `error`. The object owns the connection, so whoever borrows it
 * through getConnection() must be done before the object goes.
 */
#include "app/SimulationSave.h"

#include "db/QueryCreate.h"
#include "db/QueryDrop.h"
#include "db/QueryInsert.h"
#include "db/Table.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdlib.h>
#include <vector>

SimulationSave::~SimulationSave() {
    if (db_) sqlite3_close(db_);
}

// Runs one or more statements on the copy. Empty text counts as success, so a table for which a
// query builder returns nothing is passed over.
bool SimulationSave::run(const std::string& sql, std::string& error) {
    if (sql.empty()) return true;
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        error = std::string("the copy of the save could not be built: ") +
                (message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Meant to be called once per object, because it overwrites db_ without closing an earlier
// connection.
bool SimulationSave::open(const std::string& dataDir, std::string& error) {
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) {
        error = "no memory for the copy of the save";
        return false;
    }
    path_ = (std::filesystem::path(dataDir) / "db.sqltie").string();
    std::error_code ec;
    bool exists = std::filesystem::exists(path_, ec);
    if (exists && !std::filesystem::is_regular_file(path_, ec)) {
        error = "the save " + path_ + " is not a file";
        return false;
    }
    if (exists) {
        if (!copyFrom(path_, error)) return false;
    } else {
        fresh_ = true;
        if (!buildFresh(error)) return false;
    }
    return rebuildDictionary(error);
}

bool SimulationSave::copyFrom(const std::string& path, std::string& error) {
    // The save and its log are copied aside first and opened there: opening
    // the player's own file, even to read it, would touch its shared-memory
    // file, and a log a killed game left behind is taken in on the copy.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrelgate-simulate-XXXXXX").string();
    // mkdtemp writes the directory's final name over the X's, so it needs a writable buffer that
    // ends in a zero byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        error = "no room for a copy of the save in " + std::filesystem::temp_directory_path().string();
        return false;
    }
    std::filesystem::path aside(name.data());
    std::error_code ec;
    // SQLite finds a log by the database's name with "-wal" added, so both copies must keep
    // matching names. Opening for writing lets it take the log in.
    std::filesystem::copy_file(path, aside / "db.sqltie", ec);
    if (!ec && std::filesystem::exists(path + "-wal"))
        std::filesystem::copy_file(path + "-wal", aside / "db.sqltie-wal", ec);
    int rc = ec ? SQLITE_CANTOPEN : SQLITE_OK;
    sqlite3* file = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_open_v2((aside / "db.sqltie").string().c_str(), &file, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(db_, "main", file, "main");
        if (backup) {
            // A step of -1 copies all pages in one go and reports SQLITE_DONE, not SQLITE_OK, on
            // success.
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        } else {
            rc = sqlite3_errcode(db_);
        }
    }
    // The message has to be built before remove_all() below, which reuses `ec` and would wipe the
    // reason.
    if (rc != SQLITE_OK)
        error =
            "the save " + path + " cannot be read: " + (ec ? ec.message() : std::string(sqlite3_errstr(rc)));
    sqlite3_close(file);
    std::filesystem::remove_all(aside, ec);
    if (rc != SQLITE_OK) return false;
    // A file without the account is no save the game would play.
    sqlite3_stmt* probe = nullptr;
    // Fails alike when the table is missing, since the statement cannot be prepared, and when it
    // has no rows.
    bool account =
        sqlite3_prepare_v2(db_, "select count(*) from TB_ACCOUNT", -1, &probe, nullptr) == SQLITE_OK &&
        sqlite3_step(probe) == SQLITE_ROW && sqlite3_column_int(probe, 0) > 0;
    sqlite3_finalize(probe);
    if (!account) error = "the save " + path + " holds no account";
    return account;
}

// Everything goes into one transaction, which must be committed before rebuildDictionary() begins
// its own, as SQLite does not nest them. After a failure it stays open, and closing the connection
// discards it.
bool SimulationSave::buildFresh(std::string& error) {
    QueryCreate create;
    QueryInsert insert;
    if (!run("begin", error)) return false;
    for (int table = kFirstUserTable; table <= kLastUserTable; ++table) {
        if (!run(create.getQuery(static_cast<TABLE>(table), -1), error)) return false;
        if (!run(insert.getQuery(static_cast<TABLE>(table), -1), error)) return false;
    }
    // The account of a first launch.
    if (!run(QueryCreate::TB_ACCOUNT(), error)) return false;
    if (!run("insert into TB_ACCOUNT(ID, GOLD, DIAMOND, DUST, PAYMENT, OPENCOUNT, SELECTOR, INFINITY_RECORD) "
             "values ('guest', 1000, 100, 0, 0, 0, 0, 0)",
             error))
        return false;
    return run("commit", error);
}

// Drops each table before creating it, so rows that came with a copied save cannot mix with the
// built-in ones. TB_TALK is created but left empty.
bool SimulationSave::rebuildDictionary(std::string& error) {
    QueryDrop drop;
    QueryCreate create;
    QueryInsert insert;
    if (!run("begin", error)) return false;
    for (int table = kFirstDictionaryTable; table <= kLastDictionaryTable; ++table) {
        if (!run(drop.getQuery(static_cast<TABLE>(table), -1), error)) return false;
        if (!run(create.getQuery(static_cast<TABLE>(table), -1), error)) return false;
        // The story's lines play no part in a run.
        if (table == TB_TALK) continue;
        if (!run(insert.getQuery(static_cast<TABLE>(table), -1), error)) return false;
    }
    return run("commit", error);
}
