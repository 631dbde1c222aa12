#pragma once

// The bench of the town tests: the headless engine, a save launched as on a
// first run with the game's own seed data and loaded into the account, and
// the town's frame on screen. Helpers reach the frame's nodes, step past its
// slides and fades, and read the save back from the file.
#include "support/HeadlessFixture.h"

#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/Statement.h"
#include "quests/QuestManager.h"
#include "world/DailyDungeonSlot.h"
#include "town/MainFrame.h"

#include "engine/Director.h"

#include <string>
#include <vector>

class TownFixture : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        resetSingletons();
        DatabaseManager* manager = db();
        ASSERT_TRUE(manager->isOpen());
        manager->migrationAccount();
        ASSERT_TRUE(manager->resetUserTables());
        ASSERT_TRUE(manager->rebuildDictionaryAndCheck());
        manager->selectAccount(Account::getInstance());
    }
    void TearDown() override {
        HeadlessFixture::TearDown();
        resetSingletons();
    }
    static void resetSingletons() {
        QuestManager::destroyInstance();
        DailyDungeonSlot::destroyInstance();
        Account::destroyInstance();
        DatabaseManager::destroyInstance();
    }

    DatabaseManager* db() { return DatabaseManager::getInstance(); }
    Account* account() { return Account::getInstance(); }

    // The town on screen, on the page of the menu tag.
    MainFrame* openTown(int menuTag = MainFrame::TAG_MENU_PUB) {
        runScene(MainFrame::createScene(menuTag));
        stepFrames(1);
        return frame();
    }
    MainFrame* frame() const {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByTag<MainFrame>(MainFrame::TAG) : nullptr;
    }
    // Taps the centre of the node, wherever it sits.
    void tapNode(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        eng::Rect box = node->getWorldBoundingBox();
        tap(box.getMidX(), box.getMidY());
    }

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
