#pragma once

#include "cards/CustomSprite.h"
#include "engine/RefPtr.h"

#include <vector>

class Account;
class DatabaseManager;

// The infinity tower's ladder: a run climbs one block of five floors (25
// rooms) from the first floor of the record's block, and its end moves the
// record (the floor reached on a clear, the floor below it on a death, never
// downwards). The end of a run is written as one unit: the run's gold and
// the new record together, so that a block can never be paid without the
// record moving on (which would let it be farmed).
class TowerRecord {
public:
    static constexpr int FLOORS_PER_BLOCK = 5;
    static constexpr int ROOMS_PER_FLOOR = 5;
    static constexpr int ROOMS_PER_RUN = FLOORS_PER_BLOCK * ROOMS_PER_FLOOR;

    // The first floor of a run: 1 with no record, else the first of the
    // record's block (record 7 starts at 6, record 5 at 6).
    static int startFloor(int record) { return record <= 0 ? 1 : record - record % 5 + 1; }
    // The last floor the run climbs to (record 7: 10; record 0: 5).
    static int blockEndFloor(int record) { return record - record % 5 + 5; }
    // The floor of a room of the run (rooms count from 1, five a floor).
    static int floorOfRoom(int startFloor, int room) { return startFloor + (room - 1) / ROOMS_PER_FLOOR; }
    // The tower level whose monsters a floor draws.
    static int towerLevel(int floor) { return floor / 5; }
    // What walking on from room b prepares for room b + 2: 2 a monster
    // whatever the draw (the last room), 1 a monster or an event, 0 nothing.
    static int preparedKind(int b) { return b == ROOMS_PER_RUN - 2 ? 2 : (b > ROOMS_PER_RUN - 2 ? 0 : 1); }
    // The record after a run that ended on the floor, cleared or not.
    static int recordAfter(bool cleared, int record, int floor) {
        if (record >= floor) return record;
        return cleared ? floor : floor - 1;
    }

    // Pays the gold, stores the block's packs and the record as one unit.
    // False when it could not be kept: the account then holds its old gold,
    // packs and record again.
    static bool settle(DatabaseManager* db, Account* account, int gold, int record,
                       const std::vector<eng::RefPtr<CustomSprite>>& packs = {});
};
