// The stored form of a run in progress: whole runs of the model over the
// game's own data (a dungeon stage, a daily stage, the tower's first block),
// taken up again from their record at every moment they rest, end exactly
// as the run played through; damaged records are refused with the reason.
#include "support/HeadlessFixture.h"
#include "support/SeasonedSave.h"

#include "app/SimulationSave.h"
#include "battle/DungeonRun.h"
#include "battle/RunCatalogLoader.h"
#include "battle/RunRecord.h"
#include "battle/TowerLadder.h"
#include "gear/SkillActive.h"
#include "gear/SkillTurnBase.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The place of a run over the seasoned save: its facts, the catalog its
// rooms draw from and the adventurer's cards as the save holds them.
struct Place {
    RunCatalog catalog;
    RunState base;
};

bool placeOf(sqlite3* db, const std::string& where, Place& out, std::string& error) {
    RunCatalogLoader loader(db);
    RunCatalogLoader::Adventurer adventurer;
    int keys = 0;
    if (!loader.loadAdventurer(0, adventurer, keys)) {
        error = "no adventurer";
        return false;
    }
    RunState& s = out.base;
    s.playerID = 0;
    s.player = adventurer.fighter;
    s.deck = adventurer.deck;
    s.nextCardKey = keys;
    s.diamonds = 500;
    // An artifact whose active skill charges, so that the charges move.
    RunGear ring;
    ring.id = 888001;
    ring.refID = 15;
    ring.skillKind = SKILL_ACTIVE;
    ring.turnMax = 6;
    ring.activeStat = 3;
    ring.activeType = ACTIVE_PIERCE;
    s.player.gear[3] = ring;
    if (where == "tower") {
        loader.loadTower(out.catalog);
        s.place = RunState::TOWER;
        s.startFloor = TowerLadder::startFloor(0);
        return true;
    }
    int dungeonID = std::stoi(where);
    RunCatalogLoader::DungeonFacts dungeon = loader.loadDungeon(dungeonID);
    if (dungeon.stages.empty()) {
        error = "no stages in " + where;
        return false;
    }
    const RunCatalogLoader::StageFacts& stage = dungeon.stages.front();
    loader.loadStage(out.catalog, stage);
    s.place = RunState::DUNGEON;
    s.dungeonID = dungeonID;
    s.stageRefID = stage.refID;
    s.stageTypeID = stage.typeID;
    s.lastFloor = stage.lastFloor;
    s.hasBoss = stage.bossID >= 0;
    s.boss = {stage.bossID, stage.bossLevel};
    s.clearPackID = stage.clearPackID;
    s.stageMonsters = stage.monsters;
    return true;
}

// The first card of the row (the deck's first four) that passes the test, -1 for none.
int rowCard(const RunState& s, const std::function<bool(const RunCard&)>& test) {
    for (size_t i = 0; i < s.deck.size() && i < 4; ++i)
        if (test(s.deck[i])) return s.deck[i].key;
    return -1;
}

// One whole action of a player who equips weapons into empty hands, sends a
// tool to the back now and then, throws skills and strikes, and buys the
// revival: the run is at rest again afterwards.
void act(DungeonRun& run, RunEvents& events) {
    const RunState& s = run.getState();
    switch (run.getPhase()) {
        case DungeonRun::BETWEEN_ROOMS: {
            if (s.actionCount > 0) {
                int emptyHand = !s.player.hand(0) ? 0 : (!s.player.hand(1) ? 1 : -1);
                int weapon = rowCard(s, [](const RunCard& c) { return c.type == CARD_GEAR && c.hand; });
                if (emptyHand >= 0 && weapon >= 0 && run.mayEquip(weapon)) {
                    RunEvents e = run.equip(weapon, emptyHand);
                    events.insert(events.end(), e.begin(), e.end());
                    if (!e.empty()) return;
                }
                int tool = rowCard(s, [](const RunCard& c) { return c.type == CARD_TOOL; });
                if (tool >= 0 && s.actions % 3 == 0) {
                    RunEvents e = run.cycle(tool);
                    events.insert(events.end(), e.begin(), e.end());
                    if (!e.empty()) return;
                }
            }
            run.walkIn(events);
            return;
        }
        case DungeonRun::IN_ROOM:
            if (run.isRewardDue()) {
                run.settleRoom(events);
            } else if (s.current->isMonster() && s.player.gear[3] && s.player.gear[3]->isRunnable()) {
                run.useActive(3, events);
            } else {
                int skill = s.current->isMonster() && s.actions % 2 == 0
                                ? rowCard(s, [](const RunCard& c) { return c.type == CARD_SKILL; })
                                : -1;
                run.playExchange(skill, events);
            }
            return;
        case DungeonRun::REVIVAL:
            run.decideRevival(true, events);
            return;
        default:
            return;
    }
}

RunRecord::Phase restingPhase(const DungeonRun& run) {
    switch (run.getPhase()) {
        case DungeonRun::IN_ROOM:
            return RunRecord::IN_ROOM;
        case DungeonRun::REVIVAL:
            return RunRecord::REVIVAL;
        default:
            return RunRecord::BETWEEN_ROOMS;
    }
}

// The run as the next launch finds it: the place set up afresh from the
// save, whose deck rows hold the run's cards with their counts (in no
// particular order, none in a hand), and the record put onto it.
bool resumed(const Place& place, const DungeonRun& live, const std::string& text, RunState& out,
             std::string& why) {
    // The columns as captured; the text as stored.
    RunRecord record;
    if (!RunRecord::capture(live.getState(), live.getRandom(), restingPhase(live), record)) {
        why = "not captured";
        return false;
    }
    if (!record.decodeText(text, why)) return false;
    RunState fresh = place.base;
    fresh.deck.clear();
    for (const RunCard& c : live.getState().deck) fresh.deck.push_back(c);
    for (const std::optional<RunCard>& held : live.getState().player.hands)
        if (held) fresh.deck.push_back(*held);
    std::sort(fresh.deck.begin(), fresh.deck.end(),
              [](const RunCard& a, const RunCard& b) { return a.id < b.id; });
    for (RunCard& c : fresh.deck) c.priority = 0;
    fresh.diamonds = live.getState().diamonds;
    if (!record.restoreInto(fresh, place.catalog, why)) return false;
    out = fresh;
    return true;
}

std::string summary(const RunState& s) {
    std::string text = "outcome " + std::to_string(s.outcome) + " room " + std::to_string(s.room) +
                       " floor " + std::to_string(s.floor) + " gold " + std::to_string(s.gold) + " hp " +
                       std::to_string(s.player.hp) + " actions " + std::to_string(s.actions) + " packs " +
                       std::to_string(s.heldPacks.size()) + " revival " + std::to_string(s.revivalUsed) +
                       "\ndeck";
    for (const RunCard& c : s.deck) text += " " + std::to_string(c.id) + ":" + std::to_string(c.count);
    return text;
}

class RunRecordRun : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        std::string error;
        ASSERT_TRUE(save_.open(dataDir(), error)) << error;
        ASSERT_TRUE(seasonedSave::season(save_.getConnection(), error)) << error;
    }
    SimulationSave save_;
};

}  // namespace

// Every moment a run rests at (a cleared room waiting for its pickups too),
// in a dungeon stage (the guide's), a daily
// stage and the tower's first block over several seeds: the record's text,
// read back and put onto the place set up afresh, plays on to the same end
// (outcome, room, gold, packs, the deck's cards and counts in their order)
// and with the same events as the run that was never stopped.
TEST_F(RunRecordRun, ARunTakenUpAtAnyRestPlaysOnAsIfNeverStopped) {
    for (const std::string where : {"19721121", "5001", "tower"}) {
        Place place;
        std::string error;
        ASSERT_TRUE(placeOf(save_.getConnection(), where, place, error)) << error;
        for (uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(where + " seed " + std::to_string(seed));
            DungeonRun whole(place.base, &place.catalog, RunRandom::seeded(seed));
            whole.start(true);
            std::vector<RunState> rests;
            std::vector<RunRandom> randoms;
            std::vector<DungeonRun::Phase> phases;
            std::vector<size_t> eventsAt;
            RunEvents events;
            for (int step = 0; step < 400 && !whole.isOver(); ++step) {
                rests.push_back(whole.getState());
                randoms.push_back(whole.getRandom());
                phases.push_back(whole.getPhase());
                eventsAt.push_back(events.size());
                act(whole, events);
            }
            ASSERT_TRUE(whole.isOver());
            ASSERT_GE(rests.size(), 8u) << "a run of a few actions shows little";
            const std::string end = summary(whole.getState());
            for (size_t at = 0; at < rests.size(); ++at) {
                SCOPED_TRACE("taken up before action " + std::to_string(at));
                DungeonRun stopped(rests[at], &place.catalog, randoms[at]);
                ASSERT_EQ(stopped.getPhase(), phases[at]);
                RunRecord record;
                ASSERT_TRUE(RunRecord::capture(stopped.getState(), stopped.getRandom(), restingPhase(stopped),
                                               record));
                RunState taken;
                std::string why;
                ASSERT_TRUE(resumed(place, stopped, record.encodeText(), taken, why)) << why;
                DungeonRun again(taken, &place.catalog, RunRandom::restored(record.random));
                ASSERT_EQ(again.getPhase(), phases[at]);
                RunEvents later;
                for (int step = 0; step < 400 && !again.isOver(); ++step) act(again, later);
                EXPECT_EQ(summary(again.getState()), end);
                std::vector<std::string> expected, got;
                for (size_t i = eventsAt[at]; i < events.size(); ++i)
                    expected.push_back(events[i].describe());
                for (const RunEvent& e : later) got.push_back(e.describe());
                EXPECT_EQ(got, expected);
                if (HasFailure()) return;
            }
        }
    }
}

// A record whose text or numbers were damaged is refused with the reason,
// whatever was damaged: nothing of it reaches the run.
TEST_F(RunRecordRun, ADamagedRecordIsRefusedWithItsReason) {
    Place place;
    std::string error;
    ASSERT_TRUE(placeOf(save_.getConnection(), "19721121", place, error)) << error;
    // A monster's room with a weapon in a hand, the first one some seed's run reaches.
    std::unique_ptr<DungeonRun> found;
    for (uint64_t seed = 1; seed < 40 && !found; ++seed) {
        auto run = std::make_unique<DungeonRun>(place.base, &place.catalog, RunRandom::seeded(seed));
        run->start(true);
        RunEvents events;
        for (int step = 0; step < 60 && !run->isOver(); ++step) {
            const RunState& s = run->getState();
            if (run->getPhase() == DungeonRun::IN_ROOM && s.current && s.current->isMonster() &&
                !run->isRewardDue() && s.player.hand(0) && s.room > 2) {
                found = std::move(run);
                break;
            }
            act(*run, events);
        }
    }
    ASSERT_TRUE(found) << "no run reached a monster's room with a weapon in hand";
    DungeonRun& run = *found;
    RunRecord sound;
    ASSERT_TRUE(RunRecord::capture(run.getState(), run.getRandom(), RunRecord::IN_ROOM, sound));
    {
        RunState taken;
        std::string why;
        ASSERT_TRUE(resumed(place, run, sound.encodeText(), taken, why)) << "the sound record: " << why;
    }
    struct Case {
        const char* damage;
        std::function<void(RunRecord&)> edit;
        std::function<std::string(std::string)> text;  // an edit of the text instead
        const char* reason;
    };
    auto replace = [](std::string from, std::string to) {
        return [from, to](std::string text) {
            size_t at = text.find(from);
            if (at != std::string::npos) text.replace(at, from.size(), to);
            return text;
        };
    };
    const Case cases[] = {
        {"a card the save does not hold", [](RunRecord& r) { r.deck[0].id = 424242; }, nullptr,
         "is not in the adventurer's deck"},
        {"a card's count changed", [](RunRecord& r) { r.deck[0].count += 1; }, nullptr,
         "is not the card the save holds"},
        {"a card left out", [](RunRecord& r) { r.deck.pop_back(); }, nullptr, "which the run does not"},
        {"a card twice", [](RunRecord& r) { r.deck.push_back(r.deck[0]); }, nullptr,
         "is not in the adventurer's deck"},
        {"a room beyond the stage", [](RunRecord& r) { r.room = 99; }, nullptr, "beyond the"},
        {"a floor that is not the room's", [](RunRecord& r) { r.floor = 3; }, nullptr, "is not the floor"},
        {"hit points below zero", [](RunRecord& r) { r.hp = -4; }, nullptr, "hit points of"},
        {"hit points above the total", [](RunRecord& r) { r.hp = 9999; }, nullptr, "hit points of"},
        {"free actions in a room", [](RunRecord& r) { r.actionCount = 2; }, nullptr, "free actions"},
        {"a monster that does not appear there", [](RunRecord& r) { r.current->refID = 31337; }, nullptr,
         "does not appear there"},
        {"a monster above its hit points", [](RunRecord& r) { r.current->hp = 100000; }, nullptr,
         "hit points of"},
        {"other worn gear", [](RunRecord& r) { r.gearIDs[0] = 777777; }, nullptr, "gear worn in place"},
        {"a charge past the skill's", [](RunRecord& r) { r.gearTurns[0] = 500; }, nullptr, "charge"},
        {"an unknown effect",
         [](RunRecord& r) {
             r.effects.push_back({static_cast<EffectType>(99), 1, 1});
         },
         nullptr, "effect of the adventurer"},
        {"a pack never given",
         [](RunRecord& r) {
             r.packs.push_back({RunCatalog::Reward::GEAR_PACK, 1});
         },
         nullptr, "never given"},
        {"negative gold", [](RunRecord& r) { r.gold = -1; }, nullptr, "counters"},
        {"another adventurer", [](RunRecord& r) { r.playableID = 2; }, nullptr, "adventurer"},
        {"an unknown line", nullptr, [](std::string t) { return t + "cheat 1\n"; }, "unknown 'cheat'"},
        {"a number that is not one", nullptr, replace("progress 1", "progress x"), "progress wants"},
        {"no random source", nullptr, replace("random ", "nothing "), "unknown 'nothing'"},
        {"another version", nullptr, replace("version 1", "version 7"), "version"},
        {"a second occupant in the room", nullptr,
         [](std::string t) {
             size_t at = t.find("occupant current");
             return t + t.substr(at, t.find('\n', at) - at + 1);
         },
         "second occupant"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        RunRecord damaged = sound;
        if (c.edit) c.edit(damaged);
        std::string text = damaged.encodeText();
        if (c.text) text = c.text(text);
        RunState taken;
        std::string why;
        RunRecord columns = damaged;
        bool read = columns.decodeText(text, why);
        if (read) {
            RunState fresh = place.base;
            fresh.deck.clear();
            for (const RunCard& card : run.getState().deck) fresh.deck.push_back(card);
            for (const std::optional<RunCard>& held : run.getState().player.hands)
                if (held) fresh.deck.push_back(*held);
            read = columns.restoreInto(fresh, place.catalog, why);
        }
        EXPECT_FALSE(read);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}
