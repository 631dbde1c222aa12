// --open tutorial: the launch of a player past the battle tutorial goes
// through the tutorial's loading scene into the battle tutorial again.
#include "app/AppFixture.h"

#include "app/OpenPlace.h"
#include "engine/ResourceStats.h"
#include "engine/SettingsStore.h"

namespace {

class OpenTutorial : public AppFixture {
protected:
    void TearDown() override {
        OpenPlace::clearRequested();
        AppFixture::TearDown();
    }
};

}  // namespace

TEST_F(OpenTutorial, TheLaunchOpensTheBattleTutorialAndArgumentsAreRefused) {
    OpenPlace place;
    std::string error;
    EXPECT_FALSE(OpenPlace::parse("tutorial:1", place, error));
    EXPECT_NE(error.find("tutorial takes no arguments"), std::string::npos) << error;
    ASSERT_TRUE(OpenPlace::parse("tutorial", place, error)) << error;

    eng::SettingsStore::getInstance().setBoolForKey("GAME_TUTORIAL", true);
    OpenPlace::setRequested(place);
    ASSERT_TRUE(launchApp());
    ASSERT_TRUE(runUntilDestination(30));
    EXPECT_EQ(arrivedAt(), LOADING_TUTORIAL);
    ASSERT_NE(battleTutorial(), nullptr);
    EXPECT_EQ(battleTutorial()->getRoomCount(), 1);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}
