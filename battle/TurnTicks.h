#pragma once

#include "cards/Throwable.h"

#include "engine/ActionInterval.h"
#include "engine/RefPtr.h"

#include <vector>

class Character;
class StatusEffect;

// The start of a fighter's turn, shared by the monsters and the adventurer:
// every poison, bleeding and healing effect acts once (the hit points change
// at once, without defence and without a floor for the damage, and the
// effect loses a turn), and for each a floating number with a short pause is
// queued for the fighter's picture. Stun, which stops the attack, is looked
// up here too. The times are the turn's pacing, used by getActionTime.
class TurnTicks {
public:
    static constexpr float kTickTime = 0.2f;
    // The pacing of the two kinds of fighter: a stun's wobble and a blow.
    static constexpr float kMonsterStunTime = 0.95f;
    static constexpr float kMonsterAttackTime = 1.15f;
    static constexpr float kPlayerStunTime = 0.55f;
    static constexpr float kPlayerAttackTime = 0.45f;

    // The first stun effect of c, or none.
    static StatusEffect* findStun(const Character* c);
    // Applies the ticks of c and appends their animation to sequence; the
    // floating numbers and label refreshes go to c's own labels.
    static void applyTicks(Character* c, std::vector<eng::RefPtr<eng::FiniteTimeAction>>& sequence);
    // stunTime for each stun, kTickTime for each poison, bleeding or
    // healing, plus attackTime when no stun is active.
    static float turnTime(const Character* c, float stunTime, float attackTime);
    // The same from the fighter's effect types, in their order.
    static float turnTimeFor(const std::vector<EffectType>& types, float stunTime, float attackTime);
    // The stunned wobble: rotations to each angle in turn, 0.1 s each, eased out.
    static void appendWobble(std::vector<eng::RefPtr<eng::FiniteTimeAction>>& sequence,
                             const std::vector<float>& angles);
};
