#pragma once

#include "battle/RunRecord.h"

#include "engine/RefPtr.h"

#include <string>

class Account;
class DatabaseManager;
class Dungeon;
class Quest;
class Stage;

// The run the save holds, looked at by the launch once the save is loaded:
// read, and checked against the account and the dictionary exactly as the
// battle scene will take it up (every card, gear, dungeon, stage, quest and
// occupant it names is there and the account's, every number in its range).
// A run that passes is resumed in the same room; one that fails is dropped
// with one log line, and the cards stay where the save keeps them (a run
// never moves them out of the deck's rows). A stored run can also be left
// as the exit question leaves a run (--open elsewhere): its gold is lost.
class RunResume {
public:
    enum Verdict {
        NONE,     // no run is stored
        RESUME,   // the run passes: take it up
        DROPPED,  // the run failed the check and is gone
    };
    // Where a stored run is played, for the loading scene and the scene.
    struct Place {
        RunRecord record;
        eng::RefPtr<Dungeon> dungeon;  // a dungeon run's, with its stages
        eng::RefPtr<Stage> stage;
        eng::RefPtr<Quest> quest;  // may be empty
    };

    static Verdict check(DatabaseManager* db, Account* account, Place& out);
    // The place a record names, as the account has it; false with the reason.
    static bool findPlace(Account* account, const RunRecord& record, Place& out, std::string& why);
    // Sets the record's run up from the save and puts the record onto it,
    // as the scene will (the catalog is filled); false with the reason.
    static bool restore(DatabaseManager* db, Account* account, const Place& place, RunState& state,
                        RunCatalog& catalog, std::string& why);

    // The stored run that failed its check deleted, with one log line.
    static void drop(DatabaseManager* db, const std::string& why);
    // The stored run deleted as a confirmed leave deletes it, with one log line.
    static bool abandon(DatabaseManager* db, const std::string& why);
    // The dungeon as the map shows it, or one built from its dictionary row.
    static eng::RefPtr<Dungeon> dungeonFor(Account* account, int dungeonID);
    // "Moreno Cave 1 (dungeon 12)", "the tower from floor 6": for the log.
    static std::string describe(const RunRecord& record, const Stage* stage);
};
