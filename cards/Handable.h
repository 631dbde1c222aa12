#pragma once

#include "engine/Ref.h"
#include "engine/RefPtr.h"

// What a held card does: the stored number of TB_HANDABLE.TYPE.
enum HandableType : int {
    HAND_WEAPON = 0,  // phy adds attack and wears down, mgc adds magic
    HAND_SHIELD = 1,  // phy adds defence and wears down, mgc adds magic resistance
    HAND_HEAL = 2,    // food: eaten when put in a hand, heals phy
    HAND_TOOL = 3,    // phy adds attack and mgc adds magic, without wear
};

// The held part of a card (a row of TB_HANDABLE): what the card gives while
// it sits in the left or right hand. Weapons and shields wear down with the
// card's damage points; tools give their numbers unworn; food is eaten.
class Handable : public eng::Ref {
public:
    static eng::RefPtr<Handable> create(int phy, int mgc, HandableType type);

    Handable() = default;
    Handable(int phy, int mgc, HandableType type) : phy_(phy), mgc_(mgc), type_(type) {}
    Handable(const Handable& other) : eng::Ref(), phy_(other.phy_), mgc_(other.mgc_), type_(other.type_) {}
    Handable& operator=(const Handable&) = delete;

    int getPhy() const { return phy_; }
    void setPhy(int phy) { phy_ = phy; }
    int getMgc() const { return mgc_; }
    void setMgc(int mgc) { mgc_ = mgc; }
    HandableType getType() const { return type_; }
    void setType(HandableType type) { type_ = type; }

private:
    int phy_ = 0;
    int mgc_ = 0;
    HandableType type_ = HAND_WEAPON;
};
