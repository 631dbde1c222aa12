#pragma once

#include "cards/Throwable.h"

#include "engine/ActionInterval.h"
#include "engine/RefPtr.h"

#include <vector>

class Character;
class StatusEffect;

// The start of a fighter's turn as the battle shows it, shared by the
// monsters and the adventurer: every poison, bleeding and healing effect
// that acted gets a floating number on the hit points with a short pause
// (damage also redraws the labels), and a stunned fighter wobbles. The run
// model decides what acted; the times are the turn's pacing, used by
// getActionTime.
class TurnTicks {
public:
    static constexpr float kTickTime = 0.2f;
    // The pacing of the two kinds of fighter: a stun's wobble and a blow.
    static constexpr float kMonsterStunTime = 0.95f;
    static constexpr float kMonsterAttackTime = 1.15f;
    static constexpr float kPlayerStunTime = 0.55f;
    static constexpr float kPlayerAttackTime = 0.45f;

    // Appends the showing of one tick that acted on c (amount: the change of the hit points).
    static void appendTick(std::vector<eng::RefPtr<eng::FiniteTimeAction>>& sequence, Character* c,
                           EffectType type, int amount);
    // stunTime for each stun, kTickTime for each poison, bleeding or
    // healing, plus attackTime when no stun is active.
    static float turnTime(const Character* c, float stunTime, float attackTime);
    // The same from the fighter's effect types, in their order.
    static float turnTimeFor(const std::vector<EffectType>& types, float stunTime, float attackTime);
    // The stunned wobble: rotations to each angle in turn, 0.1 s each, eased out.
    static void appendWobble(std::vector<eng::RefPtr<eng::FiniteTimeAction>>& sequence,
                             const std::vector<float>& angles);
};
