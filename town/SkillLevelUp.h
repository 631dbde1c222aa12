#pragma once

class Account;
class Card;
class DatabaseManager;

// Raising an owned skill card one level, the level-up view's action: the
// card is found by its dictionary id in the account's inventory, else in
// the selected adventurer's skill deck; it spends the copies its level
// costs (10, 20, 40, ... for levels 1, 2, 3, ...), rises one level and is
// stored, in one transaction. A card that holds fewer copies than the cost
// is not raised (no level for nothing); one the save refuses keeps its
// copies and its level.
class SkillLevelUp {
public:
    enum Outcome {
        RAISED,     // stored one level up, the copies spent
        NOT_OWNED,  // no owned card of that id: nothing written
        TOO_FEW,    // fewer copies than the level costs: nothing written
        NOT_SAVED,  // the save refused it: nothing changed
    };
    struct Result {
        Outcome outcome;
        Card* owned;  // the owned card (RAISED: with its new count and level)
    };

    // The copies a card of level L spends to reach L + 1: int(10 x 2^(L-1)).
    static int cost(int level);

    SkillLevelUp(DatabaseManager* db, Account* account) : db_(db), account_(account) {}

    Result run(int refID);

private:
    DatabaseManager* db_;
    Account* account_;
};
