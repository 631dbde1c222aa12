#pragma once

#include "battle/RunRecord.h"

#include <string>

class DatabaseManager;

// The save's one row of a run in progress (TB_RUN, row 0): written inside
// the transaction of the player action that moved the run, so that a kill at
// any instant leaves the run as it was before the action or after it, and
// deleted inside the transaction of whatever ends the run. A run's writes
// and its record therefore never disagree, and the next launch takes the
// run up from the row (battle/RunResume).
class RunStore {
public:
    static constexpr const char* TABLE = "TB_RUN";

    enum Found {
        NONE,     // no run is stored
        FOUND,    // read into the record
        DAMAGED,  // a row that cannot be read as a run (why says how)
    };

    // Replaces the stored run with the record; false when the write failed.
    static bool save(DatabaseManager* db, const RunRecord& record);
    // Deletes the stored run (nothing when none is stored); false when the write failed.
    static bool clear(DatabaseManager* db);
    static Found load(DatabaseManager* db, RunRecord& out, std::string& why);
};
