#pragma once

// The bench of the town tests: the headless engine, a save launched as on a
// first run with the game's own seed data and loaded into the account, and
// the town's frame on screen. Helpers reach the frame's nodes, step past its
// slides and fades, and read the save back from the file.
#include "support/HeadlessFixture.h"
#include "support/QueryHelpers.h"

#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/Statement.h"
#include "quests/QuestManager.h"
#include "world/DailyDungeonSlot.h"
#include "town/MainFrame.h"

#include "engine/Director.h"
#include "engine/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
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
        // A player past the town tour and the card-pack lesson: the town
        // plays without a lesson (the tutorial's own tests start them).
        eng::SettingsStore::getInstance().setBoolsForKeys({"MAIN_TUTORIAL", "FIRST_GIFT"}, true);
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

    // Rows of the file read through a connection of its own, as a reopened
    // game would: "id|card|count", sorted.
    std::vector<std::string> fileRows(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3* file = nullptr;
        if (sqlite3_open_v2(db()->getDatabasePath().c_str(), &file, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK) {
            ADD_FAILURE() << "cannot reopen the save";
            sqlite3_close(file);
            return out;
        }
        {
            Statement statement(file, sql);
            EXPECT_TRUE(statement.isPrepared()) << sql;
            while (statement.step()) {
                RowReader row = statement.row();
                out.push_back(row.getText(0) + "|" + row.getText(1) + "|" + row.getText(2));
            }
        }
        sqlite3_close(file);
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> cardRows(const std::vector<eng::RefPtr<Card>>& cards) {
        std::vector<std::string> out;
        for (const eng::RefPtr<Card>& c : cards)
            out.push_back(std::to_string(c->getID()) + "|" + std::to_string(c->getRefID()) + "|" +
                          std::to_string(c->getCount()));
        std::sort(out.begin(), out.end());
        return out;
    }
    // The save in the file holds exactly the inventory and the decks in memory.
    void expectSaveMatchesScreen(const std::string& when) {
        EXPECT_EQ(fileRows("select ID, CARD_ID, COUNT from TB_INVENTORY"),
                  cardRows(account()->getInventoryCards()))
            << when;
        for (const eng::RefPtr<RegionClass>& region : account()->getRegions()) {
            std::vector<eng::RefPtr<Card>> decks;
            for (auto* deck : {&region->getGearCards(), &region->getSkillCards(), &region->getToolCards(),
                               &region->getFoodCards(), &region->getDeck()})
                decks.insert(decks.end(), deck->begin(), deck->end());
            EXPECT_EQ(fileRows("select ID, CARD_ID, COUNT from TB_DECK where PLAYABLE_ID=" +
                               std::to_string(region->getID())),
                      cardRows(decks))
                << when << ", adventurer " << region->getID();
        }
    }

    // What the account holds: the inventory and each adventurer's decks, as rows.
    std::vector<std::vector<std::string>> snapshot() {
        std::vector<std::vector<std::string>> out{cardRows(account()->getInventoryCards())};
        for (const eng::RefPtr<RegionClass>& region : account()->getRegions()) {
            std::vector<eng::RefPtr<Card>> decks;
            for (auto* deck : {&region->getGearCards(), &region->getSkillCards(), &region->getToolCards(),
                               &region->getFoodCards(), &region->getDeck()})
                decks.insert(decks.end(), deck->begin(), deck->end());
            if (region->getLeftHand()) decks.push_back(eng::refOf(region->getLeftHand()));
            if (region->getRightHand()) decks.push_back(eng::refOf(region->getRightHand()));
            out.push_back(cardRows(decks));
        }
        return out;
    }
    // Leaves the town, reopens the account from the file as the next launch
    // would, and finds what the screen showed: no card lost or doubled.
    void expectReopenedAccountMatches(const std::string& when) {
        std::vector<std::vector<std::string>> shown = snapshot();
        eng::Director::getInstance()->replaceScene(eng::Scene::create());
        stepFrames(2);
        Account::destroyInstance();
        db()->selectAccount(Account::getInstance());
        EXPECT_EQ(snapshot(), shown) << when;
    }

    void exec(const std::string& sql) { ASSERT_TRUE(db()->databaseExcute(sql, "fixture")) << sql; }
    int queryInt(const std::string& sql) { return testdb::queryInt(db()->getConnection(), sql); }
    // Every row of the query as "a|b|c".
    std::vector<std::string> rows(const std::string& sql) {
        return testdb::queryRows(db()->getConnection(), sql);
    }
};
