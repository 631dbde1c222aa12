/*
 * Gives an occupant's turn length: fixed for an event, shorter once overcome, and for a monster
 * derived by TurnTicks from its effects' types.
 */
#include "battle/RunOccupant.h"

#include "battle/TurnTicks.h"

float RunOccupant::actionTime() const {
    if (kind == EVENT) return overcome ? 0.3f : 0.5f;
    std::vector<EffectType> types;
    types.reserve(fighter.effects.size());
    for (const RunEffect& e : fighter.effects) types.push_back(e.type);
    return TurnTicks::turnTimeFor(types, TurnTicks::kMonsterStunTime, TurnTicks::kMonsterAttackTime);
}
