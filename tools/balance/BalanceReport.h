#pragma once

#include "battle/RunPolicy.h"

#include <cstdint>
#include <string>
#include <vector>

class SimulationSave;
struct sqlite3;

// The balance report (docs/BALANCE.md): the simulator's figures for every
// stage of every dungeon in the order the quests lead through them, the
// daily dungeons and the first blocks of the infinity tower, played by each
// of the three classes with the Auto deck the deck page builds from a fresh
// save's inventory and by both policies; a table per dungeon (clear rate,
// gold per attempt, upkeep per run, net gold), the first stage where each
// class's clear rate falls under a quarter, and the replays of the
// best-paying stage it takes to earn the price of a gear pack. It reads the
// game's data only through the simulator and the save's dictionary rows.
class BalanceReport {
public:
    static constexpr double HARD_BAR = 0.25;  // a clear rate under this is where a class stops
    static constexpr int GEAR_PACK_PRICE = 500;

    // The figures of one way of playing a place.
    struct Figures {
        bool played = false;
        double clearRate = 0, low = 0, high = 0;
        double rooms = 0;  // mean rooms reached
        int roomCount = 0;
        double gold = 0;    // per attempt
        double upkeep = 0;  // gold per run
        double net = 0;     // gold per attempt less the upkeep
    };
    // One place played by one class and policy: a dungeon stage's first
    // clear and replay, or a tower block (first only).
    struct Row {
        int group = 0;  // the dungeon (or the tower) it belongs to
        int order = 0;  // its place in the progression
        std::string place;
        std::string name;
        std::string adventurer;
        RunPolicy::Kind policy = RunPolicy::GREEDY;
        Figures first, replay;
    };
    struct Group {
        std::string title;
        enum Kind { DUNGEON, DAILY, TOWER } kind = DUNGEON;
    };
    struct Settings {
        int runs = 1000;
        uint64_t seed = 1;
        std::vector<int> towerFloors = {1, 6, 11, 16};
        std::vector<int> dungeons;  // the dungeons and daily dungeons to play; empty: every one
    };

    // Plays every place on the save (a fresh one); false with a reason.
    bool gather(const SimulationSave& save, const Settings& settings, std::string& error);
    const std::vector<Row>& getRows() const { return rows_; }
    std::string markdown() const;

    // ---- The summary's rules ------------------------------------------------------
    // The dungeons with stages in the order the quests lead through them: the
    // main quests' chain from its start, then the side quests', then the
    // wanted posters' (each by id), then any other (by id); daily dungeons
    // are left out.
    static std::vector<int> progression(sqlite3* db, const std::vector<int>& withStages,
                                        const std::vector<int>& daily);
    // The first dungeon stage in progression order whose first-clear rate
    // for the class and policy is under the bar; none when it never is.
    static const Row* firstUnder(const std::vector<Row>& rows, const std::vector<Group>& groups,
                                 const std::string& adventurer, RunPolicy::Kind policy, double bar);
    // The stage of the kind (dungeons or daily dungeons) whose replay pays
    // the most net gold per attempt; none when no replay was played.
    static const Row* bestPaying(const std::vector<Row>& rows, const std::vector<Group>& groups,
                                 const std::string& adventurer, RunPolicy::Kind policy, Group::Kind kind);
    // Attempts to earn the price at the net gold given; -1 when they never would.
    static int attemptsFor(int price, double net);

private:
    std::string summary() const;
    std::string groupTable(size_t group) const;

    Settings settings_;
    std::vector<Group> groups_;
    std::vector<Row> rows_;
    std::vector<std::string> adventurers_;  // the classes as the save names them
    std::vector<int> deckSizes_;
};
