// A new player's whole way in, played by the game itself from an empty data
// directory with one script (tests/data/new_player.txt): the battle tutorial
// to its clear, the town tour to the guide dungeon, the guide dungeon won,
// the card-pack lesson and the quest-reward lesson. At its end the four keys
// say every lesson is done and the save holds the rewards and is sound.
#include "support/HeadlessFixture.h"
#include "support/QueryHelpers.h"

#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// Runs the game headless in `work` (where the script's screenshots go).
int runGame(const std::string& work, const std::string& data, const std::string& options) {
    std::filesystem::create_directories(work);
    std::string command = "cd '" + work + "' && SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy '" +
                          KG_GAME_BINARY + "' --headless --data-dir '" + data +
                          "' --seed 9 --clock '2026-12-22 12:00:00' " + options + " >'" + work +
                          "/game.log' 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The boolean keys of a settings file ("b KEY<tab>0|1<tab>check" lines).
std::map<std::string, bool> boolKeys(const std::string& file) {
    std::map<std::string, bool> keys;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("b ", 0) != 0) continue;
        std::istringstream fields(line.substr(2));
        std::string key, value;
        if (std::getline(fields, key, '\t') && std::getline(fields, value, '\t')) keys[key] = value == "1";
    }
    return keys;
}

struct Save {
    sqlite3* db = nullptr;
    explicit Save(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    }
    ~Save() { sqlite3_close(db); }
    int count(const std::string& sql) { return testdb::queryInt(db, sql); }
};

}  // namespace

using NewPlayerPath = HeadlessFixture;

TEST_F(NewPlayerPath, FromAnEmptyDataDirectoryThroughEveryLessonToTheQuestReward) {
    const std::string script = std::string(KG_SOURCE_DIR) + "/tests/data/new_player.txt";
    const std::string work = dataDir() + "path";
    const std::string data = dataDir() + "path/save";
    ASSERT_EQ(runGame(work, data, "--script '" + script + "'"), 0);

    std::map<std::string, bool> keys = boolKeys(data + "/settings.kv");
    for (const char* key : {"GAME_TUTORIAL", "MAIN_TUTORIAL", "FIRST_GIFT"}) {
        ASSERT_TRUE(keys.count(key)) << key;
        EXPECT_TRUE(keys[key]) << key;
    }
    ASSERT_TRUE(keys.count("FIRST_CLEAR"));
    EXPECT_FALSE(keys["FIRST_CLEAR"]);

    // A fresh save of the same launch, to weigh the rewards against.
    const std::string freshData = dataDir() + "fresh/save";
    ASSERT_EQ(runGame(dataDir() + "fresh", freshData, "--seconds 2"), 0);
    Save fresh(freshData + "/db.sqltie");
    Save save(data + "/db.sqltie");
    ASSERT_TRUE(fresh.db && save.db);
    EXPECT_EQ(testdb::queryText(save.db, "pragma integrity_check"), "ok");
    // The guide quest done and paid: its 50 gold on top of the 2 the seeded
    // stage paid in pickups.
    EXPECT_EQ(save.count("select STATE from TB_QUESTLIST where QUEST_ID=19721121"), 1);
    int startGold = fresh.count("select GOLD from TB_ACCOUNT where ID='guest'");
    EXPECT_EQ(save.count("select GOLD from TB_ACCOUNT where ID='guest'"), startGold + 2 + 50);
    // The stage's first-clear pack was stored, then opened: its cards are owned.
    EXPECT_EQ(save.count("select count(*) from TB_INVEN_CARDPACK"), 0);
    auto cards = [](Save& s) {
        return s.count("select count(*) from TB_INVENTORY") + s.count("select count(*) from TB_DECK");
    };
    EXPECT_GT(cards(save), cards(fresh));
    // The battle tutorial wrote nothing of its own: its adventurer is not in the save.
    EXPECT_EQ(save.count("select count(*) from TB_DECK where ID=-100"), 0);

    // A picture of every lesson was taken.
    for (const char* shot : {"t_room1", "t_detail", "t_cleared", "u_deck", "u_panel", "u_stage", "v_end",
                             "w_table", "x_panel", "x_done"}) {
        std::string file = work + "/new_player_" + shot + ".png";
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
}
