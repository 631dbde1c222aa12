#pragma once

#include "battle/RunCatalog.h"
#include "battle/RunState.h"

class Dungeon;
class RegionClass;
class Stage;
struct sqlite3;

// Where a run is played, as the run model starts from it: a stage of a
// dungeon (its floors, type, boss, first-clear pack and whether it was
// cleared before, and the monsters it draws) or a block of the infinity tower
// from the first floor of the record's block, with what the rooms draw from
// read into the catalog. The battle scenes set a run up with it, and the
// launch checks a stored run against the very same facts.
class RunPlace {
public:
    static RunState ofStage(Dungeon* dungeon, Stage* stage, RunCatalog& catalog, sqlite3* connection);
    static RunState ofTower(int record, RunCatalog& catalog, sqlite3* connection);
    // The adventurer's cards onto the state as a run takes them (every deck
    // card, whichever of its lists it sits in, then the hands), keyed from 0
    // in that order, with its stats, worn gear and effects.
    static void takeAdventurer(RunState& state, RegionClass* adventurer);
};
