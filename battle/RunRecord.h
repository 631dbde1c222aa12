#pragma once

#include "battle/RunCatalog.h"
#include "battle/RunFighter.h"
#include "battle/RunOccupant.h"
#include "battle/RunRandom.h"
#include "battle/RunState.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// What the save keeps of a run in progress, so that the next launch takes it
// up in the same room: where it is played (dungeon and stage, or the tower
// from its first floor; the quest it serves; the adventurer), how far it has
// come (room, floor, free actions, the player's actions, gold, the packs it
// holds for its end, the revival, the occupants' serials), the adventurer's
// hit points, effects, hands, the charge of each worn gear's turn skill and
// the deck in its order, the room's occupant and the next one with what has
// happened to them, and the four words of the run's random source. Cards
// and gear are named by their save rows, monsters and events by their
// dictionary rows: what never changes in a run (the cards' parts, the gear's
// bonuses, a monster's stats) is taken again from the save and the
// dictionary when the run is restored, and restoring checks that everything
// the record names is there and that every number is in its range. The
// columns a look at the table wants (the place, the room, the floor, the hit
// points, the gold, how many times the run was stored) stand apart; the rest
// is one text of lines ("deck ID REF LEVEL COUNT PRIORITY", ...) that
// decode reads strictly: anything it does not know fails.
struct RunRecord {
    static constexpr int VERSION = 1;

    // Where the run stood when it was stored: the moments a run rests at.
    enum Phase { BETWEEN_ROOMS = 0, IN_ROOM = 1, REVIVAL = 2 };

    struct Card {
        int id = -1;  // TB_DECK
        int refID = -1;
        int level = 1;
        int count = 0;
        int priority = 0;
    };
    struct Occupant {
        RunOccupant::Kind kind = RunOccupant::MONSTER;
        int serial = -1;
        int refID = -1;  // a monster's base row, an event's TB_D_EVENT row
        int level = 0;   // a monster's
        int hp = 0;
        std::vector<RunEffect> effects;
        std::array<int, 2> handCounts{{-1, -1}};  // a monster's weapons' counts, -1 for an empty hand
        int eventStat = 0;
        bool overcome = false;
        bool sprung = false;
    };

    // ---- The columns --------------------------------------------------------
    std::string account;
    RunState::Place place = RunState::DUNGEON;
    int dungeonID = -1;
    int stageRefID = -1;
    int questID = -1;  // TB_QUESTLIST, -1 none
    int playableID = -1;
    int room = 1;
    int floor = 1;
    int hp = 0;
    int gold = 0;
    int step = 0;  // how many times this run has been stored

    // ---- The text -----------------------------------------------------------
    Phase phase = BETWEEN_ROOMS;
    int startFloor = 1;
    int actionCount = 2;
    int actions = 0;
    bool paid = false;
    bool revivalUsed = false;
    int nextSerial = 0;
    RunRandom::State random{};
    std::vector<RunEffect> effects;
    std::vector<Card> deck;
    std::array<std::optional<Card>, 2> hands;
    std::array<int, RunFighter::GEAR_PLACES> gearIDs{{-1, -1, -1, -1, -1, -1}};
    std::array<int, RunFighter::GEAR_PLACES> gearTurns{};
    std::optional<Occupant> current;
    std::optional<Occupant> next;
    std::vector<RunState::Pack> packs;

    // The record of a run at rest (between rooms, in a room, before the
    // revival's choice); false for a run of the tutorial, or one that is not
    // at rest or over.
    static bool capture(const RunState& state, const RunRandom& random, Phase phase, RunRecord& out);

    // Puts the record onto a run freshly set up from the save for the same
    // place: `state` holds the place's facts, the adventurer as the save has
    // it (stats, worn gear, hands) and its deck cards with their keys; the
    // catalog what the place's rooms draw from. False, with the reason, when
    // the record names a card, gear, monster, event or pack that is not there
    // or holds a number out of its range; `state` is then not to be used.
    bool restoreInto(RunState& state, const RunCatalog& catalog, std::string& why) const;

    std::string encodeText() const;
    // Reads the text into the record's text fields; false (with the line at
    // fault) for anything it does not know.
    bool decodeText(const std::string& text, std::string& why);
};
