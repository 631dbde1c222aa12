#pragma once

#include "battle/RunCard.h"
#include "battle/RunGear.h"
#include "cards/StatusEffect.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// One active status effect in a run.
struct RunEffect {
    EffectType type = EFFECT_NONE;
    int stat = 0;
    int turn = 0;
};

// A fighter of a run as plain values, the adventurer or a monster: the base
// stats, the current hit points, the two hand cards, the six gear places
// (head, shoulder, body, artifacts 0-2) and the active status effects. It
// computes the totals the rules use with the same arithmetic as Character,
// and takes damage and healing as Character does.
class RunFighter {
public:
    enum Hand { LEFT = 0, RIGHT = 1 };
    static constexpr int GEAR_PLACES = 6;

    int refID = -1;
    std::string name;
    int atk = 0, mgc = 0, baseHp = 0, def = 0, mrg = 0, spd = 0;
    int classType = 0;
    int hp = 0;
    std::array<std::optional<RunCard>, 2> hands;
    std::array<std::optional<RunGear>, GEAR_PLACES> gear;  // head, shoulder, body, artifacts 0-2
    std::vector<RunEffect> effects;

    // ---- Totals -----------------------------------------------------------
    int getTotalAtk() const;
    int getTotalMgc() const;
    int getTotalHp() const;
    int getTotalDef() const;
    int getTotalMrg() const;
    int getTotalSpd() const;
    int getGearBonus(Selector_Stat selector) const;
    // A stat by its TargetStat number: 10 hp, 11 lost hp, 12 total hp, 20
    // attack, 22 defence, 30 magic, 32 magic resistance, 40 speed; 0 otherwise.
    int getSampleStat(int sample) const;

    // ---- Hit points -------------------------------------------------------
    // Physical and magic parts against defence and magic resistance apart;
    // never below 0. Returns the hit points taken.
    int subHp(int phy, int magic);
    // Up to the total; returns the hit points gained.
    int addHp(int n);
    bool isDead() const { return hp <= 0; }

    // ---- Effects ----------------------------------------------------------
    bool hasEffect(EffectType type) const;
    // The first stun, or none.
    RunEffect* findStun();
    // Drops every effect whose turn is over, keeping the order of the rest.
    void dropExpiredEffects();

    // ---- Hands ------------------------------------------------------------
    RunCard* hand(int side) {
        return hands[static_cast<size_t>(side)] ? &*hands[static_cast<size_t>(side)] : nullptr;
    }
    const RunCard* hand(int side) const {
        return hands[static_cast<size_t>(side)] ? &*hands[static_cast<size_t>(side)] : nullptr;
    }
    // Whether the hand holds a gear card of the kind (shield, else weapon).
    bool holdsGearOf(int side, bool shield) const;
};
