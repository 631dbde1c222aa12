#pragma once

#include "battle/RunState.h"

#include <map>
#include <string>
#include <vector>

// The figures of a batch of simulated runs, and their table: for each way
// the place was played (a first clear or a replay, with or without the
// revival) the clear rate with its 95% interval, the rooms reached, where
// the runs died, the gold an attempt takes home, and what a run used up
// (food cards, tool charges, weapon durability) with the gold it costs to
// buy again at the shop's price of a card (10 gold a copy: a food card is
// eaten once, a tool card brings 5 charges, a weapon its whole durability),
// as a table for people or as tab-separated rows under a header line for
// tools.
class SimulationReport {
public:
    static constexpr int CARD_PRICE = 10;
    static constexpr int TOOL_CHARGES_PER_CARD = 5;

    // The figures of one way of playing.
    struct Tally {
        std::string mode;  // "first", "replay", "block"
        bool revival = false;
        int rooms = 0;  // the rooms of a run
        int runs = 0;
        int clears = 0;
        long roomsReached = 0;
        long gold = 0;
        long food = 0;
        long toolCharges = 0;
        long durability = 0;
        double upkeep = 0;  // gold
        int revivalsBought = 0;
        std::map<int, int> deathsByRoom;

        // One run, from the state it started with to the state it ended in.
        void add(const RunState& start, const RunState& end);
        double clearRate() const { return runs > 0 ? static_cast<double>(clears) / runs : 0.0; }
        // The 95% Wilson interval of the clear rate.
        void interval(double& low, double& high) const;
        double perRun(long total) const { return runs > 0 ? static_cast<double>(total) / runs : 0.0; }
        double upkeepPerRun() const { return runs > 0 ? upkeep / runs : 0.0; }
        // The gold an attempt takes home less what it used up.
        double netGoldPerAttempt() const { return perRun(gold) - upkeepPerRun(); }
        // "3:0.041,4:0.020" of the deaths by room, as fractions of the runs.
        std::string deaths() const;
    };

    std::string title;
    std::vector<Tally> tallies;

    std::string table() const;
    std::string tsv(const std::string& place, const std::string& adventurer, const std::string& policy,
                    const std::string& deck) const;
    static std::string tsvHeader();
};
