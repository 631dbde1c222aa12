#pragma once

#include "battle/RunCard.h"
#include "battle/RunFighter.h"
#include "battle/RunGear.h"
#include "battle/RunOccupant.h"

class Card;
class Character;
class DungeonEvent;
class Gear;
class Monster;

// The plain values of the game's objects that a run starts from and that a
// screen hands it: a card (with the key the run will know it by), a worn
// gear with its bonuses summed and its turn skill's charge, a fighter with
// its hands, gear and effects, and a room's monster or event. The objects are
// only read.
class RunSnapshot {
public:
    static RunCard card(const Card* card, int key);
    static RunGear gear(const Gear* gear);
    // The fighter's gear places in the run's order: head, shoulder, body, artifacts 0-2.
    static const Gear* gearAt(const Character* c, int place);
    // A fighter; its hand cards get the keys handKeys[0] and [1] (-1 when not needed).
    static RunFighter fighter(const Character* c, int leftKey = -1, int rightKey = -1);
    static RunOccupant monster(const Monster* monster);
    static RunOccupant event(const DungeonEvent* event);
};
