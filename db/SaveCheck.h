#pragma once

#include <string>

struct sqlite3;

// The check a save file passes before the game trusts it: at open and for
// each backup before it counts. SQLite's full integrity check (its quick form
// misses an index that no longer matches its table: the account's row is
// there but a look-up by its name finds nothing). Damage confined to
// indexes holds no data of its own, so where the caller may write, it is
// rebuilt in place (REINDEX) and checked again before anything is set aside.
// A check that cannot run at all (a full disk, an I/O error, a lock held
// elsewhere) is no verdict on the file: the save cannot be used now.
class SaveCheck {
public:
    enum Verdict {
        SOUND,       // passes (perhaps after its indexes were rebuilt)
        DAMAGED,     // a real corruption answer
        UNREADABLE,  // the check could not run; resultCode says why
    };
    struct Result {
        Verdict verdict = SOUND;
        int resultCode = 0;  // of the failing step, for UNREADABLE
        std::string detail;  // the first problem, or the reason it could not run
        bool indexesRebuilt = false;
    };

    static Result check(sqlite3* connection, bool repairIndexes);

    // True when every problem line of an integrity check names an index
    // (entries missing or extra, or a damaged page of an index's tree).
    static bool confinedToIndexes(sqlite3* connection, const std::string& problems);

private:
    static Result integrity(sqlite3* connection, std::string& problems);
};
