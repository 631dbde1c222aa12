#pragma once

// The bench of the map page and the daily dungeon: the headless engine, a
// save launched as on a first run with the game's own seed data and loaded
// into the account, and the daily slot read from it. The map page is shown
// on a plain scene, which plays the town hub's part.
#include "support/HeadlessFixture.h"
#include "support/QueryHelpers.h"

#include "battle/RegionClass.h"
#include "db/Account.h"
#include "db/DatabaseBridge.h"
#include "db/DatabaseManager.h"
#include "db/Statement.h"
#include "world/DailyDungeonSlot.h"
#include "world/Dungeon.h"
#include "world/FieldMap.h"
#include "world/MapLayer.h"
#include "world/Stage.h"

#include "engine/SettingsStore.h"
#include "engine/Clock.h"
#include "engine/Scene.h"

#include <string>
#include <vector>

class MapFixture : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        resetSingletons();
        DatabaseManager* db = DatabaseManager::getInstance();
        db->migrationAccount();
        ASSERT_TRUE(db->resetUserTables());
        ASSERT_TRUE(db->rebuildDictionaryAndCheck());
        db->selectAccount(Account::getInstance());
        ASSERT_FALSE(Account::getInstance()->getFieldMaps().empty());
        // A player past the town tour and the card-pack lesson: the town
        // plays without a lesson.
        eng::SettingsStore::getInstance().setBoolsForKeys({"MAIN_TUTORIAL", "FIRST_GIFT"}, true);
    }
    void TearDown() override {
        hub_ = nullptr;
        resetSingletons();
        HeadlessFixture::TearDown();
    }
    static void resetSingletons() {
        DailyDungeonSlot::destroyInstance();
        Account::destroyInstance();
        DatabaseBridge::destroyInstance();
        DatabaseManager::destroyInstance();
    }

    DatabaseManager* db() { return DatabaseManager::getInstance(); }
    Account* account() { return Account::getInstance(); }
    FieldMap* fieldZero() { return account()->getFieldMaps().front().get(); }

    void exec(const std::string& sql) { ASSERT_TRUE(db()->databaseExcute(sql, "fixture")) << sql; }
    int queryInt(const std::string& sql) { return testdb::queryInt(db()->getConnection(), sql); }
    std::string queryRow(const std::string& sql) { return testdb::queryRow(db()->getConnection(), sql); }

    // Sets the clock to the local time given ("YYYY-MM-DD HH:MM:SS").
    static void setClock(const std::string& text) {
        std::tm start{};
        ASSERT_TRUE(eng::Clock::parse(text, start)) << text;
        eng::Clock::setFixedStart(start);
    }

    // The ids of the dungeons on field map 0, in order.
    std::vector<int> fieldZeroIds() {
        std::vector<int> out;
        for (const auto& d : fieldZero()->getDungeons()) out.push_back(d->getID());
        return out;
    }

    // The map page of field map 0 on a scene of its own (the hub's stand-in).
    MapLayer* showMap() {
        hub_ = eng::Scene::create();
        eng::RefPtr<MapLayer> map = MapLayer::create(fieldZero());
        EXPECT_TRUE(map);
        if (!map) return nullptr;
        hub_->addChild(map, 0, 23000);
        runScene(hub_);
        stepFrames(2);
        return map.get();
    }
    eng::Scene* hub() const { return hub_.get(); }

    // Gives the selected adventurer n cards over its deck lists.
    void giveDeck(int n) {
        RegionClass* region = MapLayer::getSelectedRegion();
        ASSERT_TRUE(region);
        region->getGearCards().clear();
        region->getSkillCards().clear();
        region->getToolCards().clear();
        region->getFoodCards().clear();
        auto& cards = account()->getInventoryCards();
        ASSERT_GE(static_cast<int>(cards.size()), n);
        std::vector<eng::RefPtr<Card>>* lists[] = {&region->getGearCards(), &region->getSkillCards(),
                                                   &region->getToolCards(), &region->getFoodCards()};
        for (int i = 0; i < n; ++i) lists[i % 4]->push_back(cards[static_cast<size_t>(i)]);
    }

private:
    eng::RefPtr<eng::Scene> hub_;
};
