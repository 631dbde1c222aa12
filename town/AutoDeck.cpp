/*
 * Fills one adventurer's tool deck and then three card decks inside a single SaveTransaction. Tool
 * counts and new stacks change in memory while their rows are written, so the old counts and the
 * old deck length are kept to undo them if the commit fails. The card decks work the other way
 * round: only rows are written before the commit, and the in-memory inventory and decks follow
 * once it has succeeded.
 */
#include "town/AutoDeck.h"

#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"
#include "town/DeckMove.h"
#include "town/ToolStackMove.h"

#include "engine/Log.h"

#include <algorithm>
#include <utility>

AutoDeck::Result AutoDeck::run(RegionClass* region, const std::vector<eng::RefPtr<Card>>& stocks,
                               const std::vector<eng::RefPtr<Card>>* const lists[3]) {
    Result result;
    if (!db_ || !account_ || !region) return result;
    std::vector<eng::RefPtr<Card>>& tools = region->getToolCards();
    const size_t toolsBefore = tools.size();
    std::vector<std::pair<eng::RefPtr<Card>, int>> counts;  // every count changed, with its old value

    SaveTransaction action(db_, "Auto deck");
    for (const eng::RefPtr<Card>& stock : stocks) {
        if (!stock) continue;
        // The search also sees stacks added earlier in this loop, so a second stock with the same
        // ref id tops up the new stack instead of opening another.
        Card* target = nullptr;
        for (const eng::RefPtr<Card>& t : tools)
            if (t->getRefID() == stock->getRefID()) {
                target = t.get();
                break;
            }
        if (target) {
            int fill = ToolStackMove::autoFill(stock->getCount(), target->getCount());
            if (fill < 1) continue;
            counts.emplace_back(stock, stock->getCount());
            counts.emplace_back(eng::refOf(target), target->getCount());
            stock->subCount(fill);
            target->addCount(fill);
            db_->update(stock.get(), CARD, stock->getID());
            db_->update(target, DECK, target->getID());
            result.tools.push_back({stock, eng::refOf(target), fill, false});
        } else if (stock->getCount() >= 1 && static_cast<int>(tools.size()) < ToolStackMove::DECK_SIZE) {
            eng::RefPtr<Card> card = Card::createCard(stock.get());
            if (!card) continue;
            // With stacks of five uses, a stock of 8 gives a new stack of 5 and keeps 3, while a
            // stock of 2 gives all it has and stays at 0.
            int n = std::min(stock->getCount(), ToolStackMove::STACK_SIZE);
            card->setID(db_->getInsertID(DECK));
            card->setCount(n);
            counts.emplace_back(stock, stock->getCount());
            stock->subCount(n);
            tools.push_back(card);
            db_->update(stock.get(), CARD, stock->getID());
            db_->insertDeck(card.get(), region->getID());
            result.tools.push_back({stock, card, n, true});
        }
    }
    // The card decks: the first cards of each list, as far as the deck has room.
    for (int d = 0; d < 3; ++d) {
        const std::vector<eng::RefPtr<Card>>* list = lists[d];
        std::vector<eng::RefPtr<Card>>* deck = DeckMove::deckOf(region, CARD_DECKS[d]);
        if (!list || !deck) continue;
        const size_t full = static_cast<size_t>(DeckMove::DECK_SIZE);
        // The deck itself does not grow until after the commit, so room is fixed here and the
        // cards already picked are counted against it.
        const size_t room = deck->size() < full ? full - deck->size() : 0;
        for (const eng::RefPtr<Card>& card : *list) {
            if (result.cards[d].size() >= room) break;
            db_->delete_row(CARD, card->getID());
            db_->insertDeck(card.get(), region->getID());
            result.cards[d].push_back(card);
        }
    }
    if (!action.commit()) {
        eng::log("Auto deck not saved: every card stays where it was");
        // Undone newest first, so a card recorded twice ends on its oldest count.
        for (auto it = counts.rbegin(); it != counts.rend(); ++it) it->first->setCount(it->second);
        // New stacks are only appended, so cutting back to the old length removes exactly those.
        tools.resize(toolsBefore);
        return Result{};
    }
    std::vector<eng::RefPtr<Card>>& inventory = account_->getInventoryCards();
    for (int d = 0; d < 3; ++d) {
        std::vector<eng::RefPtr<Card>>* deck = DeckMove::deckOf(region, CARD_DECKS[d]);
        // A deck that was null above has no picked cards, so the loop body never runs for it.
        for (const eng::RefPtr<Card>& card : result.cards[d]) {
            auto owned = std::find(inventory.begin(), inventory.end(), card);
            if (owned != inventory.end()) inventory.erase(owned);
            deck->push_back(card);
        }
    }
    result.saved = true;
    return result;
}
