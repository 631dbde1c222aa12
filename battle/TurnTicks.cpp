#include "battle/TurnTicks.h"

#include "cards/Character.h"
#include "cards/StatusEffect.h"

#include "engine/Actions.h"

StatusEffect* TurnTicks::findStun(const Character* c) {
    if (!c) return nullptr;
    for (const eng::RefPtr<StatusEffect>& effect : c->getStatusEffects())
        if (effect && effect->getType() == EFFECT_STUN) return effect.get();
    return nullptr;
}

void TurnTicks::applyTicks(Character* c, std::vector<eng::RefPtr<eng::FiniteTimeAction>>& sequence) {
    // Copied: a label refresh must not see the list change under it.
    std::vector<eng::RefPtr<StatusEffect>> effects = c->getStatusEffects();
    for (const eng::RefPtr<StatusEffect>& effect : effects) {
        if (!effect) continue;
        int stat = effect->getStat();
        switch (effect->getType()) {
            case EFFECT_POISON:
            case EFFECT_BLEEDING:
                sequence.push_back(
                    eng::CallFunc::create([c, stat] { c->statUpdateAction(CHARACTER_TAG_LABEL_HP, -stat); }));
                sequence.push_back(eng::DelayTime::create(kTickTime));
                sequence.push_back(eng::CallFunc::create([c] { c->updateInformation(); }));
                effect->decTurn();
                c->setHp(c->getHp() - stat);
                break;
            case EFFECT_HEALING:
                sequence.push_back(
                    eng::CallFunc::create([c, stat] { c->statUpdateAction(CHARACTER_TAG_LABEL_HP, stat); }));
                sequence.push_back(eng::DelayTime::create(kTickTime));
                effect->decTurn();
                c->addHp(stat);
                break;
            default:
                break;
        }
    }
}

float TurnTicks::turnTime(const Character* c, float stunTime, float attackTime) {
    std::vector<EffectType> types;
    for (const eng::RefPtr<StatusEffect>& effect : c->getStatusEffects())
        if (effect) types.push_back(effect->getType());
    return turnTimeFor(types, stunTime, attackTime);
}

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
