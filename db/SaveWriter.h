#pragma once

#include "db/Request.h"

namespace eng {
class Ref;
}
class Account;

// The writes a game object may make to the save, and nothing else: a row
// inserted, updated or deleted, a fresh row id, the account's stored fields.
// The database manager implements it; game objects reach it only through
// getCurrent() (or are handed one), never through the manager itself, so
// that a test can plug in a recording writer and check what an action writes
// without a database. A screen that needs reads or transactions still talks
// to the database manager.
//
//   SaveWriter* save = SaveWriter::getCurrent();
//   save->update(card, DECK, card->getID());
class SaveWriter {
public:
    virtual ~SaveWriter() = default;

    // Writes the save row of a game object; see DatabaseManager::insert.
    virtual void insert(eng::Ref* object, Request kind) = 0;
    // Rewrites the changeable columns of the save row with the id.
    virtual void update(eng::Ref* object, Request kind, int id) = 0;
    // Deletes the row with the id from the kind's save table; -1 empties it.
    virtual void delete_row(Request kind, int id) = 0;
    // A row id not yet used in the kind's save table.
    virtual int getInsertID(Request kind) = 0;
    // Writes the account's stored fields (all but the infinity record).
    virtual void updateAccount(Account* account) = 0;

    // The one injection point: the writer set last, or the default one when
    // none is set.
    static SaveWriter* getCurrent();
    // Tests set a writer of their own and set nullptr afterwards to go back
    // to the default. The writer is not owned.
    static void setCurrent(SaveWriter* writer);
    // The default is asked for at each call, so that it may be made on first
    // use; the game's database manager hands itself down here, which keeps
    // this interface free of it.
    using Source = SaveWriter* (*)();
    static void setDefaultSource(Source source);

private:
    static SaveWriter* current_;
    static Source defaultSource_;
};
