// The guide quest played through the real screens by the game binary, from
// the board to its cleared stage and its collected reward: accept on the
// quest page and read its talk, "go to dungeon" to the map page, the slime
// dungeon's pin and ENTER, the run to the clear, TOWN, the town's reward
// lesson to the quest page, COMPLETE and its talk, "Get reward". The script
// is cut short at moments along the way; each cut save is launched again in
// this process on the quest page, whose slots, entry and gold must be what
// TB_QUEST_SLOT, TB_QUESTLIST and the account row say. The reward's gold
// arrives once and the emptied main slot waits.
#include "app/AppFixture.h"

#include "support/GameProcess.h"
#include "support/QueryHelpers.h"
#include "support/SeasonedSave.h"

#include "app/OpenPlace.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "quests/Quest.h"
#include "quests/QuestLayer.h"
#include "quests/QuestManager.h"
#include "world/DailyDungeonSlot.h"

#include "engine/Label.h"
#include "engine/ResourceStats.h"
#include "engine/SettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

constexpr const char* kClock = "2026-12-22 12:00:00";
constexpr int kGuideQuest = 19721121;
constexpr int kRunGold = 4;      // the slime stage's gold pieces, as this seed plays it
constexpr int kRewardGold = 50;  // the guide quest's reward

// The whole session, in design coordinates; `until` cuts it short.
std::string script(double until) {
    std::vector<std::pair<double, std::string>> input;
    input.push_back({3.0, "tap 729 1151"});                                        // ACCEPT: the offer's talk
    for (int i = 0; i < 25; ++i) input.push_back({4.5 + 0.4 * i, "tap 540 960"});  // through the talk
    input.push_back({16.0, "tap 808 320"});               // "go to dungeon": accepted, the map page
    input.push_back({18.0, "tap 670 812"});               // the slime dungeon's pin
    input.push_back({19.5, "tap 807 968"});               // ENTER
    input.push_back({23.2, "drag 143 485 163 150 0.4"});  // a weapon into each hand
    input.push_back({24.5, "drag 143 485 912 150 0.4"});
    for (int i = 0; i < 80; ++i) input.push_back({28.0 + 0.7 * i, "tap 540 1163"});  // the rooms
    input.push_back({86.5, "tap 529 289"});                                          // TOWN
    for (int i = 0; i < 6; ++i) input.push_back({90.0 + i, "tap 540 960"});          // the lesson's lines
    input.push_back({96.5, "tap 824 111"});                                          // the quest page
    for (int i = 1; i <= 3; ++i) input.push_back({97.5 + i, "tap 540 960"});
    for (int i = 0; i < 8; ++i) input.push_back({101.5 + i, "tap 729 1151"});  // COMPLETE, its talk
    for (int i = 0; i < 12; ++i) input.push_back({109.5 + 0.6 * i, "tap 729 1151"});
    input.push_back({118.0, "tap 808 320"});  // "Get reward"
    input.push_back({120.0, "tap 808 320"});
    std::string text;
    char line[96];
    for (const auto& [at, what] : input) {
        if (at >= until) break;
        std::snprintf(line, sizeof line, "at %.2f %s\n", at, what.c_str());
        text += line;
    }
    std::snprintf(line, sizeof line, "at %.2f quit\n", until);
    return text + line;
}

// What the save file says of the quest board.
struct Board {
    std::vector<std::string> slots;   // TB_QUEST_SLOT as "id|quest|reload|type"
    std::string mainQuest;            // "" when the main slot waits
    int mainState = Quest::kOffered;  // TB_QUESTLIST's state of the main slot's quest, if accepted
    int guideRows = 0;                // TB_QUESTLIST rows of the guide quest
    int guideState = -99;
    int gold = -1;
    int cleared = -1;
};

class QuestRun : public AppFixture, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::string error;
        ASSERT_TRUE(seasonedSave::makeOnDisk(error)) << error;
        startGold_ = seasonedSave::kGold;
    }
    void TearDown() override {
        OpenPlace::clearRequested();
        AppFixture::TearDown();
        QuestManager::destroyInstance();
        DailyDungeonSlot::destroyInstance();
    }
    // The seasoned save copied aside and played by the binary up to `until`.
    std::string playUntil(double until) {
        std::string dir = dataDir() + "cut";
        std::filesystem::create_directories(dir);
        for (const char* file : {"db.sqltie", "settings.kv"})
            std::filesystem::copy_file(dataDir() + file, dir + "/" + file,
                                       std::filesystem::copy_options::overwrite_existing);
        std::ofstream(dir + "/script.txt") << script(until);
        EXPECT_EQ(gameProcess::runCommandLine(std::string("--headless --seed 3 --clock '") + kClock +
                                              "' --data-dir '" + dir + "' --open town:quest --script '" +
                                              dir + "/script.txt'"),
                  0)
            << "the scripted run failed";
        return dir;
    }
    static Board boardOf(sqlite3* c) {
        Board b;
        b.slots =
            testdb::queryRows(c,
                              "select ID || '|' || ifnull(QUEST_ID, '') || '|' || RELOAD_TIME || '|' || "
                              "SLOT_TYPE from TB_QUEST_SLOT order by ID");
        b.mainQuest = testdb::queryText(c, "select ifnull(QUEST_ID, '') from TB_QUEST_SLOT where ID=0", "");
        if (!b.mainQuest.empty())
            b.mainState = testdb::queryInt(c, "select STATE from TB_QUESTLIST where QUEST_ID=" + b.mainQuest,
                                           Quest::kOffered);
        b.guideRows = testdb::queryInt(
            c, "select count(*) from TB_QUESTLIST where QUEST_ID=" + std::to_string(kGuideQuest));
        b.guideState = testdb::queryInt(
            c, "select STATE from TB_QUESTLIST where QUEST_ID=" + std::to_string(kGuideQuest), -99);
        b.gold = testdb::queryInt(c, "select GOLD from TB_ACCOUNT");
        b.cleared = testdb::queryInt(
            c, "select CLEAR from TB_STAGE_INFO where STAGE_ID=" + std::to_string(kGuideQuest), -1);
        return b;
    }
    // The cut save in this process's data directory, launched on the quest page.
    void relaunchOnQuestPage(const std::string& dir) {
        for (const char* file : {"db.sqltie", "db.sqltie-wal", "db.sqltie-shm", "settings.kv"}) {
            std::filesystem::remove(dataDir() + file);
            if (std::filesystem::exists(dir + "/" + file))
                std::filesystem::copy_file(dir + "/" + file, dataDir() + file);
        }
        eng::SettingsStore::getInstance().reload();
        QuestManager::destroyInstance();
        DailyDungeonSlot::destroyInstance();
        OpenPlace place;
        std::string error;
        ASSERT_TRUE(OpenPlace::parse("town:quest", place, error)) << error;
        OpenPlace::setRequested(place);
        ASSERT_TRUE(launchApp());
        ASSERT_TRUE(runUntilDestination(30.0));
        ASSERT_NE(town(), nullptr);
        step(1.5);  // the page's first tick
    }
    std::string label(std::initializer_list<int> path) {
        auto* l = dynamic_cast<eng::Label*>(findByTagPath(path));
        return l ? l->getString() : "<none>";
    }
    int startGold_ = 0;
};

}  // namespace

TEST_P(QuestRun, TheBoardOnScreenAfterARestartIsTheSaves) {
    const double until = GetParam();
    std::string dir = playUntil(until);
    sqlite3* cut = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir + "/db.sqltie").c_str(), &cut, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const Board saved = boardOf(cut);
    sqlite3_close(cut);

    // Where the session stands at the cut, as the save holds it.
    if (until < 16.0) {
        EXPECT_EQ(saved.guideRows, 0) << "accepted before go to dungeon";
        EXPECT_EQ(saved.mainQuest, std::to_string(kGuideQuest));
    } else if (until < 86.0) {
        EXPECT_EQ(saved.guideRows, 1);
        EXPECT_EQ(saved.guideState, Quest::kInProgress);
        EXPECT_EQ(saved.gold, startGold_);
    } else if (until < 118.0) {
        EXPECT_EQ(saved.cleared, 1);
        EXPECT_EQ(saved.guideState, Quest::kComplete);
        EXPECT_EQ(saved.mainQuest, std::to_string(kGuideQuest)) << "the reward is not collected yet";
        EXPECT_EQ(saved.gold, startGold_ + kRunGold);
    } else {
        // Collected: the reward's gold once, the main slot empty and waiting.
        EXPECT_EQ(saved.gold, startGold_ + kRunGold + kRewardGold);
        EXPECT_EQ(saved.mainQuest, "");
        EXPECT_EQ(saved.guideRows, 1);
    }

    ASSERT_NO_FATAL_FAILURE(relaunchOnQuestPage(dir));
    const std::initializer_list<int> title{MainFrame::TAG, QuestLayer::TAG, QuestLayer::TAG_STORY_PANEL,
                                           QuestLayer::TAG_MAIN_TITLE};
    const std::initializer_list<int> entry{MainFrame::TAG, QuestLayer::TAG, QuestLayer::TAG_STORY_PANEL,
                                           QuestLayer::TAG_ENTRY, 0};
    const std::initializer_list<int> countdown{MainFrame::TAG, QuestLayer::TAG, QuestLayer::TAG_STORY_PANEL,
                                               QuestLayer::TAG_MAIN_COUNTDOWN};
    QuestManager* manager = QuestManager::getInstance();
    DatabaseManager* db = DatabaseManager::getInstance();
    const Board now = boardOf(db->getConnection());
    EXPECT_EQ(now.gold, saved.gold) << "the launch paid or took gold";
    EXPECT_EQ(label({MainFrame::TAG, MainFrame::TAG_GOLD}), std::to_string(now.gold));
    for (int i = 0; i < 4; ++i) {
        Quest* q = manager->getSlot(i).getQuest();
        std::string shown = q ? std::to_string(q->getRefID()) : "";
        std::string file = testdb::queryText(
            db->getConnection(),
            "select ifnull(QUEST_ID, '') from TB_QUEST_SLOT where ID=" + std::to_string(i), "<no row>");
        EXPECT_EQ(shown, file) << "slot " << i;
    }
    if (now.mainQuest.empty()) {
        EXPECT_EQ(label(title), "QUEST STAND BY");
        const int reload =
            testdb::queryInt(db->getConnection(), "select RELOAD_TIME from TB_QUEST_SLOT where ID=0");
        EXPECT_GT(reload, QuestManager::now()) << "the emptied main slot is due already";
        EXPECT_EQ(label(countdown), QuestLayer::countdownText(reload - QuestManager::now()));
    } else {
        Quest* main = manager->getSlot(QuestManager::kMainSlot).getQuest();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(label(title), main->getTitle());
        EXPECT_EQ(main->getState(), now.mainState);
        EXPECT_EQ(label(entry), QuestLayer::stateTitle(now.mainState));
    }
    // Nothing is paid twice on the way back: a few seconds on the page change no gold.
    step(3.0);
    EXPECT_EQ(testdb::queryInt(db->getConnection(), "select GOLD from TB_ACCOUNT"), saved.gold);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

// Before anything, in the offer's talk, on the map after "go to dungeon",
// in the run, on the clear layer, in the town's reward lesson, in the
// complete talk, with the collect panel open, and after the reward.
INSTANTIATE_TEST_SUITE_P(Cuts, QuestRun,
                         ::testing::Values(2.5, 10.0, 17.0, 50.0, 86.0, 95.0, 110.0, 117.8, 122.0),
                         [](const ::testing::TestParamInfo<double>& cut) {
                             return "At" + std::to_string(static_cast<int>(cut.param * 10));
                         });
