/*
 * Builds a reference-counted effect, storing strength, turns and kind unchecked.
 */
#include "cards/StatusEffect.h"

eng::RefPtr<StatusEffect> StatusEffect::create(int stat, int turn, EffectType type) {
    return eng::makeRef<StatusEffect>(stat, turn, type);
}
