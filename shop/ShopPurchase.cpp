/*
 * Buys a cart in stages: every item is matched to its slot and copied, the sum is held against the
 * gold, and only then are rows, stacks, slots and gold changed under one SaveTransaction. The
 * copies become the player's, while the shelf items only leave their slots. Changes to the
 * account's lists wait in a queue until the commit succeeds. Stack counts, slots and gold change
 * before the commit, so their old values are remembered and put back when it fails.
 */
#include "shop/ShopPurchase.h"

#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/AccountNotice.h"
#include "db/DatabaseManager.h"
#include "db/SaveRange.h"
#include "db/SaveTransaction.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"
#include "shop/Shop.h"

#include "engine/Log.h"

#include <functional>
#include <set>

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
    // The position at the moment of removal, so items taken earlier from the same slot are already
    // gone from the count.
    size_t index;
    eng::RefPtr<CustomSprite> item;
};

// The owned card of the dictionary id in the list, or none.
Card* findByRef(std::vector<eng::RefPtr<Card>>& cards, int refID) {
    // Empty entries are skipped, and the first card with the id wins.
    for (const eng::RefPtr<Card>& card : cards)
        if (card && card->getRefID() == refID) return card.get();
    return nullptr;
}

}  // namespace

// The list in bought may be null; it is appended to, and only on SHOP_DONE. A purchase that joined
// a stack reports the stack itself rather than the copy, so the same stack can appear there twice.
ShopOutcome ShopPurchase::run(ShopSelector side, const std::vector<eng::RefPtr<CustomSprite>>& cart,
                              std::vector<eng::RefPtr<CustomSprite>>* bought) {
    if (!shop_ || !db_ || !account_) return SHOP_INVALID_ITEM;
    if (cart.empty()) return SHOP_EMPTY_CART;

    // Every item is checked before anything is granted: in a slot of this
    // side, in the cart once, of a kind the side sells; and the copy that
    // will be the player's is made now, so that nothing can fail half way.
    std::vector<Line> lines;
    std::set<const CustomSprite*> seen;
    // Wider than a single cost, so that adding up a cart cannot overflow before the comparison
    // with the gold.
    int64_t total = 0;
    for (const eng::RefPtr<CustomSprite>& item : cart) {
        Slot* slot = shop_->findSlot(side, item.get());
        // The insert reports false for an item already seen, so a cart naming one item twice is
        // refused as a whole.
        if (!slot || !seen.insert(item.get()).second) {
            eng::log("Slot Erase Error");
            return SHOP_INVALID_ITEM;
        }
        Line line{item.get(), slot, nullptr};
        int kind = item->getDetailType();
        // Maps both sides onto 0 for a single item and 1 for a pack: on the gear side kind 3
        // becomes 1. A card put in the gear cart gives 0 - 2 = -2, reaches the default and is
        // refused below for having no copy.
        switch (side == SHOP_CARD ? kind : kind - 2) {
            case 0:
                if (kind == 0) {
                    auto* card = static_cast<Card*>(item.get());
                    // A negative count marks a card type that cannot be bought. It is ruled out
                    // here because the second loop uses the count without checking it again.
                    if (Shop::boughtCardCount(card->getCardType()) < 0) {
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
    Account* account = account_;
    // Spending the last coin is allowed: a total of 500 passes with 500 gold and fails with 499.
    if (total > account->getGold()) return SHOP_NEED_GOLD;

    DatabaseManager* db = db_;
    DatabaseManager* save = db_;
    SaveTransaction action(db_, "Shop purchase");
    // What becomes the player's once the save has taken it all.
    std::vector<eng::RefPtr<CustomSprite>> owned;
    // Steps run only after the commit. They hold references to the new items, and a refused save
    // simply drops them, so the account's lists need no undoing.
    std::vector<std::function<void()>> keep;
    std::vector<std::pair<Card*, int>> stacked;  // stacks grown, with their old counts

    for (const Line& line : lines) {
        switch (line.copy->getDetailType()) {
            case 0: {
                eng::RefPtr<Card> card = eng::refOf(static_cast<Card*>(line.copy.get()));
                int type = card->getCardType();
                int count = Shop::boughtCardCount(type);
                Card* stack = nullptr;
                Request stackKind = CARD;
                // A tool can join a stack only in the inventory. A skill looks there first, then
                // among the skill cards of the region whose type equals the card's using class,
                // and stackKind follows the place where it was found.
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
                    // The old count is noted before each growth, as the row is written from the
                    // grown stack. If two purchases add 3 each to a stack of 5, the notes are 5
                    // and 8.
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
                // The id and count must be on the card before the insert, so that the row and the
                // object agree.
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
        // Must be read before the removal. Buying both items of a slot holding A, B in that order
        // records index 0 twice, since B has moved up by then.
        int index = line.slot->indexOf(line.item);
        taken.push_back({line.slot, static_cast<size_t>(index), eng::refOf(line.item)});
        line.slot->removeItem(line.item);
    }
    // Called after the removals and before the commit, so the stock it stores no longer holds the
    // bought items.
    shop_->storeSlots(side);
    int goldBefore = account->getGold();
    account->setGold(SaveRange::sum(goldBefore, -total, SaveRange::kCurrency));
    save->updateAccount(account);

    if (!action.commit()) {
        account->setGold(goldBefore);
        // Undone in reverse, because each index and count was noted after the earlier changes.
        // With A and B both at 0, B goes in first and A before it, giving A, B again; a stack
        // noted at 5 and 8 ends at 5.
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) it->slot->insertItem(it->index, it->item);
        for (auto it = stacked.rbegin(); it != stacked.rend(); ++it) it->first->setCount(it->second);
        eng::log("Shop purchase not saved: nothing bought, nothing paid");
        return SHOP_NOT_SAVED;
    }
    for (const std::function<void()>& step : keep) step();
    // Shelf items leave the scene only now; after a refused save they stay where they were shown.
    for (const Taken& t : taken)
        if (t.item->getParent()) t.item->removeFromParent();
    if (bought) bought->insert(bought->end(), owned.begin(), owned.end());
    // Posted last, when gold, lists and slots are all in their final state for whoever reads them
    // in response.
    AccountNotice::post(AccountChange::CURRENCIES);
    AccountNotice::post(AccountChange::INVENTORY);
    return SHOP_DONE;
}
