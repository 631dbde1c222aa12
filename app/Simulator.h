#pragma once

#include "app/SimulationReport.h"
#include "battle/RunCatalog.h"
#include "battle/RunPolicy.h"
#include "battle/RunState.h"

#include <cstdint>
#include <string>
#include <vector>

class SimulationSave;

// `kestrelgate --simulate WHERE --runs N ...`: plays runs of the run model
// without a window, pictures or sound, from a copy of the save in memory
// (never writing the player's save), and prints one table of the figures
// (SimulationReport). WHERE is dungeon:D:S (a stage of a dungeon, from 0),
// daily:D:S (a stage of a daily dungeon) or tower:FLOOR (the tower's block
// that holds the floor). A dungeon stage is played as a first clear (the
// boss in the last room, the stage's card pack for it) and as a replay (a
// stage monster, gold); the tower's block as it is. With --revive each way
// is played again with the one revival bought. Seeded runs repeat exactly.
// A bad option or value is refused with one line and exit status 2.
class Simulator {
public:
    enum DeckChoice { DECK_DEFAULT, DECK_AUTO, DECK_SAVED };
    struct Options {
        std::string where;
        int runs = -1;
        uint64_t seed = 1;
        RunPolicy::Kind policy = RunPolicy::GREEDY;
        std::string adventurer;  // a class name; empty: the save's selected adventurer
        int classBit = 0;
        DeckChoice deck = DECK_DEFAULT;
        std::string dataDir;
        bool revive = false;
        bool tsv = false;
    };
    struct Place {
        RunState::Place kind = RunState::DUNGEON;
        int dungeonID = -1;
        int stageIndex = -1;
        int floor = 1;
        bool daily = false;
    };

    // Whether the command line asks for a simulation.
    static bool isRequested(int argc, char** argv);
    // The whole command: an exit status.
    static int main(int argc, char** argv);
    // The lines of the game's --help that describe it.
    static const std::vector<std::string>& helpLines();

    static bool parse(const std::vector<std::string>& args, Options& out, std::string& error);
    static bool parsePlace(const std::string& where, Place& out, std::string& error);
    // barbarian, assassin, mage (and the game's own spellings): the class bit, 0 for none.
    static int classBitOf(const std::string& name);

    // Runs the options' simulation; the report (empty title and a reason on failure).
    static bool simulate(const Options& options, SimulationReport& report, std::string& placeName,
                         std::string& adventurerName, std::string& deckName, std::string& error);
    // The same on a save already open (the options' data directory is not read).
    static bool simulate(const Options& options, const SimulationSave& save, SimulationReport& report,
                         std::string& placeName, std::string& adventurerName, std::string& deckName,
                         std::string& error);
};
