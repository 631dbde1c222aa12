/*
 * Holds the single account object and pushes its changes to the save. A currency change is first
 * bounded by SaveRange::sum, then stored in memory, then written, so the writer sees the new
 * value. The scene state lives both here and in RegionClass, and the constructor, setGameState and
 * the destructor keep the two in step.
 */
#include "db/Account.h"

#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/DatabaseManager.h"
#include "db/SaveRange.h"
#include "db/SaveWriter.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"
#include "quests/Quest.h"
#include "world/FieldMap.h"

Account* Account::instance_ = nullptr;

Account* Account::getInstance() {
    // instance_ is set only after the constructor returns, so nothing the constructor calls may
    // ask for the account, or it would recurse.
    if (!instance_) instance_ = new Account();
    return instance_;
}

void Account::destroyInstance() {
    // The destructor resets instance_, and deleting null does nothing, so a repeated call is
    // harmless.
    delete instance_;
}

Account::Account() {
    RegionClass::setSceneState(gameState_);
}

Account::~Account() {
    // The lists are emptied while instance_ still points here, so an item that asks for the
    // account while being released finds this one instead of creating another.
    regions_.clear();
    inventoryCards_.clear();
    fieldMaps_.clear();
    cardPacks_.clear();
    gearPacks_.clear();
    inventoryGears_.clear();
    quests_.clear();
    // The adventurers build by the account's scene state: once the account
    // has gone they build as a fresh one would, not for the scene it left.
    if (instance_ == this) {
        instance_ = nullptr;
        RegionClass::setSceneState(STATE_MAINFRAME);
    }
}

// The game state is not among the loaded fields and keeps its current value.
void Account::initAccount(const std::string& name, int gold, int diamond, int dust, int payment,
                          int packOpenCount, int selectedCharacter, int infinityRecord) {
    name_ = name;
    gold_ = gold;
    diamond_ = diamond;
    dust_ = dust;
    payment_ = payment;
    packOpenCount_ = packOpenCount;
    selectedCharacter_ = selectedCharacter;
    infinityRecord_ = infinityRecord;
}

void Account::writeThrough() {
    // The whole account is handed over, so values left pending by the plain setters go out with
    // it.
    SaveWriter::getCurrent()->updateAccount(this);
}

void Account::addGold(int n) {
    gold_ = SaveRange::sum(gold_, static_cast<int64_t>(n), SaveRange::kCurrency);
    writeThrough();
}

void Account::subGold(int n) {
    // Widened before the sign flips, because negating the lowest int would overflow in 32 bits.
    gold_ = SaveRange::sum(gold_, -static_cast<int64_t>(n), SaveRange::kCurrency);
    writeThrough();
}

void Account::addDiamond(int n) {
    diamond_ = SaveRange::sum(diamond_, static_cast<int64_t>(n), SaveRange::kCurrency);
    writeThrough();
}

void Account::subDiamond(int n) {
    diamond_ = SaveRange::sum(diamond_, -static_cast<int64_t>(n), SaveRange::kCurrency);
    writeThrough();
}

void Account::addDust(int n) {
    dust_ = SaveRange::sum(dust_, static_cast<int64_t>(n), SaveRange::kCurrency);
    writeThrough();
}

void Account::subDust(int n) {
    dust_ = SaveRange::sum(dust_, -static_cast<int64_t>(n), SaveRange::kCurrency);
    writeThrough();
}

void Account::setGameState(CurrentState state) {
    gameState_ = state;
    RegionClass::setSceneState(state);
    writeThrough();
}

void Account::setSelectedCharacter(int index) {
    selectedCharacter_ = index;
    writeThrough();
}

// The new floor replaces the old record even when it is lower; no comparison is made here.
void Account::setInfinityRecord(int floor) {
    infinityRecord_ = floor;
    DatabaseManager::getInstance()->updateInfinityTowerRecord(this);
}
