// ./bench shop: what the shop costs the frame it runs in: a restock of each
// side with its writes (the once-a-second timer pays it when a side is due),
// building the shop page with both shelves, and one purchase of a full cart
// of each side, goods, shop rows and gold written as one unit. Against the
// game's seed data in a scratch directory. Prints figures only.
#include "tools/bench/BenchClock.h"
#include "tools/bench/BenchRegistry.h"
#include "tools/bench/BenchSeedSave.h"

#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "shop/Shop.h"
#include "shop/ShopLayer.h"
#include "shop/ShopPurchase.h"

#include <cstdio>
#include <vector>

namespace {

// Every item on the side's shelf: what a full cart holds.
std::vector<eng::RefPtr<CustomSprite>> fullCart(Shop* shop, ShopSelector side) {
    std::vector<eng::RefPtr<CustomSprite>> cart(shop->getPackSlot(side)->getItems());
    for (int n = 0; n < Shop::ITEM_SLOTS; ++n)
        for (const auto& item : shop->getItemSlot(side, n)->getItems()) cart.push_back(item);
    return cart;
}

// Microseconds of `timed` per call, with `untimed` run before each call.
template <class Before, class Timed>
double perCallWith(int n, Before untimed, Timed timed) {
    double total = 0;
    for (int i = 0; i < n; ++i) {
        untimed();
        auto start = BenchClock::Clock::now();
        timed();
        total += BenchClock::msSince(start);
    }
    return total * 1000.0 / n;
}

}  // namespace

KG_BENCHMARK(shop, "restocks with their writes, the shop page, and a full cart bought, on the seed data") {
    BenchSeedSave save("shop", 17);
    {
        DatabaseManager* db = DatabaseManager::getInstance();
        Account* account = Account::getInstance();
        db->selectAccount(account);
        Shop* shop = Shop::getInstance();
        shop->loadFromSave();
        int now = Shop::now();

        double cards = BenchClock::perCall(200, [&] {
            shop->setReloadTimeCard(0);
            shop->checkReload(SHOP_CARD, now);
        });
        double gear = BenchClock::perCall(200, [&] {
            shop->setReloadTimeGear(0);
            shop->checkReload(SHOP_GEAR, now);
        });
        double page = BenchClock::perCall(50, [&] { ShopLayer::create(); });

        auto restock = [&](ShopSelector side) {
            if (side == SHOP_CARD) {
                shop->setReloadTimeCard(0);
            } else {
                shop->setReloadTimeGear(0);
            }
            shop->checkReload(side, now);
            account->setGold(1000000);
        };
        int bought = 0;
        double cardCart = perCallWith(
            100, [&] { restock(SHOP_CARD); },
            [&] {
                bought += ShopPurchase(shop, DatabaseManager::getInstance(), Account::getInstance())
                              .run(SHOP_CARD, fullCart(shop, SHOP_CARD)) == SHOP_DONE;
            });
        double gearCart = perCallWith(
            100, [&] { restock(SHOP_GEAR); },
            [&] {
                bought += ShopPurchase(shop, DatabaseManager::getInstance(), Account::getInstance())
                              .run(SHOP_GEAR, fullCart(shop, SHOP_GEAR)) == SHOP_DONE;
            });

        std::printf("card side restock with its writes  %9.1f us\n", cards);
        std::printf("gear side restock with its writes  %9.1f us\n", gear);
        std::printf("shop page built (both shelves)     %9.1f us\n", page);
        std::printf("full card cart bought (7-13 items) %9.1f us\n", cardCart);
        std::printf("full gear cart bought (4 items)    %9.1f us\n", gearCart);
        std::printf("purchases that went through        %9d of 200\n", bought);
        Shop::destroyInstance();
    }
}
