/*
 * Holds the shop's rules and its stock in one shared instance. Start-up fills the slots from the
 * save through loadStock, then checkReload runs for each side. When a side is due, its new reload
 * time and new offers are written in one transaction. The payment code asks cartTotal for the
 * price of a cart and storeSlots to write the slots back, so the slots stay the one place where
 * stock and prices live.
 */
#include "shop/Shop.h"

#include "cards/Card.h"
#include "db/DatabaseBridge.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"
#include "db/ShopStock.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"

#include <algorithm>
#include <cstdio>

Shop* Shop::instance_ = nullptr;

// The instance is made on first use with empty slots and zero reload times, so loadFromSave has to
// run before the stock means anything.
Shop* Shop::getInstance() {
    if (!instance_) instance_ = new Shop();
    return instance_;
}

// Clearing the pointer lets the next getInstance build a new shop. Pointers taken earlier, to the
// shop or to its slots, are dead after this.
void Shop::destroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

Shop::Shop() = default;

Shop::~Shop() {
    clear();
}

// ---- rules ------------------------------------------------------------------

int Shop::clockOf(const std::tm& local) {
    // Day 2 at 01:00:05 gives 172800 + 3600 + 5 = 176405. The largest value, day 31 at 23:59:59,
    // is 2764799 and fits an int with ease. The value drops when a month begins, which isDue
    // allows for.
    return local.tm_mday * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

int Shop::now() {
    return clockOf(eng::Clock::now());
}

int Shop::periodOf(ShopSelector side) {
    return side == SHOP_CARD ? CARD_PERIOD : GEAR_PERIOD;
}

bool Shop::isDue(int reloadTime, int now, int period) {
    // With a reload time of 1000 and a period of 300, the side rests from 700 to 1000 inclusive
    // and is due at 1001 or at 699. The second test keeps a clock that jumped back from freezing
    // the stock for weeks.
    return reloadTime < now || now < reloadTime - period;
}

std::string Shop::timerText(int left) {
    // Whole hours are dropped: 75 gives "01:15", but 3600 would give "00:00". Both periods are far
    // below an hour, so a longer period would need a new format.
    left = std::max(0, left);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", (left % 3600) / 60, left % 60);
    return text;
}

int Shop::boughtCardCount(int cardType) {
    switch (cardType) {
        case CARD_GEAR:
            return 0;
        case CARD_SKILL:
        case CARD_FOOD:
            return 1;
        case CARD_TOOL:
            return 5;
        default:
            return -1;
    }
}

const std::array<DiamondOffer, 6>& Shop::getDiamondOffers() {
    // The confirmation texts repeat the amounts by hand, so a changed price or gold amount must be
    // changed in both places. The last two offers give the same pack, once and five times.
    static const std::array<DiamondOffer, 6> offers = {{
        {"shop/gold_1.png", "Touch Gold1", 5, 100, -1, 0, "Do you want to buy 100 gold\nwith 5 diamond?"},
        {"shop/gold_2.png", "Touch Gold2", 15, 330, -1, 0, "Do you want to buy 330 gold\nwith 15 diamond?"},
        {"shop/gold_3.png", "Touch Gold3", 50, 1200, -1, 0, "Do you want to buy 1200 gold\nwith 50 diamond?"},
        {"shop/gear_1.png", "Touch Gear1", 60, 0, 1, 1, "Do you want to buy 3ea pack\nwith 60 diamond?"},
        {"shop/gear_2.png", "Touch Gear2", 95, 0, 2, 1, "Do you want to buy 5ea pack\nwith 95 diamond?"},
        {"shop/gear_3.png", "Touch Gear3", 450, 0, 2, 5,
         "Do you want to buy five 5ea\npacks with 450 diamond?"},
    }};
    return offers;
}

// ---- stock ------------------------------------------------------------------

Slot* Shop::findSlot(ShopSelector side, const CustomSprite* item) {
    if (!item) return nullptr;
    // An item in the cart still sits in its slot, so this finds it there too.
    if (getPackSlot(side)->holds(item)) return getPackSlot(side);
    for (int n = 0; n < ITEM_SLOTS; ++n)
        if (getItemSlot(side, n)->holds(item)) return getItemSlot(side, n);
    return nullptr;
}

void Shop::clear() {
    cardPackSlot_.selfRemoveItem();
    gearPackSlot_.selfRemoveItem();
    for (Slot& slot : cardSlots_) slot.selfRemoveItem();
    for (Slot& slot : gearSlots_) slot.selfRemoveItem();
}

void Shop::loadStock(const ShopStock& stock) {
    clear();
    shopID_ = stock.shopID;
    reloadTimeCard_ = stock.reloadTimeCard;
    reloadTimeGear_ = stock.reloadTimeGear;
    // A stored row whose id is outside 0 to 2 gets no slot from getCardSlot or getGearSlot and is
    // skipped.
    auto fill = [](Slot* slot, const ShopStock::SlotRow& row) {
        if (!slot) return;
        slot->setCost(row.cost);
        for (const eng::RefPtr<CustomSprite>& item : row.items) slot->addItem(item);
    };
    if (stock.hasCardPack) fill(&cardPackSlot_, stock.cardPack);
    for (const ShopStock::SlotRow& row : stock.cards) fill(getCardSlot(row.id), row);
    if (stock.hasGearPack) fill(&gearPackSlot_, stock.gearPack);
    for (const ShopStock::SlotRow& row : stock.gear) fill(getGearSlot(row.id), row);
}

void Shop::loadFromSave() {
    loadStock(DatabaseManager::getInstance()->selectShop());
    // One clock reading serves both sides, so they are judged at the same moment.
    const int at = now();
    checkReload(SHOP_CARD, at);
    checkReload(SHOP_GEAR, at);
}

bool Shop::store(int what) {
    DatabaseManager* db = DatabaseManager::getInstance();
    // Both reload times are written together, even when just one side restocked.
    if (what == 0) return db->updateShopTimes(reloadTimeCard_, reloadTimeGear_);
    const ShopSelector side = what == 1 ? SHOP_CARD : SHOP_GEAR;
    std::vector<const Slot*> items;
    for (int n = 0; n < ITEM_SLOTS; ++n) items.push_back(getItemSlot(side, n));
    return db->updateShopSlots(what, getPackSlot(side), items);
}

bool Shop::storeSlots(ShopSelector side) {
    return store(side == SHOP_CARD ? 1 : 2);
}

bool Shop::checkReload(ShopSelector side, int now) {
    int period = periodOf(side);
    // After a restock the reload time is exactly one period ahead, which isDue counts as not due,
    // so a second call at the same time does nothing.
    if (!isDue(getReloadTime(side), now, period)) return false;
    if (side == SHOP_CARD) {
        reloadTimeCard_ = now + period;
    } else {
        reloadTimeGear_ = now + period;
    }
    // The new time and the new offers reach the save together: a kill in
    // between must not keep yesterday's offers for another period.
    SaveTransaction restock(side == SHOP_CARD ? "Shop restock : card" : "Shop restock : gear");
    store(0);
    if (side == SHOP_CARD) {
        restockCards();
        store(1);
    } else {
        restockGear();
        store(2);
    }
    if (!restock.commit()) eng::log("Shop restock not saved; the new offers stay until the next restart");
    return true;
}

void Shop::restockCards() {
    DatabaseBridge* bridge = DatabaseBridge::getInstance();
    cardPackSlot_.selfRemoveItem();
    int price = 0;
    // When the dictionary gives no pack the slot stays empty, and the page shows it as sold out.
    if (eng::RefPtr<CardPack> pack = bridge->requestCardPackForShop(price)) {
        cardPackSlot_.addItem(pack);
        cardPackSlot_.setCost(price);
    }
    for (Slot& slot : cardSlots_) {
        slot.selfRemoveItem();
        // A whole stack of cards shares one slot, and each card in it costs CARD_PRICE.
        if (auto stack = bridge->requestCardForShop()) {
            for (const eng::RefPtr<Card>& card : *stack) slot.addItem(card);
            slot.setCost(CARD_PRICE);
        }
    }
}

void Shop::restockGear() {
    DatabaseBridge* bridge = DatabaseBridge::getInstance();
    gearPackSlot_.selfRemoveItem();
    int price = 0;
    if (eng::RefPtr<GearPack> pack = bridge->requestGearPackForShop(price)) {
        gearPackSlot_.addItem(pack);
        gearPackSlot_.setCost(price);
    }
    for (Slot& slot : gearSlots_) {
        slot.selfRemoveItem();
        // The price is reset for each slot so that none starts from the one before.
        price = 0;
        if (eng::RefPtr<Gear> gear = bridge->requestGearForShop(price)) {
            slot.addItem(gear);
            slot.setCost(price);
        }
    }
}

// ---- payments -----------------------------------------------------------------

int64_t Shop::cartTotal(ShopSelector side, const std::vector<eng::RefPtr<CustomSprite>>& cart) {
    // At full width: no number of prices wraps round to a gain.
    int64_t total = 0;
    for (const eng::RefPtr<CustomSprite>& item : cart) {
        Slot* slot = findSlot(side, item.get());
        // One unknown item voids the whole sum. An empty cart gives 0, so -1 cannot be mistaken
        // for a price.
        if (!slot) return -1;
        // The slot's cost is per item: two cards from a slot priced 10 add 20.
        total += slot->getCost();
    }
    return total;
}
