#include "battle/GameSceneFixture.h"

#include "app/AnimationSpeed.h"
#include "app/GameApplication.h"
#include "app/OpenPlace.h"
#include "battle/GameOverLayer.h"
#include "db/Statement.h"
#include "support/GameProcess.h"
#include "support/QueryHelpers.h"

#include "engine/InputScript.h"
#include "engine/ScriptPlayer.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The whole game launched on a save with a deck, straight into the guide
// quest's one-floor stage (--open battle:19721121:0), and played by a
// script of taps and drags at the screen's own places to its clear layer.
class BattleRun : public GameSceneFixture {
protected:
    static constexpr const char* kPlace = "battle:19721121:0";
    const std::vector<int> kDeck{1000, 1001, 2000, 4000, 3000, 2001, 1002, 3002};

    void prepareSave() {
        giveDeck(kDeck);
        // The launch keeps this save: no reset asked for, the tour done.
        eng::SettingsStore& store = eng::SettingsStore::getInstance();
        store.setBoolForKey("INIT_DB", false);
        store.setBoolForKey("MAIN_TUTORIAL", true);
        store.setBoolForKey("GAME_TUTORIAL", true);
    }
    // Equip the two weapons, then tap the room (the next-room button, the
    // occupant) until the end; shots of the start, the hands and the end.
    std::string script(const std::string& shots) {
        std::string text = "at 4.0 screenshot " + shots +
                           "start.png\n"
                           "at 4.2 drag 143 485 163 150 0.4\n"
                           "at 5.5 drag 143 485 912 150 0.4\n"
                           "at 7.0 screenshot " +
                           shots + "hands.png\n";
        for (int i = 0; i < 80; ++i) text += "at " + std::to_string(9.0 + 0.7 * i) + " tap 540 1163\n";
        text += "at 12.0 screenshot " + shots + "room.png\n";
        text += "at 66.0 screenshot " + shots + "end.png\nat 67.0 quit\n";
        return text;
    }
    // Runs the game binary on a data directory; returns the exit status.
    int runBinary(const std::string& data, const std::string& scriptFile) {
        return gameProcess::runCommandLine("--headless --seed 7 --data-dir '" + data + "' --open " + kPlace +
                                           " --script '" + scriptFile + "'");
    }
    // The prepared save, closed and copied into a directory of its own.
    std::string copySave(const std::string& name) {
        std::string to = dataDir() + name;
        std::filesystem::create_directories(to);
        for (const char* file : {"db.sqltie", "settings.kv"})
            std::filesystem::copy_file(dataDir() + file, to + "/" + file,
                                       std::filesystem::copy_options::overwrite_existing);
        return to;
    }
    void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    static std::string readFile(const std::string& path) {
        std::string bytes;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buffer[65536];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
            std::fclose(f);
        }
        return bytes;
    }

    // What a save holds of the run, read straight from the file.
    struct SaveState {
        bool opens = false;
        std::string integrity;
        std::map<int, int> deckCards;  // TB_DECK id -> card id
        int gold = -1;
        int cleared = -1;
        int packs = -1;
    };
    static SaveState readSave(const std::string& dbFile) {
        SaveState out;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return out;
        }
        out.opens = true;
        for (const std::string& row : testdb::queryRows(db, "pragma integrity_check")) out.integrity += row;
        {
            // Finished before the connection closes, which it cannot while a statement is open.
            Statement deck(db, "select ID, CARD_ID from TB_DECK where PLAYABLE_ID=0");
            while (deck.step()) out.deckCards[deck.row().getInt(0)] = deck.row().getInt(1);
        }
        out.gold = testdb::queryInt(db, "select GOLD from TB_ACCOUNT where ID='guest'");
        out.cleared = testdb::queryInt(db, "select CLEAR from TB_STAGE_INFO where STAGE_ID=19721121");
        out.packs = testdb::queryInt(db, "select count(*) from TB_INVEN_CARDPACK");
        sqlite3_close(db);
        return out;
    }
    std::map<int, int> expectedDeck() const {
        std::map<int, int> deck;
        for (size_t i = 0; i < kDeck.size(); ++i) deck[100 + static_cast<int>(i)] = kDeck[i];
        return deck;
    }
};

}  // namespace

TEST_F(BattleRun, AScriptedRunFromTheLaunchToTheClearLayer) {
    prepareSave();
    Account::destroyInstance();
    OpenPlace place;
    std::string error;
    ASSERT_TRUE(OpenPlace::parse(kPlace, place, error)) << error;
    OpenPlace::setRequested(place);
    GameApplication app;
    ASSERT_TRUE(launch(app));
    eng::InputScript input;
    ASSERT_TRUE(eng::InputScript::parseText(script(dataDir() + "run_"), input, error)) << error;
    eng::ScriptPlayer player(std::move(input));
    ASSERT_EQ(backend().run(&player, -1, ""), 0);

    GameScene* g = battle();
    ASSERT_TRUE(g);
    auto* end = g->getChildByTag<GameOverLayer>(GAMESCENE_TAG_GAMEOVER);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->getSelector(), GAMEOVER_CLEAR);
    EXPECT_EQ(queryInt("select CLEAR from TB_STAGE_INFO where STAGE_ID=19721121"), 1);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0)
        << (eng::ResourceStats::getFailures().empty() ? "" : eng::ResourceStats::getFailures().front());
    for (const char* shot : {"start", "hands", "room", "end"})
        EXPECT_TRUE(std::filesystem::exists(dataDir() + "run_" + shot + ".png")) << shot;
    // Kept for looking at.
    std::filesystem::create_directories("screenshots");
    for (const char* shot : {"start", "hands", "room", "end"})
        std::filesystem::copy_file(dataDir() + "run_" + shot + ".png",
                                   std::string("screenshots/battle_run_") + shot + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
    OpenPlace::clearRequested();
}

// The same save, seed and script give the same frames.
TEST_F(BattleRun, TheSameSeedGivesTheSameFrames) {
    prepareSave();
    DatabaseManager::destroyInstance();  // the file complete on disk
    std::string a = copySave("a"), b = copySave("b");
    writeFile(a + "/script.txt", script(a + "/"));
    writeFile(b + "/script.txt", script(b + "/"));
    ASSERT_EQ(runBinary(a, a + "/script.txt"), 0);
    ASSERT_EQ(runBinary(b, b + "/script.txt"), 0);
    for (const char* shot : {"start.png", "hands.png", "room.png", "end.png"}) {
        std::string one = readFile(a + "/" + shot), two = readFile(b + "/" + shot);
        EXPECT_FALSE(one.empty()) << shot;
        EXPECT_TRUE(one == two) << shot << " differs between the two runs";
    }
    SaveState done = readSave(a + "/db.sqltie");
    EXPECT_EQ(done.cleared, 1);
    EXPECT_EQ(done.packs, 1);
}

// The animation speed is the screens' alone: the same save, seed and script
// at 1x and at 2x make the same run, to the same clear and the same rows of
// the deck, the packs, the gold and the stage.
TEST_F(BattleRun, TheSameRunAtEitherAnimationSpeed) {
    prepareSave();
    DatabaseManager::destroyInstance();
    std::string a = copySave("a");
    eng::SettingsStore::getInstance().setIntegerForKey(AnimationSpeed::KEY_SPEED, 2);
    std::string b = copySave("b");
    // The same moves at either speed: each tap comes after the longest of
    // the battle's animations at 1x has ended.
    auto moves = [](const std::string& shots) {
        std::string text = "at 4.2 drag 143 485 163 150 0.4\nat 5.5 drag 143 485 912 150 0.4\n";
        for (int i = 0; i < 40; ++i) text += "at " + std::to_string(9.0 + 2.5 * i) + " tap 540 1163\n";
        return text + "at 12.0 screenshot " + shots + "room.png\nat 110.0 quit\n";
    };
    writeFile(a + "/script.txt", moves(a + "/"));
    writeFile(b + "/script.txt", moves(b + "/"));
    ASSERT_EQ(runBinary(a, a + "/script.txt"), 0);
    ASSERT_EQ(runBinary(b, b + "/script.txt"), 0);
    auto rows = [](const std::string& file) {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            for (const char* query : {"select ID, COUNT, CARD_ID, PRIORITY, EQUIP from TB_DECK order by ID",
                                      "select ID, CARDPACK_ID from TB_INVEN_CARDPACK order by ID",
                                      "select ID, GEARPACK_ID from TB_INVEN_GEARPACK order by ID",
                                      "select GOLD, DIAMOND, DUST from TB_ACCOUNT",
                                      "select STAGE_ID, PLAYABLE, CLEAR from TB_STAGE_INFO order by STAGE_ID",
                                      "select QUEST_ID, STATE from TB_QUESTLIST order by ID"})
                for (const std::string& row : testdb::queryRows(db, query)) out.push_back(row);
        }
        sqlite3_close(db);
        return out;
    };
    std::vector<std::string> once = rows(a + "/db.sqltie"), twice = rows(b + "/db.sqltie");
    EXPECT_FALSE(once.empty());
    EXPECT_EQ(once, twice);
    EXPECT_EQ(readSave(b + "/db.sqltie").cleared, 1);
    // The run at 2x really ran at 2x: its end stood earlier on the screen.
    EXPECT_NE(readFile(a + "/room.png"), readFile(b + "/room.png"));
}

// A kill at any moment of a run leaves a save that opens and checks out,
// with every card of the deck exactly once, and the clear either whole
// (stage, pack, gold) or not there at all.
TEST_F(BattleRun, AKillAtAnyMomentLeavesAWholeSave) {
    prepareSave();
    const int startGold = Account::getInstance()->getGold();
    DatabaseManager::destroyInstance();
    std::string whole = copySave("whole");
    writeFile(whole + "/script.txt", script(whole + "/"));
    ASSERT_EQ(runBinary(whole, whole + "/script.txt"), 0);
    SaveState finished = readSave(whole + "/db.sqltie");
    ASSERT_EQ(finished.cleared, 1);
    ASSERT_GT(finished.gold, startGold - 1);

    // The runs go side by side, each killed at its own moment: 170 ms apart,
    // from the loading of the save to the end layer.
    constexpr int kKills = 14;
    std::vector<pid_t> children;
    std::vector<std::string> dirs;
    for (int k = 0; k < kKills; ++k) {
        std::string dir = copySave("kill" + std::to_string(k));
        writeFile(dir + "/script.txt", script(dir + "/"));
        dirs.push_back(dir);
    }
    for (int k = 0; k < kKills; ++k) {
        std::string dataArg = dirs[static_cast<size_t>(k)], scriptArg = dataArg + "/script.txt";
        pid_t pid = gameProcess::spawn(
            {"--headless", "--seed", "7", "--data-dir", dataArg, "--open", kPlace, "--script", scriptArg});
        ASSERT_GE(pid, 0);
        children.push_back(pid);
    }
    auto started = std::chrono::steady_clock::now();
    for (int k = 0; k < kKills; ++k) {
        std::this_thread::sleep_until(started + std::chrono::milliseconds(60 + 170 * k));
        kill(children[static_cast<size_t>(k)], SIGKILL);
    }
    int clearedKills = 0;
    for (int k = 0; k < kKills; ++k) {
        int status = 0;
        waitpid(children[static_cast<size_t>(k)], &status, 0);
        SCOPED_TRACE("killed after " + std::to_string(60 + 170 * k) + " ms");
        SaveState s = readSave(dirs[static_cast<size_t>(k)] + "/db.sqltie");
        ASSERT_TRUE(s.opens);
        EXPECT_EQ(s.integrity, "ok");
        EXPECT_EQ(s.deckCards, expectedDeck());
        if (s.cleared == 1) {
            ++clearedKills;
            EXPECT_EQ(s.gold, finished.gold);
            EXPECT_EQ(s.packs, 1);
        } else {
            EXPECT_EQ(s.gold, startGold);
        }
    }
    RecordProperty("killsAfterTheClear", clearedKills);
}
