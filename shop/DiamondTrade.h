#pragma once

#include "shop/Shop.h"

#include "engine/RefPtr.h"

#include <vector>

class Account;
class CustomSprite;
class DatabaseManager;

// One offer of the shop's diamond tab taken: the diamonds paid and what
// they buy (gold, or premium gear packs drawn from the dictionary) written
// in one transaction. An offer the player cannot pay, or one whose pack the
// dictionary does not hold, costs nothing; when the save refuses, the
// currencies are put back and no pack is the player's. The packs bought are
// appended to `bought` for the screen to show.
class DiamondTrade {
public:
    DiamondTrade(DatabaseManager* db, Account* account) : db_(db), account_(account) {}

    ShopOutcome run(int offer, std::vector<eng::RefPtr<CustomSprite>>* bought = nullptr);

private:
    DatabaseManager* db_;
    Account* account_;
};
