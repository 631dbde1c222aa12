#pragma once

#include "battle/RunCatalog.h"
#include "battle/RunCard.h"
#include "battle/RunFighter.h"
#include "battle/RunOccupant.h"

#include <optional>
#include <vector>

// Everything a dungeon run is at a moment, as plain values and ids: where it
// is played (a dungeon's stage, a tower block or the tutorial's scripted
// rooms) with the stage's facts, the room, floor and free actions, the
// adventurer with its hands, worn gear and effects, the deck in its order,
// the room's occupant and the next one, the gold and packs won so far, the
// revival and the diamonds that pay for it, and how the run ended. The run's
// random source keeps its own state beside it (DungeonRun). Nothing here
// points at a picture or at the save; a copy is a snapshot of the run.
struct RunState {
    enum Place { DUNGEON = 0, TOWER = 1, TUTORIAL = 2 };
    enum Outcome { PLAYING = 0, CLEARED = 200, DIED = 100, LEFT = 1 };

    // A pack won in the run, stored with the run's end (a first clear's
    // pack, a tower block's packs).
    struct Pack {
        RunCatalog::Reward::Kind kind = RunCatalog::Reward::CARD_PACK;
        int refID = -1;
    };

    // ---- Where ------------------------------------------------------------
    Place place = DUNGEON;
    int dungeonID = -1;
    int stageRefID = -1;  // TB_STAGE
    int stageTypeID = 0;
    int lastFloor = 1;
    bool stageCleared = false;  // cleared before this run: the last room holds no boss and pays gold
    bool hasBoss = false;
    RunCatalog::MonsterKey boss;
    int clearPackID = -1;  // TB_CARDPACK of the first clear, -1 none
    std::vector<RunCatalog::MonsterKey> stageMonsters;
    int startFloor = 1;                      // the tower's first floor (1 in a dungeon)
    std::vector<RunOccupant> scriptedRooms;  // the tutorial's occupants still to come

    // ---- Progress ---------------------------------------------------------
    int room = 1;
    int floor = 1;
    int actionCount = 2;  // free actions between rooms; -1 in a room
    int playerID = -1;    // TB_CHARACTER_PLAYABLE
    RunFighter player;
    std::vector<RunCard> deck;  // the first four are the playable row
    std::optional<RunOccupant> current;
    std::optional<RunOccupant> next;
    bool paid = false;  // the current occupant's reward was counted
    int gold = 0;
    std::vector<Pack> heldPacks;
    bool revivalUsed = false;
    int diamonds = 0;
    Outcome outcome = PLAYING;
    int actions = 0;  // the player's actions so far

    // ---- Keys -------------------------------------------------------------
    int nextSerial = 0;
    int nextCardKey = 0;

    // The rooms of the run: five a floor of the stage, the tower's 25, the tutorial's.
    int roomsInRun() const;
    bool isLastRoom() const { return room == roomsInRun(); }

    // The deck card with the key, or none (and its index).
    RunCard* findDeckCard(int key);
    const RunCard* findDeckCard(int key) const;
    int deckIndexOf(int key) const;
};
