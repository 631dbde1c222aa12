/*
 * Builds the steps that show the start of a fighter's turn and works out how long the turn takes.
 * The append methods only add to the caller's sequence, so the order of the calls is the order on
 * screen. The callbacks hold the character as a plain pointer, so it must outlive the sequence.
 */
#include "battle/TurnTicks.h"

#include "cards/Character.h"
#include "cards/StatusEffect.h"

#include "engine/Actions.h"

void TurnTicks::appendTick(std::vector<eng::RefPtr<eng::FiniteTimeAction>>& sequence, Character* c,
                           EffectType type, int amount) {
    if (!c) return;
    sequence.push_back(
        eng::CallFunc::create([c, amount] { c->statUpdateAction(CHARACTER_TAG_LABEL_HP, amount); }));
    sequence.push_back(eng::DelayTime::create(kTickTime));
    if (type == EFFECT_POISON || type == EFFECT_BLEEDING)
        sequence.push_back(eng::CallFunc::create([c] { c->updateInformation(); }));
}

float TurnTicks::turnTime(const Character* c, float stunTime, float attackTime) {
    std::vector<EffectType> types;
    for (const eng::RefPtr<StatusEffect>& effect : c->getStatusEffects())
        if (effect) types.push_back(effect->getType());
    return turnTimeFor(types, stunTime, attackTime);
}

// With the monster's times, poison and healing give 0.2 + 0.2 + 1.15 = 1.55 s; stun and poison
// give 0.95 + 0.2 = 1.15 s, as a stun drops the attack time.
float TurnTicks::turnTimeFor(const std::vector<EffectType>& types, float stunTime, float attackTime) {
    float t = 0.0f;
    bool stunned = false;
    for (EffectType type : types) {
        switch (type) {
            case EFFECT_STUN:
                t += stunTime;
                stunned = true;
                break;
            case EFFECT_POISON:
            case EFFECT_BLEEDING:
            case EFFECT_HEALING:
                t += kTickTime;
                break;
            default:
                break;
        }
    }
    if (!stunned) t += attackTime;
    return t;
}

void TurnTicks::appendWobble(std::vector<eng::RefPtr<eng::FiniteTimeAction>>& sequence,
                             const std::vector<float>& angles) {
    for (float angle : angles)
        sequence.push_back(eng::EaseOut::create(eng::RotateTo::create(0.1f, angle), 4.0f));
}
