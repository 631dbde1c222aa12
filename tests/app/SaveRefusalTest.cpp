// A write the save refuses during play (a read-only save, a full disk): the
// action is undone as before, and now the player hears of it. One pop-up,
// raised centrally by the refused action and opened by the running scene,
// says that the game could not save and that nothing changed, with the
// reason; a headless run in which any write was refused ends with status 1
// and a last line that counts them.
#include "app/AppFixture.h"

#include "support/GameProcess.h"
#include "support/QueryHelpers.h"

#include "app/OpenPlace.h"
#include "app/PopupLayer.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/SaveRefusals.h"
#include "db/SaveTransaction.h"
#include "engine/Director.h"
#include "engine/SettingsStore.h"
#include "shop/Shop.h"

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

class SaveRefusal : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        SaveRefusals::reset();
    }
    void TearDown() override {
        OpenPlace::clearRequested();
        AppFixture::TearDown();
        Shop::destroyInstance();
        SaveRefusals::reset();
    }
    // The pop-ups open on the running scene.
    std::vector<PopupLayer*> popups() const {
        std::vector<PopupLayer*> out;
        for (const auto& child : eng::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* popup = dynamic_cast<PopupLayer*>(child.get())) out.push_back(popup);
        return out;
    }
};

}  // namespace

TEST_F(SaveRefusal, ARefusedPurchaseIsUndoneAndOnePopUpSaysSo) {
    eng::SettingsStore::getInstance().setBoolForKey("GAME_TUTORIAL", true);
    ASSERT_TRUE(launchApp());
    ASSERT_TRUE(runUntilDestination(30));
    eng::SettingsStore::getInstance().setBoolForKey("MAIN_TUTORIAL", true);
    runScene(MainFrame::createScene(MainFrame::TAG_MENU_SHOP));
    stepFrames(2);
    ASSERT_TRUE(town());
    ASSERT_TRUE(popups().empty());
    int gold = Account::getInstance()->getGold();

    // From here on the save takes no write, as on a read-only disk.
    sqlite3* save = DatabaseManager::getInstance()->getConnection();
    ASSERT_EQ(sqlite3_exec(save, "PRAGMA query_only=1", nullptr, nullptr, nullptr), SQLITE_OK);
    drag(439, 1131, 300, 500, 0.3);
    step(0.6);
    drag(154, 1095, 300, 500, 0.3);
    step(0.6);
    tap(810, 371);  // buy: several rows, one action
    step(0.6);
    EXPECT_EQ(SaveRefusals::getCount(), 1);
    std::vector<PopupLayer*> shown = popups();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getType(), POPUP_NOTICE);
    EXPECT_EQ(shown[0]->getMessage(),
              "The game could not save.\nNothing has changed.\n(the disk is read-only)");
    screenshot("save_refused_popup");
    EXPECT_EQ(Account::getInstance()->getGold(), gold);
    ASSERT_EQ(sqlite3_exec(save, "PRAGMA query_only=0", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT"), gold);

    // Another refused action later brings the pop-up back, once.
    step(1.0);
    ASSERT_EQ(sqlite3_exec(save, "PRAGMA query_only=1", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        SaveTransaction outer("outer");
        {
            SaveTransaction inner("inner");
            Account::getInstance()->addGold(1);
            EXPECT_FALSE(inner.commit());
        }
        EXPECT_FALSE(outer.commit());
    }
    Account::getInstance()->addGold(1);  // and one write on its own
    ASSERT_EQ(sqlite3_exec(save, "PRAGMA query_only=0", nullptr, nullptr, nullptr), SQLITE_OK);
    step(0.5);
    EXPECT_EQ(SaveRefusals::getCount(), 3);
    EXPECT_LE(popups().size(), 2u);  // the first one fading out, at most
    EXPECT_GE(popups().size(), 1u);
}

// The game binary: a purchase made after the file may no longer grow by a
// byte (the file-size limit set on the running game, with SIGXFSZ ignored,
// as good as a full disk). The run ends with status 1 and its last line
// counts the refusals; the save holds the gold as it was.
TEST_F(SaveRefusal, AHeadlessRunWithARefusedWriteEndsWithStatusOneAndCountsThem) {
    std::string data = dataDir() + "refusing";
    std::string script = dataDir() + "buy.txt";
    std::ofstream(script) << "at 3.0 tap 100 650\n"  // nothing there: the moment the test steps in
                             "at 3.5 drag 439 1131 300 500 0.3\n"
                             "at 4.5 tap 810 371\n"
                             "at 6.0 quit\n";
    const std::string game = "--headless --data-dir '" + data + "' --seed 5 --clock '2026-12-22 12:00:00' ";
    ASSERT_EQ(gameProcess::runCommandLine(game + "--setting GAME_TUTORIAL=true --seconds 1"), 0);
    ASSERT_EQ(gameProcess::runCommandLine(game + "--setting MAIN_TUTORIAL=true --seconds 1"), 0);
    int goldBefore = 0;
    {
        sqlite3* save = nullptr;
        ASSERT_EQ(sqlite3_open((data + "/db.sqltie").c_str(), &save), SQLITE_OK);
        goldBefore = testdb::queryInt(save, "select GOLD from TB_ACCOUNT");
        sqlite3_close(save);
    }

    // The game's output through a pipe (the limit holds for files only).
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    std::string command = std::string("trap '' XFSZ; exec '") + KG_GAME_BINARY + "' " + game +
                          "--open town:shop --script '" + script + "'";
    std::vector<std::string> env{"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy",
                                 "KESTRELGATE_PAUSE_AT_LINE=X : "};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    std::string sh = "/bin/sh", c = "-c";
    char* argv[] = {sh.data(), c.data(), command.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string output;
    std::thread reader([&] {
        char buffer[4096];
        ssize_t n;
        while ((n = read(out[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(n));
    });
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
    bool stopped = WIFSTOPPED(status);
    if (stopped) {
        struct rlimit limit {
            1, 1
        };
        EXPECT_EQ(prlimit(pid, RLIMIT_FSIZE, &limit, nullptr), 0);
        kill(pid, SIGCONT);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
    }
    reader.join();
    close(out[0]);
    ASSERT_TRUE(stopped) << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string last = output.substr(output.rfind('\n', output.size() - 2) + 1);
    EXPECT_EQ(last.rfind("kestrelgate: the save refused ", 0), 0u) << last;
    int counted = 0;
    for (size_t at = output.find("The save refused an action"); at != std::string::npos;
         at = output.find("The save refused an action", at + 1))
        ++counted;
    ASSERT_GE(counted, 1);
    EXPECT_NE(last.find(" " + std::to_string(counted) + " action"), std::string::npos) << last;
    EXPECT_NE(output.find("Save notice shown: The game could not save. Nothing has changed."),
              std::string::npos);
    EXPECT_NE(output.find("Shop purchase not saved"), std::string::npos);

    sqlite3* save = nullptr;
    ASSERT_EQ(sqlite3_open((data + "/db.sqltie").c_str(), &save), SQLITE_OK);
    EXPECT_EQ(testdb::queryInt(save, "select GOLD from TB_ACCOUNT"), goldBefore);
    sqlite3_close(save);
}
