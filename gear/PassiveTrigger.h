#pragma once

#include "cards/Throwable.h"

#include "engine/Ref.h"
#include "engine/RefPtr.h"

#include <string>

class Character;
class TriggerSide;

// The battle events that fire triggered passives (TB_GEAR_PASSIVE_TRIGGER.TRIGGER).
enum Trigger : int {
    TRIGGER_MEET_ENEMY = 21,  // the adventurer enters a monster room other than the boss room
    TRIGGER_MEET_BOSS = 22,   // the adventurer meets the stage's boss in the last room
    TRIGGER_TURN_END = 35,    // the end of every fight turn, both sides
    TRIGGER_ATTACK = 40,      // no battle event fires it
    TRIGGER_ATTACKED = 41,    // the adventurer hits a monster: the monster's gear fires
};

// A triggered passive of a dictionary gear: on its battle event it changes
// the hit points of the owner or of the opponent, wears the target's
// hand-held weapons or shields, and/or gives a status effect, with amounts
// that may be sampled from either side's stats. The value columns mirror a
// card's throw part; the effect strength may be sampled as well.
class PassiveTrigger : public eng::Ref {
public:
    // The trigger whose id is this shuffles the adventurer's card row instead.
    static constexpr int SHUFFLE_TRIGGER_ID = 7474;

    static eng::RefPtr<PassiveTrigger> create(int id, const std::string& name, Trigger trigger,
                                              float normalStat, TargetStat targetStat, bool targetSelector,
                                              TargetStat sampleStat, bool sampleSelector, bool statType,
                                              bool minus, EffectType effectType, float effectStat, int turn,
                                              bool effectSelector, TargetStat effectSample,
                                              bool effectSampleSelector, bool effectStatType);
    static eng::RefPtr<PassiveTrigger> create(const PassiveTrigger* other);

    PassiveTrigger() = default;
    PassiveTrigger(const PassiveTrigger& other);
    PassiveTrigger& operator=(const PassiveTrigger&) = delete;

    // The stat part (which 0) or the effect part (which 1) sampled on c; 0 for other values.
    float getResultStat(const Character* c, int which) const;
    // The stat a part samples (STAT_NONE for other values of which), and the
    // part's value for the sampled stat's value.
    TargetStat getSampleOf(int which) const;
    float getResultStatFor(float sampled, int which) const;
    // Applies the trigger for its owner against the opponent (which may be missing).
    void activationTrigger(Character* owner, Character* opponent);
    // The same for any two sides that answer the passive's questions.
    void activate(TriggerSide* owner, TriggerSide* opponent) const;

    // The detail view's words for a trigger value, empty for an unknown one.
    static const char* getTriggerWords(int trigger);

    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    const std::string& getPassiveName() const { return passiveName_; }
    void setPassiveName(const std::string& name) { passiveName_ = name; }
    Trigger getTrigger() const { return trigger_; }
    void setTrigger(Trigger trigger) { trigger_ = trigger; }
    float getNormalStat() const { return normalStat_; }
    void setNormalStat(float v) { normalStat_ = v; }
    TargetStat getTargetStat() const { return targetStat_; }
    void setTargetStat(TargetStat v) { targetStat_ = v; }
    bool getTargetSelector() const { return targetSelector_; }
    void setTargetSelector(bool v) { targetSelector_ = v; }
    TargetStat getSampleStat() const { return sampleStat_; }
    void setSampleStat(TargetStat v) { sampleStat_ = v; }
    bool getSampleSelector() const { return sampleSelector_; }
    void setSampleSelector(bool v) { sampleSelector_ = v; }
    bool getStatType() const { return statType_; }
    void setStatType(bool v) { statType_ = v; }
    bool getMinus() const { return minus_; }
    void setMinus(bool v) { minus_ = v; }
    EffectType getEffectType() const { return effectType_; }
    void setEffectType(EffectType v) { effectType_ = v; }
    float getEffectStat() const { return effectStat_; }
    void setEffectStat(float v) { effectStat_ = v; }
    int getTurn() const { return turn_; }
    void setTurn(int v) { turn_ = v; }
    bool getEffectSelector() const { return effectSelector_; }
    void setEffectSelector(bool v) { effectSelector_ = v; }
    TargetStat getEffectSample() const { return effectSample_; }
    void setEffectSample(TargetStat v) { effectSample_ = v; }
    bool getEffectSampleSelector() const { return effectSampleSelector_; }
    void setEffectSampleSelector(bool v) { effectSampleSelector_ = v; }

private:
    int id_ = -1;
    std::string passiveName_;
    Trigger trigger_ = TRIGGER_ATTACK;
    float normalStat_ = 0.0f;
    TargetStat targetStat_ = STAT_NONE;
    bool targetSelector_ = false;  // true: the opponent, false: the owner
    TargetStat sampleStat_ = STAT_NONE;
    bool sampleSelector_ = false;
    bool statType_ = false;  // true: multiply
    bool minus_ = false;
    EffectType effectType_ = EFFECT_NONE;
    float effectStat_ = 0.0f;
    int turn_ = 0;
    bool effectSelector_ = false;
    TargetStat effectSample_ = STAT_NONE;
    bool effectSampleSelector_ = false;
    bool effectStatType_ = false;
};
