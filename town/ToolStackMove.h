#pragma once

#include "engine/RefPtr.h"

class Card;
class DatabaseManager;
class RegionClass;

// A tool stack's way between the stock of its tool (the inventory card that
// counts the uses the account owns) and an adventurer's tool deck, as the
// tools tab drags it. A drag takes a stack out of the stock: five uses, or
// what tops up the deck's short stack of that tool, never more than the
// stock holds; the uses are only held (in memory) while the finger moves.
// The stack is then placed (onto its deck stack, or into the deck as a new
// one while the deck has room) or put back; a deck stack can also go back
// to its stock. Each placing and each return writes the stock and the deck
// row in one transaction; one the save refuses is undone in memory, and the
// held stack goes back to its stock.
class ToolStackMove {
public:
    static constexpr int STACK_SIZE = 5;
    static constexpr int DECK_SIZE = 4;

    enum Outcome {
        MERGED,     // the stack joined the deck stack it was taken for
        ADDED,      // a new stack at the end of the tool deck
        RETURNED,   // a deck stack went back to its stock
        REFUSED,    // against the rules (a full deck, a card of no stack): nothing written
        NOT_SAVED,  // the save refused a write: nothing changed
    };
    struct Placed {
        Outcome outcome;
        Card* target;  // the deck stack it joined (MERGED), else none
    };

    // The stack a drag from a stock of n uses takes: 5, or what fills the
    // deck's stack of that tool (count c < 5; -1 when there is none).
    static int stackSize(int stockCount, int deckStackCount);
    // What the auto button moves from a stock onto a deck stack of count c.
    static int autoFill(int stockCount, int deckStackCount);
    // The adventurer's stack of the tool that is not full yet, or none.
    static Card* shortStackOf(RegionClass* region, int toolID);

    explicit ToolStackMove(DatabaseManager* db) : db_(db) {}

    // A stack for a drag out of the stock, its uses held from the stock; it
    // takes the id of the deck's short stack of that tool, or a new one.
    // Empty, with nothing held, when the stock has no use left.
    eng::RefPtr<Card> take(RegionClass* region, Card* stock);
    // The held uses go back to the stock (a drop nowhere).
    static void putBack(Card* stack, Card* stock);
    // Places the held stack: onto the deck stack with its id, else at the
    // end of a deck with room. The stock's row is written with it.
    Placed place(RegionClass* region, Card* stack, Card* stock);
    // The deck stack goes back into its stock.
    Outcome toStock(RegionClass* region, Card* deckCard, Card* stock);

private:
    DatabaseManager* db_;
};
