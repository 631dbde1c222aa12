#pragma once

#include "shop/Shop.h"

#include "engine/RefPtr.h"

#include <vector>

class Account;
class CustomSprite;
class DatabaseManager;

// A cart bought for gold, the shop screen's checkout: every item is checked
// first (in a slot of the side, in the cart once, of a kind the side sells,
// the gold at hand); then the goods, the side's slots and the gold are
// written in one transaction, and only when it held are the goods the
// player's (in the account's lists and in `bought`, the owned objects in
// cart order) and the items off the shelves. A skill or tool joins the
// stack of its kind the player holds; anything else gets a row of its own.
// Anything short of SHOP_DONE changes nothing, in memory or in the file.
class ShopPurchase {
public:
    ShopPurchase(Shop* shop, DatabaseManager* db, Account* account)
        : shop_(shop), db_(db), account_(account) {}

    ShopOutcome run(ShopSelector side, const std::vector<eng::RefPtr<CustomSprite>>& cart,
                    std::vector<eng::RefPtr<CustomSprite>>* bought = nullptr);

private:
    Shop* shop_;
    DatabaseManager* db_;
    Account* account_;
};
