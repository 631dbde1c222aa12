// One player action's writes kept or undone together.
#include "db/SaveFixture.h"

#include "cards/Card.h"
#include "db/SaveTransaction.h"

class SaveTransactionTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        firstLaunch();
        loadAccount();
    }
    // Builds the card in memory with the given id and otherwise fixed values; nothing reaches the
    // save until insert() is called with it.
    eng::RefPtr<Card> card(int id) {
        return Card::createCard(id, 2, 1, 2001, "Guard", "skill/critical.png", CARD_SKILL, PANEL_CARD, 1, 0);
    }
    int inventoryRows(int id) {
        return queryInt("select count(*) from TB_INVENTORY where ID=" + std::to_string(id));
    }
};

TEST_F(SaveTransactionTest, CommitKeepsEveryWrite) {
    SaveTransaction action("test move");
    ASSERT_TRUE(action.isActive());
    db()->insert(card(701).get(), CARD);
    db()->insert(card(702).get(), CARD);
    EXPECT_TRUE(action.commit());
    EXPECT_EQ(inventoryRows(701), 1);
    EXPECT_EQ(inventoryRows(702), 1);
}

TEST_F(SaveTransactionTest, AFailedWriteUndoesTheWholeAction) {
    // Written before the action begins, so undoing the action must bring this row back after the
    // delete below.
    db()->insert(card(703).get(), CARD);
    {
        SaveTransaction action("test move");
        db()->delete_row(CARD, 703);
        db()->insert(card(704).get(), CARD);
        db()->insert(card(704).get(), CARD);  // the id is taken: refused
        // One refused insert is enough: commit() reports false, the delete of 703 is undone, and
        // so is the first insert of 704, which had succeeded.
        EXPECT_FALSE(action.commit());
    }
    EXPECT_EQ(inventoryRows(703), 1);
    EXPECT_EQ(inventoryRows(704), 0);
}

TEST_F(SaveTransactionTest, LeavingScopeWithoutCommitUndoes) {
    {
        SaveTransaction action("test move");
        db()->insert(card(705).get(), CARD);
    }
    EXPECT_EQ(inventoryRows(705), 0);
}

TEST_F(SaveTransactionTest, NestedActionsReachTheDiskOnlyWithTheOuterOne) {
    {
        SaveTransaction outer("outer");
        {
            SaveTransaction inner("inner");
            db()->insert(card(706).get(), CARD);
            EXPECT_TRUE(inner.commit());
        }
        // Read on the same connection, which sees its own writes before they are committed.
        EXPECT_EQ(inventoryRows(706), 1);
    }
    // The outer action ended without commit(), so the row goes although the inner commit()
    // returned true.
    EXPECT_EQ(inventoryRows(706), 0);
}
