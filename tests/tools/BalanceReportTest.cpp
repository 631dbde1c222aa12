// The balance report: the dungeons in the order the quests lead through them,
// the summary's rules (where a class stops, the best-paying replay, the
// attempts a price takes), and a whole report of a few runs on a fresh save.
#include "support/HeadlessFixture.h"

#include "app/SimulationSave.h"
#include "tools/balance/BalanceReport.h"

#include <string>
#include <vector>

namespace {

using BalanceRun = HeadlessFixture;

BalanceReport::Row row(int group, int order, const std::string& place, const std::string& who,
                       RunPolicy::Kind policy, double firstClear, double replayNet) {
    BalanceReport::Row r;
    r.group = group;
    r.order = order;
    r.place = place;
    r.name = place;
    r.adventurer = who;
    r.policy = policy;
    r.first.played = true;
    r.first.clearRate = firstClear;
    r.replay.played = true;
    r.replay.net = replayNet;
    return r;
}

}  // namespace

TEST_F(BalanceRun, TheDungeonsComeInTheOrderTheQuestsLeadThroughThem) {
    SimulationSave save;
    std::string error;
    ASSERT_TRUE(save.open(dataDir() + "none", error)) << error;
    std::vector<int> withStages = {8,    11,   12,   16,   19,   101,  103,      110,  120,
                                   210,  220,  310,  1000, 1001, 1002, 1003,     1004, 1005,
                                   1006, 1007, 1008, 5000, 5001, 5002, 19721121, 77};
    std::vector<int> order = BalanceReport::progression(save.getConnection(), withStages, {5000, 5001, 5002});
    // The guide quest's dungeon, the main chain, the side quests, the wanted posters, then any other.
    std::vector<int> expected = {19721121, 12,  19,  1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008,
                                 120,      110, 220, 103,  101,  210,  310,  16,   11,   8,    77};
    EXPECT_EQ(order, expected);
}

TEST(BalanceRules, WhereAClassStopsAndWhatPaysBest) {
    using G = BalanceReport::Group;
    std::vector<G> groups = {
        {"guide", G::DUNGEON}, {"cave", G::DUNGEON}, {"daily", G::DAILY}, {"tower", G::TOWER}};
    const auto greedy = RunPolicy::GREEDY;
    const auto skilled = RunPolicy::SKILLED;
    std::vector<BalanceReport::Row> rows = {
        row(1, 4, "cave 3", "Mage", greedy, 0.10, 3.0),      row(1, 2, "cave 1", "Mage", greedy, 0.60, 9.0),
        row(1, 3, "cave 2", "Mage", greedy, 0.24, 12.0),     row(0, 1, "guide", "Mage", greedy, 0.99, 2.0),
        row(2, 5, "daily 1", "Mage", greedy, 0.05, 30.0),  // daily: no stop, its own best
        row(3, 6, "tower 1", "Mage", greedy, 0.01, 50.0),  // tower: neither
        row(1, 2, "cave 1", "Mage", skilled, 0.90, -1.0),    row(1, 3, "cave 2", "Mage", skilled, 0.80, -4.0),
        row(1, 3, "cave 2", "Babarian", greedy, 0.10, 20.0),
    };
    const BalanceReport::Row* stop = BalanceReport::firstUnder(rows, groups, "Mage", greedy, 0.25);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->place, "cave 2");  // the earliest under the bar, not the first listed
    EXPECT_EQ(BalanceReport::firstUnder(rows, groups, "Mage", skilled, 0.25), nullptr);
    EXPECT_EQ(BalanceReport::firstUnder(rows, groups, "Assasin", greedy, 0.25), nullptr);

    const BalanceReport::Row* best = BalanceReport::bestPaying(rows, groups, "Mage", greedy, G::DUNGEON);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->place, "cave 2");
    best = BalanceReport::bestPaying(rows, groups, "Mage", greedy, G::DAILY);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->place, "daily 1");
    best = BalanceReport::bestPaying(rows, groups, "Mage", skilled, G::DUNGEON);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->place, "cave 1");  // the least loss when none pays

    struct Case {
        int price;
        double net;
        int attempts;
    } cases[] = {{500, 25.0, 20}, {500, 24.23, 21}, {500, 0.0, -1},
                 {500, -3.0, -1}, {0, 5.0, 0},      {500, 600.0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(BalanceReport::attemptsFor(c.price, c.net), c.attempts) << c.price << " at " << c.net;
}

// A report of a few runs over some dungeons: every stage of each and every
// tower block asked for gets its row for each class and policy, under its
// dungeon's heading in the quests' order.
TEST_F(BalanceRun, AReportHoldsEveryStageOfItsDungeonsForEachClass) {
    SimulationSave save;
    std::string error;
    ASSERT_TRUE(save.open(dataDir() + "none", error)) << error;
    BalanceReport report;
    BalanceReport::Settings settings;
    settings.runs = 2;
    settings.towerFloors = {1, 6};
    settings.dungeons = {5000, 19, 12, 19721121};
    ASSERT_TRUE(report.gather(save, settings, error)) << error;
    std::string text = report.markdown();
    for (const char* heading :
         {"## Summary", "### Where each class stops", "### Earning a gear pack",
          "### Moreno Cave (dungeon 12)", "### SLIME DUNGEON (dungeon 19721121)", "## Daily dungeons",
          "### GOLEM DUNGEON (dungeon 5000)", "### Tower of ordeal"})
        EXPECT_NE(text.find(heading), std::string::npos) << heading;
    EXPECT_LT(text.find("(dungeon 19721121)"), text.find("(dungeon 12)"));
    EXPECT_LT(text.find("(dungeon 12)"), text.find("(dungeon 19)"));
    for (const char* line :
         {"| Moreno Cave 5 | Babarian |", "| Moreno Cave 5 | Assasin |", "| Moreno Cave 5 | Mage |",
          "| Skull Cave 1 | Mage |", "| GOLEM DUNGEON 5 | Babarian |", "| Floors 6-10 | Mage |"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(text.find("| Floors 11-15 |"), std::string::npos) << "only the blocks asked for";
    // One greedy and one skilled row for every place and class.
    size_t greedy = 0, skilled = 0;
    for (const BalanceReport::Row& r : report.getRows()) (r.policy == RunPolicy::GREEDY ? greedy : skilled)++;
    EXPECT_EQ(greedy, skilled);
    EXPECT_EQ(greedy, (1u + 5u + 5u + 5u + 2u) * 3u);  // the stages and the two blocks, for three classes
    EXPECT_EQ(text.find("(dungeon 1000)"), std::string::npos) << "only the dungeons asked for";
}
