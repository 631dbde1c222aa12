/*
 * Checks the run history against a real save database: what gets written, what is kept, and what
 * the totals still count. Rows go in either straight through RunHistory::record or as part of a
 * settlement by RunSettlement or TowerRecord, and are read back through recent, totals and plain
 * SQL. For the refusals, SQLite triggers make one chosen statement fail, so each has to be dropped
 * before the next step can write.
 */
#include "db/SaveFixture.h"

#include "battle/RunHistory.h"
#include "battle/RunSettlement.h"
#include "battle/TowerRecord.h"

#include <string>

namespace {

class RunHistoryTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        firstLaunch();
        loadAccount();
    }
    // A floor above 0 makes the entry a tower run with stage -1; the default 0 makes it a run of
    // dungeon stage 12. The date stays unset here.
    static RunHistory::Entry run(int outcome, int rooms, int gold, int floor = 0) {
        RunHistory::Entry e;
        e.place = floor > 0 ? RunHistory::PLACE_TOWER : RunHistory::PLACE_DUNGEON;
        e.stageID = floor > 0 ? -1 : 12;
        e.placeName = floor > 0 ? "Infinity Tower" : "Moreno Cave 1";
        e.playableID = 1;
        e.adventurer = "Assassin";
        e.outcome = outcome;
        e.rooms = rooms;
        e.gold = gold;
        e.floor = floor;
        return e;
    }
};

// Each run is a row, the newest first, dated by the game's clock; the totals
// count every run, the clears and the best tower floor, also past the 100
// rows kept.
TEST_F(RunHistoryTest, TheLastHundredRunsAndTheTotalsOfAll) {
    EXPECT_TRUE(RunHistory::recent(db()).empty());
    EXPECT_EQ(RunHistory::totals(db()).runs, 0);
    ASSERT_TRUE(RunHistory::record(db(), run(RunHistory::OUTCOME_CLEAR, 10, 320)));
    ASSERT_TRUE(RunHistory::record(db(), run(RunHistory::OUTCOME_DEATH, 7, 0, 8)));
    std::vector<RunHistory::Entry> two = RunHistory::recent(db());
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].place, RunHistory::PLACE_TOWER);
    EXPECT_EQ(two[0].stageID, -1);
    EXPECT_EQ(two[0].floor, 8);
    EXPECT_EQ(two[1].placeName, "Moreno Cave 1");
    EXPECT_EQ(two[1].stageID, 12);
    EXPECT_EQ(two[1].adventurer, "Assassin");
    EXPECT_EQ(two[1].outcome, RunHistory::OUTCOME_CLEAR);
    EXPECT_EQ(two[1].rooms, 10);
    EXPECT_EQ(two[1].gold, 320);
    // Only the length, 19 characters, is compared, as the clock's value is not fixed here.
    EXPECT_EQ(two[1].date.size(), std::string("2027-01-01 00:00:00").size());

    // With the two rows above this makes 122 runs. The 100 kept are i = 20 to 119, holding only 33
    // of the 41 clears, so totals counted from the kept rows would come out short. Run 50 is a
    // tower run that was left, yet its floor 12 beats the earlier 8.
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(RunHistory::record(
            db(),
            run(i % 3 == 0 ? RunHistory::OUTCOME_CLEAR : RunHistory::OUTCOME_LEFT, i, i, i == 50 ? 12 : 0)));
    std::vector<RunHistory::Entry> kept = RunHistory::recent(db());
    ASSERT_EQ(kept.size(), 100u);
    EXPECT_EQ(kept.front().rooms, 119);
    EXPECT_EQ(kept.back().rooms, 20);
    EXPECT_EQ(queryInt("select count(*) from TB_RUN_HISTORY"), 100);
    RunHistory::Totals totals = RunHistory::totals(db());
    EXPECT_EQ(totals.runs, 122);
    EXPECT_EQ(totals.clears, 1 + 40);
    EXPECT_EQ(totals.bestFloor, 12);
}

// A clear's row goes with the clear: when the save refuses the row, the stage
// stays uncleared and the gold unpaid; when the clear is refused, no row.
// The tower's end likewise; a tower death that changes nothing else is
// recorded too.
TEST_F(RunHistoryTest, ARunsRowIsWrittenWithItsEndOrNotAtAll) {
    Account* account = Account::getInstance();
    const int gold = account->getGold();
    RunHistory::Entry clear = run(RunHistory::OUTCOME_CLEAR, 10, 50);
    exec(
        "create trigger refuse_run before insert on TB_RUN_HISTORY begin select raise(abort, 'refused'); "
        "end");
    EXPECT_FALSE(
        RunSettlement::settleClear(db(), account, nullptr, nullptr, nullptr, 50, nullptr, &clear).saved);
    // Gold is compared both in the account object and in its row, since either could keep the
    // payment alone.
    EXPECT_EQ(account->getGold(), gold);
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT"), gold);
    EXPECT_FALSE(TowerRecord::settle(db(), account, 30, 5, {}, &clear));
    EXPECT_EQ(queryInt("select INFINITY_RECORD from TB_ACCOUNT"), 0);
    exec("drop trigger refuse_run");

    exec(
        "create trigger refuse_gold before update of GOLD on TB_ACCOUNT begin select raise(abort, 'no'); "
        "end");
    EXPECT_FALSE(
        RunSettlement::settleClear(db(), account, nullptr, nullptr, nullptr, 50, nullptr, &clear).saved);
    EXPECT_EQ(queryInt("select count(*) from TB_RUN_HISTORY"), 0);
    EXPECT_EQ(RunHistory::totals(db()).runs, 0);
    exec("drop trigger refuse_gold");

    EXPECT_TRUE(
        RunSettlement::settleClear(db(), account, nullptr, nullptr, nullptr, 50, nullptr, &clear).saved);
    RunHistory::Entry death = run(RunHistory::OUTCOME_DEATH, 3, 0, 1);
    // The record passed is the one already held, so the history row is the only thing to write.
    EXPECT_TRUE(TowerRecord::settle(db(), account, 0, account->getInfinityRecord(), {}, &death));
    EXPECT_EQ(queryInt("select count(*) from TB_RUN_HISTORY"), 2);
    EXPECT_EQ(RunHistory::totals(db()).clears, 1);
    // Paid once: the two refused clears left nothing behind.
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT"), gold + 50);
}

}  // namespace
