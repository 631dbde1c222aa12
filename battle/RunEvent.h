#pragma once

#include "cards/Throwable.h"

#include <string>
#include <vector>

// One thing that happened in a run, in the order it happened, for whoever
// shows the run (the battle scene animates each kind as it always has) and
// for the tests. The fields a kind does not use stay at their defaults.
struct RunEvent {
    enum Kind {
        TICK,             // side: a poison, bleeding or healing effect acted (effect, amount)
        HIT,              // side: a plain blow landed (the adventurer's on the monster, or the monster's)
        WOBBLE,           // side: stunned, the fighter only wobbles
        HP_SHOWN,         // side: a triggered passive changed the hit points by amount
        REFRESHED,        // side: the fighter's numbers are shown again
        WORN,             // side, hand: the hand card took damage points (card)
        SHUFFLED,         // the adventurer's deck took a new order
        THROWN,           // card: thrown or cast at the monster (effect on effectSide; destroyed)
        TOOL_USED,        // card: a tool used on the room's event (destroyed)
        CYCLED,           // card: sent to the back of the deck between rooms
        HAND_RETURNED,    // hand, card: the hand's card went back to the end of the deck
        EQUIPPED,         // hand, card: a card went into the hand
        EATEN,            // hand, card: food eaten (amount healed)
        GEAR_TURNED,      // the worn gear's turn skills charged a turn
        SPRUNG,           // the room's event acted on the adventurer (overcome or not)
        DROPPED,          // hand, card: the event made the hand's card fall back into the deck
        PASS_USED,        // place: a worn gear's pass skill overcame the room's event
        HAND_TOOL_USED,   // hand, card: the held tool overcame the room's event on entry
        BROKEN,           // hand, card: a broken or used-up hand card left
        TURN_ENDED,       // side: the lasting effects lost a turn and the expired ones went
        EFFECTS_CLEARED,  // side: every status effect went
        KILLED,           // the room's occupant is done (a monster dead, an event sprung)
        DIED,             // the adventurer died
        ACTIVE_USED,      // place: a worn gear's active skill was used (amount)
        REVIVED,          // the adventurer came back with full hit points
        SKILLS_SHOWN,     // the numbers on the row's skill cards are due
    };
    enum Side { PLAYER = 0, OCCUPANT = 1 };

    Kind kind = TICK;
    int side = PLAYER;
    int hand = -1;   // 0 left, 1 right
    int card = -1;   // the card's key
    int place = -1;  // a gear place 0-5 (head, shoulder, body, artifacts)
    int amount = 0;
    EffectType effect = EFFECT_NONE;
    int effectSide = -1;     // THROWN: who received the effect, -1 none
    bool newEffect = false;  // THROWN: an effect was created (not a stun made longer)
    bool destroyed = false;
    int count = 0;  // THROWN, TOOL_USED, WORN, EATEN: the card's count after it

    static const char* kindName(Kind kind);
    // "THROWN card 3 ..." for logs and test messages.
    std::string describe() const;
};

using RunEvents = std::vector<RunEvent>;
