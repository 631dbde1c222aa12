#pragma once

#include "support/HeadlessFixture.h"

#include "cards/Card.h"
#include "cards/Character.h"
#include "db/DatabaseManager.h"
#include "gear/Gear.h"

#include "engine/Sprite.h"

#include <string>
#include <utility>
#include <vector>

// A character with a sprite and the five stat labels, standing in for the
// adventurer and the monsters: it counts the display refreshes and records
// the floating numbers it is asked to show.
class TestFighter : public eng::Sprite, public Character {
public:
    static eng::RefPtr<TestFighter> create(int atk, int mgc, int hp, int def, int mrg, int spd = 3,
                                           int characterType = 1,
                                           const std::string& imagePath = "character/baba/");

    TestFighter(int atk, int mgc, int hp, int def, int mrg, int spd, int characterType,
                const std::string& imagePath);

    void updateLabelHp() const override { ++labelRefreshes; }
    void updateLabelDef() const override {}
    void updateLabelMrg() const override {}
    void updateLabelAtk() const override {}
    void updateLabelMgc() const override {}
    void updateBotArea() const override {}
    void updateTopArea() const override {}
    void statUpdateAction(int tag, int delta) override { shown.emplace_back(tag, delta); }
    int getCharacterType() const override { return characterType_; }

    mutable int labelRefreshes = 0;          // full refreshes (updateInformation) so far
    std::vector<std::pair<int, int>> shown;  // (tag, delta) of every floating number

private:
    int characterType_;
};

// The cards and gear tests' bench: the headless engine with the generated
// pictures, and the game's database built from the real seed data in the
// test's own data directory (fresh account, starting save, dictionary).
// Dictionary objects are read the way the game reads them (select).
class CardsGameTest : public HeadlessFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    DatabaseManager* db() { return DatabaseManager::getInstance(); }

    // A card definition of TB_CARD with its hand and throw parts, at a level and count.
    eng::RefPtr<Card> loadCard(int id, int level = 1, int count = 0);
    // A gear of TB_GEAR with its dictionary skills (id -1).
    eng::RefPtr<Gear> loadGear(int id);
    // Every id of a dictionary table, in id order.
    std::vector<int> ids(const std::string& table);

    int queryInt(const std::string& sql);
    std::vector<std::string> rows(const std::string& sql);
    int countLog(const std::string& line) const;
};
