#pragma once

// The bench of the shop tests: a first launch on the game's seed data, the
// account loaded, and the shop loaded from the save as at start-up. stock()
// writes a known shelf into the save (with reload times still ahead, so that
// nothing restocks) and loads it, so that a test can name every price.
#include "db/SaveFixture.h"

#include "cards/Card.h"
#include "engine/Clock.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"
#include "db/Account.h"
#include "shop/DiamondTrade.h"
#include "shop/Shop.h"
#include "shop/ShopPurchase.h"

#include <string>

using Cart = std::vector<eng::RefPtr<CustomSprite>>;

// Two carts one after the other.
inline Cart operator+(Cart a, const Cart& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ShopTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        Shop::destroyInstance();
        firstLaunch();
        loadAccount();
    }
    void TearDown() override {
        Shop::destroyInstance();
        SaveTest::TearDown();
    }

    Shop* shop() { return Shop::getInstance(); }
    // The shop's payments as the shop screen makes them.
    ShopOutcome buy(ShopSelector side, const Cart& cart, Cart* bought = nullptr) {
        return ShopPurchase(shop(), db(), Account::getInstance()).run(side, cart, bought);
    }
    ShopOutcome trade(int offer) { return DiamondTrade(db(), Account::getInstance()).run(offer); }

    // Screens that show the shop close here before it is rebuilt.
    virtual void beforeShopReload() {}
    // Loads the shop from the save, as the start-up does.
    Shop* loadShop() {
        beforeShopReload();
        Shop::destroyInstance();
        Shop::getInstance()->loadFromSave();
        return Shop::getInstance();
    }

    // The clock the fixture starts at: day 22, 12:00:00.
    static int fixtureNow() { return 22 * 86400 + 12 * 3600; }

    static std::string str(int n) { return std::to_string(n); }

    // A known shelf: the card pack slot holds pack 5000 (weapon) at 25, the
    // card slots 3 x card `a` (default food 4000), 2 x tool 3000 and 4 x
    // weapon 1000 at 10 each; the gear side pack 0 at 500 and gear 6 (600),
    // 18 (300), 9 (600). Both sides are not due until later.
    Shop* stock(int a = 4000) {
        exec("update TB_SHOP set RELOAD_TIME_CARD=" + str(fixtureNow() + 200) +
             ", RELOAD_TIME_GEAR=" + str(fixtureNow() + 500));
        exec("update TB_SHOP_CARDPACK_SLOT set CARDPACK_ID=5000, QUANTITY=1, COST=25 where ID=0");
        exec("update TB_SHOP_CARD_SLOT set CARD_ID=" + str(a) + ", QUANTITY=3, COST=10 where ID=0");
        exec("update TB_SHOP_CARD_SLOT set CARD_ID=3000, QUANTITY=2, COST=10 where ID=1");
        exec("update TB_SHOP_CARD_SLOT set CARD_ID=1000, QUANTITY=4, COST=10 where ID=2");
        exec("update TB_SHOP_GEARPACK_SLOT set GEARPACK_ID=0, QUANTITY=1, COST=500 where ID=0");
        exec("update TB_SHOP_GEAR_SLOT set GEAR_ID=6, QUANTITY=1, COST=600 where ID=0");
        exec("update TB_SHOP_GEAR_SLOT set GEAR_ID=18, QUANTITY=1, COST=300 where ID=1");
        exec("update TB_SHOP_GEAR_SLOT set GEAR_ID=9, QUANTITY=1, COST=600 where ID=2");
        return loadShop();
    }

    // The dictionary id of a shop item of any kind, -1 for none.
    static int refOf(const CustomSprite* item) { return Slot::dictionaryIdOf(item); }
    // "dictionary id x quantity @ cost" of a slot, "-" for an empty one.
    static std::string describe(Slot* slot) {
        if (slot->isEmpty()) return "- @ " + str(slot->getCost());
        return str(refOf(slot->getFirstItem())) + " x" + str(slot->getQuantity()) + " @ " +
               str(slot->getCost());
    }
    // The row the save should hold for a stocked slot: "id|quantity|cost".
    static std::string rowOf(Slot* slot, bool pack) {
        return str(refOf(slot->getFirstItem())) + "|" + str(pack ? 1 : slot->getQuantity()) + "|" +
               str(slot->getCost());
    }
    std::vector<std::string> describeSide(ShopSelector side) {
        std::vector<std::string> out{describe(shop()->getPackSlot(side))};
        for (int n = 0; n < Shop::ITEM_SLOTS; ++n) out.push_back(describe(shop()->getItemSlot(side, n)));
        return out;
    }
    // The slot rows of a side as the save holds them, pack first.
    std::vector<std::string> storedSide(ShopSelector side) {
        std::vector<std::string> out;
        const char* pack = side == SHOP_CARD ? "TB_SHOP_CARDPACK_SLOT" : "TB_SHOP_GEARPACK_SLOT";
        const char* items = side == SHOP_CARD ? "TB_SHOP_CARD_SLOT" : "TB_SHOP_GEAR_SLOT";
        const char* packColumn = side == SHOP_CARD ? "CARDPACK_ID" : "GEARPACK_ID";
        const char* itemColumn = side == SHOP_CARD ? "CARD_ID" : "GEAR_ID";
        for (const std::string& row :
             rows(std::string("select ifnull(") + packColumn + ", 'NULL'), QUANTITY, COST from " + pack))
            out.push_back(row);
        for (const std::string& row : rows(std::string("select ifnull(") + itemColumn +
                                           ", 'NULL'), QUANTITY, COST from " + items + " order by ID"))
            out.push_back(row);
        return out;
    }
    // The items of a slot, as a cart takes them (top copy last).
    std::vector<eng::RefPtr<CustomSprite>> take(Slot* slot, int n) {
        std::vector<eng::RefPtr<CustomSprite>> out;
        const auto& items = slot->getItems();
        for (int k = 0; k < n && k < static_cast<int>(items.size()); ++k)
            out.push_back(items[items.size() - 1 - k]);
        return out;
    }
};
