/*
 * Moves tool uses between a stock card and a region's tool deck. take lowers the stock in memory
 * only; the caller must then finish with place or putBack, or those uses are lost from the stock.
 * A stack's id ties the steps together, as place merges by it.
 */
#include "town/ToolStackMove.h"

#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"

#include "engine/Log.h"

#include <algorithm>

// With 12 in stock and 3 in the deck stack it gives 2; with no stack (-1) or a full one it gives
// 5. The stock caps both.
int ToolStackMove::stackSize(int stockCount, int deckStackCount) {
    int size = deckStackCount >= 0 && deckStackCount < STACK_SIZE ? STACK_SIZE - deckStackCount : STACK_SIZE;
    return std::max(0, std::min(size, stockCount));
}

// Unlike stackSize, a full deck stack gives 0 here, not a new stack of 5.
int ToolStackMove::autoFill(int stockCount, int deckStackCount) {
    return std::max(0, std::min({stockCount, STACK_SIZE, STACK_SIZE - deckStackCount}));
}

Card* ToolStackMove::shortStackOf(RegionClass* region, int toolID) {
    if (!region) return nullptr;
    for (const eng::RefPtr<Card>& card : region->getToolCards())
        if (card->getRefID() == toolID && card->getCount() < STACK_SIZE) return card.get();
    return nullptr;
}

eng::RefPtr<Card> ToolStackMove::take(RegionClass* region, Card* stock) {
    if (!db_ || !stock || stock->getCount() < 1) return nullptr;
    Card* existing = shortStackOf(region, stock->getRefID());
    int size = stackSize(stock->getCount(), existing ? existing->getCount() : -1);
    // Reusing the short stack's id is what makes place merge later; a fresh id makes it add.
    int id = existing ? existing->getID() : db_->getInsertID(DECK);
    eng::RefPtr<Card> stack = Card::createCard(stock);
    if (!stack) return nullptr;
    stack->setID(id);
    stack->setCount(size);
    // Comes last, so the early returns leave the stock untouched.
    stock->subCount(size);
    return stack;
}

void ToolStackMove::putBack(Card* stack, Card* stock) {
    if (stack && stock) stock->addCount(stack->getCount());
}

// On REFUSED or NOT_SAVED the uses are still held in the stack, and the caller has to call
// putBack.
ToolStackMove::Placed ToolStackMove::place(RegionClass* region, Card* stack, Card* stock) {
    if (!db_ || !region || !stack || !stock) return {REFUSED, nullptr};
    std::vector<eng::RefPtr<Card>>& tools = region->getToolCards();
    Card* target = nullptr;
    for (const eng::RefPtr<Card>& t : tools)
        if (t->getID() == stack->getID()) target = t.get();
    if (target) {
        const int before = target->getCount();
        target->addCount(stack->getCount());
        SaveTransaction action(db_, "Tool stack merge");
        db_->update(stock, CARD, stock->getID());
        db_->update(target, DECK, target->getID());
        if (action.commit()) return {MERGED, target};
        target->setCount(before);
        return {NOT_SAVED, nullptr};
    }
    // Checked only after the merge, which needs no free slot and so works on a full deck too.
    if (static_cast<int>(tools.size()) >= DECK_SIZE) return {REFUSED, nullptr};
    SaveTransaction action(db_, "Tool stack");
    db_->insertDeck(stack, region->getID());
    db_->update(stock, CARD, stock->getID());
    if (!action.commit()) return {NOT_SAVED, nullptr};
    // Joins the deck only after the commit, so a refused save leaves nothing to undo here.
    tools.push_back(eng::refOf(stack));
    return {ADDED, nullptr};
}

ToolStackMove::Outcome ToolStackMove::toStock(RegionClass* region, Card* deckCard, Card* stock) {
    if (!db_ || !region || !deckCard || !stock) return REFUSED;
    std::vector<eng::RefPtr<Card>>& tools = region->getToolCards();
    auto held = std::find_if(tools.begin(), tools.end(),
                             [deckCard](const eng::RefPtr<Card>& c) { return c.get() == deckCard; });
    if (held == tools.end()) return REFUSED;
    const int before = stock->getCount();
    stock->addCount(deckCard->getCount());
    SaveTransaction action(db_, "Tool stack return");
    db_->update(stock, CARD, stock->getID());
    db_->delete_row(DECK, deckCard->getID());
    if (!action.commit()) {
        eng::log("The tool stack %d stays in the deck: the save refused its return", deckCard->getID());
        stock->setCount(before);
        return NOT_SAVED;
    }
    // Drops the deck's reference, so deckCard may be gone afterwards unless the caller holds one.
    tools.erase(held);
    return RETURNED;
}
