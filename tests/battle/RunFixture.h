#pragma once

// Runs built by hand, without a database or pictures: cards, gear and
// fighters as plain values, a catalog of one kind of monster and the events,
// and a stage to play them in.
#include "battle/DungeonRun.h"
#include "battle/ExchangeResolver.h"
#include "cards/Handable.h"
#include "cards/Throwable.h"
#include "gear/PassiveTrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace runfix {

inline RunCard weapon(int key, int phy, int mgc = 0, int damage = 0, int id = -1) {
    RunCard c;
    c.key = key;
    c.id = id;
    c.refID = 1000 + key;
    c.type = CARD_GEAR;
    c.count = damage;
    c.hand = Handable::create(phy, mgc, HAND_WEAPON);
    c.toss = Throwable::create(THROW_ITEM, static_cast<float>(phy), STAT_HP, true, STAT_NONE, false, false,
                               true, EFFECT_NONE, 0, 0, false, SKILL_PHYSICAL, 0, 0, 0);
    return c;
}

inline RunCard shield(int key, int phy, int damage = 0, int id = -1) {
    RunCard c = weapon(key, phy, 0, damage, id);
    c.hand = Handable::create(phy, 0, HAND_SHIELD);
    return c;
}

// A skill: `amount` physical damage to the monster and an effect on it (or on the user).
inline RunCard skill(int key, float amount, EffectType effect = EFFECT_NONE, int effectStat = 0,
                     int turns = 0, bool onMonster = true, ThrowableType style = THROW_NORMAL, int level = 1,
                     float turnPerLevel = 0) {
    RunCard c;
    c.key = key;
    c.refID = 2000 + key;
    c.type = CARD_SKILL;
    c.count = 1;
    c.level = level;
    c.toss = Throwable::create(style, amount, STAT_HP, true, STAT_NONE, false, false, true, effect,
                               effectStat, turns, onMonster, SKILL_PHYSICAL, 0, 0, turnPerLevel);
    return c;
}

inline RunCard tool(int key, int refID, int charges, int id = -1) {
    RunCard c;
    c.key = key;
    c.id = id;
    c.refID = refID;
    c.type = CARD_TOOL;
    c.count = charges;
    c.hand = Handable::create(1, 0, HAND_TOOL);
    c.toss = Throwable::create(THROW_ITEM, 0, STAT_NONE, true, STAT_NONE, false, false, false, EFFECT_NONE, 0,
                               0, false, SKILL_PHYSICAL, 0, 0, 0);
    return c;
}

inline RunCard food(int key, int heal, int id = -1) {
    RunCard c;
    c.key = key;
    c.id = id;
    c.refID = 4000 + key;
    c.type = CARD_FOOD;
    c.count = 1;
    c.hand = Handable::create(heal, 0, HAND_HEAL);
    c.toss = Throwable::create(THROW_NORMAL, static_cast<float>(heal), STAT_HP, true, STAT_NONE, false, false,
                               false, EFFECT_STUN, 0, 1, true, SKILL_PHYSICAL, 0, 0, 0);
    return c;
}

inline RunFighter fighter(int atk, int hp, int def = 0, int spd = 3) {
    RunFighter f;
    f.refID = 0;
    f.name = "fighter";
    f.atk = atk;
    f.baseHp = hp;
    f.hp = hp;
    f.def = def;
    f.spd = spd;
    return f;
}

inline RunOccupant monster(int atk, int hp, int def = 0, int spd = 3, int goldTier = 0, int refID = 100) {
    RunOccupant m;
    m.kind = RunOccupant::MONSTER;
    m.fighter = fighter(atk, hp, def, spd);
    m.fighter.refID = refID;
    m.goldTier = goldTier;
    return m;
}

inline RunOccupant event(int refID, DungeonEventType type, int stat, int toolKey = 0) {
    RunOccupant e;
    e.kind = RunOccupant::EVENT;
    e.eventRefID = refID;
    e.eventType = type;
    e.eventStat = stat;
    e.toolKey = toolKey;
    return e;
}

// A gear piece with a triggered passive: `amount` off the opponent's hit
// points (ignoring defence) on the trigger.
inline RunGear triggerGear(Trigger when, float amount, TargetStat target = STAT_HP, bool onOpponent = true) {
    RunGear g;
    g.refID = 77;
    g.trigger = PassiveTrigger::create(5, "trigger", when, amount, target, onOpponent, STAT_NONE, false,
                                       false, true, EFFECT_NONE, 0, 0, false, STAT_NONE, false, false);
    return g;
}

// A state in a monster's room: the adventurer against the occupant, with a deck.
inline RunState inRoom(const RunFighter& player, const RunOccupant& occupant,
                       std::vector<RunCard> deck = {}) {
    RunState s;
    s.player = player;
    s.current = occupant;
    s.deck = std::move(deck);
    s.actionCount = -1;
    s.room = 2;
    return s;
}

// The catalog of a stage: one monster (base 100, level 0) and the events.
inline RunCatalog catalogWith(const RunOccupant& theMonster, const std::vector<RunOccupant>& events) {
    RunCatalog catalog;
    catalog.addMonster({theMonster.fighter.refID, 0}, theMonster);
    catalog.setEvents(0, events);
    return catalog;
}

// A stage of floors with the one monster (and an optional pack for its first clear).
inline RunState stage(const RunFighter& player, std::vector<RunCard> deck, int floors = 1, int clearPack = -1,
                      bool cleared = false) {
    RunState s;
    s.place = RunState::DUNGEON;
    s.lastFloor = floors;
    s.stageMonsters = {{100, 0}};
    s.clearPackID = clearPack;
    s.stageCleared = cleared;
    s.player = player;
    s.deck = std::move(deck);
    return s;
}

inline std::vector<std::string> kinds(const RunEvents& events) {
    std::vector<std::string> out;
    for (const RunEvent& e : events) out.push_back(RunEvent::kindName(e.kind));
    return out;
}

inline bool has(const RunEvents& events, RunEvent::Kind kind) {
    for (const RunEvent& e : events)
        if (e.kind == kind) return true;
    return false;
}

}  // namespace runfix
