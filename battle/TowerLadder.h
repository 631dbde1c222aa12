#pragma once

// The infinity tower's ladder as rules: a run climbs one block of five
// floors (25 rooms) from the first floor of the record's block, a floor's
// monsters come from the tower level floor / 5, and the end of a run moves
// the record (the floor reached on a clear, the floor below it on a death,
// never downwards).
class TowerLadder {
public:
    static constexpr int FLOORS_PER_BLOCK = 5;
    static constexpr int ROOMS_PER_FLOOR = 5;
    static constexpr int ROOMS_PER_RUN = FLOORS_PER_BLOCK * ROOMS_PER_FLOOR;

    // The first floor of a run: 1 with no record, else the first of the
    // record's block (record 7 starts at 6, record 5 at 6).
    static int startFloor(int record) { return record <= 0 ? 1 : record - record % FLOORS_PER_BLOCK + 1; }
    // The last floor the run climbs to (record 7: 10; record 0: 5).
    static int blockEndFloor(int record) { return record - record % FLOORS_PER_BLOCK + FLOORS_PER_BLOCK; }
    // The floor of a room of the run (rooms count from 1, five a floor).
    static int floorOfRoom(int startFloor, int room) { return startFloor + (room - 1) / ROOMS_PER_FLOOR; }
    // The tower level whose monsters a floor draws.
    static int towerLevel(int floor) { return floor / 5; }
    // What walking on from room b prepares for room b + 2 of a run of the
    // rooms (a tower run's by default, a stage's rooms in a dungeon): 2 the
    // last room's occupant, 1 a monster or an event, 0 nothing.
    static int preparedKind(int b, int rooms = ROOMS_PER_RUN) {
        if (b + 2 == rooms) return 2;
        return b + 1 < rooms ? 1 : 0;
    }
    // The record after a run that ended on the floor, cleared or not.
    static int recordAfter(bool cleared, int record, int floor) {
        if (record >= floor) return record;
        return cleared ? floor : floor - 1;
    }
};
