// ./bench world: what the map and the battle pay for the dungeons, stages
// and room occupants: building a dungeon button with its stages (on the
// first visit, which writes the progress rows, and on later ones), a field
// map holding every dungeon with stages, putting a stage monster into a room,
// building an event's room picture, a monster's turn and the adventurer's
// plain attack, and re-laying a twelve-card row. Against the game's seed data
// in a scratch directory. Prints figures only.
#include "tools/bench/BenchClock.h"
#include "tools/bench/BenchRegistry.h"
#include "tools/bench/BenchSeedSave.h"

#include "battle/DungeonEvent.h"
#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "world/Dungeon.h"
#include "world/Stage.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessBackend.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = BenchClock::Clock;

// Each row is copied out of the reader here, because the building passes run after the query has
// ended.
struct DungeonRow {
    int id;
    std::string name, path;
    float x, y;
};

}  // namespace

// The order of the passes matters. The first-visit pass has to come before anything else builds a
// dungeon, since it writes the progress rows that the whole-map pass then finds in place.
KG_BENCHMARK(world,
             "dungeon buttons with their stages, room occupants, turns and the card row, on the seed data") {
    // The save is declared outside the inner block, so the dungeons, monsters and cards made
    // inside are destroyed before it is.
    BenchSeedSave save("world", 19);
    {
        DatabaseManager* db = DatabaseManager::getInstance();

        // Every dungeon that has stages.
        std::vector<DungeonRow> dungeons;
        // The exists test yields a dungeon once however many stages it has, where a plain join
        // would repeat it for each stage and skew the averages.
        db->forEachRow(
            "select d.ID, d.NAME, d.PATH_IMG, d.POS_X, d.POS_Y from TB_DUNGEON d "
            "where exists (select 1 from TB_STAGE s where s.DUNGEON_ID=d.ID) order by d.ID",
            "bench", [&dungeons](const RowReader& r) {
                dungeons.push_back({r.getInt(0), r.getText(1), r.getText(2), static_cast<float>(r.getInt(3)),
                                    static_cast<float>(r.getInt(4))});
            });
        auto build = [&](const DungeonRow& d) {
            return Dungeon::createDungeon(d.id, d.name, d.path, eng::Vec2(d.x, d.y), false);
        };
        int stages = 0, monsters = 0;
        // The timed span also covers walking the stages to count their monsters. Each button is
        // dropped at the end of its turn in the loop, so its release is timed too.
        auto start = Clock::now();
        for (const DungeonRow& d : dungeons) {
            auto dungeon = build(d);
            stages += dungeon->getStageCount();
            for (auto& stage : dungeon->getStages())
                monsters += static_cast<int>(stage->getMonsters().size());
        }
        double firstVisit = BenchClock::msSince(start) / static_cast<double>(dungeons.size());
        start = Clock::now();
        // This pass keeps every button alive in the vector, as a map would, so no release is
        // timed. One measurement gives two figures: 30 ms for 20 dungeons prints as 30 for the map
        // and 1.5 for a later visit.
        std::vector<eng::RefPtr<Dungeon>> map;
        for (const DungeonRow& d : dungeons) map.push_back(build(d));
        double wholeMap = BenchClock::msSince(start);
        double laterVisit = wholeMap / static_cast<double>(dungeons.size());

        // The room occupants of a cave stage.
        const std::string room = "dungeon/type/cave/ui_bg.png";
        // The join gives one row per appearance, so the same base monster may come up several
        // times, each with the level of that appearance.
        auto definitions = db->selectAllOf<Monster>(
            "select b.ID, b.NAME, b.ATK, b.MGC, b.HP, b.DEF, b.MRG, b.SPD, b.GOLD_TIER, b.TYPE, b.PATH_IMG, "
            "a.LEVEL "
            "from TB_APPEARMON a, TB_CHARACTER_BASE b where a.BASE_ID=b.ID",
            MONSTER_DEFINE);
        // The counter wraps round the definitions: with three of them the calls take 0, 1, 2, 0
        // and so on, which spreads the 500 calls over different monsters and pictures.
        size_t k = 0;
        // The new monster is not kept, so the figure includes letting it go again.
        double roomMonster = BenchClock::perCall(
            500, [&] { Monster::createMonster(definitions[k++ % definitions.size()].get(), room); });
        auto events = db->selectAllOf<DungeonEvent>(
            "select ID, NAME, TYPE, STAT, THROWABLE_ID from TB_D_EVENT", DUNGEON_EVENT_DEFINE);
        k = 0;
        // The event objects are reused once the counter wraps, so with fewer than 500 events some
        // calls rebuild the picture on an object that already has one.
        double roomEvent = BenchClock::perCall(500, [&] {
            auto& e = events[k++ % events.size()];
            e->setBackgroundPath(room);
            e->selfConstruct();
        });

        // Turns: the rules and the building of their animations.
        auto player = RegionClass::create(1, 0, "Babarian", 5, 0, 100000, 0, 0, 3, CLASS_BARBARIAN,
                                          "character/baba/", 100000);
        Account::getInstance()->setGameState(STATE_GAMESCENE);
        player->selfConstruct("dungeon/type/cave/");
        auto monster = Monster::createMonster(definitions.front().get(), room);
        // Both the base and the current hit points are raised so that the monster can take the
        // 2000 attacks below: it would need an average loss of 500 a turn to run out.
        monster->setBaseHp(1000000);
        monster->setHp(1000000);
        double monsterTurn = BenchClock::perCall(2000, [&] {
            monster->Action(player.get());
            // Stopping the actions inside the timed call keeps one turn's animation from piling up
            // on the next. The cost of stopping is part of the figure.
            monster->stopAllActions();
        });
        double playerTurn = BenchClock::perCall(2000, [&] {
            player->Action(monster.get());
            player->stopAllActions();
        });

        auto cards = db->selectAllOf<Card>(
            "select ID, NAME, PATH_IMG, TYPE, USING_CLASS from TB_CARD where TAKE=1 limit 12", CARD_DEFINE);
        // The deck and this vector hold the same card objects, which is why the loop below can
        // stop the actions of the cards that the sorting has moved.
        for (auto& c : cards) {
            c->selfConstruct();
            player->getDeck().push_back(c);
        }
        double sorting = BenchClock::perCall(2000, [&] {
            player->cardSorting(monster.get());
            for (auto& c : cards) c->stopAllActions();
        });

        std::printf("dungeons with stages: %zu (%d stages, %d stage monsters)\n", dungeons.size(), stages,
                    monsters);
        std::printf("dungeon button, first visit        %9.2f ms\n", firstVisit);
        std::printf("dungeon button, later visit        %9.2f ms\n", laterVisit);
        std::printf("all of them on one map             %9.1f ms\n", wholeMap);
        std::printf("stage monster into a room          %9.1f us\n", roomMonster);
        std::printf("event room picture                 %9.1f us\n", roomEvent);
        std::printf("monster turn (rules + animation)   %9.1f us\n", monsterTurn);
        std::printf("plain attack (rules + animation)   %9.1f us\n", playerTurn);
        std::printf("card row of 12 re-laid             %9.1f us\n", sorting);
        // The containers are emptied by hand while the player, the monster and the save still
        // exist, rather than left to the order in which the locals are destroyed.
        map.clear();
        player->getDeck().clear();
    }
}
