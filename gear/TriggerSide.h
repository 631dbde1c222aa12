#pragma once

#include "cards/Throwable.h"

// One side of a triggered passive as the passive sees it, the owner of the
// gear or its opponent: the stats it samples, the hit points it loses or
// gains, the hand cards it wears, the status effects it takes, and how it
// shows a change. The game's characters answer it (Character), and so do a
// dungeon run's own fighters, so that the passive's rule is written once.
class TriggerSide {
public:
    virtual ~TriggerSide() = default;

    // A stat by its TargetStat number (0 for none).
    virtual int sampleStat(int sample) const = 0;
    virtual int totalDef() const = 0;
    virtual void loseHp(int phy, int mgc) = 0;
    virtual void gainHp(int n) = 0;
    // Wears a held weapon (shield true: a shield) by amount damage points.
    virtual void wearHand(int amount, bool shield) = 0;
    virtual void takeEffect(int stat, int turn, EffectType type) = 0;
    // The floating number of a change of the hit points, and the numbers shown again.
    virtual void showHpChange(int delta) = 0;
    virtual void showNumbers() = 0;
    // Whether it is the player's adventurer; only the adventurer's cards are shuffled.
    virtual bool isAdventurer() const = 0;
    // The adventurer's card row shuffled and laid out again against the owner.
    virtual void reshuffleAgainst(TriggerSide& owner) = 0;
};
