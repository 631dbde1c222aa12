/*
 * Holds a triggered passive's values and applies them to two battle sides. Each firing has a stat
 * part and then an effect part; both sample a stat from one side, combine it with a fixed amount
 * in getResultStatFor, and act on a side chosen by their own selector. The sampling side and the
 * target side are chosen independently, so a passive can read the owner and hit the opponent. One
 * special id bypasses both parts.
 */
#include "gear/PassiveTrigger.h"

#include "cards/Character.h"
#include "gear/TriggerSide.h"

eng::RefPtr<PassiveTrigger> PassiveTrigger::create(int id, const std::string& name, Trigger trigger,
                                                   float normalStat, TargetStat targetStat,
                                                   bool targetSelector, TargetStat sampleStat,
                                                   bool sampleSelector, bool statType, bool minus,
                                                   EffectType effectType, float effectStat, int turn,
                                                   bool effectSelector, TargetStat effectSample,
                                                   bool effectSampleSelector, bool effectStatType) {
    // The object starts from the field defaults and every value is then assigned by name, which
    // keeps the long run of like-typed arguments traceable. The effect's multiply flag has no
    // setter, so it can only be given here or by copying.
    auto t = eng::makeRef<PassiveTrigger>();
    t->id_ = id;
    t->passiveName_ = name;
    t->trigger_ = trigger;
    t->normalStat_ = normalStat;
    t->targetStat_ = targetStat;
    t->targetSelector_ = targetSelector;
    t->sampleStat_ = sampleStat;
    t->sampleSelector_ = sampleSelector;
    t->statType_ = statType;
    t->minus_ = minus;
    t->effectType_ = effectType;
    t->effectStat_ = effectStat;
    t->turn_ = turn;
    t->effectSelector_ = effectSelector;
    t->effectSample_ = effectSample;
    t->effectSampleSelector_ = effectSampleSelector;
    t->effectStatType_ = effectStatType;
    return t;
}

eng::RefPtr<PassiveTrigger> PassiveTrigger::create(const PassiveTrigger* other) {
    if (!other) return nullptr;
    return eng::makeRef<PassiveTrigger>(*other);
}

// The Ref base is default-constructed instead of copied, so the copy takes over none of its state
// from the source. Fields are listed by hand: a new one left out here would silently keep its
// default in every copy.
PassiveTrigger::PassiveTrigger(const PassiveTrigger& other)
    : eng::Ref(),
      id_(other.id_),
      passiveName_(other.passiveName_),
      trigger_(other.trigger_),
      normalStat_(other.normalStat_),
      targetStat_(other.targetStat_),
      targetSelector_(other.targetSelector_),
      sampleStat_(other.sampleStat_),
      sampleSelector_(other.sampleSelector_),
      statType_(other.statType_),
      minus_(other.minus_),
      effectType_(other.effectType_),
      effectStat_(other.effectStat_),
      turn_(other.turn_),
      effectSelector_(other.effectSelector_),
      effectSample_(other.effectSample_),
      effectSampleSelector_(other.effectSampleSelector_),
      effectStatType_(other.effectStatType_) {}

TargetStat PassiveTrigger::getSampleOf(int which) const {
    if (which == 0) return sampleStat_;
    if (which == 1) return effectSample_;
    return STAT_NONE;
}

float PassiveTrigger::getResultStatFor(float sampled, int which) const {
    // The flag chooses between scaling and adding. With a normal stat of 0.5 and a sampled 20,
    // multiplying gives 10 and adding gives 20.5.
    if (which == 0) return statType_ ? normalStat_ * sampled : normalStat_ + sampled;
    if (which == 1) return effectStatType_ ? effectStat_ * sampled : effectStat_ + sampled;
    return 0.0f;
}

float PassiveTrigger::getResultStat(const Character* c, int which) const {
    if (which != 0 && which != 1) return 0.0f;
    // A missing character samples as 0, so a multiplying part yields 0 while an adding part still
    // yields its fixed amount.
    float v = c ? static_cast<float>(c->getSampleStat(getSampleOf(which))) : 0.0f;
    return getResultStatFor(v, which);
}

void PassiveTrigger::activationTrigger(Character* owner, Character* opponent) {
    // Both characters are passed on as TriggerSide pointers, which needs the full Character type
    // included above.
    activate(owner, opponent);
}

// Changes only the two sides, never the passive itself, so the same object can fire repeatedly.
// Without an owner nothing happens, but the opponent may be null.
void PassiveTrigger::activate(TriggerSide* owner, TriggerSide* opponent) const {
    if (!owner) return;
    // Tested before the other columns are read, so for this id the stat and effect values have no
    // influence.
    if (id_ == SHUFFLE_TRIGGER_ID) {
        // The adventurer's card row is shuffled and laid out again against
        // the owner, the room's monster; on the adventurer's own gear nothing happens.
        if (opponent && opponent->isAdventurer()) opponent->reshuffleAgainst(*owner);
        return;
    }
    // Treats an absent side as a stat of 0, so a part that samples a missing opponent can still
    // act on the owner.
    auto sample = [](const TriggerSide* side, TargetStat stat) {
        return side ? static_cast<float>(side->sampleStat(stat)) : 0.0f;
    };

    // The stat part.
    TriggerSide* sampled = sampleSelector_ ? opponent : owner;
    // Null when the part aims at a missing opponent; the stat part is then skipped, yet the effect
    // part below may still reach the owner.
    TriggerSide* target = targetSelector_ ? opponent : owner;
    float r = getResultStatFor(sample(sampled, sampleStat_), 0);
    if (target) {
        switch (targetStat_) {
            case STAT_HP: {
                // The cast drops the fraction toward zero: 7.8 changes the hit points by 7.
                int change = static_cast<int>(r);
                if (minus_) {
                    // Adding the defence back makes the loss exactly r.
                    target->loseHp(static_cast<int>(r + static_cast<float>(target->totalDef())), 0);
                    target->showHpChange(-change);
                } else {
                    target->gainHp(change);
                    target->showHpChange(change);
                }
                target->showNumbers();
                break;
            }
            case STAT_BREAK_WEAPON:
                // Wear only ever goes one way: without the minus flag a weapon or shield passive
                // does nothing in this part.
                if (minus_) {
                    target->wearHand(static_cast<int>(r), false);
                    target->showNumbers();
                }
                break;
            case STAT_BREAK_SHIELD:
                if (minus_) target->wearHand(static_cast<int>(r), true);
                break;
            default:
                break;
        }
    }

    // The effect part.
    TriggerSide* effectSampled = effectSampleSelector_ ? opponent : owner;
    TriggerSide* effectTarget = effectSelector_ ? opponent : owner;
    // Sampled only now, after the stat part has acted, so the effect's strength is taken from the
    // sides as that part left them. Moving this line up could change the result.
    float r2 = getResultStatFor(sample(effectSampled, effectSample_), 1);
    if (!effectTarget) return;
    // The strength is cut to a whole number, and the turn count is handed over unchanged. With no
    // effect type this step is skipped, but the target's numbers are still refreshed.
    if (effectType_ != EFFECT_NONE) effectTarget->takeEffect(static_cast<int>(r2), turn_, effectType_);
    effectTarget->showNumbers();
}

// Takes a plain int, so a value outside the enum is accepted and gives an empty string, never
// null.
const char* PassiveTrigger::getTriggerWords(int trigger) {
    switch (trigger) {
        case TRIGGER_MEET_ENEMY:
            return "when you meet enemy";
        case TRIGGER_MEET_BOSS:
            return "when you meet boss";
        case TRIGGER_TURN_END:
            return "when you finish the turn";
        case TRIGGER_ATTACK:
            return "everytime you attack";
        case TRIGGER_ATTACKED:
            return "everytime you are attacked";
        default:
            return "";
    }
}
