#pragma once

#include "engine/RefPtr.h"

#include <vector>

class Account;
class Card;
class DatabaseManager;
class RegionClass;

// A card's move between the account's inventory and one of an adventurer's
// decks of weapons, skills or food, as the deck-setting page drags it: the
// card's inventory row becomes a deck row of the adventurer, or the other
// way round, in one transaction, and the lists in memory follow only once
// the save has taken it, so a refused move leaves everything as it was. A
// deck holds four cards at most and takes only cards the adventurer's class
// can use; tools travel in stacks of their own (ToolStackMove).
class DeckMove {
public:
    static constexpr int DECK_SIZE = 4;

    enum Outcome {
        MOVED,      // in the file and in the lists
        REFUSED,    // against the rules (a full deck, a card of another class or list): nothing written
        NOT_SAVED,  // the save refused a write: nothing changed
    };

    DeckMove(DatabaseManager* db, Account* account) : db_(db), account_(account) {}

    // Whether a card of the using class may go to an adventurer of the class value.
    static bool isUsableBy(int usingClass, int classValue) { return (usingClass & classValue) != 0; }
    // The adventurer's deck of the card type (1 weapons, 2 skills, 3 tools, 4 food), or none.
    static std::vector<eng::RefPtr<Card>>* deckOf(RegionClass* region, int cardType);

    // The inventory card goes to the end of the adventurer's deck of its type.
    Outcome toDeck(RegionClass* region, Card* card);
    // The deck card goes back to the end of the account's inventory.
    Outcome toInventory(RegionClass* region, Card* card);
    // The cards a run left in the adventurer's hands and battle row go back
    // into the decks of their card types (the hands after the row), and the
    // hands' rows say they are held no more, or the next launch would put
    // them in hand again. The cards gathered, in the order they joined.
    std::vector<eng::RefPtr<Card>> gatherRunCards(RegionClass* region);

private:
    DatabaseManager* db_;
    Account* account_;
};
