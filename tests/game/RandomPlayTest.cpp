// The whole game played at random, the way players will meet it: from a
// fresh installation, and from a seasoned save (a full deck, packs, gear and
// money) in town, in a dungeon run and at each place --open goes to. Afterwards
// nothing failed to load, no screen was left that no touch could change, and
// the save is whole and equal to what the game holds in memory.
//
// The length of each session comes from KG_RANDOM_PLAY_SECONDS (the suite's
// default is short; CI plays longer under the sanitizers).
#include "app/AppFixture.h"

#include "support/RandomPlayer.h"
#include "support/SaveConsistency.h"
#include "support/SeasonedSave.h"

#include "app/OpenPlace.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "engine/Director.h"
#include "engine/ResourceStats.h"

#include <cstdlib>

namespace {

double sessionSeconds() {
    const char* text = std::getenv("KG_RANDOM_PLAY_SECONDS");
    double seconds = text ? std::atof(text) : 0.0;
    return seconds > 0 ? seconds : 240.0;
}

// A screen that no touch changes for this long counts as stuck.
constexpr double kStuckSeconds = 90.0;

class RandomPlay : public AppFixture {
protected:
    void TearDown() override {
        OpenPlace::clearRequested();
        AppFixture::TearDown();
    }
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
        EXPECT_FALSE(player.hasEnded()) << "the game ended though leaving was never confirmed";
        EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0)
            << (eng::ResourceStats::getFailures().empty() ? "" : eng::ResourceStats::getFailures().front());
        EXPECT_LT(player.getLongestStill(), kStuckSeconds) << "a screen no touch could change:\n"
                                                           << player.getStillScene();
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
    // A save that has played a while, kept by the launch (no reset, both tutorials done).
    void seasonedPlayer() {
        std::string error;
        ASSERT_TRUE(seasonedSave::makeOnDisk(error)) << error;
    }
    void openAt(const std::string& where) {
        OpenPlace place;
        std::string error;
        ASSERT_TRUE(OpenPlace::parse(where, place, error)) << error;
        OpenPlace::setRequested(place);
    }
};

}  // namespace

TEST_F(RandomPlay, FromAFreshInstallation) {
    playFrom(101);
}

TEST_F(RandomPlay, FromTheTownWithASeasonedSave) {
    ASSERT_NO_FATAL_FAILURE(seasonedPlayer());
    playFrom(202);
}

// Each place --open goes to, with the seasoned save: the pack table and the
// deck, the shop with money, the quest board, the map into its stages, the
// tower, and a dungeon run.
class RandomPlayAt : public RandomPlay, public ::testing::WithParamInterface<const char*> {};

TEST_P(RandomPlayAt, ASeasonedSave) {
    ASSERT_NO_FATAL_FAILURE(seasonedPlayer());
    ASSERT_NO_FATAL_FAILURE(openAt(GetParam()));
    playFrom(300 + std::hash<std::string>{}(GetParam()) % 1000);
}

INSTANTIATE_TEST_SUITE_P(Places, RandomPlayAt,
                         ::testing::Values("town:deck", "town:shop", "town:quest", "town:map", "town:pub",
                                           "tower", "battle:12:0", "battle:19721121:0"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             std::string name;
                             for (const char* c = param.param; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });
