// The whole game played at random, the way players will meet it: from a
// fresh installation, from a save in town, and from a dungeon run. Afterwards
// nothing failed to load, no screen was left that no touch could change, and
// the save is whole and equal to what the game holds in memory.
//
// The length of each session comes from KG_RANDOM_PLAY_SECONDS (the suite's
// default is short; CI plays longer under the sanitizers).
#include "app/AppFixture.h"

#include "support/RandomPlayer.h"
#include "support/SaveConsistency.h"

#include "app/OpenPlace.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "engine/Director.h"
#include "engine/ResourceStats.h"
#include "engine/SettingsStore.h"

#include <cstdlib>

namespace {

double sessionSeconds() {
    const char* text = std::getenv("KG_RANDOM_PLAY_SECONDS");
    double seconds = text ? std::atof(text) : 0.0;
    return seconds > 0 ? seconds : 300.0;
}

// A screen that no touch changes for this long counts as stuck.
constexpr double kStuckSeconds = 90.0;

class RandomPlay : public AppFixture {
protected:
    void playFrom(uint64_t seed) {
        ASSERT_TRUE(launchApp());
        ASSERT_TRUE(runUntilPlaying(30.0));
        eng::ResourceStats::reset();
        RandomPlayer player(backend(), seed);
        player.play(sessionSeconds());
        std::string screens;
        for (const std::string& s : player.getScreensSeen()) screens += " " + s;
        std::printf("random play %llu: %d taps, %d drags, %d backs; screens:%s\n",
                    static_cast<unsigned long long>(seed), player.getTaps(), player.getDrags(),
                    player.getBacks(), screens.c_str());
        EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
        EXPECT_LT(player.getLongestStill(), kStuckSeconds) << "a screen no touch could change";
        // Let whatever is under way (a flight, a fade) land before the save is read.
        stepFrames(240);
        DatabaseManager* db = DatabaseManager::getInstance();
        for (const std::string& problem : saveCheck::fileProblems(db->getConnection()))
            ADD_FAILURE() << problem;
        for (const std::string& problem :
             saveCheck::memoryProblems(db->getConnection(), Account::getInstance()))
            ADD_FAILURE() << problem;
    }
    // Until the launch's loading scene has handed over to a screen of the game.
    bool runUntilPlaying(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            eng::Director* director = eng::Director::getInstance();
            eng::Scene* scene = director->getRunningScene();
            if (scene && !loadingLayer() && !director->isInTransition()) return true;
            stepFrames(1);
        }
        return false;
    }
    void seasonedPlayer() {
        eng::SettingsStore& store = eng::SettingsStore::getInstance();
        store.setBoolForKey("INIT_DB", true);  // the first launch makes the save...
        store.setBoolForKey("GAME_TUTORIAL", true);
        store.setBoolForKey("MAIN_TUTORIAL", true);
    }
};

}  // namespace

TEST_F(RandomPlay, FromAFreshInstallation) {
    playFrom(101);
}

TEST_F(RandomPlay, FromTheTown) {
    seasonedPlayer();
    playFrom(202);
}

TEST_F(RandomPlay, FromADungeonRun) {
    seasonedPlayer();
    OpenPlace place;
    std::string error;
    ASSERT_TRUE(OpenPlace::parse("battle:12:0", place, error)) << error;
    OpenPlace::setRequested(place);
    playFrom(303);
    OpenPlace::clearRequested();
}
