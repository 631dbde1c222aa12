// When the game copies the save: a run ended back in town, and every few
// minutes of play when the save has changed since; never at launch.
#include "app/AppFixture.h"

#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/SaveBackup.h"
#include "engine/Director.h"

#include <sqlite3.h>

namespace {

class BackupMoment : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(launchApp());
        ASSERT_TRUE(runUntilDestination());
        SaveBackup::getInstance().wait();
    }
    void TearDown() override {
        SaveBackup::getInstance().wait();
        AppFixture::TearDown();
    }

    // Gold paid into the account, as the end of a run pays it.
    void earnGold(int gold) {
        Account* account = Account::getInstance();
        account->setGold(gold);
        DatabaseManager::getInstance()->updateAccount(account);
    }
    // The loading scene a run's end opens towards the town.
    void backToTown() {
        eng::Director::getInstance()->replaceScene(LoadingScene::createScene(LOADING_MAINFRAME));
        stepFrames(1);
        ASSERT_TRUE(runUntilDestination());
        SaveBackup::getInstance().wait();
    }
    static int goldIn(const std::string& backup) {
        sqlite3* connection = nullptr;
        sqlite3_open_v2(backup.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr);
        int gold = -1;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(connection, "select GOLD from TB_ACCOUNT", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            gold = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_close(connection);
        return gold;
    }
};

}  // namespace

TEST_F(BackupMoment, EachRunEndedBackInTownCopiesTheSave) {
    EXPECT_TRUE(SaveBackup::listBackups().empty());  // the launch itself copies nothing
    earnGold(777);
    backToTown();
    std::vector<std::string> backups = SaveBackup::listBackups();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(goldIn(backups[0]), 777);

    earnGold(888);
    backToTown();
    backups = SaveBackup::listBackups();
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(goldIn(backups[0]), 888);
}

TEST_F(BackupMoment, PlayCopiesTheSaveEveryFewMinutesWhenItChanged) {
    earnGold(321);
    step(SaveBackup::kIntervalSeconds - 5);
    SaveBackup::getInstance().wait();
    EXPECT_TRUE(SaveBackup::listBackups().empty());
    step(10);
    SaveBackup::getInstance().wait();
    ASSERT_EQ(SaveBackup::listBackups().size(), 1u);
    EXPECT_EQ(goldIn(SaveBackup::listBackups()[0]), 321);
    step(SaveBackup::kIntervalSeconds);  // unchanged: no copy
    SaveBackup::getInstance().wait();
    EXPECT_EQ(SaveBackup::listBackups().size(), 1u);
}
