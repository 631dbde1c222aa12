#include "tools/balance/BalanceReport.h"

#include "app/SimulationReport.h"
#include "app/SimulationSave.h"
#include "app/Simulator.h"
#include "battle/RunCatalogLoader.h"
#include "battle/TowerLadder.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

const char* const kClasses[] = {"barbarian", "assassin", "mage"};
const RunPolicy::Kind kPolicies[] = {RunPolicy::GREEDY, RunPolicy::SKILLED};

std::string fixed(double v, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

std::string percent(double v) {
    return fixed(v * 100.0, 1) + "%";
}

BalanceReport::Figures figuresOf(const SimulationReport::Tally& t) {
    BalanceReport::Figures f;
    f.played = t.runs > 0;
    f.clearRate = t.clearRate();
    t.interval(f.low, f.high);
    f.rooms = t.perRun(t.roomsReached);
    f.roomCount = t.rooms;
    f.gold = t.perRun(t.gold);
    f.upkeep = t.upkeepPerRun();
    f.net = t.netGoldPerAttempt();
    return f;
}

// The ids of a query's first column, in row order.
std::vector<int> ids(sqlite3* db, const std::string& sql) {
    std::vector<int> out;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return out;
    while (sqlite3_step(statement) == SQLITE_ROW) out.push_back(sqlite3_column_int(statement, 0));
    sqlite3_finalize(statement);
    return out;
}

// "%d cards" of the title's "... deck (N cards) ...", 0 when it has none.
int deckSizeIn(const std::string& title) {
    size_t at = title.find(" deck (");
    if (at == std::string::npos) return 0;
    return std::atoi(title.c_str() + at + 7);
}

}  // namespace

std::vector<int> BalanceReport::progression(sqlite3* db, const std::vector<int>& withStages,
                                            const std::vector<int>& daily) {
    std::set<int> wanted(withStages.begin(), withStages.end());
    for (int d : daily) wanted.erase(d);
    std::vector<int> order;
    auto add = [&](int dungeon) {
        if (wanted.count(dungeon) && std::find(order.begin(), order.end(), dungeon) == order.end())
            order.push_back(dungeon);
    };
    // The main quests' chain: from the one no quest leads to, each main quest after the one before.
    std::vector<int> start = ids(db, "select ID from TB_QUEST where TYPE=0 and PREV_ID is null order by ID");
    std::set<int> seen;
    for (int quest = start.empty() ? -1 : start.front(); quest >= 0 && !seen.count(quest);) {
        seen.insert(quest);
        for (int dungeon : ids(db, "select DUNGEON_ID from TB_QUEST where ID=" + std::to_string(quest)))
            add(dungeon);
        std::vector<int> next = ids(
            db, "select ID from TB_QUEST where TYPE=0 and PREV_ID=" + std::to_string(quest) + " order by ID");
        quest = next.empty() ? -1 : next.front();
    }
    for (int dungeon : ids(db, "select DUNGEON_ID from TB_QUEST where TYPE=1 order by ID")) add(dungeon);
    for (int dungeon : ids(db, "select DUNGEON_ID from TB_QUEST where TYPE=2 order by ID")) add(dungeon);
    for (int dungeon : withStages) add(dungeon);
    return order;
}

bool BalanceReport::gather(const SimulationSave& save, const Settings& settings, std::string& error) {
    settings_ = settings;
    groups_.clear();
    rows_.clear();
    adventurers_.clear();
    deckSizes_.clear();
    RunCatalogLoader loader(save.getConnection());
    std::vector<RunCatalogLoader::DungeonFacts> dungeons = loader.loadDungeons();
    std::vector<int> daily = loader.loadDailyDungeonIDs();
    std::vector<int> withStages;
    for (const RunCatalogLoader::DungeonFacts& d : dungeons)
        if (!d.stages.empty()) withStages.push_back(d.id);
    std::vector<int> order = progression(save.getConnection(), withStages, daily);
    for (int d : daily)
        if (std::find(withStages.begin(), withStages.end(), d) != withStages.end()) order.push_back(d);
    if (!settings.dungeons.empty())
        order.erase(std::remove_if(order.begin(), order.end(),
                                   [&](int d) {
                                       return std::find(settings.dungeons.begin(), settings.dungeons.end(),
                                                        d) == settings.dungeons.end();
                                   }),
                    order.end());

    auto play = [&](const std::string& where, Row row) {
        for (const char* cls : kClasses) {
            for (RunPolicy::Kind policy : kPolicies) {
                Simulator::Options options;
                options.where = where;
                options.runs = settings.runs;
                options.seed = settings.seed;
                options.policy = policy;
                options.adventurer = cls;
                options.classBit = Simulator::classBitOf(cls);
                options.deck = Simulator::DECK_AUTO;
                SimulationReport report;
                std::string placeName, adventurer, deck;
                if (!Simulator::simulate(options, save, report, placeName, adventurer, deck, error)) {
                    error = where + " (" + cls + "): " + error;
                    return false;
                }
                if (std::find(adventurers_.begin(), adventurers_.end(), adventurer) == adventurers_.end()) {
                    adventurers_.push_back(adventurer);
                    deckSizes_.push_back(deckSizeIn(report.title));
                }
                row.adventurer = adventurer;
                row.policy = policy;
                row.place = placeName;
                row.first = report.tallies.size() > 0 ? figuresOf(report.tallies[0]) : Figures{};
                row.replay = report.tallies.size() > 1 ? figuresOf(report.tallies[1]) : Figures{};
                rows_.push_back(row);
            }
        }
        return true;
    };

    int step = 0;
    for (int id : order) {
        auto facts = std::find_if(dungeons.begin(), dungeons.end(),
                                  [id](const RunCatalogLoader::DungeonFacts& d) { return d.id == id; });
        if (facts == dungeons.end()) continue;
        bool isDaily = std::find(daily.begin(), daily.end(), id) != daily.end();
        groups_.push_back(
            {facts->name + " (dungeon " + std::to_string(id) + ")", isDaily ? Group::DAILY : Group::DUNGEON});
        for (size_t s = 0; s < facts->stages.size(); ++s) {
            Row row;
            row.group = static_cast<int>(groups_.size()) - 1;
            row.order = step++;
            row.name = facts->stages[s].name;
            if (!play((isDaily ? "daily:" : "dungeon:") + std::to_string(id) + ":" + std::to_string(s), row))
                return false;
        }
    }
    groups_.push_back({"Tower of ordeal", Group::TOWER});
    for (int floor : settings.towerFloors) {
        Row row;
        row.group = static_cast<int>(groups_.size()) - 1;
        row.order = step++;
        row.name = "Floors " + std::to_string(TowerLadder::startFloor(floor - 1)) + "-" +
                   std::to_string(TowerLadder::blockEndFloor(floor - 1));
        if (!play("tower:" + std::to_string(floor), row)) return false;
    }
    return true;
}

const BalanceReport::Row* BalanceReport::firstUnder(const std::vector<Row>& rows,
                                                    const std::vector<Group>& groups,
                                                    const std::string& adventurer, RunPolicy::Kind policy,
                                                    double bar) {
    const Row* found = nullptr;
    for (const Row& r : rows) {
        if (r.adventurer != adventurer || r.policy != policy || !r.first.played) continue;
        if (r.group < 0 || r.group >= static_cast<int>(groups.size()) ||
            groups[static_cast<size_t>(r.group)].kind != Group::DUNGEON)
            continue;
        if (r.first.clearRate < bar && (!found || r.order < found->order)) found = &r;
    }
    return found;
}

const BalanceReport::Row* BalanceReport::bestPaying(const std::vector<Row>& rows,
                                                    const std::vector<Group>& groups,
                                                    const std::string& adventurer, RunPolicy::Kind policy,
                                                    Group::Kind kind) {
    const Row* best = nullptr;
    for (const Row& r : rows) {
        if (r.adventurer != adventurer || r.policy != policy || !r.replay.played) continue;
        if (r.group < 0 || r.group >= static_cast<int>(groups.size()) ||
            groups[static_cast<size_t>(r.group)].kind != kind)
            continue;
        if (!best || r.replay.net > best->replay.net) best = &r;
    }
    return best;
}

int BalanceReport::attemptsFor(int price, double net) {
    if (price <= 0) return 0;
    if (!(net > 0)) return -1;
    return static_cast<int>(std::ceil(static_cast<double>(price) / net - 1e-9));
}

std::string BalanceReport::summary() const {
    std::string out = "## Summary\n\n";
    out += "### Where each class stops\n\n";
    out += "The first stage, in the order the quests lead through the dungeons, whose first clear " +
           std::string("succeeds in fewer than ") + percent(HARD_BAR) + " of the runs.\n\n";
    out += "| Adventurer | Auto deck | greedy | skilled |\n|---|---|---|---|\n";
    for (size_t a = 0; a < adventurers_.size(); ++a) {
        out += "| " + adventurers_[a] + " | " + std::to_string(deckSizes_[a]) + " cards |";
        for (RunPolicy::Kind policy : kPolicies) {
            const Row* r = firstUnder(rows_, groups_, adventurers_[a], policy, HARD_BAR);
            out += r ? " " + r->name + " (`" + r->place + "`): " + percent(r->first.clearRate) + " |"
                     : " none: every stage clears " + percent(HARD_BAR) + " or more |";
        }
        out += "\n";
    }
    out += "\n### Earning a gear pack\n\n";
    out +=
        "The replay that pays the most net gold per attempt, among the dungeons' stages and among the "
        "daily dungeons' (each open on its weekdays only), with its clear rate, its net gold per attempt "
        "and the attempts it takes to earn the " +
        std::to_string(GEAR_PACK_PRICE) +
        " gold of the shop's gear pack (a fresh account starts with 1000 gold).\n\n";
    out += "| Adventurer | Policy | Best dungeon replay | Best daily replay |\n|---|---|---|---|\n";
    auto cell = [](const Row* r) {
        if (!r) return std::string("none");
        int attempts = attemptsFor(GEAR_PACK_PRICE, r->replay.net);
        return r->name + " (`" + r->place + "`): " + percent(r->replay.clearRate) + ", " +
               fixed(r->replay.net, 2) + " net, " +
               (attempts < 0 ? std::string("never pays") : std::to_string(attempts) + " attempts");
    };
    for (const std::string& adventurer : adventurers_) {
        for (RunPolicy::Kind policy : kPolicies) {
            out += "| " + adventurer + " | " + RunPolicy::getName(policy) + " | " +
                   cell(bestPaying(rows_, groups_, adventurer, policy, Group::DUNGEON)) + " | " +
                   cell(bestPaying(rows_, groups_, adventurer, policy, Group::DAILY)) + " |\n";
        }
    }
    return out + "\n";
}

std::string BalanceReport::groupTable(size_t group) const {
    const Group& g = groups_[group];
    std::string out = "### " + g.title + "\n\n";
    auto pair = [&](const Row* greedy, const Row* skilled, auto value) {
        auto one = [&](const Row* r) { return r ? value(*r) : std::string("-"); };
        return one(greedy) + " / " + one(skilled);
    };
    if (g.kind == Group::TOWER) {
        out +=
            "| Block | Adventurer | Clear rate | Rooms reached | Gold per attempt | Upkeep per run | Net "
            "gold "
            "|\n|---|---|---|---|---|---|---|\n";
    } else {
        out +=
            "| Stage | Adventurer | Clear rate, first clear | Clear rate, replay | Gold per attempt, first "
            "clear "
            "| Gold per attempt, replay | Upkeep per replay | Net gold per replay |\n"
            "|---|---|---|---|---|---|---|---|\n";
    }
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& r = rows_[i];
        if (r.group != static_cast<int>(group) || r.policy != RunPolicy::GREEDY) continue;
        // Its skilled row: the same place and adventurer.
        const Row* skilled = nullptr;
        for (const Row& s : rows_)
            if (s.place == r.place && s.adventurer == r.adventurer && s.policy == RunPolicy::SKILLED)
                skilled = &s;
        const Row* greedy = &r;
        out += "| " + r.name + " | " + r.adventurer + " | ";
        if (g.kind == Group::TOWER) {
            out += pair(greedy, skilled, [](const Row& x) { return percent(x.first.clearRate); }) + " | " +
                   pair(greedy, skilled, [](const Row& x) { return fixed(x.first.rooms, 1); }) + " of " +
                   std::to_string(r.first.roomCount) + " | " +
                   pair(greedy, skilled, [](const Row& x) { return fixed(x.first.gold, 1); }) + " | " +
                   pair(greedy, skilled, [](const Row& x) { return fixed(x.first.upkeep, 1); }) + " | " +
                   pair(greedy, skilled, [](const Row& x) { return fixed(x.first.net, 1); }) + " |\n";
        } else {
            out += pair(greedy, skilled, [](const Row& x) { return percent(x.first.clearRate); }) + " | " +
                   pair(greedy, skilled, [](const Row& x) { return percent(x.replay.clearRate); }) + " | " +
                   pair(greedy, skilled, [](const Row& x) { return fixed(x.first.gold, 1); }) + " | " +
                   pair(greedy, skilled, [](const Row& x) { return fixed(x.replay.gold, 1); }) + " | " +
                   pair(greedy, skilled, [](const Row& x) { return fixed(x.replay.upkeep, 1); }) + " | " +
                   pair(greedy, skilled, [](const Row& x) { return fixed(x.replay.net, 1); }) + " |\n";
        }
    }
    return out + "\n";
}

std::string BalanceReport::markdown() const {
    std::string out = "# Balance\n\n";
    out +=
        "Written by `tools/balance/report.sh`; do not edit it by hand, run the script again. It plays "
        "the run model (`kestrelgate --simulate`) over every stage of every dungeon, in the order the "
        "quests lead through them, the daily dungeons and the first blocks of the infinity tower, for "
        "each class with the Auto deck the deck page builds from a fresh save (as a first launch makes "
        "it: the starting inventory, the worn starting gear, no skill levels), " +
        std::to_string(settings_.runs) + " runs for each figure, seed " + std::to_string(settings_.seed) +
        ", the revival not bought. The seed data are the game's own.\n\n";
    out +=
        "- Policies (`kestrelgate --help`): *greedy* eats below half health, equips the row's best "
        "weapon, digs through the deck while its weapon is weak, and strikes every exchange; *skilled* "
        "also casts the row's most hurtful skill, heals when low, fires charged gear skills and keeps "
        "food and idle tools out of the row. Each cell reads greedy / skilled.\n";
    out +=
        "- First clear: the stage as yet uncleared (its boss, and the stage's card pack instead of gold in "
        "the last room); replay: the stage cleared before (a stage monster last, gold).\n";
    out +=
        "- Gold per attempt: the gold a run takes home, a death counting nothing (the card pack of a first "
        "clear is not counted).\n";
    out +=
        "- Upkeep per run: the cards a run used up, at the shop's price of " +
        std::to_string(SimulationReport::CARD_PRICE) +
        " gold a card: a food card is eaten once, a tool card brings " +
        std::to_string(SimulationReport::TOOL_CHARGES_PER_CARD) +
        " charges, a weapon card lasts its durability. Net gold is the gold per attempt less the upkeep.\n\n";
    out += summary();
    out += "## Dungeons\n\n";
    for (size_t g = 0; g < groups_.size(); ++g)
        if (groups_[g].kind == Group::DUNGEON) out += groupTable(g);
    out += "## Daily dungeons\n\n";
    for (size_t g = 0; g < groups_.size(); ++g)
        if (groups_[g].kind == Group::DAILY) out += groupTable(g);
    out += "## Infinity tower\n\n";
    for (size_t g = 0; g < groups_.size(); ++g)
        if (groups_[g].kind == Group::TOWER) out += groupTable(g);
    return out;
}
