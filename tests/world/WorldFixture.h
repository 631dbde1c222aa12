#pragma once

// The bench of the world and battle tests: the headless engine (the objects
// are sprites with the generated pictures) and a database built from the
// game's own seed data in the fixture's scratch directory, as at a first
// launch. Small fixtures change single rows with exec().
#include "support/HeadlessFixture.h"

#include "db/DatabaseManager.h"
#include "db/Statement.h"

#include <string>
#include <vector>

class WorldFixture : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        DatabaseManager::destroyInstance();
        DatabaseManager* manager = DatabaseManager::getInstance();
        ASSERT_TRUE(manager->isOpen());
        ASSERT_TRUE(manager->rebuildDictionary());
        ASSERT_TRUE(manager->resetUserTables());
    }
    void TearDown() override {
        DatabaseManager::destroyInstance();
        HeadlessFixture::TearDown();
    }

    DatabaseManager* db() { return DatabaseManager::getInstance(); }

    void exec(const std::string& sql) { ASSERT_TRUE(db()->databaseExcute(sql, "fixture")) << sql; }

    int queryInt(const std::string& sql) {
        Statement statement(db()->getConnection(), sql);
        EXPECT_TRUE(statement.isPrepared()) << sql;
        return statement.step() ? statement.row().getInt(0) : -1;
    }

    // Every row of the query as "a|b|c".
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        Statement statement(db()->getConnection(), sql);
        EXPECT_TRUE(statement.isPrepared()) << sql;
        while (statement.step()) {
            RowReader row = statement.row();
            std::string line;
            for (int c = 0; c < row.getColumnCount(); ++c) {
                if (c) line += "|";
                line += row.isNull(c) ? "NULL" : row.getText(c);
            }
            out.push_back(line);
        }
        return out;
    }
};
