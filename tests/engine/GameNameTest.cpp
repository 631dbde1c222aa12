#include <gtest/gtest.h>

#include "app/BuildInfo.h"
#include "engine/FileUtils.h"
#include "engine/GameName.h"
#include "engine/LaunchOptions.h"
#include "engine/ResourceSearch.h"
#include "engine/Runtime.h"

#include <cstdlib>
#include <string>
#include <vector>

// The engine files things under the name the game hands it, not a name of
// its own: another game's name changes each place, and the lines of the
// usage stay aligned under it.

namespace {

// Another game's name for the length of one test, the game's own after.
class OtherGame {
public:
    OtherGame() { eng::GameName::set("Wren Hollow", "wrenhollow"); }
    ~OtherGame() { eng::GameName::set(BuildInfo::kTitle, BuildInfo::kShortName); }
};

TEST(GameNameTest, TheEngineFilesThingsUnderTheGamesName) {
    OtherGame other;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string saved = xdg ? xdg : "";
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(eng::FileUtils::defaultWritablePath(), "/data/wrenhollow/");
    if (xdg)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(eng::ResourceSearch::candidates("/usr/games"),
              (std::vector<std::string>{"/usr/games/res/", "/usr/share/games/wrenhollow/"}));

    const std::string usage = eng::LaunchOptions::usage({});
    EXPECT_EQ(usage.rfind("usage: wrenhollow [--headless]", 0), 0u) << usage;
    EXPECT_NE(usage.find("\n                  [--clock"), std::string::npos) << usage;

    eng::LaunchOptions options;
    options.seed = 7;
    const std::string header = eng::Runtime::replayHeader(options);
    EXPECT_EQ(header.rfind("Wren Hollow: a window session's input", 0), 0u) << header;
    EXPECT_NE(header.find("  wrenhollow --headless --seed 7 "), std::string::npos) << header;
}

}  // namespace
