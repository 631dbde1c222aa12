#pragma once

#include "engine/Ref.h"
#include "engine/RefPtr.h"

// Which total a gear stat bonus adds to (the SELECTOR column of the passive
// stat tables).
enum Selector_Stat : int {
    SELECT_NONE = 0,
    SELECT_HP = 1,    // maximum hit points, "Max HP + "
    SELECT_DEF = 2,   // defence, "Defense + "
    SELECT_MRG = 3,   // magic resistance, "M.Defense + "
    SELECT_ATK = 4,   // attack, "Attack + "
    SELECT_MGC = 5,   // magic power, "M.Attack + "
    SELECT_SPD = 6,   // speed, "Speed + "
    SELECT_ALL = 77,  // every total except speed, "All stats + "
};

// A rolled stat bonus of an owned gear: one entry of the pool
// TB_GEAR_PASSIVE_STAT (its tier, the stat it adds to and the range of the
// value) and the value rolled for this item when it was acquired, stored in
// TB_GEAR_INVENTORY_PASSIVE_STAT. A dictionary entry has gear id -1 and no
// rolled value yet.
class PassiveStat : public eng::Ref {
public:
    static eng::RefPtr<PassiveStat> create(int gearID, int passiveID, int tier, Selector_Stat selector,
                                           int stat, int statMin, int statMax);
    static eng::RefPtr<PassiveStat> create(const PassiveStat* other);

    PassiveStat(int gearID, int passiveID, int tier, Selector_Stat selector, int stat, int statMin,
                int statMax)
        : gearID_(gearID),
          passiveID_(passiveID),
          tier_(tier),
          selector_(selector),
          stat_(stat),
          statMin_(statMin),
          statMax_(statMax) {}

    int getGearID() const { return gearID_; }
    void setGearID(int id) { gearID_ = id; }
    int getPassiveID() const { return passiveID_; }
    void setPassiveID(int id) { passiveID_ = id; }
    int getTier() const { return tier_; }
    void setTier(int tier) { tier_ = tier; }
    Selector_Stat getSelector() const { return selector_; }
    void setSelector(Selector_Stat selector) { selector_ = selector; }
    int getStatMin() const { return statMin_; }
    void setStatMin(int v) { statMin_ = v; }
    int getStatMax() const { return statMax_; }
    void setStatMax(int v) { statMax_ = v; }

    int getStat() const { return stat_; }
    // Stores v when it lies in [statMin, statMax]; otherwise logs and stores statMin.
    void setStat(int v);
    // The value for the total of s: stat when the selector is s, or when it
    // is SELECT_ALL and s is not speed; else 0.
    int getStat(Selector_Stat s) const;

    // The shared rule of rolled and fixed bonuses.
    static int statFor(Selector_Stat own, int stat, Selector_Stat asked);
    // The display words of a selector ("Attack + "), empty for an unknown one.
    static const char* getSelectorWords(int selector);

private:
    int gearID_ = -1;
    int passiveID_ = -1;
    int tier_ = 0;
    Selector_Stat selector_ = SELECT_NONE;
    int stat_ = -1;
    int statMin_ = 0;
    int statMax_ = 0;
};
