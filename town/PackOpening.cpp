/*
 * Turns an owned pack into its contents inside one save transaction while keeping the account in
 * memory in step with the database. The draws are made first, then the pack's row is deleted and
 * the items go one by one to grant, which changes memory at once and pushes onto a shared undo
 * list a step that reverses the change. When the commit is refused those steps run and the caller
 * gets an empty result. The pack leaves the account's list only after a successful commit.
 */
#include "town/PackOpening.h"

#include "battle/Gold.h"
#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"

#include "engine/Log.h"

#include <algorithm>

namespace {

// Matches by address, not by id, so an equal item elsewhere in the list stays. At most one entry
// goes.
template <class T>
bool eraseItem(std::vector<eng::RefPtr<T>>& list, const eng::Ref* item) {
    auto it =
        std::find_if(list.begin(), list.end(), [item](const eng::RefPtr<T>& p) { return p.get() == item; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Matches on getRefID, the id by which stacks are joined; rows are written by getID instead. The
// list keeps ownership of the card returned.
Card* findIn(std::vector<eng::RefPtr<Card>>& list, int refID) {
    for (const eng::RefPtr<Card>& c : list)
        if (c->getRefID() == refID) return c.get();
    return nullptr;
}

}  // namespace

PackOpening::Result PackOpening::open(CustomSprite* pack) {
    Result result;
    if (!db_ || !account_ || !pack) return result;
    std::vector<std::function<void()>> undo;
    SaveTransaction action(db_, "Pack opening");
    auto* cardPack = dynamic_cast<CardPack*>(pack);
    auto* gearPack = cardPack ? nullptr : dynamic_cast<GearPack*>(pack);
    if (cardPack) {
        result.items = CardPack::openCardPack(cardPack);
        db_->delete_row(CARDPACK, cardPack->getID());
    } else if (gearPack) {
        // Read before openGearPack runs, so the undo step restores the count from before the
        // draws.
        int openCount = account_->getPackOpenCount();
        Account* account = account_;
        undo.push_back([account, openCount] { account->setPackOpenCount(openCount); });
        for (const eng::RefPtr<Gear>& gear : GearPack::openGearPack(gearPack)) result.items.push_back(gear);
        db_->delete_row(GEARPACK, gearPack->getID());
    } else {
        return result;
    }
    for (const eng::RefPtr<CustomSprite>& item : result.items) grant(item.get(), undo);
    if (!action.commit()) {
        eng::log("The pack stays closed: the save refused its opening");
        // Newest first, because two items can raise the same stack. With 3 held and draws of 2 and
        // 4, the steps recorded 3 and then 5; running them backwards sets 5, then 3, while the
        // other way round would leave 5.
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) (*it)();
        return Result{};
    }
    // Erasing may release the last reference to the pack, so nothing reads it after this point.
    if (cardPack) {
        eraseItem(account_->getCardPacks(), pack);
    } else {
        eraseItem(account_->getGearPacks(), pack);
    }
    result.opened = true;
    return result;
}

bool PackOpening::grant(CustomSprite* item, std::vector<std::function<void()>>& undo) {
    if (!item || !db_ || !account_) {
        eng::log("카드가 널이잖아 아!!");
        return false;
    }
    Account* account = account_;
    if (auto* gold = dynamic_cast<Gold*>(item)) {
        int before = account->getGold();
        account->addGold(gold->getGold());
        undo.push_back([account, before] { account->setGold(before); });
        return true;
    }
    if (auto* gear = dynamic_cast<Gear*>(item)) {
        // The bag gets a copy; the drawn gear itself stays in the result.
        eng::RefPtr<Gear> owned = Gear::createGear(gear);
        if (!owned) return false;
        owned->acquire();
        undo.push_back([account, owned] { eraseItem(account->getInventoryGears(), owned.get()); });
        return true;
    }
    auto* card = dynamic_cast<Card*>(item);
    if (!card) {
        eng::log("카드가 널이잖아 아!!");
        return false;
    }
    std::vector<eng::RefPtr<Card>>& inventory = account->getInventoryCards();
    // Notes the count before adding, and the undo step holds a reference so the card outlives any
    // change to its list.
    auto addCount = [&undo](Card* target, int n) {
        int before = target->getCount();
        target->addCount(n);
        eng::RefPtr<Card> keep = eng::refOf(target);
        undo.push_back([keep, before] { keep->setCount(before); });
    };
    if (card->getCardType() == CARD_TOOL) {
        Card* stock = findIn(inventory, card->getRefID());
        if (!stock) {
            eng::log("사생아가 발생했습니다. 고아원을 증설하세요.");
            return false;
        }
        addCount(stock, card->getCount());
        db_->update(stock, CARD, stock->getID());
        return true;
    }
    if (card->getCardType() == CARD_SKILL) {
        if (Card* owned = findIn(inventory, card->getRefID())) {
            addCount(owned, card->getCount());
            db_->update(owned, CARD, owned->getID());
            return true;
        }
        // A skill missing from the inventory may sit in the deck of the region of its class. That
        // stack is saved to DECK rather than CARD.
        for (const eng::RefPtr<RegionClass>& region : account->getRegions()) {
            if (static_cast<int>(region->getType()) != card->getUsingClass()) continue;
            if (Card* inDeck = findIn(region->getSkillCards(), card->getRefID())) {
                addCount(inDeck, card->getCount());
                db_->update(inDeck, DECK, inDeck->getID());
                return true;
            }
        }
        eng::log("사생아가 발생했습니다. 고아원을 증설하세요.");
        return false;
    }
    eng::RefPtr<Card> owned = Card::createCard(card);
    if (!owned) return false;
    // The id must be set before the insert and before the card joins the inventory.
    owned->setID(db_->getInsertID(CARD));
    db_->insert(owned.get(), CARD);
    owned->selfConstruct();
    inventory.push_back(owned);
    undo.push_back([account, owned] {
        eraseItem(account->getInventoryCards(), owned.get());
        if (owned->getParent()) owned->removeFromParentAndCleanup(true);
    });
    return true;
}
