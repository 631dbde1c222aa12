// ./bench simulate: how fast the run model plays whole runs on one core, for
// a 15-room stage (Moreno Cave 1) and the tower's 25 rooms, with the
// Babarian's Auto deck of a fresh save and the greedy policy, against a copy
// of the save in memory, and the memory the process holds while it does;
// then the same stage played through the headless battle scene by taps at
// the room (strike, walk on) at the screen's pace, the figure a harness
// driving the scenes gets. Prints figures only.
#include "tools/bench/BenchClock.h"
#include "tools/bench/BenchRegistry.h"
#include "tools/bench/BenchSeedSave.h"

#include "app/Simulator.h"
#include "battle/GameOverLayer.h"
#include "battle/GameScene.h"
#include "battle/RegionClass.h"
#include "db/SettingsKeys.h"
#include "world/Dungeon.h"
#include "world/Stage.h"

#include "engine/Director.h"
#include "engine/HeadlessBackend.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status in kilobytes ("VmHWM", "VmRSS"); -1 when unknown.
long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size() + 1);
    return -1;
}

// Model runs of a place until a second and a half has passed; runs a second.
double modelRunsPerSecond(const std::string& where, int& runs) {
    Simulator::Options options;
    options.where = where;
    options.adventurer = "barbarian";
    options.classBit = 1;
    options.dataDir = (std::filesystem::temp_directory_path() / "kestrelgate-bench-simulate-none").string();
    SimulationReport report;
    std::string place, adventurer, deck, error;
    runs = 0;
    double seconds = 0;
    for (int batch = 250; seconds < 1.5; batch *= 2) {
        options.runs = batch;
        options.seed = static_cast<uint64_t>(batch);
        report = SimulationReport();
        auto t0 = BenchClock::Clock::now();
        if (!Simulator::simulate(options, report, place, adventurer, deck, error)) {
            std::printf("  %s: %s\n", where.c_str(), error.c_str());
            return 0;
        }
        seconds += BenchClock::msSince(t0) / 1000.0;
        for (const SimulationReport::Tally& t : report.tallies) runs += t.runs;
    }
    return runs / seconds;
}

}  // namespace

KG_BENCHMARK(simulate,
             "whole runs of the run model a second on one core, beside runs through the battle scene") {
    eng::Log::setEchoToStderr(false);
    std::printf("simulate: runs of the run model (greedy, Babarian, Auto deck, one core)\n");
    long before = statusKilobytes("VmRSS");
    for (const char* where : {"dungeon:12:0", "tower:1"}) {
        int runs = 0;
        double rate = modelRunsPerSecond(where, runs);
        std::printf("  %-14s %9.0f runs/s   (%d runs; %s)\n", where, rate, runs,
                    std::string(where) == "tower:1" ? "25 rooms" : "15 rooms");
    }
    long peak = statusKilobytes("VmHWM");
    std::printf("  memory: %.1f MB resident at the start, %.1f MB at the peak (target: under 50 MB)\n",
                before / 1024.0, peak / 1024.0);
    int modelRuns = 0;
    double model = modelRunsPerSecond("dungeon:12:0", modelRuns);
    std::printf("  target: at least 2000 runs/s of a 15-room stage\n");

    // The same stage through the battle scene, by taps at the room.
    BenchSeedSave save("simulate", 29);
    DatabaseManager* db = DatabaseManager::getInstance();
    const int cards[] = {1000, 1001, 1002, 1003, 2000, 2001, 2002, 2003,
                         3000, 3001, 3002, 3003, 4000, 4001, 4002, 4004};
    for (int i = 0; i < 16; ++i)
        db->databaseExcute(
            "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values (?, ?, 1, "
            "0, ?, ?, 0)",
            {100 + i, cards[i] >= 3000 ? (cards[i] >= 4000 ? 1 : 5) : 0, cards[i], i}, "bench deck");
    Account::destroyInstance();
    db->selectAccount(Account::getInstance());
    // A player past the battle help, so that the room takes the taps at once.
    eng::SettingsStore::getInstance().setBoolForKey(SettingsKeys::GAME_TUTORIAL, true);
    eng::RefPtr<Dungeon> dungeon =
        Dungeon::createDungeon(12, "Moreno Cave", "dungeon/cave_moreno/", eng::Vec2(0, 0), false);
    eng::Director* director = eng::Director::getInstance();
    eng::HeadlessBackend* backend = save.backend();
    if (!dungeon || !backend) return;
    int sceneRuns = 0;
    long frames = 0;
    auto t0 = BenchClock::Clock::now();
    while (BenchClock::msSince(t0) < 8000.0 && sceneRuns < 40) {
        // As the game goes from one run to the next: the old scene is gone
        // (a loading scene stands between) before the new one takes the cards.
        if (director->getRunningScene()) {
            director->replaceScene(eng::Scene::create());
            backend->stepFrame();
        }
        eng::RefPtr<eng::Scene> scene = GameScene::createScene(dungeon.get(), dungeon->getStage(0), nullptr);
        if (!scene) break;
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        backend->stepFrame();
        GameScene* battle = nullptr;
        for (const eng::RefPtr<eng::Node>& child : scene->getChildren())
            if (auto* g = dynamic_cast<GameScene*>(child.get())) battle = g;
        if (!battle) break;
        for (int f = 0; f < 60 * 60 * 20 && !battle->getChildByTag(GAMESCENE_TAG_GAMEOVER); ++f) {
            if (battle->checkTouchEnabled()) {
                backend->tap(eng::Vec2(540, 1163));
                frames += 2;
            } else {
                backend->stepFrame();
                ++frames;
            }
        }
        ++sceneRuns;
    }
    double sceneSeconds = BenchClock::msSince(t0) / 1000.0;
    double scene = sceneRuns / sceneSeconds;
    std::printf("simulate: the same stage through the headless battle scene, by taps at the room\n");
    std::printf("  dungeon:12:0   %9.1f runs/s   (%d runs, %.0f frames a run)\n", scene, sceneRuns,
                sceneRuns > 0 ? static_cast<double>(frames) / sceneRuns : 0.0);
    std::printf("  model / scene  %9.0f x      (target: at least 50 x)\n", scene > 0 ? model / scene : 0.0);
}
