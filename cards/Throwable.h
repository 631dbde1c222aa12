#pragma once

#include "engine/Ref.h"
#include "engine/RefPtr.h"

// The hit style and pacing class of a thrown card (TB_THROWABLE.TYPE).
enum ThrowableType : int {
    THROW_NORMAL = 0,  // "ui/battle_effect/normal.png" at the room
    THROW_SLASH = 1,   // "ui/battle_effect/slash.png" at the room
    THROW_ITEM = 2,    // "normal.png" at the room; the card's count changes by one
    THROW_SELF = 3,    // the card's own picture at the player; acts before the monster
};

// A stat a card or a passive changes, or samples its amount from.
enum TargetStat : int {
    STAT_NONE = 0,
    STAT_HP = 10,       // current hit points
    STAT_HP_LOST = 11,  // total hit points minus current
    STAT_HP_MAX = 12,   // total hit points
    STAT_ATK = 20,
    STAT_BREAK_WEAPON = 21,
    STAT_DEF = 22,
    STAT_BREAK_SHIELD = 23,
    STAT_MGC = 30,
    STAT_MRG = 32,
    STAT_SPD = 40,
};

// Status effects a card or a passive applies (their rules live with Character).
enum EffectType : int {
    EFFECT_NONE = 0,
    EFFECT_ATK_UP = 10,
    EFFECT_ATK_DOWN = 11,
    EFFECT_DEF_UP = 12,
    EFFECT_DEF_DOWN = 13,
    EFFECT_STUN = 14,
    EFFECT_POISON = 15,
    EFFECT_BLEEDING = 16,
    EFFECT_HEALING = 17,
    EFFECT_MGC_UP = 20,
    EFFECT_MGC_DOWN = 21,
    EFFECT_MRG_UP = 22,
    EFFECT_MRG_DOWN = 23,
};

// Which defence a card's damage passes.
enum SkillType : int {
    SKILL_PHYSICAL = 20,  // reduced by defence
    SKILL_MAGICAL = 30,   // reduced by magic resistance
};

// The thrown part of a card (a row of TB_THROWABLE): what happens when the
// card is dragged onto the room's occupant. A base amount, optionally grown
// per card level and combined with a sampled stat, changes a target stat of
// the user or of the opponent; a status effect with a strength and a number of
// turns may follow. The levelled values are plain arithmetic on the level.
class Throwable : public eng::Ref {
public:
    static eng::RefPtr<Throwable> create(ThrowableType type, float normalStat, TargetStat target,
                                         bool targetSelector, TargetStat sample, bool sampleSelector,
                                         bool statType, bool minus, EffectType effectType, int effectStat,
                                         int turn, bool effectSelector, SkillType skillType,
                                         float statPerLevel, float statusPerLevel, float turnPerLevel);

    Throwable() = default;
    Throwable(ThrowableType type, float normalStat, TargetStat target, bool targetSelector, TargetStat sample,
              bool sampleSelector, bool statType, bool minus, EffectType effectType, int effectStat, int turn,
              bool effectSelector, SkillType skillType, float statPerLevel, float statusPerLevel,
              float turnPerLevel);
    Throwable(const Throwable& other);
    Throwable& operator=(const Throwable&) = delete;

    // With L the card level: base + growth x (L - 1), in floating point.
    float getLevelledStat(int level) const;
    float getLevelledEffectStat(int level) const;
    float getLevelledTurn(int level) const;
    // The levelled amount at a card level combined with a sampled stat value:
    // multiplied when the stat type says so, else added.
    float getResultStat(int level, float sampled) const;

    ThrowableType getType() const { return type_; }
    void setType(ThrowableType type) { type_ = type; }
    float getNormalStat() const { return normalStat_; }
    void setNormalStat(float value) { normalStat_ = value; }
    TargetStat getTarget() const { return target_; }
    void setTarget(TargetStat target) { target_ = target; }
    bool getTargetSelector() const { return targetSelector_; }
    void setTargetSelector(bool opponent) { targetSelector_ = opponent; }
    TargetStat getSample() const { return sample_; }
    void setSample(TargetStat sample) { sample_ = sample; }
    bool getSampleSelector() const { return sampleSelector_; }
    void setSampleSelector(bool opponent) { sampleSelector_ = opponent; }
    bool getStatType() const { return statType_; }
    void setStatType(bool multiply) { statType_ = multiply; }
    bool getMinus() const { return minus_; }
    void setMinus(bool minus) { minus_ = minus; }
    EffectType getEffectType() const { return effectType_; }
    void setEffectType(EffectType type) { effectType_ = type; }
    int getEffectStat() const { return effectStat_; }
    void setEffectStat(int value) { effectStat_ = value; }
    int getTurn() const { return turn_; }
    void setTurn(int turn) { turn_ = turn; }
    bool getEffectSelector() const { return effectSelector_; }
    void setEffectSelector(bool opponent) { effectSelector_ = opponent; }
    SkillType getSkillType() const { return skillType_; }
    void setSkillType(SkillType type) { skillType_ = type; }
    float getStatPerLevel() const { return statPerLevel_; }
    void setStatPerLevel(float value) { statPerLevel_ = value; }
    float getStatusPerLevel() const { return statusPerLevel_; }
    void setStatusPerLevel(float value) { statusPerLevel_ = value; }
    float getTurnPerLevel() const { return turnPerLevel_; }
    void setTurnPerLevel(float value) { turnPerLevel_ = value; }

private:
    ThrowableType type_ = THROW_NORMAL;
    float normalStat_ = 0.0f;
    TargetStat target_ = STAT_NONE;
    bool targetSelector_ = false;  // false: the user, true: the opponent
    TargetStat sample_ = STAT_NONE;
    bool sampleSelector_ = false;
    bool statType_ = false;  // false: normal + sample, true: normal x sample
    bool minus_ = false;     // true: the amount is removed
    EffectType effectType_ = EFFECT_NONE;
    int effectStat_ = 0;
    int turn_ = 0;
    bool effectSelector_ = false;
    SkillType skillType_ = SKILL_PHYSICAL;
    float statPerLevel_ = 0.0f;
    float statusPerLevel_ = 0.0f;
    float turnPerLevel_ = 0.0f;
};
