/*
 * Checks how the text after --open is turned into a place. The parse tests feed strings to
 * OpenPlace::parse and expect either a named place or a reason that contains a given piece of
 * text. One test follows a parsed place through the request that setRequested stores and
 * takeRequested hands out. The run tests start the game itself with places it must refuse, then
 * look at the exit status and the disk.
 */
#include "support/HeadlessFixture.h"

#include "support/GameProcess.h"

#include "app/OpenPlace.h"

#include "engine/FileUtils.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

struct PlaceCase {
    const char* where;
    bool accepted;
    const char* errorPart;  // a piece of the one-line reason when refused
};

class OpenPlaceParse : public ::testing::TestWithParam<PlaceCase> {};

// Returns what runCommandLine reports, which the tests below compare with the exit status 2. The
// text is passed on as it is, so a caller puts quotes round a path itself.
int runGame(const std::string& arguments) {
    return gameProcess::runCommandLine(arguments);
}

using OpenPlaceRun = HeadlessFixture;

}  // namespace

TEST_P(OpenPlaceParse, ChecksThePlaceAgainstTheDictionary) {
    const PlaceCase& c = GetParam();
    OpenPlace place;
    std::string error;
    EXPECT_EQ(OpenPlace::parse(c.where, place, error), c.accepted) << c.where << ": " << error;
    if (c.accepted) {
        EXPECT_EQ(place.getName(), "battle");
        EXPECT_TRUE(error.empty());
    } else {
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

// Dungeon 12 takes stage 0 to 4: index 4 passes and 5 is refused. A negative or non-numeric id is
// answered with the expected form, not with "no dungeon", because it fails as text before any
// lookup matters.
INSTANTIATE_TEST_SUITE_P(
    Places, OpenPlaceParse,
    ::testing::Values(PlaceCase{"battle:12:0", true, ""},        // Moreno Cave, its first stage
                      PlaceCase{"battle:12:4", true, ""},        // and its last
                      PlaceCase{"battle:19721121:0", true, ""},  // the guide quest's dungeon, off the map
                      PlaceCase{"battle:12:5", false, "no stage 5"},
                      PlaceCase{"battle:0:0", false, "no stage 0"},  // a map place without stages
                      PlaceCase{"battle:99:0", false, "no dungeon 99"},
                      PlaceCase{"battle:12", false, "battle:DUNGEON_ID:STAGE_INDEX"},
                      PlaceCase{"battle:12:0:1", false, "battle:DUNGEON_ID:STAGE_INDEX"},
                      PlaceCase{"battle:-1:0", false, "battle:DUNGEON_ID:STAGE_INDEX"},
                      PlaceCase{"battle:x:0", false, "battle:DUNGEON_ID:STAGE_INDEX"},
                      PlaceCase{"tavern", false, "no place 'tavern'"}, PlaceCase{"", false, "no place"}));

TEST(OpenPlaceRequest, IsTakenOnce) {
    OpenPlace place;
    std::string error;
    ASSERT_TRUE(OpenPlace::parse("battle:12:1", place, error));
    OpenPlace::setRequested(place);
    OpenPlace taken;
    ASSERT_TRUE(OpenPlace::takeRequested(taken));
    // The arguments stay text, split at the colons with the name left off: "battle:12:1" gives
    // "12" and "1".
    EXPECT_EQ(taken.getArguments(), (std::vector<std::string>{"12", "1"}));
    // Taking the request also clears it, so a second take finds nothing.
    EXPECT_FALSE(OpenPlace::takeRequested(taken));
}

// Refused before anything is read or written: the data directory is not
// even created.
TEST_F(OpenPlaceRun, AnUnknownPlaceEndsTheRunWithStatusTwoAndWritesNothing) {
    std::string data = dataDir() + "untouched";
    EXPECT_EQ(runGame("--headless --data-dir '" + data + "' --open battle:12:7"), 2);
    EXPECT_EQ(runGame("--headless --data-dir '" + data + "' --open nowhere"), 2);
    // A setting stands before the bad place here, to show that it is not saved either.
    EXPECT_EQ(runGame("--headless --data-dir '" + data + "' --setting FIRST_CLEAR=true --open battle:99:0"),
              2);
    // One look after the three runs is enough, since a directory made by any of them would still
    // be there.
    EXPECT_FALSE(std::filesystem::exists(data));
}

// A bare "town" is accepted, but "town:" with an empty page is refused like an unknown page.
TEST(OpenPlaceTown, TakesTheTownOrOneOfItsPages) {
    for (const PlaceCase& c :
         {PlaceCase{"town", true, ""}, PlaceCase{"town:shop", true, ""}, PlaceCase{"town:deck", true, ""},
          PlaceCase{"town:map", true, ""}, PlaceCase{"town:quest", true, ""},
          PlaceCase{"town:bank", false, "town:PAGE"}, PlaceCase{"town:shop:1", false, "town:PAGE"},
          PlaceCase{"town:", false, "town:PAGE"}}) {
        OpenPlace place;
        std::string error;
        EXPECT_EQ(OpenPlace::parse(c.where, place, error), c.accepted) << c.where << ": " << error;
        if (c.accepted) {
            EXPECT_EQ(place.getName(), "town");
        } else {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
}
