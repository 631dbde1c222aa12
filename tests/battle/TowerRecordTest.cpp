#include "db/SaveFixture.h"

#include "battle/TowerRecord.h"
#include "gear/GearPack.h"

namespace {

TEST(TowerRecordRules, ARunClimbsTheRecordsBlock) {
    struct Case {
        int record, start, end;
    };
    // A block has five floors and starts after the last full block in the record: record 7 holds
    // one full block, so the run covers 6 to 10. Record 5 already moves on to 6, while 4 repeats
    // from 1.
    for (const Case& c :
         {Case{0, 1, 5}, Case{4, 1, 5}, Case{5, 6, 10}, Case{7, 6, 10}, Case{10, 11, 15}, Case{14, 11, 15}}) {
        EXPECT_EQ(TowerRecord::startFloor(c.record), c.start) << c.record;
        EXPECT_EQ(TowerRecord::blockEndFloor(c.record), c.end) << c.record;
        // Room 25 stands on the block's last floor.
        EXPECT_EQ(TowerRecord::floorOfRoom(c.start, TowerRecord::ROOMS_PER_RUN), c.end) << c.record;
    }
}

TEST(TowerRecordRules, TheRecordMovesToTheFloorReachedOrTheOneBelowAndNeverBack) {
    struct Case {
        bool cleared;
        int record, floor, after;
    };
    for (const Case& c :
         {Case{true, 0, 5, 5}, Case{false, 5, 8, 7}, Case{false, 7, 6, 7}, Case{true, 7, 10, 10},
          Case{false, 0, 1, 0}, Case{false, 0, 3, 2}, Case{true, 12, 10, 12},
          // A death on the record's own floor leaves it; so does a clear of it.
          Case{false, 6, 6, 6}, Case{true, 10, 10, 10}})
        EXPECT_EQ(TowerRecord::recordAfter(c.cleared, c.record, c.floor), c.after)
            << c.cleared << " " << c.record << " " << c.floor;
}

TEST(TowerRecordRules, EachRoomDrawsFromItsOwnFloorsLevel) {
    // Record 0: floors 1-4 draw level 0, floor 5 (rooms 21-25) level 1.
    std::vector<int> levels;
    for (int room = 2; room <= TowerRecord::ROOMS_PER_RUN; ++room)
        levels.push_back(TowerRecord::towerLevel(TowerRecord::floorOfRoom(1, room)));
    // The loop covers 24 rooms, from 2 to 25: rooms 2 to 20 are the 19 on floors 1 to 4, and the
    // last 5 are on floor 5.
    std::vector<int> expected(19, 0);
    expected.insert(expected.end(), 5, 1);
    EXPECT_EQ(levels, expected);
    // Record 7 (floors 6-10): level 1 up to floor 9, level 2 on floor 10.
    EXPECT_EQ(TowerRecord::towerLevel(TowerRecord::floorOfRoom(6, 20)), 1);
    EXPECT_EQ(TowerRecord::towerLevel(TowerRecord::floorOfRoom(6, 21)), 2);
}

TEST(TowerRecordRules, RoomTwentyFiveAlwaysHoldsAMonsterAndNothingComesAfterIt) {
    for (int b = 1; b <= 22; ++b) EXPECT_EQ(TowerRecord::preparedKind(b), 1) << b;
    // 23 is the last argument that prepares a room, and it has a kind of its own; 24 and 25
    // prepare nothing.
    EXPECT_EQ(TowerRecord::preparedKind(23), 2);
    EXPECT_EQ(TowerRecord::preparedKind(24), 0);
    EXPECT_EQ(TowerRecord::preparedKind(25), 0);
}

class TowerSettleTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        // The first launch creates the account row that loadAccount() then reads, so the order
        // matters.
        firstLaunch();
        loadAccount();
    }
    std::string accountRow() { return rows("select GOLD, INFINITY_RECORD from TB_ACCOUNT").front(); }
};

TEST_F(TowerSettleTest, GoldAndRecordAreWrittenTogetherOrNotAtAll) {
    Account* account = Account::getInstance();
    ASSERT_EQ(accountRow(), "1000|0");
    EXPECT_TRUE(TowerRecord::settle(db(), account, 30, 5));
    EXPECT_EQ(accountRow(), "1030|5");
    EXPECT_EQ(account->getGold(), 1030);
    EXPECT_EQ(account->getInfinityRecord(), 5);

    // The record cannot be stored: the gold of the block is not paid either.
    exec(
        "create trigger refuse_record before update of INFINITY_RECORD on TB_ACCOUNT "
        "begin select raise(abort, 'refused'); end");
    // The trigger stays for the rest of the test and fires on any update that sets the record
    // column, even to the same value. The last settle can therefore succeed only by not touching
    // that column.
    EXPECT_FALSE(TowerRecord::settle(db(), account, 40, 10));
    EXPECT_EQ(accountRow(), "1030|5");
    EXPECT_EQ(account->getGold(), 1030);
    EXPECT_EQ(account->getInfinityRecord(), 5);

    // A death that keeps the record writes nothing.
    EXPECT_TRUE(TowerRecord::settle(db(), account, 0, 5));
}

// The block's packs move with the record: a kill or a refusal between the
// pickup and the record cannot keep them while the block stays to be played.
TEST_F(TowerSettleTest, TheBlocksPacksAreStoredWithTheRecordOrNotAtAll) {
    Account* account = Account::getInstance();
    eng::RefPtr<GearPack> pack = GearPack::createGearPack(-1, 0);
    ASSERT_TRUE(pack);
    const std::vector<eng::RefPtr<CustomSprite>> packs{pack};
    const size_t before = account->getGearPacks().size();
    exec(
        "create trigger refuse_record before update of INFINITY_RECORD on TB_ACCOUNT "
        "begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(TowerRecord::settle(db(), account, 10, 5, packs));
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_GEARPACK"), 0);
    EXPECT_EQ(account->getGearPacks().size(), before);
    // After the refusal the pack must still have the ID it was created with, so the same object
    // can be stored by the second attempt.
    EXPECT_EQ(pack->getID(), -1);
    exec("drop trigger refuse_record");
    EXPECT_TRUE(TowerRecord::settle(db(), account, 10, 5, packs));
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_GEARPACK"), 1);
    EXPECT_EQ(account->getGearPacks().size(), before + 1);
    // The gold is paid once over the two attempts: 1000 + 10, not 1020.
    EXPECT_EQ(accountRow(), "1010|5");
}

}  // namespace
