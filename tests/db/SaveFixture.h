#pragma once

// The bench of the save and object tests: the headless engine (the objects
// are sprites and load their pictures from the generated resources), a fresh
// writable directory, and a database launched as on a first run with the
// game's own seed data. Tests change single rows with exec() to make the
// small fixture that shows a fault.
#include "support/HeadlessFixture.h"
#include "support/QueryHelpers.h"

#include "db/Account.h"
#include "db/DatabaseBridge.h"
#include "db/DatabaseManager.h"
#include "db/Statement.h"
#include "engine/ResourceStats.h"

#include <algorithm>
#include <string>
#include <vector>

class SaveTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        resetSingletons();
    }
    void TearDown() override {
        resetSingletons();
        HeadlessFixture::TearDown();
    }

    static void resetSingletons() {
        Account::destroyInstance();
        DatabaseBridge::destroyInstance();
        DatabaseManager::destroyInstance();
    }

    DatabaseManager* db() { return DatabaseManager::getInstance(); }

    // A first launch: fresh account, starting save, dictionary and repair.
    void firstLaunch() {
        db()->migrationAccount();
        ASSERT_TRUE(db()->resetUserTables());
        ASSERT_TRUE(db()->rebuildDictionaryAndCheck());
    }

    // The main thread's load of the save into a fresh account.
    Account* loadAccount() {
        Account::destroyInstance();
        Account* account = Account::getInstance();
        db()->selectAccount(account);
        return account;
    }

    void exec(const std::string& sql) { ASSERT_TRUE(db()->databaseExcute(sql, "fixture")) << sql; }

    int queryInt(const std::string& sql) { return testdb::queryInt(db()->getConnection(), sql); }
    // Every row of the query as "a|b|c", NULL shown as "NULL".
    std::vector<std::string> rows(const std::string& sql) {
        return testdb::queryRows(db()->getConnection(), sql);
    }

    int countLogged(const std::string& line) const {
        std::vector<std::string> lines = logLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};
