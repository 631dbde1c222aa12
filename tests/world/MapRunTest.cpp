#include "support/HeadlessFixture.h"

#include "support/GameProcess.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

// Runs the game headless with a script of taps; its output goes to a file.
// A first launch makes the save (and starts the town tour over); the
// scripted one comes back as a player past the tour.
int runScripted(const std::string& data, const std::string& script, const std::string& output) {
    std::string game = "--headless --data-dir '" + data + "' --clock \"2026-12-22 12:00:00\" ";
    if (gameProcess::runCommandLine(game + "--setting GAME_TUTORIAL=true --seconds 1") != 0) return -1;
    return gameProcess::runCommandLine(
        game + "--setting MAIN_TUTORIAL=true --open town:deck --script '" + script + "' --seconds 16",
        output);
}

bool logHas(const std::string& file, const std::string& text) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.find(text) != std::string::npos) return true;
    return false;
}

void writeScript(const std::string& path, const std::string& lines) {
    std::ofstream out(path);
    out << lines;
}

using MapRun = HeadlessFixture;

// The deck page's Auto fills the adventurer's deck, then the map: Tuesday's
// slime dungeon, its first stage and the enter button, or the tower and "Try!".
// Each run ends in its own loading scene: the stage's monster pictures are
// loaded only for the dungeon, the tower's floor for both.
const char* const kDeckThenMap =
    "at 5.0 tap 894 288\n"   // Auto
    "at 8.5 tap 972 107\n";  // the map icon

}  // namespace

TEST_F(MapRun, TheEnterButtonLoadsTheStageAndTryLoadsTheTower) {
    struct Case {
        const char* name;
        const char* taps;
        bool monsterPictures;
    };
    for (const Case& c : {Case{"dungeon",
                               "at 9.5 tap 862 1703\n"  // the daily pin
                               "at 10.5 tap 809 960\n"  // enter, under the first stage
                               "at 13.0 quit\n",
                               true},
                          Case{"tower",
                               "at 9.5 tap 920 540\n"   // the tower
                               "at 10.5 tap 282 967\n"  // "Try!"
                               "at 13.0 quit\n",
                               false}}) {
        SCOPED_TRACE(c.name);
        std::string data = dataDir() + c.name;
        std::string script = dataDir() + c.name + ".txt";
        std::string log = dataDir() + c.name + ".log";
        writeScript(script, std::string(kDeckThenMap) + c.taps);
        ASSERT_EQ(runScripted(data, script, log), 0);
        EXPECT_TRUE(logHas(log, "Loading Successed : dungeon/type/dungeon/bg.png"));
        EXPECT_EQ(logHas(log, "Loading Successed : character/slime2/0.png"), c.monsterPictures);
        EXPECT_FALSE(logHas(log, "Loading failed"));
    }
}
