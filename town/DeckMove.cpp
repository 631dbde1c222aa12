/*
 * Moves a card between the account's inventory and a typed deck of one adventurer, in the database
 * first and in memory after. toDeck and toInventory mirror each other: they check the request,
 * write a delete and an insert inside one SaveTransaction, and touch the lists once commit has
 * succeeded. gatherRunCards works on memory first instead: it empties the hands and the battle row
 * into the typed decks and has the database release the hands.
 */
#include "town/DeckMove.h"

#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"

#include "engine/Log.h"

#include <algorithm>

namespace {

std::vector<eng::RefPtr<Card>>::iterator find(std::vector<eng::RefPtr<Card>>& list, const Card* card) {
    return std::find_if(list.begin(), list.end(),
                        [card](const eng::RefPtr<Card>& c) { return c.get() == card; });
}

}  // namespace

std::vector<eng::RefPtr<Card>>* DeckMove::deckOf(RegionClass* region, int cardType) {
    if (!region) return nullptr;
    switch (cardType) {
        case CARD_GEAR:
            return &region->getGearCards();
        case CARD_SKILL:
            return &region->getSkillCards();
        case CARD_TOOL:
            return &region->getToolCards();
        case CARD_FOOD:
            return &region->getFoodCards();
        default:
            return nullptr;
    }
}

DeckMove::Outcome DeckMove::toDeck(RegionClass* region, Card* card) {
    if (!db_ || !account_ || !region || !card || card->getCardType() == CARD_TOOL) return REFUSED;
    std::vector<eng::RefPtr<Card>>* deck = deckOf(region, card->getCardType());
    std::vector<eng::RefPtr<Card>>& inventory = account_->getInventoryCards();
    // The search goes by address, and the erase after the save uses this same iterator, so the
    // inventory list must not change in between.
    auto owned = find(inventory, card);
    if (!deck || owned == inventory.end() || static_cast<int>(deck->size()) >= DECK_SIZE ||
        !isUsableBy(card->getUsingClass(), static_cast<int>(region->getType())))
        return REFUSED;

    SaveTransaction action(db_, "Deck move");
    db_->delete_row(CARD, card->getID());
    db_->insertDeck(card, region->getID());
    if (!action.commit()) {
        eng::log("The card %d stays in the inventory: the save refused the move", card->getID());
        return NOT_SAVED;
    }
    // The list may own the last reference; this one keeps the card alive between the erase and the
    // push_back.
    eng::RefPtr<Card> hold = *owned;
    inventory.erase(owned);
    deck->push_back(hold);
    return MOVED;
}

DeckMove::Outcome DeckMove::toInventory(RegionClass* region, Card* card) {
    if (!db_ || !account_ || !region || !card || card->getCardType() == CARD_TOOL) return REFUSED;
    std::vector<eng::RefPtr<Card>>* deck = deckOf(region, card->getCardType());
    if (!deck) return REFUSED;
    auto held = find(*deck, card);
    if (held == deck->end()) return REFUSED;

    SaveTransaction action(db_, "Deck move");
    db_->delete_row(DECK, card->getID());
    db_->insert(card, CARD);
    if (!action.commit()) {
        eng::log("The card %d stays in the deck: the save refused the move", card->getID());
        return NOT_SAVED;
    }
    eng::RefPtr<Card> hold = *held;
    deck->erase(held);
    account_->getInventoryCards().push_back(hold);
    return MOVED;
}

std::vector<eng::RefPtr<Card>> DeckMove::gatherRunCards(RegionClass* region) {
    std::vector<eng::RefPtr<Card>> gathered;
    if (!region) return gathered;
    std::vector<eng::RefPtr<Card>>& row = region->getDeck();
    bool held = false;
    // The hands join the end of the row, left before right: a row of A, B with hands L, R is
    // gathered as A, B, L, R.
    for (Card* hand : {region->getLeftHand(), region->getRightHand()}) {
        if (!hand) continue;
        row.push_back(eng::refOf(hand));
        held = true;
    }
    region->setLeftHand(nullptr);
    region->setRightHand(nullptr);
    // One call covers both hands, and it is skipped when neither held a card.
    if (held && db_) db_->releaseHands(region->getID());
    for (const eng::RefPtr<Card>& card : row) {
        std::vector<eng::RefPtr<Card>>* deck = deckOf(region, card->getCardType());
        if (!deck) {
            eng::log("A deck card of no card type : %d", card->getID());
            continue;
        }
        deck->push_back(card);
        gathered.push_back(card);
    }
    // An emptied row keeps a second call from adding the same cards to the decks again.
    row.clear();
    return gathered;
}
