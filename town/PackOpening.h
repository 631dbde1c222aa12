#pragma once

#include "engine/RefPtr.h"

#include <functional>
#include <vector>

class Account;
class CustomSprite;
class DatabaseManager;

// Opening an owned card pack or gear pack, the pack table's action: the
// pack's draws are made, its row goes and everything it held becomes the
// player's (gold on the account; a tool's or a skill's uses on the stack
// they join; any other card as a new inventory card; gear through its
// acquisition into the bag), all in one transaction. When the save refuses
// any of it the pack stays closed and in its list, and nothing is owned or
// paid. An item with no place to go (a tool or a skill nobody holds) is
// dropped with a log line, as the pack is opened all the same. The items
// come back in draw order for the table to fly them.
class PackOpening {
public:
    struct Result {
        bool opened = false;
        std::vector<eng::RefPtr<CustomSprite>> items;
    };

    PackOpening(DatabaseManager* db, Account* account) : db_(db), account_(account) {}

    // Opens the pack (a CardPack or a GearPack of the account's lists).
    Result open(CustomSprite* pack);
    // Stores one item of an opened pack within the opening's transaction,
    // adding to `undo` what puts memory back when that transaction is
    // refused; false when the item had nowhere to go.
    bool grant(CustomSprite* item, std::vector<std::function<void()>>& undo);

private:
    DatabaseManager* db_;
    Account* account_;
};
