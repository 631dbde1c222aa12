// Whole runs of the model on plain data: a stage from the entrance to its
// clear, deaths with and without the revival, the tower's block and the
// tutorial's scripted rooms, and a run repeating from its seed and from a
// snapshot of its state.
#include "battle/RunFixture.h"

#include <string>
#include <vector>

using namespace runfix;

namespace {

// One step of play: walk on between rooms, strike (or take the pay) in a
// room, buy or refuse the revival. False when the run is stuck.
bool stepOnce(DungeonRun& run, bool buyRevival, RunEvents& events) {
    switch (run.getPhase()) {
        case DungeonRun::BETWEEN_ROOMS:
            run.walkIn(events);
            return true;
        case DungeonRun::IN_ROOM:
            if (run.isRewardDue()) {
                run.settleRoom(events);
            } else {
                run.playExchange(-1, events);
            }
            return true;
        case DungeonRun::REVIVAL:
            run.decideRevival(buyRevival, events);
            return true;
        case DungeonRun::OVER:
            return true;
        default:
            ADD_FAILURE() << "stuck in phase " << run.getPhase();
            return false;
    }
}

// Plays the run with plain blows to its end (or the limit).
RunEvents playOut(DungeonRun& run, bool buyRevival, int limit = 400) {
    RunEvents events;
    for (int step = 0; step < limit && !run.isOver(); ++step)
        if (!stepOnce(run, buyRevival, events)) break;
    return events;
}

std::vector<RunCard> someCards() {
    return {weapon(1, 4, 0, 0, 11), weapon(2, 3, 0, 0, 12), skill(3, 5), tool(4, 3000, 3, 14),
            food(5, 5, 15)};
}

}  // namespace

// A one-floor stage: four occupants, the last a forced monster (no boss
// here), the first clear's pack held for the end, the run's gold counted
// from the pickups, the deck whole again at the end.
TEST(DungeonRun, AStrongAdventurerClearsAStageAndKeepsItsDeck) {
    RunCatalog catalog =
        catalogWith(monster(2, 8, 0, 1, 1), {event(0, EVENT_DROP_HAND, 0), event(3, EVENT_TREASURE, 1)});
    RunFighter hero = fighter(40, 30, 0, 9);
    hero.hands[0] = weapon(9, 2);
    DungeonRun run(stage(hero, someCards(), 1, 5001), &catalog, RunRandom::seeded(42));
    run.start(true);
    EXPECT_EQ(run.getState().room, 1);
    EXPECT_TRUE(run.getState().next) << "the next room's occupant is prepared ahead";
    RunEvents events = playOut(run, false);
    const RunState& s = run.getState();
    EXPECT_EQ(s.outcome, RunState::CLEARED);
    EXPECT_EQ(s.room, 5);
    ASSERT_EQ(s.heldPacks.size(), 1u);
    EXPECT_EQ(s.heldPacks[0].refID, 5001);
    int killed = 0;
    for (const RunEvent& e : events) killed += e.kind == RunEvent::KILLED ? 1 : 0;
    EXPECT_EQ(killed, 4);
    EXPECT_GE(s.gold, 2) << "three rooms of gold tier 1 (or treasure)";
    EXPECT_EQ(s.deck.size(), 6u) << "the hands went back to the deck";
    EXPECT_FALSE(s.player.hand(0));
}

// A death without diamonds ends the run; with them the revival is offered
// once: bought, the adventurer stands at full health and the price is paid;
// a second death is final.
TEST(DungeonRun, TheRevivalIsOfferedOnceAndOnlyWithTheDiamonds) {
    for (int diamonds : {4, 5}) {
        SCOPED_TRACE(std::to_string(diamonds) + " diamonds");
        RunCatalog catalog = catalogWith(monster(50, 500, 0, 9), {});
        RunState s = stage(fighter(1, 20), someCards());
        s.diamonds = diamonds;
        DungeonRun run(s, &catalog, RunRandom::seeded(7));
        run.start(false);
        run.setNextOccupant(monster(50, 500, 0, 9));
        RunEvents events;
        run.walkIn(events);
        ASSERT_EQ(run.getPhase(), DungeonRun::IN_ROOM);
        DungeonRun::Verdict v = run.playExchange(-1, events);
        EXPECT_EQ(v, DungeonRun::DEATH);
        if (diamonds < 5) {
            EXPECT_TRUE(run.isOver());
            EXPECT_EQ(run.getState().outcome, RunState::DIED);
            continue;
        }
        ASSERT_EQ(run.getPhase(), DungeonRun::REVIVAL);
        run.decideRevival(true, events);
        EXPECT_EQ(run.getState().player.hp, 20);
        EXPECT_EQ(run.getState().diamonds, 0);
        EXPECT_TRUE(run.getState().revivalUsed);
        EXPECT_EQ(run.playExchange(-1, events), DungeonRun::DEATH);
        EXPECT_TRUE(run.isOver()) << "no second revival";
        EXPECT_EQ(run.getState().outcome, RunState::DIED);
    }
}

// The tower climbs the record's block: floors from its first floor, room 25
// always a monster, and the block's rewards held for the end.
TEST(DungeonRun, TheTowerClimbsItsBlockAndHoldsItsRewards) {
    RunCatalog catalog = catalogWith(monster(1, 4, 0, 1), {event(3, EVENT_TREASURE, 1)});
    catalog.setTowerMonsters(1, {{100, 0}});
    catalog.setTowerRewards(2, {{RunCatalog::Reward::GEAR_PACK, 0}, {RunCatalog::Reward::GEAR_PACK, 0}});
    RunState s = stage(fighter(40, 30, 0, 9), someCards());
    s.place = RunState::TOWER;
    s.startFloor = 6;  // record 5
    DungeonRun run(s, &catalog, RunRandom::seeded(5));
    run.start(false);
    EXPECT_EQ(run.getState().floor, 6);
    RunEvents events;
    bool sawTheLastMonster = false;
    for (int step = 0; step < 400 && !run.isOver(); ++step) {
        if (run.getPhase() == DungeonRun::BETWEEN_ROOMS && run.getState().room == 24) {
            ASSERT_TRUE(run.getState().next);
            EXPECT_TRUE(run.getState().next->isMonster()) << "room 25 holds a monster";
            sawTheLastMonster = true;
        }
        ASSERT_TRUE(stepOnce(run, false, events));
    }
    EXPECT_TRUE(sawTheLastMonster);
    EXPECT_EQ(run.getState().outcome, RunState::CLEARED);
    EXPECT_EQ(run.getState().room, 25);
    EXPECT_EQ(run.getState().floor, 10);
    EXPECT_EQ(run.getState().heldPacks.size(), 2u);
}

// The tutorial walks its scripted rooms in order, offers no revival, and its
// clear leaves the cards where they are.
TEST(DungeonRun, TheTutorialWalksItsScriptedRooms) {
    RunFighter hero = fighter(40, 30, 0, 9);
    hero.hands[1] = tool(9, 3001, 3);
    RunState s = stage(hero, someCards());
    s.place = RunState::TUTORIAL;
    s.scriptedRooms = {event(1, EVENT_OBSTACLE, 1, 3000), monster(6, 14, 2, 4, 1),
                       event(1, EVENT_OBSTACLE, 1, 3000), monster(14, 35, 5, 5, 2)};
    s.diamonds = 99;
    DungeonRun run(s, nullptr, RunRandom::seeded(1));
    run.start(false);
    EXPECT_FALSE(run.getState().next);
    std::vector<int> kinds;
    RunEvents events;
    while (!run.isOver()) {
        if (run.getPhase() == DungeonRun::BETWEEN_ROOMS) {
            DungeonRun::Walk walk = run.walkOn();
            ASSERT_FALSE(walk.emptyRoom);
            kinds.push_back(run.getState().current->getType());
            run.arrive();
        }
        ASSERT_NE(run.getPhase(), DungeonRun::REVIVAL);
        ASSERT_TRUE(stepOnce(run, false, events));
        ASSERT_LE(kinds.size(), 4u);
    }
    EXPECT_EQ(kinds, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(run.getState().outcome, RunState::CLEARED);
    EXPECT_EQ(run.getState().room, 5);
    ASSERT_TRUE(run.getState().player.hand(1)) << "the tutorial's clear keeps the hands";
}

// The same seed gives the same run; a run copied with its random source's
// state goes on exactly as the original.
TEST(DungeonRun, ARunRepeatsFromItsSeedAndFromASnapshot) {
    RunCatalog catalog =
        catalogWith(monster(6, 20, 1, 3, 1), {event(0, EVENT_DROP_HAND, 0), event(2, EVENT_TRAP, 5)});
    auto fresh = [&](uint64_t seed) {
        DungeonRun run(stage(fighter(7, 40, 1, 3), someCards(), 3), &catalog, RunRandom::seeded(seed));
        run.start(true);
        return run;
    };
    DungeonRun a = fresh(123);
    DungeonRun b = fresh(123);
    RunEvents ea = playOut(a, false, 12);
    RunEvents eb = playOut(b, false, 12);
    ASSERT_EQ(kinds(ea), kinds(eb));
    EXPECT_EQ(a.getState().gold, b.getState().gold);
    // A snapshot at rest (the state and its random source's state) goes on as the original.
    ASSERT_FALSE(a.isOver());
    DungeonRun copy(a.getState(), &catalog, RunRandom::restored(a.getRandom().getState()));
    EXPECT_EQ(copy.getPhase(), a.getPhase());
    RunEvents rest = playOut(a, false);
    RunEvents copied = playOut(copy, false);
    EXPECT_EQ(kinds(rest), kinds(copied));
    EXPECT_EQ(a.getState().gold, copy.getState().gold);
    EXPECT_EQ(a.getState().outcome, copy.getState().outcome);
    EXPECT_EQ(a.getState().room, copy.getState().room);
    EXPECT_EQ(a.getState().player.hp, copy.getState().player.hp);
    DungeonRun other = fresh(124);
    EXPECT_NE(kinds(playOut(other, false)), kinds(ea)) << "another seed, another run";
}
