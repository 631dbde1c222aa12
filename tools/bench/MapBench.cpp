// ./bench map: what a tap on the map page costs: opening a dungeon's stage
// panel (its pictures, the stage list and the detail with thumbnails),
// choosing another stage of it, building the tower panel (the record and the
// next block's rewards read from the database), and the daily change
// sequence (the draw, the progress erase and the slot row as one unit, the
// new dungeon button with its stages, and the map page rebuilt). Against the
// game's seed data in a scratch directory. Prints figures only.
#include "tools/bench/BenchClock.h"
#include "tools/bench/BenchRegistry.h"
#include "tools/bench/BenchSeedSave.h"

#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "world/DailyDungeonSlot.h"
#include "world/Dungeon.h"
#include "world/FieldMap.h"
#include "world/InfinityLayer.h"
#include "world/MapLayer.h"

#include "engine/Scene.h"

#include <cstdio>
#include <string>

KG_BENCHMARK(map, "the map page's stage panel, tower panel and the daily dungeon change") {
    BenchSeedSave save("map", 23);
    {
        DatabaseManager* db = DatabaseManager::getInstance();
        Account* account = Account::getInstance();
        db->selectAccount(account);
        // A quest dungeon with a boss stage next to the daily one.
        db->databaseExcute(
            "insert into TB_QUESTLIST(ID, QUEST_ID, ACCOUNT_ID, STATE) values (1, 0, 'guest', 0)", "bench");
        FieldMap* field = account->getFieldMaps().front().get();
        field->loadDungeon(0);
        DailyDungeonSlot* slot = DailyDungeonSlot::getInstance();
        slot->changeDailyDungeon(2);

        eng::RefPtr<eng::Scene> scene = eng::Scene::create();
        eng::RefPtr<MapLayer> map = MapLayer::create(field);
        scene->addChild(map, 0, 23000);
        Dungeon* cave = field->findDungeon(12);

        const int rounds = 200;
        double open = BenchClock::perCall(rounds, [&] {
            map->settingDungeonStage(cave);
            map->removeDungeonStage();
        });
        map->settingDungeonStage(cave);
        int k = 0;
        double choose = BenchClock::perCall(rounds, [&] {
            cave->setSelectedStage(k++ % cave->getStageCount());
            map->selectActionDungeonStage();
        });
        map->removeDungeonStage();
        double tower = BenchClock::perCall(rounds, [&] {
            map->settingInfinityTower();
            map->removeDungeonStage();
        });
        int day = 0;
        double change = BenchClock::perCall(50, [&] { slot->changeDailyDungeon(day++ % 7); });

        std::printf("stage panel opened (and closed)    %9.3f ms\n", open / 1000.0);
        std::printf("another stage chosen               %9.3f ms\n", choose / 1000.0);
        std::printf("tower panel built (with its reads) %9.3f ms\n", tower / 1000.0);
        std::printf("daily change with the map rebuilt  %9.3f ms\n", change / 1000.0);
        map = nullptr;
        scene = nullptr;
        DailyDungeonSlot::destroyInstance();
    }
}
