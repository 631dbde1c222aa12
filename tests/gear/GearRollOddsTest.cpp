#include <gtest/gtest.h>

#include "gear/GearRollOdds.h"

#include "engine/Random.h"

#include <string>
#include <vector>

// The stat bonuses a newly acquired gear rolls, by its tier and two draws,
// at the edges of every band.

namespace {

std::string text(const std::vector<StatRoll>& rolls) {
    std::string out;
    for (const StatRoll& r : rolls)
        out += (out.empty() ? "" : " ") + std::to_string(r.tier) + "x" + std::to_string(r.count);
    return out.empty() ? "-" : out;
}

TEST(GearRollOddsTest, EachTierGivesTheBonusesOfItsBand) {
    struct Case {
        int tier, first, second;
        const char* rolls;
    } cases[] = {
        // Tier 3: first 0..4 (two in five one bonus, two in five two, one in five three).
        {3, 0, 0, "5x1"},
        {3, 1, 79, "5x1"},
        {3, 1, 80, "4x1"},
        {3, 0, 95, "4x1"},
        {3, 0, 96, "3x1"},
        {3, 1, 99, "3x1"},
        {3, 2, 0, "5x2"},
        {3, 3, 59, "5x2"},
        {3, 2, 60, "5x1 4x1"},
        {3, 3, 89, "5x1 4x1"},
        {3, 2, 90, "5x1 3x1"},
        {3, 3, 95, "5x1 3x1"},
        {3, 2, 96, "4x2"},
        {3, 3, 98, "4x2"},
        {3, 3, 99, "4x1 3x1"},
        {3, 4, 0, "5x3"},
        {3, 4, 79, "5x3"},
        {3, 4, 80, "5x2 4x1"},
        {3, 4, 97, "5x2 4x1"},
        {3, 4, 98, "5x1 4x2"},
        {3, 4, 99, "5x1 4x2"},
        // Tier 4: first 0..49 (30 one bonus, 15 two, 5 three).
        {4, 0, 0, "5x1"},
        {4, 29, 84, "5x1"},
        {4, 29, 85, "4x1"},
        {4, 0, 99, "4x1"},
        {4, 30, 0, "5x2"},
        {4, 44, 79, "5x2"},
        {4, 30, 80, "5x1 4x1"},
        {4, 44, 94, "5x1 4x1"},
        {4, 30, 95, "4x2"},
        {4, 44, 99, "4x2"},
        {4, 45, 0, "5x3"},
        {4, 49, 79, "5x3"},
        {4, 45, 80, "5x2 4x1"},
        {4, 49, 97, "5x2 4x1"},
        {4, 45, 98, "5x1 4x2"},
        {4, 49, 99, "5x1 4x2"},
        // Tier 5: half get nothing; of the rest one in five gets two.
        {5, 1, 0, "-"},
        {5, 0, 0, "5x1"},
        {5, 0, 2, "5x1"},
        {5, 0, 3, "5x2"},
        {5, 0, 4, "5x1"},
        // No table, or draws outside the ranges.
        {2, 0, 0, "-"},
        {6, 0, 0, "-"},
        {3, 5, 0, "-"},
        {4, 50, 0, "-"},
        {3, -1, 0, "-"},
        {3, 0, 100, "-"},
        {5, 0, 5, "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(GearRollOdds::rollsFor(c.tier, c.first, c.second)), c.rolls)
            << "tier " << c.tier << " draws " << c.first << ", " << c.second;
}

TEST(GearRollOddsTest, TheDrawRangesOfEachTier) {
    EXPECT_EQ(GearRollOdds::firstDrawMax(3), 4);
    EXPECT_EQ(GearRollOdds::firstDrawMax(4), 49);
    EXPECT_EQ(GearRollOdds::firstDrawMax(5), 1);
    EXPECT_EQ(GearRollOdds::firstDrawMax(1), -1);
    EXPECT_EQ(GearRollOdds::secondDrawMax(3, 4), 99);
    EXPECT_EQ(GearRollOdds::secondDrawMax(4, 0), 99);
    EXPECT_EQ(GearRollOdds::secondDrawMax(5, 0), 4);
    EXPECT_EQ(GearRollOdds::secondDrawMax(5, 1), -1);  // no second draw: nothing rolled
}

// The drawn rolls are those of the draws the generator makes, first then
// second, and only a band with a second draw makes one.
TEST(GearRollOddsTest, DrawsComeFromTheGeneratorInOrder) {
    for (int tier : {3, 4, 5}) {
        for (unsigned seed = 1; seed <= 30; ++seed) {
            eng::Random::seed(seed);
            std::vector<StatRoll> drawn = GearRollOdds::drawRolls(tier);
            eng::Random::seed(seed);
            int first = eng::Random::randomInt(0, GearRollOdds::firstDrawMax(tier));
            int secondMax = GearRollOdds::secondDrawMax(tier, first);
            int second = secondMax < 0 ? 0 : eng::Random::randomInt(0, secondMax);
            EXPECT_EQ(text(drawn), text(GearRollOdds::rollsFor(tier, first, second))) << tier << " " << seed;
            int next = eng::Random::randomInt(0, 1000000);
            eng::Random::seed(seed);
            GearRollOdds::drawRolls(tier);
            EXPECT_EQ(eng::Random::randomInt(0, 1000000), next) << "draws used, tier " << tier;
        }
    }
    eng::Random::reseedFromDevice();
}

}  // namespace
