#include "db/SaveCheck.h"

#include "db/SaveFailure.h"
#include "db/Statement.h"
#include "engine/Log.h"

#include <sqlite3.h>

#include <cstdlib>
#include <set>
#include <sstream>

SaveCheck::Result SaveCheck::integrity(sqlite3* connection, std::string& problems) {
    Result result;
    problems.clear();
    Statement check(connection, "PRAGMA integrity_check");
    bool first = true;
    while (check.step()) {
        std::string line = check.row().getText(0);
        if (first && line == "ok") return result;
        first = false;
        problems += line + "\n";
    }
    if (!check.isDone()) {
        int code = check.getResultCode();
        if (SaveFailure::isDamage(code)) {
            result.verdict = DAMAGED;
            result.resultCode = code;
            result.detail = connection ? sqlite3_errmsg(connection) : "no database";
            return result;
        }
        result.verdict = UNREADABLE;
        result.resultCode = code;
        result.detail = SaveFailure::describe(connection, code);
        if (result.detail.empty()) result.detail = connection ? sqlite3_errmsg(connection) : "no database";
        return result;
    }
    if (problems.empty()) {
        // Not even "ok": a check that ended without answering.
        result.verdict = UNREADABLE;
        result.resultCode = check.getResultCode();
        result.detail = "the integrity check gave no answer";
        return result;
    }
    result.verdict = DAMAGED;
    result.resultCode = SQLITE_CORRUPT;
    result.detail = problems.substr(0, problems.find('\n'));
    return result;
}

bool SaveCheck::confinedToIndexes(sqlite3* connection, const std::string& problems) {
    std::set<long> indexRoots;
    {
        Statement roots(connection, "select rootpage from sqlite_master where type='index'");
        while (roots.step()) indexRoots.insert(static_cast<long>(roots.row().getInt64(0)));
    }
    std::istringstream lines(problems);
    std::string line;
    bool any = false;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        any = true;
        if (line.find(" missing from index ") != std::string::npos) continue;
        if (line.find("wrong # of entries in index ") != std::string::npos) continue;
        if (line.find("non-unique entry in UNIQUE index ") != std::string::npos) continue;
        // "Tree N page P ...": damage inside the b-tree whose root is page N.
        if (line.compare(0, 5, "Tree ") == 0) {
            long root = std::strtol(line.c_str() + 5, nullptr, 10);
            if (indexRoots.count(root)) continue;
        }
        return false;
    }
    return any;
}

SaveCheck::Result SaveCheck::check(sqlite3* connection, bool repairIndexes) {
    std::string problems;
    Result result = integrity(connection, problems);
    if (result.verdict != DAMAGED || !repairIndexes || problems.empty()) return result;
    if (!confinedToIndexes(connection, problems)) return result;

    eng::log("The save's indexes do not match its tables (%s); they are rebuilt", result.detail.c_str());
    char* message = nullptr;
    int rc = sqlite3_exec(connection, "begin immediate; reindex; commit", nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string why = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        if (!sqlite3_get_autocommit(connection))
            sqlite3_exec(connection, "rollback", nullptr, nullptr, nullptr);
        if (SaveFailure::isDamage(rc)) {
            eng::log("Rebuilding the indexes failed: %s", why.c_str());
            return result;
        }
        Result unreadable;
        unreadable.verdict = UNREADABLE;
        unreadable.resultCode = rc;
        unreadable.detail = SaveFailure::describe(connection, rc);
        if (unreadable.detail.empty()) unreadable.detail = why;
        return unreadable;
    }
    sqlite3_free(message);
    Result again = integrity(connection, problems);
    if (again.verdict == SOUND) {
        again.indexesRebuilt = true;
        eng::log("The save's indexes were rebuilt; the save passes the integrity check");
    }
    return again;
}
