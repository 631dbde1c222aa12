#pragma once

#include "engine/RefPtr.h"

#include <optional>
#include <vector>

class Card;
class CardPack;
class CustomSprite;
class Gear;
class GearPack;
class Monster;
class Talk;

// Answers the recurring requests for random dictionary objects: the shop's
// restock (a card stack, a card pack, a gear pack, a piece of gear, each with
// its price), the shop's diamond purchase of a gear pack, the quest board's
// talk lines, and the infinity tower's monsters and block rewards. Each
// request is one statement through DatabaseManager::select; the database
// makes the random choice ("order by random() limit 1"). Holds no state.
// Every request that finds nothing returns none (an empty handle, or no
// list) and leaves the price alone.
class DatabaseBridge {
public:
    static DatabaseBridge* getInstance();
    static void destroyInstance();  // for tests; the game keeps it for the whole run

    // The talk lines of the quest's talk package whose speaker exists, in
    // the order the database returns them.
    std::optional<std::vector<eng::RefPtr<Talk>>> requestQuestTalk(int questId);
    // One monster of the tower level (floor / 5) at its level, with full HP.
    // A level above the highest one the table holds draws from that one.
    std::optional<std::vector<eng::RefPtr<Monster>>> requestDungeonMonster(int level);
    // The highest tower level of TB_INFINITY_APPEARMON, -1 when it has none.
    static int getTopTowerLevel();
    // The level a draw uses: at most topLevel (when there is one), at least 0.
    static int clampTowerLevel(int level, int topLevel);
    // A weapon, potion or all-kinds pack: 25 for the first two, 0 for the last.
    eng::RefPtr<CardPack> requestCardPackForShop(int& price);
    // Two to four copies of one card the shop may sell.
    std::optional<std::vector<eng::RefPtr<Card>>> requestCardForShop();
    // The single-gear pack, for 500.
    eng::RefPtr<GearPack> requestGearPackForShop(int& price);
    // A tier 4 or 5 piece: an artifact seven times in ten, otherwise any
    // other piece with a surcharge of 200.
    eng::RefPtr<Gear> requestGearForShop(int& price);
    // The pack with the id, given a fresh owned-pack id.
    eng::RefPtr<GearPack> requestGearPackForPremium(int packId);
    // The rewards of the floor's block (floor / 5): cards, card packs, gear,
    // gear packs, one object per unit of count.
    std::optional<std::vector<eng::RefPtr<CustomSprite>>> requestRewardForInfinityTower(int floor);

    // The price of a shop piece of gear by tier, with its surcharge.
    static int gearPrice(int tier, int surcharge);

private:
    DatabaseBridge() = default;
    ~DatabaseBridge();
    DatabaseBridge(const DatabaseBridge&) = delete;
    DatabaseBridge& operator=(const DatabaseBridge&) = delete;

    static DatabaseBridge* instance_;
};
