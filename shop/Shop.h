#pragma once

#include "shop/Slot.h"

#include "engine/RefPtr.h"

#include <array>
#include <ctime>
#include <cstdint>
#include <string>
#include <vector>

class Account;
class Card;
class CustomSprite;
struct ShopStock;

// The two independent sides of the shop.
enum ShopSelector : int {
    SHOP_CARD = 0,  // cards and card packs, restocked every 300 seconds
    SHOP_GEAR = 1,  // gear and gear packs, restocked every 600 seconds
};

// How a purchase or a diamond trade ended.
enum ShopOutcome : int {
    SHOP_DONE = 0,      // paid and stored together
    SHOP_EMPTY_CART,    // nothing to buy
    SHOP_NEED_GOLD,     // "You need more gold.": nothing changed
    SHOP_NEED_DIAMOND,  // "You need more diamond.": nothing changed
    SHOP_INVALID_ITEM,  // an item is in no slot of the side or cannot be bought: nothing changed
    SHOP_MISSING_PACK,  // a traded pack is not in the dictionary: nothing changed
    SHOP_NOT_SAVED,     // the save refused a write: everything undone
};

// One fixed offer of the diamond tab: gold bundles and premium gear packs.
struct DiamondOffer {
    const char* image;     // the button picture
    const char* touchLog;  // logged when the button is released
    int diamonds;          // the price
    int gold;              // gold credited (0 for a pack offer)
    int gearPackID;        // the dictionary gear pack given, -1 for a gold offer
    int packCount;         // how many of it
    const char* question;  // the confirmation text
};

// The town shop's stock: a card side and a gear side, each with one pack
// slot and three item slots, each restocked from the dictionary on its own
// timer and kept in the save so that a restart shows the same offers until
// their time is up. The shop clock counts seconds within the month; a side
// is due when its reload time has passed or lies further ahead than one
// period (the clock went back: a new month, a clock set back). The payments
// are actions of their own (ShopPurchase, DiamondTrade). Created on first use; loaded from the save at
// start-up (loadFromSave).
class Shop {
public:
    static constexpr int CARD_PERIOD = 300;
    static constexpr int GEAR_PERIOD = 600;
    static constexpr int ITEM_SLOTS = 3;
    static constexpr int CARD_PRICE = 10;

    static Shop* getInstance();
    // For tests and tools: the next getInstance() starts with an empty shop.
    static void destroyInstance();

    // ---- Rules ----------------------------------------------------------
    // Seconds within the month: day x 86400 + hour x 3600 + minute x 60 + second.
    static int clockOf(const std::tm& local);
    // The shop clock now, from the game's clock.
    static int now();
    static int periodOf(ShopSelector side);
    // Due when the reload time has passed, or lies more than a period ahead.
    static bool isDue(int reloadTime, int now, int period);
    // "%02d:%02d" of the minutes and seconds left (never below zero).
    static std::string timerText(int left);
    // The count of a bought card by its card type: 0 for held cards, 1 for
    // skills and food, 5 for tools; -1 for a type the shop cannot sell.
    static int boughtCardCount(int cardType);
    // The six offers of the diamond tab, in button order.
    static const std::array<DiamondOffer, 6>& getDiamondOffers();

    // ---- Stock ----------------------------------------------------------
    int getShopID() const { return shopID_; }
    void setShopID(int id) { shopID_ = id; }
    int getReloadTimeCard() const { return reloadTimeCard_; }
    void setReloadTimeCard(int t) { reloadTimeCard_ = t; }
    int getReloadTimeGear() const { return reloadTimeGear_; }
    void setReloadTimeGear(int t) { reloadTimeGear_ = t; }
    int getReloadTime(ShopSelector side) const {
        return side == SHOP_CARD ? reloadTimeCard_ : reloadTimeGear_;
    }

    Slot* getCardPackSlot() { return &cardPackSlot_; }
    Slot* getCardSlot(int n) { return n >= 0 && n < ITEM_SLOTS ? &cardSlots_[n] : nullptr; }
    Slot* getGearPackSlot() { return &gearPackSlot_; }
    Slot* getGearSlot(int n) { return n >= 0 && n < ITEM_SLOTS ? &gearSlots_[n] : nullptr; }
    Slot* getPackSlot(ShopSelector side) { return side == SHOP_CARD ? &cardPackSlot_ : &gearPackSlot_; }
    Slot* getItemSlot(ShopSelector side, int n) {
        return side == SHOP_CARD ? getCardSlot(n) : getGearSlot(n);
    }
    // The slot of the side holding the item, or none.
    Slot* findSlot(ShopSelector side, const CustomSprite* item);
    // Empties every slot (their items leave the screen).
    void clear();

    // Start-up: the stored stock onto the shelves (loadStock), then each
    // side restocked when due, each restock a transaction of its own.
    void loadFromSave();
    // Empties the shelves and fills them from the stored rows; writes nothing.
    void loadStock(const ShopStock& stock);

    // Restocks the side when it is due at now: the new reload time, a new
    // pack and three new items, stored together. True when it restocked.
    bool checkReload(ShopSelector side, int now);

    // ---- Payments -------------------------------------------------------
    // The gold the cart costs: the price of the slot holding each item; -1
    // when an item is in no slot of the side.
    int64_t cartTotal(ShopSelector side, const std::vector<eng::RefPtr<CustomSprite>>& cart);
    // The side's slots to the save (a purchase writes them in its own transaction).
    bool storeSlots(ShopSelector side);

private:
    Shop();
    ~Shop();
    Shop(const Shop&) = delete;
    Shop& operator=(const Shop&) = delete;

    void restockCards();
    void restockGear();
    // The side's slots (1 the card side, 2 the gear side) or the reload
    // times (0) to the save.
    bool store(int what);

    int reloadTimeCard_ = 0;
    int reloadTimeGear_ = 0;
    Slot cardPackSlot_{0, 0};
    std::array<Slot, ITEM_SLOTS> cardSlots_{{Slot(0, 0), Slot(1, 0), Slot(2, 0)}};
    Slot gearPackSlot_{0, 0};
    std::array<Slot, ITEM_SLOTS> gearSlots_{{Slot(0, 0), Slot(1, 0), Slot(2, 0)}};
    int shopID_ = 0;

    static Shop* instance_;
};
