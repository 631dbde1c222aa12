#pragma once

#include "battle/DungeonRun.h"

#include <string>

// Ways of playing a run to its end without a player, for the simulator and
// the balance report. Each plays the run's own actions, nothing more.
//
// greedy, defined exactly so that figures can be compared:
//   between rooms, for each free action in turn: eat a food card of the row
//   when below half the total hit points; otherwise equip the row's best
//   weapon (the most attack and magic it adds as worn) into the empty hand
//   (the left first) or, when better, into the weaker hand; otherwise, while
//   a hand holds a weapon that adds less than 5, send the row's first skill
//   or tool card to the back; otherwise walk on. In a monster room strike
//   every exchange; in an event room use the matching tool when it is in the
//   row, else face the event.
// skilled: as greedy between rooms but eats below 60% and sends food at full
//   health and tools no room needs to the back to bring skills forward; in a
//   monster room uses a charged damage skill of the worn gear, heals with a
//   healing card of the row below 35%, and throws or casts the row card that
//   takes the most hit points from the monster (through its defences) when
//   that beats the plain blow; events as greedy.
// The revival is bought whenever it is offered and buyRevival is set.
class RunPolicy {
public:
    enum Kind { GREEDY = 0, SKILLED = 1 };

    // One action of the player, as a policy picks it.
    struct Choice {
        enum Action {
            NONE,            // nothing to do: the run is over (or half way through a move)
            EQUIP,           // card into hand (food is eaten)
            CYCLE,           // card to the back of the deck
            WALK,            // walk on into the next room
            STRIKE,          // an exchange with card thrown (-1: a plain blow, or facing an event)
            ACTIVE,          // the charged active skill of the worn gear at place
            PAY,             // the cleared room's pickups collected
            REVIVE,          // the revival bought
            REFUSE_REVIVAL,  // the revival refused: the run ends
        };
        Action kind = NONE;
        int card = -1;
        int hand = 0;
        int place = -1;
    };

    // "greedy" or "skilled"; false for any other name.
    static bool parse(const std::string& name, Kind& out);
    static const char* getName(Kind kind);

    // The action the policy takes in the run as it stands.
    static Choice choose(const DungeonRun& run, Kind kind, bool buyRevival);
    // Plays the action on the run whole; false when the run refused it.
    static bool apply(DungeonRun& run, const Choice& choice, RunEvents& events);
    // Plays the run until it is over (or a safety limit of moves); a card
    // the run refuses between rooms makes it walk on.
    static void play(DungeonRun& run, Kind kind, bool buyRevival, RunEvents& events);

    // The attack and magic a weapon card adds as it is worn (0 for any other card).
    static int weaponValue(const RunCard& card);

private:
    static Choice betweenRooms(const DungeonRun& run, Kind kind);
    static Choice inRoom(const DungeonRun& run, Kind kind);
    // The hand to put a card into: the empty one (the left first), else the weaker.
    static int handFor(const RunFighter& player);
};
