/*
 * Turns pairs of run states into totals and prints them as an aligned text table or as
 * tab-separated rows. Tally::add compares the state a run began with and the state it ended in:
 * used() matches the cards of both by key and prices what is gone, and the result joins the
 * running totals. No single run is kept; rates, averages and the interval are worked out from the
 * totals when table() or tsv() asks for them.
 */
#include "app/SimulationReport.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace {

// What a run used up of its cards: food eaten or thrown, tool charges,
// damage points of gear, and what buying them again costs. A card gone from
// the deck and the hands is used up whole.
struct Use {
    long food = 0, tools = 0, durability = 0;
    double upkeep = 0;
};

// Indexes deck and hands together, so a card that moved from one to the other during a run is
// still found under its key. The pointers lead into `s`, which must outlive the map and stay
// unchanged while it is in use.
std::map<int, const RunCard*> cardsOf(const RunState& s) {
    std::map<int, const RunCard*> cards;
    for (const RunCard& c : s.deck) cards[c.key] = &c;
    for (const std::optional<RunCard>& c : s.player.hands)
        if (c) cards[c->key] = &*c;
    return cards;
}

// Walks only the cards the run started with, so cards picked up on the way never count as used.
Use used(const RunState& start, const RunState& end) {
    Use use;
    std::map<int, const RunCard*> after = cardsOf(end);
    for (const auto& [key, before] : cardsOf(start)) {
        auto found = after.find(key);
        const RunCard* now = found == after.end() ? nullptr : found->second;
        switch (before->type) {
            case CARD_FOOD: {
                int eaten = now ? before->count - now->count : before->count;
                use.food += eaten;
                use.upkeep += eaten * SimulationReport::CARD_PRICE;
                break;
            }
            case CARD_TOOL: {
                int charges = now ? before->count - now->count : before->count;
                use.tools += charges;
                // Three charges cost 3 * 10 / 5 = 6 gold. The cast keeps fractions should the
                // price stop being a multiple of the charges.
                use.upkeep += static_cast<double>(charges) * SimulationReport::CARD_PRICE /
                              SimulationReport::TOOL_CHARGES_PER_CARD;
                break;
            }
            case CARD_GEAR: {
                int durability = before->hand ? before->hand->getPhy() + before->hand->getMgc() : 0;
                // For gear `count` is the damage taken, so it rises with wear, unlike food and
                // tools. A weapon of durability 8 that began with 3 damage and is gone wore 5
                // points, which costs 5 * 10 / 8 = 6.25 gold.
                int worn = now ? now->count - before->count : durability - before->count;
                use.durability += worn;
                // Gear without durability has no price per point, and dividing by it must be
                // avoided.
                if (durability > 0)
                    use.upkeep += static_cast<double>(worn) * SimulationReport::CARD_PRICE / durability;
                break;
            }
            default:
                break;
        }
    }
    return use;
}

std::string fixed(double v, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

std::string percent(double v) {
    return fixed(v * 100.0, 1) + "%";
}

// Text that fills or exceeds the width still gets one space, so neighbouring columns never run
// together; the rest of that line then shifts right.
std::string pad(const std::string& text, size_t width) {
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

}  // namespace

// Gold counts only for cleared runs, while rooms and used cards count for every run. Since
// perRun() divides by all runs, 100 gold in one clear out of four gives 25 per attempt.
void SimulationReport::Tally::add(const RunState& start, const RunState& end) {
    ++runs;
    bool cleared = end.outcome == RunState::CLEARED;
    if (cleared) {
        ++clears;
        gold += end.gold;
    } else {
        // Every outcome other than CLEARED is booked as a death in the room where the run ended.
        ++deathsByRoom[end.room];
    }
    roomsReached += end.room;
    if (end.revivalUsed) ++revivalsBought;
    Use use = used(start, end);
    food += use.food;
    toolCharges += use.tools;
    durability += use.durability;
    upkeep += use.upkeep;
}

// Unlike a plain margin around the rate, this keeps a useful width at the extremes: 0 clears in 10
// runs gives about 0 to 0.278. Without runs both bounds are 0.
void SimulationReport::Tally::interval(double& low, double& high) const {
    low = high = 0.0;
    if (runs <= 0) return;
    const double z = 1.96;
    double n = runs;
    double p = clearRate();
    double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    low = std::max(0.0, centre - half);
    high = std::min(1.0, centre + half);
}

std::string SimulationReport::Tally::deaths() const {
    std::string text;
    for (const auto& [room, n] : deathsByRoom) {
        if (!text.empty()) text += ",";
        text += std::to_string(room) + ":" + fixed(runs > 0 ? static_cast<double>(n) / runs : 0.0, 3);
    }
    return text.empty() ? "-" : text;
}

std::string SimulationReport::table() const {
    const size_t label = 28;
    const size_t column = 26;
    std::string out = title + "\n";
    out += pad("", label);
    for (const Tally& t : tallies) out += pad(t.mode + (t.revival ? ", revival" : ""), column);
    out += "\n";
    // Prints one line of the table: `value` is called once per tally, in the order of the heading
    // above, which keeps figures under their column.
    auto row = [&](const std::string& name, auto value) {
        out += pad(name, label);
        for (const Tally& t : tallies) out += pad(value(t), column);
        out += "\n";
    };
    row("clear rate (95% interval)", [](const Tally& t) {
        double low, high;
        t.interval(low, high);
        return percent(t.clearRate()) + " (" + percent(low) + "-" + percent(high) + ")";
    });
    row("mean rooms reached",
        [](const Tally& t) { return fixed(t.perRun(t.roomsReached), 1) + " of " + std::to_string(t.rooms); });
    row("gold per attempt", [](const Tally& t) { return fixed(t.perRun(t.gold), 2); });
    row("food used per run", [](const Tally& t) { return fixed(t.perRun(t.food), 2); });
    row("tool charges per run", [](const Tally& t) { return fixed(t.perRun(t.toolCharges), 2); });
    row("weapon durability per run", [](const Tally& t) { return fixed(t.perRun(t.durability), 2); });
    row("upkeep per run (gold)", [](const Tally& t) { return fixed(t.upkeepPerRun(), 2); });
    row("net gold per attempt", [](const Tally& t) { return fixed(t.netGoldPerAttempt(), 2); });
    bool anyRevival = false;
    for (const Tally& t : tallies) anyRevival = anyRevival || t.revival;
    if (anyRevival)
        row("revivals bought per run", [](const Tally& t) { return fixed(t.perRun(t.revivalsBought), 2); });
    out += "deaths by room (share of the runs)\n";
    for (const Tally& t : tallies) {
        std::string text;
        for (const auto& [room, n] : t.deathsByRoom) {
            if (!text.empty()) text += "  ";
            text += std::to_string(room) + ": " + percent(t.runs > 0 ? static_cast<double>(n) / t.runs : 0.0);
        }
        // The two leading spaces are taken off the label width, so the text starts in the same
        // column as the figures above.
        out += "  " + pad(t.mode + (t.revival ? ", revival" : ""), label - 2) +
               (text.empty() ? "none" : text) + "\n";
    }
    return out;
}

std::string SimulationReport::tsvHeader() {
    return "place\tadventurer\tpolicy\tdeck\tmode\trevival\truns\tclears\tclear_rate\tclear_rate_low\t"
           "clear_rate_high\tmean_rooms\trooms\tgold_per_attempt\tfood_per_run\ttool_charges_per_run\t"
           "durability_per_run\tupkeep_per_run\tnet_gold_per_attempt\trevivals_per_run\tdeaths_by_room";
}

// The order of the fields must match tsvHeader() column by column; a field added here needs its
// name there in the same position.
std::string SimulationReport::tsv(const std::string& place, const std::string& adventurer,
                                  const std::string& policy, const std::string& deck) const {
    std::string out;
    for (const Tally& t : tallies) {
        double low, high;
        t.interval(low, high);
        out += place + "\t" + adventurer + "\t" + policy + "\t" + deck + "\t" + t.mode + "\t" +
               (t.revival ? "1" : "0") + "\t" + std::to_string(t.runs) + "\t" + std::to_string(t.clears) +
               "\t" + fixed(t.clearRate(), 4) + "\t" + fixed(low, 4) + "\t" + fixed(high, 4) + "\t" +
               fixed(t.perRun(t.roomsReached), 2) + "\t" + std::to_string(t.rooms) + "\t" +
               fixed(t.perRun(t.gold), 3) + "\t" + fixed(t.perRun(t.food), 3) + "\t" +
               fixed(t.perRun(t.toolCharges), 3) + "\t" + fixed(t.perRun(t.durability), 3) + "\t" +
               fixed(t.upkeepPerRun(), 3) + "\t" + fixed(t.netGoldPerAttempt(), 3) + "\t" +
               fixed(t.perRun(t.revivalsBought), 3) + "\t" + t.deaths() + "\n";
    }
    return out;
}
