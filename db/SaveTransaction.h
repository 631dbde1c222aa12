#pragma once

#include <string>

class DatabaseManager;

// One player action's writes to the save as one unit. Begun when constructed,
// kept by commit(), and undone when the object goes out of scope without a
// commit or when any write made inside it failed (the player is then told,
// once, by the outermost action: db/SaveRefusals.h), so that a kill, a full disk
// or a refused row can never leave half an action in the file (a card in the
// deck and still in the inventory, gold paid without the goods). Built on
// savepoints, so an action may run inside another one's transaction; only the
// outermost commit reaches the disk.
//
//   SaveTransaction action("Deck move");
//   db->delete_row(CARD, card->getId());
//   db->insert(card, DECK);
//   if (!action.commit()) { ...put the card back where it was on screen... }
class SaveTransaction {
public:
    // On the game's connection (DatabaseManager::getInstance()).
    explicit SaveTransaction(const char* name);
    SaveTransaction(DatabaseManager* db, const char* name);
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

    // Whether the transaction could be begun; writes made when it could not
    // still happen one by one, and commit() then reports false.
    bool isActive() const { return active_; }
    // Keeps every write made since construction when all of them succeeded;
    // otherwise rolls them all back and logs it. True only when kept.
    bool commit();
    // Undoes every write made since construction.
    void rollback();
    // Whether an action's transaction is open (its writes tell the player
    // through it, not one by one).
    static bool isAnyOpen();

private:
    bool run(const std::string& sql);
    // The action could not be kept: undone, and the outermost action tells
    // the player (db/SaveRefusals.h).
    void refused(const std::string& reason);

    DatabaseManager* db_;
    std::string name_;
    std::string savepoint_;
    long failuresAtStart_ = 0;
    bool active_ = false;
    int releaseCode_ = 0;
};
