/*
 * Builds the thrown part of a card and works out its numbers for a given card level. The levelled
 * getters read the stored fields without changing them, so one object can answer for different
 * levels. getResultStat starts from getLevelledStat and then mixes in the sampled value, while
 * effect strength and turns grow by the same rule without a sample. Results stay unrounded floats.
 */
#include "cards/Throwable.h"

eng::RefPtr<Throwable> Throwable::create(ThrowableType type, float normalStat, TargetStat target,
                                         bool targetSelector, TargetStat sample, bool sampleSelector,
                                         bool statType, bool minus, EffectType effectType, int effectStat,
                                         int turn, bool effectSelector, SkillType skillType,
                                         float statPerLevel, float statusPerLevel, float turnPerLevel) {
    return eng::makeRef<Throwable>(type, normalStat, target, targetSelector, sample, sampleSelector, statType,
                                   minus, effectType, effectStat, turn, effectSelector, skillType,
                                   statPerLevel, statusPerLevel, turnPerLevel);
}

// Neighbouring bools and floats share a type, so two swapped arguments still compile; keep the
// order in step with create.
Throwable::Throwable(ThrowableType type, float normalStat, TargetStat target, bool targetSelector,
                     TargetStat sample, bool sampleSelector, bool statType, bool minus, EffectType effectType,
                     int effectStat, int turn, bool effectSelector, SkillType skillType, float statPerLevel,
                     float statusPerLevel, float turnPerLevel)
    : type_(type),
      normalStat_(normalStat),
      target_(target),
      targetSelector_(targetSelector),
      sample_(sample),
      sampleSelector_(sampleSelector),
      statType_(statType),
      minus_(minus),
      effectType_(effectType),
      effectStat_(effectStat),
      turn_(turn),
      effectSelector_(effectSelector),
      skillType_(skillType),
      statPerLevel_(statPerLevel),
      statusPerLevel_(statusPerLevel),
      turnPerLevel_(turnPerLevel) {}

// The Ref base starts fresh instead of being copied, so the new object does not take over the
// source's reference state. A field added to the class must be listed here too, or copies keep its
// header default.
Throwable::Throwable(const Throwable& other)
    : eng::Ref(),
      type_(other.type_),
      normalStat_(other.normalStat_),
      target_(other.target_),
      targetSelector_(other.targetSelector_),
      sample_(other.sample_),
      sampleSelector_(other.sampleSelector_),
      statType_(other.statType_),
      minus_(other.minus_),
      effectType_(other.effectType_),
      effectStat_(other.effectStat_),
      turn_(other.turn_),
      effectSelector_(other.effectSelector_),
      skillType_(other.skillType_),
      statPerLevel_(other.statPerLevel_),
      statusPerLevel_(other.statusPerLevel_),
      turnPerLevel_(other.turnPerLevel_) {}

// Base 10 with growth 2.5 gives 10 at level 1 and 17.5 at level 4. Level 0 would fall one growth
// step below the base, as nothing clamps it.
float Throwable::getLevelledStat(int level) const {
    return normalStat_ + statPerLevel_ * static_cast<float>(level - 1);
}

// Growth comes before the sample, so when multiplying it scales with the sample: base 0.5, growth
// 0.25, level 3 and sample 20 give 1.0 x 20 = 20, against 21 when adding. The minus flag plays no
// part here.
float Throwable::getResultStat(int level, float sampled) const {
    float s = getLevelledStat(level);
    return statType_ ? s * sampled : s + sampled;
}

// Fractional growth survives: strength 3 with growth 0.5 is 3.5 at level 2.
float Throwable::getLevelledEffectStat(int level) const {
    return static_cast<float>(effectStat_) + statusPerLevel_ * static_cast<float>(level - 1);
}

float Throwable::getLevelledTurn(int level) const {
    return static_cast<float>(turn_) + turnPerLevel_ * static_cast<float>(level - 1);
}
