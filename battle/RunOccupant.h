#pragma once

#include "battle/DungeonEvent.h"
#include "battle/RunFighter.h"

#include <string>

// The occupant of a room in a run, as plain values: a monster (a fighter
// with its level, gold tier and picture folder) or a dungeon event (its
// dictionary row and whether it was overcome and has sprung). The serial
// tells the occupants of a run apart for whoever shows them.
struct RunOccupant {
    enum Kind { MONSTER = 0, EVENT = 1 };

    Kind kind = MONSTER;
    int serial = -1;

    // A monster.
    RunFighter fighter;
    int level = 0;
    int goldTier = 0;
    std::string imagePath;  // the picture folder

    // An event.
    int eventRefID = -1;
    std::string eventName;
    DungeonEventType eventType = EVENT_DROP_HAND;
    int eventStat = 0;
    int toolKey = 0;
    bool overcome = false;
    bool sprung = false;

    bool isMonster() const { return kind == MONSTER; }
    bool isEvent() const { return kind == EVENT; }
    // DungeonClass::getType: 0 a monster, 1 an event.
    int getType() const { return kind == MONSTER ? 0 : 1; }
    // A monster is done when it is dead, an event once it has sprung.
    bool isClear() const { return kind == MONSTER ? fighter.isDead() : sprung; }
    int getToolKey() const { return kind == EVENT ? toolKey : 0; }
    // The occupant's turn: the event's spring, or the monster's blow with its ticks.
    float actionTime() const;
};
