#pragma once

#include <string>
#include <vector>

class DatabaseManager;

// The record of finished runs: the last 100 runs (where, who, how it ended,
// how many rooms were reached, the gold taken home, when) in TB_RUN_HISTORY
// and the totals of every run ever recorded (runs, clears, the best tower
// floor) in TB_RUN_TOTAL. A run's row is written in the same unit as the
// run's end (inside the end's transaction when there is one), so a kill
// leaves the run recorded together with its end or neither. The battle
// tutorial is not recorded.
class RunHistory {
public:
    static constexpr int KEPT_RUNS = 100;
    // How a run ended: the end layer's selectors, and a run the player left.
    static constexpr int OUTCOME_DEATH = 100;
    static constexpr int OUTCOME_CLEAR = 200;
    static constexpr int OUTCOME_LEFT = 300;
    // Where: the game state of the run (1 a dungeon stage, 3 the tower).
    static constexpr int PLACE_DUNGEON = 1;
    static constexpr int PLACE_TOWER = 3;

    struct Entry {
        int place = PLACE_DUNGEON;
        int stageID = -1;       // the stage of a dungeon run, -1 in the tower
        std::string placeName;  // as the battle's header showed it
        int playableID = -1;
        std::string adventurer;
        int outcome = OUTCOME_DEATH;
        int rooms = 0;     // rooms reached, the entrance being the first
        int gold = 0;      // gold taken home (none after a death)
        int floor = 0;     // the tower floor reached, 0 elsewhere
        std::string date;  // "YYYY-MM-DD HH:MM:SS", local time
    };
    struct Totals {
        int runs = 0;
        int clears = 0;
        int bestFloor = 0;
    };

    // Writes the run's row (dated now by eng::Clock when the entry has no
    // date), drops the rows beyond the last 100 and adds the run to the
    // totals, as one unit; false when the save did not keep it.
    static bool record(DatabaseManager* db, Entry entry);
    // The kept runs, the newest first.
    static std::vector<Entry> recent(DatabaseManager* db);
    static Totals totals(DatabaseManager* db);
    // The words of an outcome on the history page.
    static const char* outcomeName(int outcome);
};
