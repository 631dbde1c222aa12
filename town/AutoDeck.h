#pragma once

#include "engine/RefPtr.h"

#include <vector>

class Account;
class Card;
class DatabaseManager;
class RegionClass;

// The deck-setting page's auto button, as one action: the tool deck is
// filled from the stocks first (each tool's deck stack topped up to five
// uses, or a new stack of up to five while the deck has room), then the
// weapon, skill and food decks take the first cards of their lists, in the
// order the page shows them, until each holds four. Every row of it is
// written in one transaction; when the save refuses any of them nothing
// moves, in the file or in memory. The result names each move in order, for
// the page to fly the cards one after the other.
class AutoDeck {
public:
    // One tool move: `count` uses of the stock onto the deck stack (added:
    // a new stack at the end of the deck).
    struct ToolMove {
        eng::RefPtr<Card> stock;
        eng::RefPtr<Card> stack;
        int count;
        bool added;
    };
    struct Result {
        bool saved = false;
        std::vector<ToolMove> tools;
        // The cards that joined the weapon, skill and food decks, in order.
        std::vector<eng::RefPtr<Card>> cards[3];
    };
    // The card types of the three card decks, in the order they are filled.
    static constexpr int CARD_DECKS[3] = {1, 2, 4};

    AutoDeck(DatabaseManager* db, Account* account) : db_(db), account_(account) {}

    // Fills the adventurer's decks from the tool stocks and the three lists
    // (weapons, skills, food: inventory cards the adventurer may use).
    Result run(RegionClass* region, const std::vector<eng::RefPtr<Card>>& stocks,
               const std::vector<eng::RefPtr<Card>>* const lists[3]);

private:
    DatabaseManager* db_;
    Account* account_;
};
