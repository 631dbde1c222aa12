/*
 * Turns a gear tier and two random draws into the bonuses to roll, using cumulative tables. The
 * first draw selects a band in the tier's table, and the second selects a list of rolls inside
 * that band. drawRolls supplies the random numbers, while the lookups are deterministic and answer
 * -1 or an empty list when nothing matches.
 */
#include "gear/GearRollOdds.h"

#include "engine/Random.h"

namespace {

// Second draws up to upTo (from the previous band's upTo + 1) give rolls.
struct SecondBand {
    int upTo;
    std::vector<StatRoll> rolls;
};
// First draws up to upTo pick the band; secondMax -1: no second draw, no rolls.
struct FirstBand {
    int upTo;
    int secondMax;
    std::vector<SecondBand> seconds;
};
struct TierOdds {
    int tier;
    int firstMax;
    std::vector<FirstBand> firsts;
};

// Three bonuses, as tiers 3 and 4 give them in their best band.
const std::vector<SecondBand> kThreeBonuses = {
    {79, {{5, 3}}},
    {97, {{5, 2}, {4, 1}}},
    {99, {{5, 1}, {4, 2}}},
};

// Bands must stay in ascending upTo order, since lookups take the first match, and the last upTo
// must equal the draw's maximum or the top draws give nothing. kThreeBonuses has to be defined
// above because it is copied in here during static initialization.
const std::vector<TierOdds> kOdds = {
    {3,
     4,
     {
         {1, 99, {{79, {{5, 1}}}, {95, {{4, 1}}}, {99, {{3, 1}}}}},
         {3,
          99,
          {{59, {{5, 2}}},
           {89, {{5, 1}, {4, 1}}},
           {95, {{5, 1}, {3, 1}}},
           {98, {{4, 2}}},
           {99, {{4, 1}, {3, 1}}}}},
         {4, 99, kThreeBonuses},
     }},
    {4,
     49,
     {
         {29, 99, {{84, {{5, 1}}}, {99, {{4, 1}}}}},
         {44, 99, {{79, {{5, 2}}}, {94, {{5, 1}, {4, 1}}}, {99, {{4, 2}}}}},
         {49, 99, kThreeBonuses},
     }},
    {5,
     1,
     {
         {0, 4, {{2, {{5, 1}}}, {3, {{5, 2}}}, {4, {{5, 1}}}}},
         {1, -1, {}},
     }},
};

const TierOdds* oddsOf(int gearTier) {
    for (const TierOdds& odds : kOdds)
        if (odds.tier == gearTier) return &odds;
    return nullptr;
}

// For tier 4, a first draw of 30 skips the band ending at 29 and lands in the one ending at 44.
// The pointer stays valid because kOdds never changes.
const FirstBand* bandOf(int gearTier, int first) {
    const TierOdds* odds = oddsOf(gearTier);
    if (!odds || first < 0) return nullptr;
    for (const FirstBand& band : odds->firsts)
        if (first <= band.upTo) return &band;
    return nullptr;
}

}  // namespace

int GearRollOdds::firstDrawMax(int gearTier) {
    const TierOdds* odds = oddsOf(gearTier);
    return odds ? odds->firstMax : -1;
}

int GearRollOdds::secondDrawMax(int gearTier, int first) {
    const FirstBand* band = bandOf(gearTier, first);
    return band ? band->secondMax : -1;
}

std::vector<StatRoll> GearRollOdds::rollsFor(int gearTier, int first, int second) {
    const FirstBand* band = bandOf(gearTier, first);
    if (!band || second < 0) return {};
    for (const SecondBand& seconds : band->seconds)
        if (second <= seconds.upTo) return seconds.rolls;
    return {};
}

// With tier 4, draws 40 and 85 select the band up to 44, then the entry up to 94: one tier-5 and
// one tier-4 bonus.
std::vector<StatRoll> GearRollOdds::drawRolls(int gearTier) {
    int firstMax = firstDrawMax(gearTier);
    if (firstMax < 0) return {};
    int first = eng::Random::randomInt(0, firstMax);
    int secondMax = secondDrawMax(gearTier, first);
    if (secondMax < 0) return {};
    return rollsFor(gearTier, first, eng::Random::randomInt(0, secondMax));
}
