/*
 * Creates rolled stat bonuses, checks values set later against their range, and decides which
 * totals a bonus counts toward.
 */
#include "gear/PassiveStat.h"

#include "engine/Log.h"

// The value is stored without the range check of setStat, so an entry that has no roll yet can be
// built.
eng::RefPtr<PassiveStat> PassiveStat::create(int gearID, int passiveID, int tier, Selector_Stat selector,
                                             int stat, int statMin, int statMax) {
    return eng::makeRef<PassiveStat>(gearID, passiveID, tier, selector, stat, statMin, statMax);
}

eng::RefPtr<PassiveStat> PassiveStat::create(const PassiveStat* other) {
    if (!other) return nullptr;
    return create(other->gearID_, other->passiveID_, other->tier_, other->selector_, other->stat_,
                  other->statMin_, other->statMax_);
}

// Set the range before the value. An outside value falls back to the minimum, not the nearest
// bound: with 2..5, a 9 becomes 2.
void PassiveStat::setStat(int v) {
    if (v >= statMin_ && v <= statMax_) {
        stat_ = v;
        return;
    }
    eng::log("stat init error.");
    stat_ = statMin_;
}

int PassiveStat::getStat(Selector_Stat s) const {
    return statFor(selector_, stat_, s);
}

// A SELECT_ALL bonus of 3 gives 3 for attack but 0 for speed.
int PassiveStat::statFor(Selector_Stat own, int stat, Selector_Stat asked) {
    if (own == asked) return stat;
    if (own == SELECT_ALL && asked != SELECT_SPD) return stat;
    return 0;
}

const char* PassiveStat::getSelectorWords(int selector) {
    switch (selector) {
        case SELECT_HP:
            return "Max HP + ";
        case SELECT_DEF:
            return "Defense + ";
        case SELECT_MRG:
            return "M.Defense + ";
        case SELECT_ATK:
            return "Attack + ";
        case SELECT_MGC:
            return "M.Attack + ";
        case SELECT_SPD:
            return "Speed + ";
        case SELECT_ALL:
            return "All stats + ";
        default:
            return "";
    }
}
