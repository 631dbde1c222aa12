#pragma once

#include "cards/Throwable.h"

#include "engine/Ref.h"
#include "engine/RefPtr.h"

// One active status effect on a character: its strength, the turns it has
// left and its kind (stun, poison, bleeding, healing, stat ups and downs).
class StatusEffect : public eng::Ref {
public:
    static eng::RefPtr<StatusEffect> create(int stat, int turn, EffectType type);

    StatusEffect(int stat, int turn, EffectType type) : stat_(stat), turn_(turn), type_(type) {}

    int getStat() const { return stat_; }
    void setStat(int stat) { stat_ = stat; }
    int getTurn() const { return turn_; }
    void setTurn(int turn) { turn_ = turn; }
    EffectType getType() const { return type_; }
    void setType(EffectType type) { type_ = type; }

    void decTurn() { --turn_; }  // no floor

private:
    int stat_ = 0;
    int turn_ = 0;
    EffectType type_ = EFFECT_NONE;
};
