// The rules of a run's moves by case tables, on plain fighters: speed order
// and the coin, stuns made longer, poison, bleeding and healing ticks, kills
// by a triggered passive, wear and breakage with their save rows, and what a
// cleared room pays.
#include "battle/RunFixture.h"

#include <string>
#include <vector>

using namespace runfix;

namespace {

// A state with the resolver's context around it.
struct Bench {
    explicit Bench(RunState state, uint64_t seed = 1)
        : s(std::move(state)), random(RunRandom::seeded(seed)) {}
    RunState s;
    RunRandom random;
    RunEvents events;
    std::vector<RunWrite> writes;
    ExchangeResolver::Context c{s, random, events, writes};
    RunFighter& monster() { return s.current->fighter; }
};

}  // namespace

TEST(ExchangeResolver, TheFasterMovesFirstACoinOnEqualSpeedAndSelfCastsAlwaysFirst) {
    struct Case {
        bool monsterRoom, throwSelf;
        int player, monster, coin;
        bool first;
    } cases[] = {
        {true, false, 4, 3, 0, true},  {true, false, 3, 4, 1, false}, {true, false, 3, 3, 1, true},
        {true, false, 3, 3, 0, false}, {true, true, 1, 9, 0, true},   {false, false, 1, 9, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExchangeResolver::playerMovesFirst(c.monsterRoom, c.throwSelf, c.player, c.monster, c.coin),
                  c.first)
            << c.player << " vs " << c.monster << " coin " << c.coin;
}

// The coin is tossed exactly when the speeds are equal (even for a card cast
// at the self, which moves first whatever it shows), and is fair.
TEST(ExchangeResolver, TheCoinIsDrawnOnlyOnEqualSpeed) {
    RunCard guard = skill(1, 0, EFFECT_DEF_UP, 2, 2, false, THROW_SELF);
    struct Case {
        int playerSpeed, monsterSpeed;
        bool self;
        bool draws;
    } cases[] = {{3, 3, false, true}, {3, 3, true, true}, {4, 3, false, false}, {2, 3, true, false}};
    for (const Case& k : cases) {
        Bench b(inRoom(fighter(1, 10, 0, k.playerSpeed), monster(1, 10, 0, k.monsterSpeed), {guard}));
        RunRandom before = b.random;
        bool first = ExchangeResolver::decideOrder(b.c, k.self ? &guard : nullptr);
        EXPECT_EQ(b.random.getState() != before.getState(), k.draws) << k.playerSpeed << " " << k.self;
        if (k.self) {
            EXPECT_TRUE(first);
        }
    }
    Bench b(inRoom(fighter(1, 10, 0, 3), monster(1, 10, 0, 3)));
    int first = 0;
    for (int i = 0; i < 400; ++i) first += ExchangeResolver::decideOrder(b.c, nullptr) ? 1 : 0;
    EXPECT_GT(first, 160);
    EXPECT_LT(first, 240);
}

// A stun thrown at a stunned monster lengthens the stun it has by the
// card's levelled turns instead of adding a second one.
TEST(ExchangeResolver, AStunOnAStunnedMonsterAddsItsTurnsToTheStunItHas) {
    struct Case {
        const char* name;
        int stunTurnsBefore;  // 0: not stunned
        int cardTurns, level;
        float turnPerLevel;
        int stunTurnsAfter;
        size_t effects;
        bool newEffect;
    } cases[] = {
        {"a first stun", 0, 2, 1, 0, 2, 1, true},
        {"a second stun", 1, 2, 1, 0, 3, 1, false},
        {"levelled: 2 + 0.5 a level at level 3", 1, 2, 3, 0.5f, 4, 1, false},
        {"a stun of a level-3 card, new", 0, 2, 3, 0.5f, 3, 1, true},
    };
    for (const Case& k : cases) {
        RunOccupant target = monster(1, 30);
        if (k.stunTurnsBefore > 0) target.fighter.effects.push_back({EFFECT_STUN, 0, k.stunTurnsBefore});
        RunCard bash = skill(1, 1, EFFECT_STUN, 0, k.cardTurns, true, THROW_NORMAL, k.level, k.turnPerLevel);
        Bench b(inRoom(fighter(1, 10), target, {bash}));
        ExchangeResolver::useOnRoom(b.c, 1);
        ASSERT_EQ(b.monster().effects.size(), k.effects) << k.name;
        EXPECT_EQ(b.monster().effects[0].turn, k.stunTurnsAfter) << k.name;
        ASSERT_TRUE(has(b.events, RunEvent::THROWN));
        for (const RunEvent& e : b.events) {
            if (e.kind == RunEvent::THROWN) {
                EXPECT_EQ(e.newEffect, k.newEffect) << k.name;
            }
        }
        EXPECT_EQ(has(b.events, RunEvent::SKILLS_SHOWN), k.newEffect) << k.name;
        // The skill goes to the back of the deck.
        ASSERT_EQ(b.s.deck.size(), 1u);
        EXPECT_EQ(b.s.deck[0].key, 1);
    }
}

// Poison and bleeding take their strength without defence and without a
// floor, healing heals up to the total; each loses a turn as it acts; a
// stunned fighter only wobbles (its stun loses a turn) and does not hit.
TEST(ExchangeResolver, TicksActBeforeTheBlowAndAStunnedFighterOnlyWobbles) {
    struct Case {
        const char* name;
        bool playerSide;
        std::vector<RunEffect> effects;
        int hpBefore;
        int hpAfter;          // of the fighter whose turn it is
        int opponentHpAfter;  // of the other one (10 before; the blow takes 4 through defence 0)
        std::vector<int> turnsAfter;
    } cases[] = {
        {"adventurer poisoned", true, {{EFFECT_POISON, 3, 2}}, 10, 7, 6, {1}},
        {"adventurer stunned and poisoned",
         true,
         {{EFFECT_STUN, 0, 2}, {EFFECT_POISON, 3, 1}},
         10,
         7,
         10,
         {1, 0}},
        {"bleeding below zero", true, {{EFFECT_BLEEDING, 5, 1}}, 2, -3, 6, {0}},
        {"healing to the total", true, {{EFFECT_HEALING, 4, 3}}, 28, 30, 6, {2}},
        {"monster poisoned", false, {{EFFECT_POISON, 2, 1}}, 10, 8, 6, {0}},
        {"monster stunned", false, {{EFFECT_STUN, 0, 1}, {EFFECT_HEALING, 1, 1}}, 10, 11, 10, {0, 0}},
    };
    for (const Case& k : cases) {
        RunFighter player = fighter(4, 30);
        RunOccupant foe = monster(4, 30);
        RunFighter& turn = k.playerSide ? player : foe.fighter;
        RunFighter& other = k.playerSide ? foe.fighter : player;
        turn.effects = k.effects;
        turn.hp = k.hpBefore;
        other.hp = 10;
        Bench b(inRoom(player, foe));
        if (k.playerSide) {
            ExchangeResolver::playerAttack(b.c);
        } else {
            ExchangeResolver::occupantTurn(b.c);
        }
        const RunFighter& after = k.playerSide ? b.s.player : b.monster();
        const RunFighter& afterOther = k.playerSide ? b.monster() : b.s.player;
        EXPECT_EQ(after.hp, k.hpAfter) << k.name;
        EXPECT_EQ(afterOther.hp, k.opponentHpAfter) << k.name;
        std::vector<int> turns;
        for (const RunEffect& e : after.effects) turns.push_back(e.turn);
        EXPECT_EQ(turns, k.turnsAfter) << k.name;
        bool stunned = k.effects.front().type == EFFECT_STUN;
        EXPECT_EQ(has(b.events, RunEvent::WOBBLE), stunned) << k.name;
        EXPECT_EQ(has(b.events, RunEvent::HIT), !stunned) << k.name;
    }
}

// A triggered passive can finish a monster: on meeting it (the room is won
// as it arrives) or at the turn's end (the exchange ends with the clear).
TEST(ExchangeResolver, ATriggeredPassiveCanFinishTheMonster) {
    RunOccupant weak = monster(1, 6, 5);
    RunCatalog catalog = catalogWith(weak, {});
    for (Trigger when : {TRIGGER_MEET_ENEMY, TRIGGER_TURN_END}) {
        SCOPED_TRACE(when == TRIGGER_MEET_ENEMY ? "on meeting" : "at the turn's end");
        RunFighter hero = fighter(0, 30, 0, 9);  // no attack: only the passive can kill
        hero.gear[3] = triggerGear(when, 6.0f);
        RunState s = stage(hero, {});
        DungeonRun run(s, &catalog, RunRandom::seeded(3));
        run.start(false);
        run.setNextOccupant(weak);
        DungeonRun::Walk walk = run.walkOn();
        ASSERT_FALSE(walk.emptyRoom);
        DungeonRun::Arrival arrival = run.arrive();
        if (when == TRIGGER_MEET_ENEMY) {
            // 6 through defence 5 all the same: exactly the trigger's amount.
            EXPECT_TRUE(arrival.cleared);
            EXPECT_TRUE(has(arrival.events, RunEvent::HP_SHOWN));
            continue;
        }
        EXPECT_FALSE(arrival.cleared);
        RunEvents events;
        EXPECT_EQ(run.playExchange(-1, events), DungeonRun::CLEAR);
        EXPECT_TRUE(has(events, RunEvent::KILLED));
        EXPECT_EQ(run.getState().actionCount, 2) << "the room is paid and the way on open";
    }
}

// Wear and breakage with the rows they write: a thrown weapon that reaches
// its durability is destroyed (its row deleted); an obstacle wears a held
// weapon, and one worn out leaves the hand at the next check; a tool held
// into an event's room is spent on entry and leaves once used up.
TEST(ExchangeResolver, WornOutCardsLeaveAndTheirRowsGo) {
    {
        SCOPED_TRACE("a thrown weapon");
        for (int damage : {5, 6}) {
            Bench b(inRoom(fighter(1, 10), monster(1, 40), {weapon(1, 7, 0, damage, 501)}));
            ExchangeResolver::useOnRoom(b.c, 1);
            bool broken = damage + 1 >= 7;
            EXPECT_EQ(b.s.deck.empty(), broken) << damage;
            ASSERT_EQ(b.writes.size(), 1u);
            EXPECT_EQ(b.writes[0].op, broken ? RunWrite::REMOVE : RunWrite::UPDATE);
            EXPECT_EQ(b.writes[0].id, 501);
            EXPECT_EQ(b.monster().hp, 33) << "7 through defence 0";
        }
    }
    {
        SCOPED_TRACE("an obstacle and a held weapon");
        RunFighter hero = fighter(1, 10);
        hero.hands[0] = weapon(1, 3, 0, 2, 601);
        Bench b(inRoom(hero, event(1, EVENT_OBSTACLE, 1, 3000)));
        ExchangeResolver::occupantTurn(b.c);
        EXPECT_EQ(b.s.player.hand(0)->count, 3);
        EXPECT_EQ(b.s.player.hp, 10) << "the weapon took it";
        ExchangeResolver::removeBrokenHands(b.c);
        EXPECT_EQ(b.s.player.hand(0), nullptr);
        ASSERT_EQ(b.writes.size(), 2u);
        EXPECT_EQ(b.writes[0].op, RunWrite::UPDATE);
        EXPECT_EQ(b.writes[1].op, RunWrite::REMOVE);
        EXPECT_TRUE(has(b.events, RunEvent::BROKEN));
    }
    {
        SCOPED_TRACE("no gear in the hands: exactly one hit point through any defence");
        Bench b(inRoom(fighter(1, 10, 9), event(1, EVENT_OBSTACLE, 1, 3000)));
        ExchangeResolver::occupantTurn(b.c);
        EXPECT_EQ(b.s.player.hp, 9);
    }
    {
        SCOPED_TRACE("a tool held into the room");
        for (int charges : {2, 1}) {
            RunFighter hero = fighter(1, 10);
            hero.hands[1] = tool(1, 3000, charges, 701);
            RunCatalog catalog = catalogWith(monster(1, 1), {});
            DungeonRun run(stage(hero, {}), &catalog, RunRandom::seeded(1));
            run.start(false);
            run.setNextOccupant(event(1, EVENT_OBSTACLE, 1, 3000));
            run.walkOn();
            DungeonRun::Arrival arrival = run.arrive();
            ASSERT_TRUE(arrival.exchangeStarted);
            EXPECT_TRUE(run.getState().current->overcome);
            RunEvents rest = run.move();
            DungeonRun::Check check = run.firstCheck();
            std::vector<RunWrite> writes = run.takeWrites();
            if (charges == 2) {
                ASSERT_EQ(writes.size(), 1u);
                EXPECT_EQ(writes[0].op, RunWrite::UPDATE);
                ASSERT_TRUE(run.getState().player.hand(1));
                EXPECT_EQ(run.getState().player.hand(1)->count, 1);
            } else {
                ASSERT_EQ(writes.size(), 1u);
                EXPECT_EQ(writes[0].op, RunWrite::REMOVE) << "used up: no count written, the row goes";
                EXPECT_EQ(run.getState().player.hand(1), nullptr);
            }
            EXPECT_EQ(check.verdict, DungeonRun::GO_ON);
        }
    }
}

// A weapon-break passive of the monster wears one of two held weapons by a
// coin, the adventurer's row written; a single weapon needs no coin.
TEST(ExchangeResolver, BeingAttackedCanWearTheAttackersWeapon) {
    for (bool two : {false, true}) {
        RunFighter hero = fighter(2, 20);
        hero.hands[0] = weapon(1, 5, 0, 0, 801);
        if (two) hero.hands[1] = weapon(2, 5, 0, 0, 802);
        RunOccupant foe = monster(1, 50);
        foe.fighter.gear[2] = triggerGear(TRIGGER_ATTACKED, 2.0f, STAT_BREAK_WEAPON);
        Bench b(inRoom(hero, foe), 11);
        RunRandom before = b.random;
        ExchangeResolver::playerAttack(b.c);
        const RunCard* left = b.s.player.hand(0);
        const RunCard* right = b.s.player.hand(1);
        ASSERT_TRUE(left);
        int worn = (left ? left->count : 0) + (two && right ? right->count : 0);
        EXPECT_EQ(worn, 2) << two;
        EXPECT_EQ(b.random.getState() != before.getState(), two) << "the coin only with two";
        ASSERT_EQ(b.writes.size(), 1u);
        EXPECT_EQ(b.writes[0].op, RunWrite::UPDATE);
        EXPECT_EQ(b.monster().hp, 50 - (2 + (two ? 10 : 5))) << "the blow used the attack before the wear";
    }
}

// The last room of a stage's first clear pays its card pack alone (held for
// the run's end, no gold drawn); a replay, a stage without a pack and the
// other rooms pay the monster's gold.
TEST(ExchangeResolver, TheFirstClearPaysThePackAndEverythingElseGold) {
    struct Case {
        const char* name;
        bool cleared;
        int pack;
        bool lastRoom;
        bool paysPack;
    } cases[] = {
        {"first clear, last room", false, 5001, true, true},
        {"replay, last room", true, 5001, true, false},
        {"no pack", false, -1, true, false},
        {"not the last room", false, 5001, false, false},
    };
    for (const Case& k : cases) {
        RunState s = stage(fighter(1, 10), {}, 1, k.pack, k.cleared);
        s.room = k.lastRoom ? 5 : 3;
        s.current = monster(1, 0, 0, 3, 2);
        s.actionCount = -1;
        DungeonRun run(s, nullptr, RunRandom::seeded(9));
        run.editState().current = monster(1, 0, 0, 3, 2);
        RunRandom before = run.getRandom();
        RunEvents events;
        std::vector<DungeonRun::Pickup> pickups = run.payRoom(events);
        if (k.paysPack) {
            ASSERT_EQ(pickups.size(), 1u) << k.name;
            EXPECT_EQ(pickups[0].kind, DungeonRun::Pickup::CARD_PACK);
            EXPECT_TRUE(pickups[0].held);
            EXPECT_EQ(run.getState().heldPacks.size(), 1u);
            EXPECT_EQ(run.getRandom().getState(), before.getState()) << "no gold roll";
        } else {
            ASSERT_GE(pickups.size(), 2u) << k.name;  // gold tier 2: two to four pieces
            for (const DungeonRun::Pickup& p : pickups) EXPECT_EQ(p.kind, DungeonRun::Pickup::GOLD);
            EXPECT_TRUE(run.getState().heldPacks.empty());
        }
        EXPECT_FALSE(run.getState().current) << "the room is empty once paid";
        EXPECT_TRUE(run.payRoom(events).empty()) << "paid once";
    }
}

// Food and equipment between rooms: a held card goes back to the deck, food
// heals and its row goes, and each move costs a free action and a turn of
// charge; food is refused at full health.
TEST(ExchangeResolver, BetweenRoomsCardsGoIntoTheHandsOrAreEaten) {
    RunFighter hero = fighter(1, 30);
    hero.hp = 20;
    hero.hands[0] = weapon(9, 2);
    RunGear charm;
    charm.skillKind = SKILL_ACTIVE;
    charm.turnMax = 15;
    hero.gear[3] = charm;
    RunCatalog catalog = catalogWith(monster(1, 1), {});
    DungeonRun run(stage(hero, {food(1, 6, 901), weapon(2, 4), skill(3, 1)}), &catalog, RunRandom::seeded(1));
    run.start(false);
    run.editState().player.hp = 20;
    EXPECT_TRUE(run.mayEquip(1));
    EXPECT_FALSE(run.mayEquip(3)) << "a skill has no hand part";
    RunEvents eaten = run.equip(1, 0);
    EXPECT_EQ(kinds(eaten), (std::vector<std::string>{"HAND_RETURNED", "EATEN", "GEAR_TURNED"}));
    EXPECT_EQ(run.getState().player.hp, 26);
    EXPECT_EQ(run.getState().player.hand(0), nullptr) << "eating from the left hand empties it";
    ASSERT_EQ(run.getState().deck.size(), 3u);
    EXPECT_EQ(run.getState().deck.back().key, 9) << "the weapon went back to the end";
    EXPECT_EQ(run.getState().actionCount, 1);
    EXPECT_EQ(run.getState().player.gear[3]->turn, 1);
    std::vector<RunWrite> writes = run.takeWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].op, RunWrite::REMOVE);
    EXPECT_EQ(writes[0].id, 901);
    run.editState().player.hp = 30;
    run.editState().deck.push_back(food(4, 6));
    EXPECT_FALSE(run.mayEquip(4)) << "no food at full health";
    EXPECT_FALSE(run.equip(2, 1).empty());
    EXPECT_EQ(run.getState().player.hand(1)->key, 2);
    EXPECT_TRUE(run.shouldWalkOn()) << "the last free action spent";
}
