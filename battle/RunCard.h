#pragma once

#include "cards/Card.h"
#include "cards/Handable.h"
#include "cards/Throwable.h"

#include "engine/RefPtr.h"

// One card in a run, as plain values: an owned deck card (its TB_DECK row
// id, count, level and priority), a card of the tutorial's deck, or a weapon
// a monster holds. The hand and throw parts are the dictionary's and never
// change in a run; the count (charges, or damage points of gear) does. The
// key tells the cards of a run apart for whoever shows them (the row id
// cannot: the tutorial's cards share one). It answers the card rules the run
// asks, with the arithmetic the sprite card uses.
struct RunCard {
    int key = -1;    // unique within the run
    int id = -1;     // TB_DECK row; below 0 for a card that is not stored
    int refID = -1;  // TB_CARD
    int level = 1;
    int count = 0;
    int priority = 0;
    CardType type = CARD_NONE;
    int usingClass = CLASS_ALL_CARDS;
    eng::RefPtr<Handable> hand;   // may be empty
    eng::RefPtr<Throwable> toss;  // may be empty

    static constexpr int CLASS_ALL_CARDS = 1023;

    // Used up (tools and food with no charge left) or broken (gear whose
    // damage reached its durability).
    bool isDestroyed() const { return Card::isDestroyedFor(type, count, hand.get()); }
    void subCount(int n) { count = count - n < 0 ? 0 : count - n; }
    // Seconds the run waits after the card is used.
    float actionTime(bool occupantIsEvent) const { return Card::getActionTimeFor(type, occupantIsEvent); }
    // Pickable against the room: occupantType 0 a monster, 1 an event.
    bool isPickable(bool hasOccupant, int occupantType, int toolKey) const {
        return Card::isTouchableAgainst(type, refID, hasOccupant, occupantType, toolKey);
    }
    float levelledStat() const { return toss ? toss->getLevelledStat(level) : 0.0f; }
    float levelledEffectStat() const { return toss ? toss->getLevelledEffectStat(level) : 0.0f; }
    float levelledTurn() const { return toss ? toss->getLevelledTurn(level) : 0.0f; }
    // The levelled amount with the sampled stat value of whom it samples.
    float resultStat(int sampled) const {
        return toss ? toss->getResultStat(level, static_cast<float>(sampled)) : 0.0f;
    }
    bool isThrowSelf() const { return toss && toss->getType() == THROW_SELF; }
};
