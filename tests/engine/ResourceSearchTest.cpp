/*
 * Builds small folder trees under a temporary root and checks which resource folder the search
 * picks for an executable's directory. A table of layouts drives one parameterised test, with
 * set-up and tear-down giving each layout its own root. A separate test checks the candidate paths
 * as plain strings, in order of preference.
 */
#include <gtest/gtest.h>

#include "engine/ResourceSearch.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using eng::ResourceSearch;

namespace {

struct Layout {
    const char* what;
    std::vector<std::string> files;  // made under a fresh folder
    std::string executableDir;       // relative to that folder
    std::string expected;            // relative to that folder, ending with '/'
};

class ResourceSearchLayouts : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's, so the pattern must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/kestrelgate-ressearch-XXXXXX";
        root = mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::string root;
};

}  // namespace

TEST_P(ResourceSearchLayouts, TakesTheFirstFolderWithTheGeneratorsList) {
    const Layout& layout = GetParam();
    for (const std::string& file : layout.files) {
        std::filesystem::path path = std::filesystem::path(root) / file;
        std::filesystem::create_directories(path.parent_path());
        // A name ending in '/' stands for a folder: its parent_path is the folder itself, already
        // made above, so no file is written.
        if (file.back() != '/') std::ofstream(path) << "intro/back.png\n";
    }
    EXPECT_EQ(ResourceSearch::find(root + "/" + layout.executableDir), root + "/" + layout.expected)
        << layout.what;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ResourceSearchLayouts,
    ::testing::Values(
        Layout{"build tree", {"build/kestrelgate", "build/res/manifest.txt"}, "build", "build/res/"},
        Layout{"installed under a prefix",
               {"usr/games/kestrelgate", "usr/share/games/kestrelgate/manifest.txt"},
               "usr/games",
               "usr/share/games/kestrelgate/"},
        Layout{"both: the build tree's own wins",
               {"usr/games/res/manifest.txt", "usr/share/games/kestrelgate/manifest.txt"},
               "usr/games",
               "usr/games/res/"},
        Layout{"a res folder without the list is passed over",
               {"usr/games/res/intro/", "usr/share/games/kestrelgate/manifest.txt"},
               "usr/games",
               "usr/share/games/kestrelgate/"},
        Layout{"a folder named like the list is no list",
               {"build/res/manifest.txt/", "share/games/kestrelgate/manifest.txt"},
               "build",
               "share/games/kestrelgate/"},
        Layout{"nothing anywhere: the build tree's folder", {"build/kestrelgate"}, "build", "build/res/"}));

TEST(ResourceSearch, CandidatesAreNormalisedFolders) {
    EXPECT_EQ(ResourceSearch::candidates("/usr/games"),
              (std::vector<std::string>{"/usr/games/res/", "/usr/share/games/kestrelgate/"}));
    // The trailing slash must not count as a level: the shared folder hangs off /opt/kg, the
    // parent of games, not off /opt/kg/games.
    EXPECT_EQ(ResourceSearch::candidates("/opt/kg/games/"),
              (std::vector<std::string>{"/opt/kg/games/res/", "/opt/kg/share/games/kestrelgate/"}));
}
