/*
 * Runs the game's battles without a window and reports how a policy fares. main() parses the
 * arguments into Options, and simulate() opens a copy of the save, picks the adventurer and deck,
 * and builds one base state for the place. Each way of playing then starts from that base and
 * plays the same series of seeds, and its tally goes into the report. Errors travel up as false
 * with a one-line text, which main() prints before returning 2.
 */
#include "app/Simulator.h"

#include "app/SimulationSave.h"
#include "battle/DungeonRun.h"
#include "battle/RunCatalogLoader.h"
#include "battle/TowerLadder.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Takes an optional minus followed by digits alone: "+3", "3x" and "-" are all refused. `out` is
// written only on success.
bool parseInt(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty() || text.size() > 19) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (size_t k = i; k < text.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
    long long v = std::stoll(text);
    if (v < low || v > high) return false;
    out = v;
    return true;
}

// Keeps empty parts, so the number of parts is always the number of separators plus one: "tower:"
// gives "tower" and an empty string, which parseInt then refuses.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(by); at != std::string::npos; at = text.find(by, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char may hold for bytes above 127.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// `usingClass` is a set of class bits as classBitOf() gives them: 5 is 1 + 4, so barbarian and
// mage may use the card and the assassin may not.
bool isUsableBy(int usingClass, int classBit) {
    return (usingClass & classBit) != 0;
}

// The deck the deck page's Auto button builds: the cards the adventurer's
// decks hold stay; each of the weapon, skill and food decks is filled up to
// four from the front of its list (the inventory's cards the class can use,
// in the account's order); each tool stock of the inventory fills the stack
// of its tool up to five, or starts one while the tool deck holds fewer than four.
std::vector<RunCard> autoDeck(const std::vector<RunCard>& held, std::vector<RunCard> inventory,
                              int classBit) {
    // The limits only stop further filling. Held cards beyond them are not trimmed, so a deck that
    // already has more than four of a type keeps them all.
    const int deckSize = 4;
    const int stackSize = 5;
    std::vector<RunCard> byType[5];
    for (const RunCard& c : held)
        if (c.type >= CARD_GEAR && c.type <= CARD_FOOD) byType[c.type].push_back(c);
    for (RunCard& stock : inventory) {
        if (stock.type != CARD_TOOL || !isUsableBy(stock.usingClass, classBit)) continue;
        std::vector<RunCard>& tools = byType[CARD_TOOL];
        auto stack = std::find_if(tools.begin(), tools.end(),
                                  [&](const RunCard& t) { return t.refID == stock.refID; });
        if (stack != tools.end()) {
            // With 3 in the stack and 9 in stock, min(9, 5, 5 - 3) = 2 are moved, leaving 5 and 7.
            // The outer max keeps a stack already above five from being reduced.
            int fill = std::max(0, std::min({stock.count, stackSize, stackSize - stack->count}));
            stack->count += fill;
            // `inventory` is a parameter taken by value, so drawing down the stock changes neither
            // the caller's cards nor the save.
            stock.count -= fill;
        } else if (stock.count >= 1 && static_cast<int>(tools.size()) < deckSize) {
            RunCard card = stock;
            card.count = std::min(stock.count, stackSize);
            // The new stack is a copy of the stock entry but must not pass for it, so it gives up
            // the entry's id.
            card.id = -1;
            stock.count -= card.count;
            tools.push_back(card);
        }
    }
    // Tools are absent here because the loop above has dealt with them. The type is the outer
    // loop, so each deck fills in inventory order, independently of the others.
    for (CardType type : {CARD_GEAR, CARD_SKILL, CARD_FOOD})
        for (const RunCard& c : inventory)
            if (static_cast<int>(byType[type].size()) < deckSize && c.type == type &&
                isUsableBy(c.usingClass, classBit))
                byType[type].push_back(c);
    std::vector<RunCard> deck;
    for (CardType type : {CARD_GEAR, CARD_SKILL, CARD_TOOL, CARD_FOOD})
        deck.insert(deck.end(), byType[type].begin(), byType[type].end());
    return deck;
}

// The battle's own merge of the four decks: weapons, skills, tools, food.
std::vector<RunCard> merged(std::vector<RunCard> cards) {
    // The sort must be stable: cards of one type keep the order they had in their own deck, and
    // the same input always yields the same merged deck.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const RunCard& a, const RunCard& b) { return a.type < b.type; });
    return cards;
}

// Unsigned arithmetic wraps, so a large seed is no problem. Multiplying first keeps neighbouring
// seeds from sharing runs: with a plain sum, seed 1 run 1 and seed 2 run 0 would both give 3.
uint64_t runSeed(uint64_t seed, int run) {
    return seed * 0x9E3779B97F4A7C15ULL + static_cast<uint64_t>(run) + 1;
}

}  // namespace

bool Simulator::isRequested(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--simulate") == 0) return true;
    return false;
}

// The text is written by hand, so a change to the options in parse(), to their defaults or to the
// 12-card rule in simulate() has to be repeated here.
const std::vector<std::string>& Simulator::helpLines() {
    static const std::vector<std::string> lines = {
        "--simulate WHERE --runs N      no window: play N runs by a policy and print their figures; WHERE is",
        "                               dungeon:D:S (stage S of dungeon D, from 0), daily:D:S or tower:FLOOR",
        "    --seed S                   the runs' seed (default 1); the same seed repeats the same figures",
        "    --policy greedy|skilled    greedy (default): eat below half health, equip the row's best weapon",
        "                               (most attack and magic as worn) into the empty or weaker hand, while "
        "a",
        "                               hand holds a weapon of less than 5 send a skill or tool to the back,",
        "                               walk on; strike every exchange; use the event's tool when in the "
        "row.",
        "                               skilled: also casts the row's most hurtful skill when it beats the",
        "                               blow, heals below 35%, fires charged gear skills, eats below 60%",
        "    --adventurer CLASS         barbarian, assassin or mage (default: the save's selected one)",
        "    --deck auto|saved          the Auto deck of the deck page, or the save's deck (default: the",
        "                               save's when it holds 12 cards, else Auto)",
        "    --data-dir DIR             the save to read (a copy in memory; nothing is written; none: fresh)",
        "    --revive                   also play every run with the one revival bought",
        "    --format table|tsv         a table (default) or tab-separated rows under a header line",
    };
    return lines;
}

// Ignores case and also accepts the spellings "babarian" and "assasin". The result is a single bit
// for isUsableBy(); 0 means unknown, which parse() turns into an error, because simulate() reads 0
// as "use the save's adventurer".
int Simulator::classBitOf(const std::string& name) {
    std::string n = lower(name);
    if (n == "barbarian" || n == "babarian") return 1;
    if (n == "assassin" || n == "assasin") return 2;
    if (n == "mage") return 4;
    return 0;
}

// Sets only the fields that belong to the kind of place, so `out` should come in freshly made.
// Stages count from 0 and tower floors from 1. Whether the dungeon and stage exist is checked
// later, in simulate(), once the save is open.
bool Simulator::parsePlace(const std::string& where, Place& out, std::string& error) {
    std::vector<std::string> parts = split(where, ':');
    long long a = 0, b = 0;
    if (parts.size() == 3 && (parts[0] == "dungeon" || parts[0] == "daily") &&
        parseInt(parts[1], 0, 2147483647, a) && parseInt(parts[2], 0, 999, b)) {
        out.kind = RunState::DUNGEON;
        out.daily = parts[0] == "daily";
        out.dungeonID = static_cast<int>(a);
        out.stageIndex = static_cast<int>(b);
        return true;
    }
    if (parts.size() == 2 && parts[0] == "tower" && parseInt(parts[1], 1, 100000, a)) {
        out.kind = RunState::TOWER;
        out.floor = static_cast<int>(a);
        return true;
    }
    error = "--simulate: unknown place '" + where + "' (dungeon:D:S, daily:D:S or tower:FLOOR)";
    return false;
}

// Reads the arguments from left to right; an option given twice keeps its last value. Any argument
// it does not know is an error.
bool Simulator::parse(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument by moving the loop's own index, so the value is not read again
        // as an option. It does not look at the text: "--runs --seed" fails because "--seed" is no
        // number.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (arg == "--simulate") {
            if (!value(out.where)) return false;
            // Parsed only to reject a bad place early. The options keep the text, and simulate()
            // parses it again.
            Place place;
            if (!parsePlace(out.where, place, error)) return false;
        } else if (arg == "--runs") {
            if (!value(v)) return false;
            if (!parseInt(v, 1, 100000000, n)) {
                error = "--runs: '" + v + "' is not a number of runs from 1";
                return false;
            }
            out.runs = static_cast<int>(n);
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            if (!parseInt(v, 0, 9223372036854775807LL, n)) {
                error = "--seed: '" + v + "' is not a whole number from 0";
                return false;
            }
            out.seed = static_cast<uint64_t>(n);
        } else if (arg == "--policy") {
            if (!value(v)) return false;
            if (!RunPolicy::parse(v, out.policy)) {
                error = "--policy: no policy '" + v + "' (greedy or skilled)";
                return false;
            }
        } else if (arg == "--adventurer") {
            if (!value(v)) return false;
            out.classBit = classBitOf(v);
            if (out.classBit == 0) {
                error = "--adventurer: no class '" + v + "' (barbarian, assassin or mage)";
                return false;
            }
            out.adventurer = lower(v);
        } else if (arg == "--deck") {
            if (!value(v)) return false;
            if (v == "auto") {
                out.deck = DECK_AUTO;
            } else if (v == "saved") {
                out.deck = DECK_SAVED;
            } else {
                error = "--deck: '" + v + "' is neither auto nor saved";
                return false;
            }
        } else if (arg == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (arg == "--format") {
            if (!value(v)) return false;
            if (v != "table" && v != "tsv") {
                error = "--format: '" + v + "' is neither table nor tsv";
                return false;
            }
            out.tsv = v == "tsv";
        } else if (arg == "--revive") {
            out.revive = true;
        } else {
            error = "--simulate does not take '" + arg + "'";
            return false;
        }
    }
    if (out.where.empty()) {
        error = "--simulate needs a place";
        return false;
    }
    // parseInt above accepts nothing below 1, so a negative count here means that --runs was not
    // given.
    if (out.runs < 0) {
        error = "--simulate needs --runs N";
        return false;
    }
    return true;
}

// Checks the place before opening the save, which may have to be copied and have its dictionary
// rebuilt. `save` lives in this function and so outlasts the loader that works on its connection.
bool Simulator::simulate(const Options& options, SimulationReport& report, std::string& placeName,
                         std::string& adventurerName, std::string& deckName, std::string& error) {
    Place place;
    if (!parsePlace(options.where, place, error)) return false;
    SimulationSave save;
    std::string dir = options.dataDir.empty() ? eng::FileUtils::defaultWritablePath() : options.dataDir;
    if (!save.open(dir, error)) return false;
    return simulate(options, save, report, placeName, adventurerName, deckName, error);
}

// Plays on a save that is already open. The names and the title are filled in along the way, so on
// failure some of the outputs may already be set; only a true result makes them complete.
bool Simulator::simulate(const Options& options, const SimulationSave& save, SimulationReport& report,
                         std::string& placeName, std::string& adventurerName, std::string& deckName,
                         std::string& error) {
    Place place;
    if (!parsePlace(options.where, place, error)) return false;
    RunCatalogLoader loader(save.getConnection());

    // The adventurer: the class asked for, or the save's selected one.
    std::vector<std::pair<int, int>> classes = loader.loadAdventurerClasses();
    int playableID = -1;
    int classBit = 0;
    if (options.classBit != 0) {
        // The loop does not stop at a match, so if several adventurers share the class, the last
        // one listed is taken.
        for (const auto& [id, bit] : classes)
            if (bit == options.classBit) {
                playableID = id;
                classBit = bit;
            }
        if (playableID < 0) {
            error = "--adventurer: the save has no " + options.adventurer;
            return false;
        }
    } else {
        // The selection is a position in `classes`, not an adventurer's id, so it is checked
        // against the list before being used as an index.
        int selected = loader.loadSelectedIndex();
        if (selected < 0 || selected >= static_cast<int>(classes.size())) {
            error = "the save has no selected adventurer to take into the runs";
            return false;
        }
        playableID = classes[static_cast<size_t>(selected)].first;
        classBit = classes[static_cast<size_t>(selected)].second;
    }
    RunCatalogLoader::Adventurer adventurer;
    // One counter serves both loadAdventurer() and loadInventory() and ends up as the base state's
    // nextCardKey. Keys are how the report tells cards apart, so these steps must stay in this
    // order.
    int keys = 0;
    if (!loader.loadAdventurer(playableID, adventurer, keys)) {
        error = "the save's adventurer " + std::to_string(playableID) + " cannot be read";
        return false;
    }
    adventurerName = adventurer.fighter.name;
    // The hands go back into the decks as the town puts them back.
    std::vector<RunCard> held = adventurer.deck;
    for (std::optional<RunCard>& hand : adventurer.fighter.hands)
        if (hand) {
            held.push_back(*hand);
            // Without the reset the card would be in the deck and in the hand at the same time.
            hand.reset();
        }
    DeckChoice deck = options.deck;
    // The size includes the cards just taken from the hands: 10 in the deck and 2 in the hands
    // make 12, and the saved deck is used.
    if (deck == DECK_DEFAULT) deck = held.size() >= 12 ? DECK_SAVED : DECK_AUTO;
    std::vector<RunCard> cards =
        deck == DECK_AUTO ? autoDeck(held, loader.loadInventory(keys), classBit) : held;
    deckName = std::string(deck == DECK_AUTO ? "auto" : "saved");
    // Applies to both kinds of deck, since autoDeck() can also fall short when the inventory has
    // too few cards for the class.
    if (cards.size() < 12) {
        error = "the " + deckName + " deck of " + adventurerName + " holds " + std::to_string(cards.size()) +
                " cards; a run needs 12" + (deck == DECK_SAVED ? " (--deck auto builds one)" : "");
        return false;
    }

    // The place.
    RunCatalog catalog;
    RunState base;
    base.playerID = playableID;
    base.player = adventurer.fighter;
    base.deck = merged(cards);
    base.nextCardKey = keys;
    std::string title;
    bool firstAndReplay = false;
    if (place.kind == RunState::TOWER) {
        loader.loadTower(catalog);
        base.place = RunState::TOWER;
        // The floor asked for is treated as the next one after the player's record, so tower:1
        // means a record of 0. The ladder derives the first and last floor from that record, and
        // the title shows those.
        int record = place.floor - 1;
        base.startFloor = TowerLadder::startFloor(record);
        placeName = "tower:" + std::to_string(place.floor);
        title = "Tower of ordeal, floors " + std::to_string(base.startFloor) + "-" +
                std::to_string(TowerLadder::blockEndFloor(record));
    } else {
        if (place.daily) {
            std::vector<int> daily = loader.loadDailyDungeonIDs();
            if (std::find(daily.begin(), daily.end(), place.dungeonID) == daily.end()) {
                error = "--simulate: dungeon " + std::to_string(place.dungeonID) + " is no daily dungeon";
                return false;
            }
        }
        RunCatalogLoader::DungeonFacts dungeon = loader.loadDungeon(place.dungeonID);
        // Must come before the stage is taken from the list below. The message tells a dungeon
        // without stages from an index that is too high.
        if (place.stageIndex >= static_cast<int>(dungeon.stages.size())) {
            error =
                "--simulate: dungeon " + std::to_string(place.dungeonID) + " has no stage " +
                std::to_string(place.stageIndex) +
                (dungeon.stages.empty() ? " (it has no stages)"
                                        : " (stages 0 to " + std::to_string(dungeon.stages.size() - 1) + ")");
            return false;
        }
        const RunCatalogLoader::StageFacts& stage = dungeon.stages[static_cast<size_t>(place.stageIndex)];
        loader.loadStage(catalog, stage);
        base.place = RunState::DUNGEON;
        base.dungeonID = dungeon.id;
        base.stageRefID = stage.refID;
        base.stageTypeID = stage.typeID;
        base.lastFloor = stage.lastFloor;
        // A negative boss id means that the stage has no boss.
        base.hasBoss = stage.bossID >= 0;
        base.boss = {stage.bossID, stage.bossLevel};
        base.clearPackID = stage.clearPackID;
        base.stageMonsters = stage.monsters;
        firstAndReplay = true;
        placeName = (place.daily ? "daily:" : "dungeon:") + std::to_string(place.dungeonID) + ":" +
                    std::to_string(place.stageIndex);
        // The title counts stages from 1 for readers while placeName keeps the index from 0:
        // dungeon:2:0 is shown as stage 1.
        title = stage.name + " (" + dungeon.name + ", stage " + std::to_string(place.stageIndex + 1) +
                " of " + std::to_string(dungeon.stages.size()) + ", " + std::to_string(stage.lastFloor) +
                " floor" + (stage.lastFloor == 1 ? "" : "s") + ")";
    }
    report.title = title + ": " + adventurerName + " with the " + deckName + " deck (" +
                   std::to_string(cards.size()) + " cards), policy " + RunPolicy::getName(options.policy) +
                   ", " + std::to_string(options.runs) + " runs, seed " + std::to_string(options.seed) +
                   (save.isFresh() ? ", a fresh save" : "");

    struct Way {
        const char* mode;
        bool replay;
        bool revival;
    };
    std::vector<Way> ways;
    if (firstAndReplay) {
        ways = {{"first clear", false, false}, {"replay", true, false}};
    } else {
        ways = {{"block", false, false}};
    }
    if (options.revive) {
        // The count is fixed before the loop, as push_back makes the list grow and a test against
        // its current size would never end. A dungeon goes from two ways to four, a tower from one
        // to two.
        size_t n = ways.size();
        for (size_t i = 0; i < n; ++i) ways.push_back({ways[i].mode, ways[i].replay, true});
    }
    RunEvents events;
    events.reserve(512);
    for (const Way& way : ways) {
        RunState start = base;
        start.stageCleared = way.replay;
        // Gives the run exactly the price of one revival, or nothing, whatever the account in the
        // save owns.
        start.diamonds = way.revival ? DungeonRun::REVIVAL_PRICE : 0;
        SimulationReport::Tally tally;
        tally.mode = way.mode;
        tally.revival = way.revival;
        tally.rooms = start.roomsInRun();
        for (int i = 0; i < options.runs; ++i) {
            // The seed depends on the run's number and not on the way, so run 7 of a replay and
            // run 7 of a first clear start from the same random state, and differences between the
            // tallies do not come from different seeds.
            DungeonRun run(start, &catalog, RunRandom::seeded(runSeed(options.seed, i)));
            run.start(true);
            // A copy taken after start() and before play(): the tally needs the opening state
            // after the run itself has moved on, and changes made by start() do not count as used
            // up.
            RunState begun = run.getState();
            events.clear();
            RunPolicy::play(run, options.policy, way.revival, events);
            tally.add(begun, run.getState());
        }
        // The order of the ways becomes the order of the table's columns and of the tab-separated
        // rows.
        report.tallies.push_back(tally);
    }
    return true;
}

// Figures go to standard output and errors to standard error, so the output can be piped to
// another tool. Returns 0 on success and 2 for bad arguments or a failed simulation.
int Simulator::main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Options options;
    std::string error;
    if (!parse(args, options, error)) {
        std::fprintf(stderr, "kestrelgate: %s\n", error.c_str());
        return 2;
    }
    // The game's own log lines (a room's draw, a loader's step) are not the simulation's output.
    bool echo = eng::Log::isEchoToStderr();
    eng::Log::setEchoToStderr(false);
    SimulationReport report;
    std::string place, adventurer, deck;
    // The result is held back so that the log's earlier setting is restored on failure as well as
    // on success.
    bool ok = simulate(options, report, place, adventurer, deck, error);
    eng::Log::setEchoToStderr(echo);
    if (!ok) {
        std::fprintf(stderr, "kestrelgate: %s\n", error.c_str());
        return 2;
    }
    if (options.tsv) {
        // tsvHeader() has no line break of its own, so the format adds one; every row from tsv()
        // already ends with its own.
        std::printf("%s\n%s", SimulationReport::tsvHeader().c_str(),
                    report.tsv(place, adventurer, RunPolicy::getName(options.policy), deck).c_str());
    } else {
        std::printf("%s", report.table().c_str());
    }
    return 0;
}
