#include "shop/Shop.h"

#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/AccountNotice.h"
#include "db/DatabaseBridge.h"
#include "db/DatabaseManager.h"
#include "db/SaveRange.h"
#include "db/SaveTransaction.h"
#include "db/SaveWriter.h"
#include "db/ShopStock.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>

Shop* Shop::instance_ = nullptr;

namespace {

// What one cart item becomes, worked out before anything is written.
struct Line {
    CustomSprite* item;              // the shelf item
    Slot* slot;                      // the slot holding it
    eng::RefPtr<CustomSprite> copy;  // what the player will own
};

// Where the shelf item sat in its slot, to put it back when the save refuses.
struct Taken {
    Slot* slot;
    size_t index;
    eng::RefPtr<CustomSprite> item;
};

// The owned card of the dictionary id in the list, or none.
Card* findByRef(std::vector<eng::RefPtr<Card>>& cards, int refID) {
    for (const eng::RefPtr<Card>& card : cards)
        if (card && card->getRefID() == refID) return card.get();
    return nullptr;
}

}  // namespace

Shop* Shop::getInstance() {
    if (!instance_) instance_ = new Shop();
    return instance_;
}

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
    return local.tm_mday * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

int Shop::now() {
    return clockOf(eng::Clock::now());
}

int Shop::periodOf(ShopSelector side) {
    return side == SHOP_CARD ? CARD_PERIOD : GEAR_PERIOD;
}

bool Shop::isDue(int reloadTime, int now, int period) {
    return reloadTime < now || now < reloadTime - period;
}

std::string Shop::timerText(int left) {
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
    const int at = now();
    checkReload(SHOP_CARD, at);
    checkReload(SHOP_GEAR, at);
}

bool Shop::store(int what) {
    DatabaseManager* db = DatabaseManager::getInstance();
    if (what == 0) return db->updateShopTimes(reloadTimeCard_, reloadTimeGear_);
    const ShopSelector side = what == 1 ? SHOP_CARD : SHOP_GEAR;
    std::vector<const Slot*> items;
    for (int n = 0; n < ITEM_SLOTS; ++n) items.push_back(getItemSlot(side, n));
    return db->updateShopSlots(what, getPackSlot(side), items);
}

bool Shop::checkReload(ShopSelector side, int now) {
    int period = periodOf(side);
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
    if (eng::RefPtr<CardPack> pack = bridge->requestCardPackForShop(price)) {
        cardPackSlot_.addItem(pack);
        cardPackSlot_.setCost(price);
    }
    for (Slot& slot : cardSlots_) {
        slot.selfRemoveItem();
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
        if (!slot) return -1;
        total += slot->getCost();
    }
    return total;
}

ShopOutcome Shop::purchase(ShopSelector side, const std::vector<eng::RefPtr<CustomSprite>>& cart,
                           std::vector<eng::RefPtr<CustomSprite>>* bought) {
    if (cart.empty()) return SHOP_EMPTY_CART;

    // Every item is checked before anything is granted: in a slot of this
    // side, in the cart once, of a kind the side sells; and the copy that
    // will be the player's is made now, so that nothing can fail half way.
    std::vector<Line> lines;
    std::set<const CustomSprite*> seen;
    int64_t total = 0;
    for (const eng::RefPtr<CustomSprite>& item : cart) {
        Slot* slot = findSlot(side, item.get());
        if (!slot || !seen.insert(item.get()).second) {
            eng::log("Slot Erase Error");
            return SHOP_INVALID_ITEM;
        }
        Line line{item.get(), slot, nullptr};
        int kind = item->getDetailType();
        switch (side == SHOP_CARD ? kind : kind - 2) {
            case 0:
                if (kind == 0) {
                    auto* card = static_cast<Card*>(item.get());
                    if (boughtCardCount(card->getCardType()) < 0) {
                        eng::log("Count set Error!");
                        return SHOP_INVALID_ITEM;
                    }
                    line.copy = Card::createCard(card);
                } else {
                    line.copy = Gear::createGear(static_cast<Gear*>(item.get()));
                }
                break;
            case 1:
                if (kind == 1) {
                    line.copy = CardPack::createCardPack(static_cast<CardPack*>(item.get()));
                } else {
                    line.copy = GearPack::createGearPack(static_cast<GearPack*>(item.get()));
                }
                break;
            default:
                break;
        }
        if (!line.copy) {
            eng::log("Slot Erase Error");
            return SHOP_INVALID_ITEM;
        }
        lines.push_back(line);
        total += slot->getCost();
    }
    Account* account = Account::getInstance();
    if (total > account->getGold()) return SHOP_NEED_GOLD;

    DatabaseManager* db = DatabaseManager::getInstance();
    SaveWriter* save = SaveWriter::getCurrent();
    SaveTransaction action("Shop purchase");
    // What becomes the player's once the save has taken it all.
    std::vector<eng::RefPtr<CustomSprite>> owned;
    std::vector<std::function<void()>> keep;
    std::vector<std::pair<Card*, int>> stacked;  // stacks grown, with their old counts

    for (const Line& line : lines) {
        switch (line.copy->getDetailType()) {
            case 0: {
                eng::RefPtr<Card> card = eng::refOf(static_cast<Card*>(line.copy.get()));
                int type = card->getCardType();
                int count = boughtCardCount(type);
                Card* stack = nullptr;
                Request stackKind = CARD;
                if (type == CARD_SKILL || type == CARD_TOOL) {
                    stack = findByRef(account->getInventoryCards(), card->getRefID());
                    if (!stack && type == CARD_SKILL) {
                        stackKind = DECK;
                        RegionClass* owner = nullptr;
                        for (const eng::RefPtr<RegionClass>& region : account->getRegions())
                            if (region && static_cast<int>(region->getType()) == card->getUsingClass())
                                owner = region.get();
                        if (owner) {
                            stack = findByRef(owner->getSkillCards(), card->getRefID());
                        } else {
                            eng::log("용병이 없는데요??");
                        }
                    }
                }
                if (stack) {
                    stacked.emplace_back(stack, stack->getCount());
                    stack->addCount(count);
                    save->update(stack, stackKind, stack->getID());
                    if (stackKind == CARD) keep.push_back([stack] { stack->selfConstruct(); });
                    owned.push_back(eng::refOf(static_cast<CustomSprite*>(stack)));
                    break;
                }
                // Held cards and food get a row of their own; so does a
                // skill or tool that has no stack to join, rather than being
                // paid for and lost.
                card->setCount(count);
                card->setID(save->getInsertID(CARD));
                save->insert(card.get(), CARD);
                keep.push_back([account, card] {
                    card->setRotation(0);
                    card->selfConstruct();
                    account->getInventoryCards().push_back(card);
                });
                owned.push_back(card);
                break;
            }
            case 1: {
                eng::RefPtr<CardPack> pack = eng::refOf(static_cast<CardPack*>(line.copy.get()));
                pack->setID(save->getInsertID(CARDPACK));
                save->insert(pack.get(), CARDPACK);
                keep.push_back([account, pack] { account->getCardPacks().push_back(pack); });
                owned.push_back(pack);
                break;
            }
            case 2: {
                eng::RefPtr<Gear> gear = eng::refOf(static_cast<Gear*>(line.copy.get()));
                gear->setID(save->getInsertID(GEAR));
                save->insert(gear.get(), GEAR);
                db->settingGearSkill(gear.get());
                keep.push_back([account, gear] {
                    gear->setRotation(0);
                    gear->selfConstruct(GEAR_PANEL_SLOT);
                    account->getInventoryGears().push_back(gear);
                });
                owned.push_back(gear);
                break;
            }
            case 3: {
                eng::RefPtr<GearPack> pack = eng::refOf(static_cast<GearPack*>(line.copy.get()));
                pack->setID(save->getInsertID(GEARPACK));
                save->insert(pack.get(), GEARPACK);
                keep.push_back([account, pack] { account->getGearPacks().push_back(pack); });
                owned.push_back(pack);
                break;
            }
            default:
                break;
        }
    }

    std::vector<Taken> taken;
    for (const Line& line : lines) {
        int index = line.slot->indexOf(line.item);
        taken.push_back({line.slot, static_cast<size_t>(index), eng::refOf(line.item)});
        line.slot->removeItem(line.item);
    }
    store(side == SHOP_CARD ? 1 : 2);
    int goldBefore = account->getGold();
    account->setGold(SaveRange::sum(goldBefore, -total, SaveRange::kCurrency));
    save->updateAccount(account);

    if (!action.commit()) {
        account->setGold(goldBefore);
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) it->slot->insertItem(it->index, it->item);
        for (auto it = stacked.rbegin(); it != stacked.rend(); ++it) it->first->setCount(it->second);
        eng::log("Shop purchase not saved: nothing bought, nothing paid");
        return SHOP_NOT_SAVED;
    }
    for (const std::function<void()>& step : keep) step();
    for (const Taken& t : taken)
        if (t.item->getParent()) t.item->removeFromParent();
    if (bought) bought->insert(bought->end(), owned.begin(), owned.end());
    AccountNotice::post(AccountChange::CURRENCIES);
    AccountNotice::post(AccountChange::INVENTORY);
    return SHOP_DONE;
}

ShopOutcome Shop::tradeDiamonds(int offer, std::vector<eng::RefPtr<CustomSprite>>* bought) {
    const auto& offers = getDiamondOffers();
    if (offer < 0 || offer >= static_cast<int>(offers.size())) return SHOP_INVALID_ITEM;
    const DiamondOffer& o = offers[static_cast<size_t>(offer)];
    Account* account = Account::getInstance();
    if (account->getDiamond() < o.diamonds) return SHOP_NEED_DIAMOND;

    SaveWriter* save = SaveWriter::getCurrent();
    SaveTransaction action("Diamond trade");
    std::vector<eng::RefPtr<GearPack>> packs;
    for (int n = 0; n < o.packCount; ++n) {
        eng::RefPtr<GearPack> pack = DatabaseBridge::getInstance()->requestGearPackForPremium(o.gearPackID);
        if (!pack) {
            // Not one diamond for an offer that cannot be given whole.
            eng::log("데이터가 없습니다.");
            return SHOP_MISSING_PACK;
        }
        save->insert(pack.get(), GEARPACK);
        packs.push_back(pack);
    }
    int goldBefore = account->getGold();
    int diamondBefore = account->getDiamond();
    account->setGold(SaveRange::sum(goldBefore, o.gold, SaveRange::kCurrency));
    account->setDiamond(
        SaveRange::sum(diamondBefore, -static_cast<int64_t>(o.diamonds), SaveRange::kCurrency));
    save->updateAccount(account);
    if (!action.commit()) {
        account->setGold(goldBefore);
        account->setDiamond(diamondBefore);
        eng::log("Diamond trade not saved: nothing bought, nothing paid");
        return SHOP_NOT_SAVED;
    }
    for (const eng::RefPtr<GearPack>& pack : packs) {
        account->getGearPacks().push_back(pack);
        if (bought) bought->push_back(pack);
    }
    AccountNotice::post(AccountChange::CURRENCIES);
    if (!packs.empty()) AccountNotice::post(AccountChange::INVENTORY);
    return SHOP_DONE;
}
