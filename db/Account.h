#pragma once

#include "db/CurrentState.h"
#include "engine/RefPtr.h"

#include <string>
#include <vector>

class Card;
class CardPack;
class FieldMap;
class Gear;
class GearPack;
class Quest;
class RegionClass;

// The in-memory image of the player's save: the currencies and counters of
// the one account "guest", and the lists of everything the player owns (the
// adventurers with their gear, decks and hands, the cards, packs and bag
// gear, the accepted quests) plus the field maps with the dungeons open now.
// DatabaseManager::selectAccount fills it once per launch; from then on it is
// the authority and every change is written through at once: the currencies,
// the selected adventurer and the game state here, the other rows by the code
// that changes the lists. A data reset destroys it (destroyInstance) so that
// the next getInstance() starts empty and is loaded from the fresh save.
class Account {
public:
    // Created on first use: empty name, every number 0, empty lists.
    static Account* getInstance();
    // The account if one exists, without creating it (none after a data reset
    // until the next use).
    static Account* peekInstance() { return instance_; }
    // Empties the lists (releasing their objects) and destroys the account;
    // the next getInstance() creates a fresh one.
    static void destroyInstance();

    // Sets the eight stored fields at once, writing nothing.
    void initAccount(const std::string& name, int gold, int diamond, int dust, int payment, int packOpenCount,
                     int selectedCharacter, int infinityRecord);

    void setAccountName(const std::string& name) { name_ = name; }
    std::string getAccountName() const { return name_; }

    // Plain setters: nothing is written until the next updateAccount.
    void setGold(int gold) { gold_ = gold; }
    void setDiamond(int diamond) { diamond_ = diamond; }
    void setDust(int dust) { dust_ = dust; }
    void setPayment(int payment) { payment_ = payment; }
    void setPackOpenCount(int count) { packOpenCount_ = count; }

    int getGold() const { return gold_; }
    int getDiamond() const { return diamond_; }
    int getDust() const { return dust_; }
    int getPayment() const { return payment_; }
    int getPackOpenCount() const { return packOpenCount_; }
    CurrentState getGameState() const { return gameState_; }
    int getSelectedCharacter() const { return selectedCharacter_; }
    int getInfinityRecord() const { return infinityRecord_; }

    // Currencies change and are written at once, held to 0..2147483647 (a sum
    // past the top stops there, a price past the bottom leaves 0): callers
    // make sure the player can afford a price before subtracting it.
    void addGold(int n);
    void subGold(int n);
    void addDiamond(int n);
    void subDiamond(int n);
    void addDust(int n);
    void subDust(int n);

    // Counters saved with the next write of the account.
    void addPayment(int n) { payment_ += n; }
    void incPackOpenCount() { ++packOpenCount_; }

    void setGameState(CurrentState state);  // then written
    void setSelectedCharacter(int index);   // then written
    void setInfinityRecord(int floor);      // then written (the record only)

    // The save's lists. Screens change them directly and write the matching
    // rows through DatabaseManager.
    std::vector<eng::RefPtr<Card>>& getInventoryCards() { return inventoryCards_; }
    std::vector<eng::RefPtr<FieldMap>>& getFieldMaps() { return fieldMaps_; }
    std::vector<eng::RefPtr<RegionClass>>& getRegions() { return regions_; }
    std::vector<eng::RefPtr<CardPack>>& getCardPacks() { return cardPacks_; }
    std::vector<eng::RefPtr<GearPack>>& getGearPacks() { return gearPacks_; }
    std::vector<eng::RefPtr<Gear>>& getInventoryGears() { return inventoryGears_; }
    std::vector<eng::RefPtr<Quest>>& getQuests() { return quests_; }

private:
    Account();
    ~Account();
    Account(const Account&) = delete;
    Account& operator=(const Account&) = delete;

    void writeThrough();

    std::string name_;
    int gold_ = 0;
    int diamond_ = 0;
    int dust_ = 0;
    int payment_ = 0;
    CurrentState gameState_ = STATE_MAINFRAME;
    int packOpenCount_ = 0;
    int selectedCharacter_ = 0;
    int infinityRecord_ = 0;

    std::vector<eng::RefPtr<Card>> inventoryCards_;
    std::vector<eng::RefPtr<FieldMap>> fieldMaps_;
    std::vector<eng::RefPtr<RegionClass>> regions_;
    std::vector<eng::RefPtr<CardPack>> cardPacks_;
    std::vector<eng::RefPtr<GearPack>> gearPacks_;
    std::vector<eng::RefPtr<Gear>> inventoryGears_;
    std::vector<eng::RefPtr<Quest>> quests_;

    static Account* instance_;
};
