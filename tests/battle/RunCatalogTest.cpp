// The run's data and draws against the game's own: the catalog's monsters are
// the fighters the game's loaders build, and a run drawing from the game's
// generator picks the very row the game's "order by random() limit 1"
// picked, with the same number of draws.
#include "battle/BattleFixture.h"

#include "battle/RunCatalogLoader.h"
#include "battle/RunRandom.h"
#include "battle/RunSnapshot.h"
#include "db/DatabaseBridge.h"
#include "world/Dungeon.h"
#include "world/Stage.h"

#include "engine/Random.h"

#include <string>
#include <vector>

namespace {

// Each test obtains the same facts by two routes, through RunCatalogLoader as plain run data and
// through the game's own objects or queries, and compares the results. The draw test replays one
// seed for both routes, so it depends on the order seed, draw, read the next number, seed again.
// The monster test walks stages and their templates by index, which works only while both sides
// list them in the same order. The adventurer test writes a save first, loads the account from it,
// and then holds both the loader's reading and a RunSnapshot of the live hero against that
// account.
class RunCatalogTest : public BattleFixture {};

// The draws a run makes from the game's stream match the queries' picks.
TEST_F(RunCatalogTest, ADrawPicksTheRowTheQueryPicksWithTheSameDraws) {
    RunCatalog catalog;
    RunCatalogLoader loader(db()->getConnection());
    loader.loadTower(catalog);
    // This one call has to serve both stage types looked up below, 0 as well as 1. It comes before
    // any seeding, so loading has no part in the draws being compared.
    loader.loadEvents(catalog, 1);
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        for (int type : {0, 1}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " stage type " + std::to_string(type));
            eng::Random::seed(seed);
            auto drawn = db()->selectAs<DungeonEvent>(
                "select * from TB_D_EVENT where STAGE_TYPE_ID=" + std::to_string(type) +
                    " or STAGE_TYPE_ID is null order by random() limit 1",
                DUNGEON_EVENT_DEFINE);
            ASSERT_TRUE(drawn);
            // The number that follows the query marks how far the query moved the generator. A run
            // that drew once more or once less would read a different number here, even if it
            // happened to pick the same row.
            int64_t after = eng::Random::next64();
            // Goes back to the start of the same sequence, which also undoes the marker draw
            // above. Without it the run would draw from where the query left off.
            eng::Random::seed(seed);
            RunRandom random = RunRandom::engine();
            const std::vector<RunOccupant>* events = catalog.findEvents(type);
            ASSERT_TRUE(events);
            // The query gives every row a random number and keeps the smallest. With numbers 5, -2
            // and 9 for three rows the pick is index 1, after three draws. The index names the
            // same row only if the catalog keeps its events in the order in which the query reads
            // them.
            int pick = random.pickByRandomOrder(static_cast<int>(events->size()));
            // A negative pick must stop the test here, since the cast to size_t below would turn
            // it into a huge index.
            ASSERT_GE(pick, 0);
            EXPECT_EQ((*events)[static_cast<size_t>(pick)].eventRefID, drawn->front()->getRefID());
            EXPECT_EQ(eng::Random::next64(), after) << "the same number of draws";
        }
        // Tower levels are floors divided by five, as the tower's own test computes them: floor 4
        // gives level 0, floor 5 gives level 1 and floors 20 to 24 give level 4.
        for (int level : {0, 1, 4}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " tower level " + std::to_string(level));
            eng::Random::seed(seed);
            auto drawn = DatabaseBridge::getInstance()->requestDungeonMonster(level);
            ASSERT_TRUE(drawn);
            int64_t after = eng::Random::next64();
            eng::Random::seed(seed);
            RunRandom random = RunRandom::engine();
            const std::vector<RunCatalog::MonsterKey>* keys = catalog.findTowerMonsters(level);
            ASSERT_TRUE(keys);
            int pick = random.pickByRandomOrder(static_cast<int>(keys->size()));
            ASSERT_GE(pick, 0);
            // A tower row is known by base and level together, so both have to agree.
            EXPECT_EQ((*keys)[static_cast<size_t>(pick)].baseID, drawn->front()->getRefID());
            EXPECT_EQ((*keys)[static_cast<size_t>(pick)].level, drawn->front()->getLevel());
            EXPECT_EQ(eng::Random::next64(), after) << "the same number of draws";
        }
    }
}

// Every monster a stage of the first dungeons can hold, as the catalog has
// it, is the fighter the game puts into a room: stats, full hit points,
// weapons, gear and totals.
TEST_F(RunCatalogTest, TheCatalogsMonstersAreTheRoomsMonsters) {
    RunCatalogLoader loader(db()->getConnection());
    // One catalog takes in the stages of all these dungeons, so later lookups also have to find
    // the right monster among those loaded earlier.
    RunCatalog catalog;
    int compared = 0;
    for (int dungeonID : {19721121, 12, 16, 5000, 5002}) {
        eng::RefPtr<Dungeon> dungeon =
            Dungeon::createDungeon(dungeonID, "Dungeon", "dungeon/cave_moreno/", eng::Vec2(0, 0), false);
        ASSERT_TRUE(dungeon) << dungeonID;
        RunCatalogLoader::DungeonFacts facts = loader.loadDungeon(dungeonID);
        // Stages are paired by index from here on, so a differing count ends the test before
        // facts.stages is read out of range.
        ASSERT_EQ(static_cast<int>(facts.stages.size()), dungeon->getStageCount()) << dungeonID;
        for (int i = 0; i < dungeon->getStageCount(); ++i) {
            Stage* stage = dungeon->getStage(i);
            const RunCatalogLoader::StageFacts& s = facts.stages[static_cast<size_t>(i)];
            SCOPED_TRACE("dungeon " + std::to_string(dungeonID) + " stage " + std::to_string(i));
            EXPECT_EQ(s.refID, stage->getRefID());
            EXPECT_EQ(s.lastFloor, stage->getLastFloor());
            EXPECT_EQ(s.typeID, stage->getStageTypeID());
            // A negative ID in the facts means that the stage has no boss, and the same goes for
            // the clear pack below.
            EXPECT_EQ(s.bossID >= 0, stage->getBossMonster() != nullptr);
            EXPECT_EQ(s.clearPackID >= 0, stage->getClearReward() != nullptr);
            // Has to run before the findMonster calls below, which look for this stage's monsters
            // in the catalog.
            loader.loadStage(catalog, s);
            // The boss goes last, after the ordinary monsters. The key chosen in the loop relies
            // on that: with three monsters and a boss, k 0 to 2 read s.monsters and k 3 takes the
            // boss's ID and level.
            std::vector<Monster*> templates;
            for (const eng::RefPtr<Monster>& m : stage->getMonsters()) templates.push_back(m.get());
            if (stage->getBossMonster()) templates.push_back(stage->getBossMonster());
            ASSERT_EQ(s.monsters.size() + (s.bossID >= 0 ? 1u : 0u), templates.size());
            for (size_t k = 0; k < templates.size(); ++k) {
                RunCatalog::MonsterKey key =
                    k < s.monsters.size() ? s.monsters[k] : RunCatalog::MonsterKey{s.bossID, s.bossLevel};
                EXPECT_EQ(key.baseID, templates[k]->getRefID());
                EXPECT_EQ(key.level, templates[k]->getLevel());
                // The comparison is with a monster created for a room from the template, not with
                // the template itself, because that copy is the one that fights.
                eng::RefPtr<Monster> room = Monster::createMonster(templates[k], kRoom);
                ASSERT_TRUE(room);
                const RunOccupant* plain = catalog.findMonster(key);
                ASSERT_TRUE(plain);
                const RunFighter& f = plain->fighter;
                EXPECT_EQ(f.hp, room->getHp());
                EXPECT_EQ(f.getTotalHp(), room->getTotalHp());
                EXPECT_EQ(f.getTotalAtk(), room->getTotalAtk());
                EXPECT_EQ(f.getTotalMgc(), room->getTotalMgc());
                EXPECT_EQ(f.getTotalDef(), room->getTotalDef());
                EXPECT_EQ(f.getTotalMrg(), room->getTotalMrg());
                EXPECT_EQ(f.getTotalSpd(), room->getTotalSpd());
                EXPECT_EQ(plain->goldTier, room->getGoldTier());
                // An empty hand counts as -1 on both sides, so two empty hands agree while a
                // weapon against an empty hand fails. Hand 0 is the left one, hand 1 the right.
                EXPECT_EQ(f.hand(0) ? f.hand(0)->refID : -1,
                          room->getLeftHand() ? room->getLeftHand()->getRefID() : -1);
                EXPECT_EQ(f.hand(1) ? f.hand(1)->refID : -1,
                          room->getRightHand() ? room->getRightHand()->getRefID() : -1);
                for (int place = 0; place < RunFighter::GEAR_PLACES; ++place) {
                    const Gear* g = RunSnapshot::gearAt(room.get(), place);
                    const std::optional<RunGear>& p = f.gear[static_cast<size_t>(place)];
                    // Stops on a mismatch, because the lines below read both sides once g is known
                    // to be there.
                    ASSERT_EQ(p.has_value(), g != nullptr) << place;
                    if (!g) continue;
                    EXPECT_EQ(p->refID, g->getRefID());
                    // Only the presence of a trigger is compared, not what it does.
                    EXPECT_EQ((p->trigger != nullptr), (g->getPassiveTrigger() != nullptr));
                }
                ++compared;
            }
        }
    }
    // Guards against a pass without any comparison, as would happen if the stages came back empty
    // on both sides.
    EXPECT_GT(compared, 20);
}

// The adventurer read from the save is the one the account loads: totals,
// worn gear and the deck in its order.
TEST_F(RunCatalogTest, TheSavesAdventurerIsTheAccountsAdventurer) {
    // A whole save, as a first launch leaves it: the account row too.
    db()->migrationAccount();
    ASSERT_TRUE(db()->resetUserTables());
    ASSERT_TRUE(db()->rebuildDictionary());
    // ID order and PRIORITY order differ on purpose: by ID the first three rows run 100, 101, 102,
    // by PRIORITY 101, 100, 102. Row 102 has a count of zero, and row 103 is the equipped card
    // expected in hand 0 below.
    exec(
        "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values "
        "(100, 2, 1, 0, 1001, 1, 0), (101, 3, 1, 0, 3000, 0, 0), (102, 0, 2, 0, 2000, 2, 0), "
        "(103, 1, 1, 0, 1000, 0, 1)");
    // The account has to be built anew after the rows are written, or it would not show them. The
    // hero pointer is taken only after this, since it belongs to the new account.
    Account::destroyInstance();
    db()->selectAccount(Account::getInstance());
    RegionClass* hero = Account::getInstance()->getRegions().front().get();
    ASSERT_TRUE(hero);
    RunCatalogLoader loader(db()->getConnection());
    RunCatalogLoader::Adventurer plain;
    int keys = 0;
    ASSERT_TRUE(loader.loadAdventurer(hero->getID(), plain, keys));
    // A third reading, taken from the live hero instead of the save. Both plain fighters must give
    // the hero's totals.
    RunFighter snapshot = RunSnapshot::fighter(hero);
    for (const RunFighter* f : {&plain.fighter, &snapshot}) {
        EXPECT_EQ(f->getTotalHp(), hero->getTotalHp());
        EXPECT_EQ(f->getTotalAtk(), hero->getTotalAtk());
        EXPECT_EQ(f->getTotalDef(), hero->getTotalDef());
        EXPECT_EQ(f->getTotalMrg(), hero->getTotalMrg());
        EXPECT_EQ(f->getTotalSpd(), hero->getTotalSpd());
        EXPECT_EQ(f->getTotalMgc(), hero->getTotalMgc());
        ASSERT_TRUE(f->hand(0));
        EXPECT_EQ(f->hand(0)->refID, 1000);
        EXPECT_EQ(f->hand(0)->count, 1);
    }
    ASSERT_EQ(plain.deck.size(), hero->getDeck().size());
    for (size_t i = 0; i < plain.deck.size(); ++i) {
        EXPECT_EQ(plain.deck[i].id, hero->getDeck()[i]->getID());
        EXPECT_EQ(plain.deck[i].count, hero->getDeck()[i]->getCount());
        EXPECT_EQ(plain.deck[i].level, hero->getDeck()[i]->getLevel());
        EXPECT_EQ(plain.deck[i].toss != nullptr, hero->getDeck()[i]->getThrowable() != nullptr);
    }
    // Gear is compared between the two plain fighters, whose fields match one to one. Once
    // has_value agrees, an empty a means b is empty too, so the place can be skipped.
    for (int place = 0; place < RunFighter::GEAR_PLACES; ++place) {
        const std::optional<RunGear>& a = plain.fighter.gear[static_cast<size_t>(place)];
        const std::optional<RunGear>& b = snapshot.gear[static_cast<size_t>(place)];
        ASSERT_EQ(a.has_value(), b.has_value()) << place;
        if (!a) continue;
        EXPECT_EQ(a->bonus, b->bonus) << place;
        EXPECT_EQ(a->skillKind, b->skillKind) << place;
        EXPECT_EQ(a->turnMax, b->turnMax) << place;
    }
}

}  // namespace
