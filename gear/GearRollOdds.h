#pragma once

#include <vector>

// One roll a newly owned gear makes: count distinct stat bonuses drawn from
// the TB_GEAR_PASSIVE_STAT pool of a tier.
struct StatRoll {
    int tier = 0;
    int count = 0;
    bool operator==(const StatRoll& other) const { return tier == other.tier && count == other.count; }
};

// The odds of the stat bonuses a gear gets when it is acquired, one table per
// gear tier. A tier makes a first draw that picks a band (how many bonuses)
// and, within the band, a second draw in 0..99 that picks the bonus tiers;
// a band may make no second draw and give nothing (half the tier-5 gear gets
// no bonus). Tiers without a table get nothing. The database manager only
// stores what the rolls give.
//
//   for (const StatRoll& roll : GearRollOdds::drawRolls(gear->getTier())) ...
class GearRollOdds {
public:
    // The rolls for the tier and the two draws (the second is ignored by a
    // band without one). Draws outside a tier's ranges give nothing.
    static std::vector<StatRoll> rollsFor(int gearTier, int first, int second);
    // The largest first draw of the tier (its draw is 0..this), -1 for a tier
    // without bonuses; and the largest second draw after a first one, -1 when
    // that band makes none.
    static int firstDrawMax(int gearTier);
    static int secondDrawMax(int gearTier, int first);
    // Draws through eng::Random (first, then second when the band has one)
    // and gives the rolls.
    static std::vector<StatRoll> drawRolls(int gearTier);
};
