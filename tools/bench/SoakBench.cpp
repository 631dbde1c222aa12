// ./bench soak: the whole game played at random for 20 simulated minutes
// over a seasoned save (a full deck, packs, gear and money), the way the
// random-play test plays it: how many simulated minutes pass per second of
// wall time, the resident memory after 5 and after 20 minutes (whether it
// grows with the length of a session; the aim is flat within 5 percent) and
// the peak (the aim is under 300 MB). What a screen holds comes and goes (a
// battle's pictures, a talk's portraits, the pictures a closed pop-up leaves
// in the cache), so memory read at an arbitrary instant tells more about the
// screen than about the session. The growth is therefore read in one place:
// after the 5th and after the 20th minute the session goes back to the town
// the way a finished run does, settles for a few seconds, and the resident
// memory is read there; the memory at those instants before going back, and
// the least of each of those minutes, are shown beside it. In a scratch
// directory of its own.
// Prints figures only.
#include "tools/bench/BenchClock.h"
#include "tools/bench/BenchRegistry.h"

#include "support/GameSingletons.h"
#include "support/RandomPlayer.h"
#include "support/SeasonedSave.h"

#include "app/GameApplication.h"
#include "app/LoadingScene.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/SaveBackup.h"
#include "town/MainFrame.h"

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FrameView.h"
#include "engine/HeadlessBackend.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"

#include "engine/Label.h"
#include "engine/TextureCache.h"

#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

// A line of /proc/self/status ("VmRSS", "VmHWM") in megabytes.
double statusMb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::atof(line.c_str() + key.size() + 1) / 1024.0;
    return 0;
}

}  // namespace

KG_BENCHMARK(soak,
             "20 simulated minutes of random play: minutes per wall second, memory after 5 and 20, peak") {
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "kestrelgate-bench-soak";
    std::filesystem::remove_all(scratch);
    eng::Runtime::startLibraries();
    eng::FileUtils::setWritablePath(scratch.string());
    eng::FileUtils::setResourceRoot(KG_BENCH_RES_DIR);
    eng::Log::setEchoToStderr(false);
    eng::Random::seed(2026);
    std::tm start{};
    eng::Clock::parse("2026-12-22 12:00:00", start);
    eng::Clock::setFixedStart(start);
    eng::SettingsStore::getInstance().reload();
    dropGameSingletons();
    eng::Director::reset();
    {
        // The application outlives the backend, as in the tests.
        auto app = std::make_unique<GameApplication>();
        auto backend = std::make_unique<eng::HeadlessBackend>(eng::Size(1080, 1920));
        eng::Director::getInstance()->getView()->setDesignResolutionSize(1080, 1920,
                                                                         eng::ResolutionPolicy::SHOW_ALL);
        eng::Director::getInstance()->setAnimationInterval(1.0 / 60.0);

        DatabaseManager* db = DatabaseManager::getInstance();
        db->migrationAccount();
        std::string error;
        if (!db->resetUserTables() || !db->rebuildDictionaryAndCheck() ||
            !seasonedSave::season(db->getConnection(), error)) {
            std::printf("soak: the seasoned save could not be made %s\n", error.c_str());
            return;
        }
        Account::destroyInstance();
        DatabaseManager::destroyInstance();
        seasonedSave::settleSettings();

        if (!backend->launch(*app)) {
            std::printf("soak: the game did not launch\n");
            return;
        }
        for (int i = 0; i < 30 * 60; ++i) {
            eng::Director* director = eng::Director::getInstance();
            eng::Scene* scene = director->getRunningScene();
            if (scene && !scene->getChildByTag(LoadingScene::TAG_LOADING_LAYER) &&
                !director->isInTransition())
                break;
            backend->stepFrames(1);
        }

        // Back to the town as a finished run goes, settled: the same place at each reading.
        auto residentInTown = [&]() {
            eng::Director* director = eng::Director::getInstance();
            director->replaceScene(LoadingScene::createScene(LOADING_MAINFRAME));
            for (int i = 0; i < 60 * 60; ++i) {
                backend->stepFrames(1);
                eng::Scene* scene = director->getRunningScene();
                if (i > 2 && scene && scene->getChildByTag(MainFrame::TAG) &&
                    !scene->getChildByTag(LoadingScene::TAG_LOADING_LAYER) && !director->isInTransition())
                    break;
            }
            backend->stepFrames(5 * 60);
            SaveBackup::getInstance().wait();  // the copy the return to town makes is done
            if (std::getenv("KG_SOAK_TRACE")) {
                // What the town's memory is made of, to tell pictures from the rest.
                const struct mallinfo2 heap = mallinfo2();
                eng::TextureCache* cache = director->getTextureCache();
                std::printf(
                    "soak: back in the town: resident %.1f MB; %zu cached pictures of %.1f MB, shared label "
                    "pictures %.1f MB, view-scale copies %.1f MB, heap in use %.1f MB, large blocks %.1f MB, "
                    "SQLite %.1f MB\n",
                    statusMb("VmRSS"), cache->getTextureCount(), cache->getCachedBytes() / 1048576.0,
                    eng::Label::getRenderCacheBytes() / 1048576.0, eng::Texture::getScaledBytes() / 1048576.0,
                    heap.uordblks / 1048576.0, heap.hblkhd / 1048576.0,
                    static_cast<double>(sqlite3_memory_used()) / 1048576.0);
            }
            return statusMb("VmRSS");
        };

        const double launchPeak = statusMb("VmHWM"), launchRss = statusMb("VmRSS");
        RandomPlayer player(*backend, 77);
        double rssAt5 = 0, rssAt20 = 0, leastAt5 = 0, leastAt20 = 0, townAt5 = 0, townAt20 = 0, wallMs = 0;
        int minutes = 0;
        for (int minute = 1; minute <= 20; ++minute) {
            // Played in steps of 5 s, the resident memory read after each
            // step (outside the timing): the least of a minute is what the
            // session comes back to between screens, the growth to look at.
            double least = 1e12;
            for (int step = 0; step < 12; ++step) {
                auto t0 = BenchClock::Clock::now();
                player.play(5.0);
                wallMs += BenchClock::msSince(t0);
                least = std::min(least, statusMb("VmRSS"));
            }
            minutes = minute;
            if (std::getenv("KG_SOAK_TRACE")) {
                std::string on;
                if (eng::Scene* scene = eng::Director::getInstance()->getRunningScene())
                    for (const auto& child : scene->getChildren())
                        on += std::string(" ") + typeid(*child).name();
                std::printf("soak: minute %d: resident %.1f MB, peak %.1f MB;%s\n", minute, statusMb("VmRSS"),
                            statusMb("VmHWM"), on.c_str());
            }
            if (player.hasEnded()) {
                std::printf("soak: the game ended under the player after %d minutes\n", minute);
                break;
            }
            if (minute == 5) {
                rssAt5 = statusMb("VmRSS");
                leastAt5 = least;
                townAt5 = residentInTown();
            }
            if (minute == 20) {
                rssAt20 = statusMb("VmRSS");
                leastAt20 = least;
                townAt20 = residentInTown();
            }
        }
        std::printf("soak: %d simulated minutes in %.1f s of wall time: %.1f simulated minutes per second\n",
                    minutes, wallMs / 1000.0, wallMs > 0 ? minutes / (wallMs / 1000.0) : 0.0);
        std::printf("soak: %d taps, %d drags, %d backs over %zu kinds of screen\n", player.getTaps(),
                    player.getDrags(), player.getBacks(), player.getScreensSeen().size());
        std::printf(
            "soak: resident memory back in the town after 5 minutes %.1f MB, after 20 minutes %.1f MB "
            "(%+.1f%%; target within 5%%)\n",
            townAt5, townAt20, townAt5 > 0 ? 100.0 * (townAt20 - townAt5) / townAt5 : 0.0);
        std::printf(
            "soak: resident memory at the instant of the 5th minute %.1f MB, of the 20th %.1f MB (%+.1f%%; "
            "whatever screen was open)\n",
            rssAt5, rssAt20, rssAt5 > 0 ? 100.0 * (rssAt20 - rssAt5) / rssAt5 : 0.0);
        std::printf(
            "soak: the least resident memory of the 5th minute %.1f MB, of the 20th %.1f MB (%+.1f%%)\n",
            leastAt5, leastAt20, leastAt5 > 0 ? 100.0 * (leastAt20 - leastAt5) / leastAt5 : 0.0);
        std::printf(
            "soak: peak resident memory %.1f MB (%.1f MB by the time the town took input, %.1f MB then "
            "resident)\n",
            statusMb("VmHWM"), launchPeak, launchRss);
        backend.reset();
        app.reset();
    }
    dropGameSingletons();
    std::filesystem::remove_all(scratch);
    eng::Runtime::stopLibraries();
}
