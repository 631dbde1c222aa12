#include <gtest/gtest.h>

#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/DbTestFixture.h"
#include "support/RecordingWriter.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class SaveWriterTest : public ::testing::Test {
protected:
    void TearDown() override { Account::destroyInstance(); }
};

// Every change of the account that is written at once goes through the
// current writer, exactly once; the plain setters and counters wait for the
// next write; the infinity record has a write of its own.
TEST_F(SaveWriterTest, AccountChangesGoThroughTheCurrentWriter) {
    struct Case {
        const char* name;
        std::function<void(Account*)> change;
        int accountWrites;
    };
    const std::vector<Case> cases = {
        {"addGold", [](Account* a) { a->addGold(5); }, 1},
        {"subGold", [](Account* a) { a->subGold(5); }, 1},
        {"addDiamond", [](Account* a) { a->addDiamond(1); }, 1},
        {"subDiamond", [](Account* a) { a->subDiamond(1); }, 1},
        {"addDust", [](Account* a) { a->addDust(3); }, 1},
        {"subDust", [](Account* a) { a->subDust(3); }, 1},
        {"setGameState", [](Account* a) { a->setGameState(STATE_GAMESCENE); }, 1},
        {"setSelectedCharacter", [](Account* a) { a->setSelectedCharacter(2); }, 1},
        {"setGold", [](Account* a) { a->setGold(7); }, 0},
        {"addPayment", [](Account* a) { a->addPayment(1); }, 0},
        {"incPackOpenCount", [](Account* a) { a->incPackOpenCount(); }, 0},
    };
    for (const Case& c : cases) {
        RecordingWriter writer;
        c.change(Account::getInstance());
        std::vector<std::string> expected(c.accountWrites, "account -1 -1");
        EXPECT_EQ(writer.summary(), expected) << c.name;
        Account::destroyInstance();
    }
}

TEST_F(SaveWriterTest, RecordingWriterHandsOutIdsAndKeepsTheOrder) {
    RecordingWriter writer(40);
    SaveWriter* save = SaveWriter::getCurrent();
    ASSERT_EQ(save, &writer);
    EXPECT_EQ(save->getInsertID(CARD), 40);
    EXPECT_EQ(save->getInsertID(GEAR), 41);
    save->delete_row(DECK, 9);
    save->update(nullptr, STAGE, 3);
    EXPECT_EQ(writer.summary(),
              (std::vector<std::string>{"id 4 40", "id 17 41", "delete 5 9", "update 12 3"}));
}

// Without a writer of its own, objects write through the database manager
// (the account's gold reaches the file); a recording writer that goes away
// sets the manager back.
class SaveWriterDbTest : public DbTest {
protected:
    void TearDown() override {
        Account::destroyInstance();
        DbTest::TearDown();
    }
};

TEST_F(SaveWriterDbTest, TheDatabaseManagerIsTheWriterWhenNoneIsSet) {
    firstLaunch();
    Account* account = Account::getInstance();
    account->initAccount("guest", 1000, 100, 0, 0, 0, 0, 0);
    {
        RecordingWriter writer;
        account->addGold(5);
    }
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT where ID='guest'"), 1000);
    EXPECT_EQ(SaveWriter::getCurrent(), static_cast<SaveWriter*>(db()));
    account->addGold(5);
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT where ID='guest'"), 1010);
}

}  // namespace
