#pragma once

#include "gear/PassiveStat.h"
#include "gear/PassiveTrigger.h"
#include "gear/SkillActive.h"
#include "gear/SkillTurnBase.h"

#include "engine/RefPtr.h"

#include <array>

// One worn piece of gear in a run, as plain values: its flat defence, the
// sum of its fixed and rolled bonuses for each stat, its triggered passive
// (the dictionary's, shared and never changed) and its turn skill's kind and
// charge. The charge is the only thing a run changes.
struct RunGear {
    int id = -1;     // TB_GEAR_INVENTORY row; -1 for a gear not owned
    int refID = -1;  // TB_GEAR
    int defence = 0;
    std::array<int, 8> bonus{};           // by Selector_Stat 1-6 (0 and 7 unused); SELECT_ALL already spread
    eng::RefPtr<PassiveTrigger> trigger;  // may be empty

    // The turn skill: none, active or pass.
    int skillKind = -1;  // -1 none, SKILL_ACTIVE or SKILL_PASS
    int skillRefID = -1;
    int turn = 0;
    int turnMax = 0;
    int activeStat = 0;                       // an active skill's amount
    Active_type activeType = ACTIVE_SHUFFLE;  // an active skill's kind
    int passTarget = -1;                      // a pass skill's event (TB_D_EVENT)

    int getBonus(Selector_Stat s) const { return s >= 1 && s <= 6 ? bonus[static_cast<size_t>(s)] : 0; }
    bool hasTurnSkill() const { return skillKind >= 0; }
    // One turn nearer, stopping at the maximum (SkillTurnBase::addTurn).
    void addTurn() { turn = turn + 1 < turnMax ? turn + 1 : turnMax; }
    bool isRunnable() const { return hasTurnSkill() && turn == turnMax; }
};
