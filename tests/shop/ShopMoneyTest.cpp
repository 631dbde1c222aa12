// The money arithmetic of the shop and the account at the edges of the
// columns: numbers read back from an edited save at full width and held to
// their range, cart totals that cannot wrap, a negative price that sells
// nothing, and trades and rewards capped at the column's top.
#include "shop/ShopFixture.h"

#include "support/GameProcess.h"

#include "engine/FileUtils.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <fstream>

namespace {

class ShopMoney : public ShopTest {
protected:
    // The cart of the first copy of each card slot named.
    Cart cardsOf(const std::vector<int>& slots) {
        // The cart holds the slots' own items, not copies, because a purchase refuses an item it
        // cannot find in a slot. An unknown or empty slot is skipped without a failure, so the
        // cart can be shorter than the list, and naming a slot twice would add the same item
        // twice.
        Cart cart;
        for (int n : slots) {
            Slot* slot = shop()->getCardSlot(n);
            if (slot && slot->getFirstItem()) cart.push_back(eng::refOf(slot->getFirstItem()));
        }
        return cart;
    }
};

}  // namespace

TEST_F(ShopMoney, TheSavesNumbersAreReadAtFullWidthAndHeldToTheirRange) {
    struct Case {
        const char* what;
        const char* edit;
        // Matched as a prefix, so a case may leave out the range that ends the line.
        const char* logged;  // the line naming table, column and row
        // Widened to 64 bits so that one signature serves every getter.
        std::function<int64_t(Account*)> value;
        int64_t expected;
    } cases[] = {
        {"gold past 32 bits", "update TB_ACCOUNT set GOLD=9223372036854775807",
         "TB_ACCOUNT.GOLD of row guest holds 9223372036854775807, out of 0..2147483647",
         [](Account* a) { return a->getGold(); }, INT_MAX},
        {"gold whose low 32 bits are small", "update TB_ACCOUNT set GOLD=4294967301",
         "TB_ACCOUNT.GOLD of row guest holds 4294967301", [](Account* a) { return a->getGold(); }, INT_MAX},
        {"negative diamonds", "update TB_ACCOUNT set DIAMOND=-5", "TB_ACCOUNT.DIAMOND of row guest holds -5",
         [](Account* a) { return a->getDiamond(); }, 0},
        {"a tool's uses past 32 bits", "update TB_INVENTORY set COUNT=4294967301 where ID=12",
         "TB_INVENTORY.COUNT of row 12 holds 4294967301",
         [](Account* a) {
             // The card is found by its row ID. If it is not loaded the result is -1, which no
             // case expects, so a missing row cannot pass as a clamped value.
             for (const auto& card : a->getInventoryCards())
                 if (card->getID() == 12) return static_cast<int64_t>(card->getCount());
             return static_cast<int64_t>(-1);
         },
         1000000},
        {"a negative level", "update TB_INVENTORY set LEVEL=-3 where ID=12",
         "TB_INVENTORY.LEVEL of row 12 holds -3",
         [](Account* a) {
             for (const auto& card : a->getInventoryCards())
                 if (card->getID() == 12) return static_cast<int64_t>(card->getLevel());
             return static_cast<int64_t>(-1);
         },
         0},
    };
    // Each case resets the save first, so one edit cannot leak into the next. 4294967301 is 2^32 +
    // 5: cut to 32 bits it would read as a believable 5, which is why the cases expect the top of
    // the range instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db()->resetSave());
        ASSERT_TRUE(db()->rebuildDictionaryAndCheck());
        exec(c.edit);
        // Cleared between the edit and the load, so the single line expected below comes from this
        // load alone.
        clearLog();
        Account* account = loadAccount();
        EXPECT_EQ(c.value(account), c.expected);
        EXPECT_EQ(logLinesStartingWith(c.logged).size(), 1u);
    }
    // The shop's clock and stock likewise.
    stock();
    // The edits follow stock() so that loadShop() meets them in the save. 4294967298 is 2^32 + 2
    // and would pass for a quantity of 2 if cut to 32 bits.
    exec("update TB_SHOP set RELOAD_TIME_CARD=9223372036854775807");
    exec("update TB_SHOP_CARD_SLOT set QUANTITY=4294967298 where ID=1");
    clearLog();
    loadShop();
    EXPECT_EQ(logLinesStartingWith("TB_SHOP.RELOAD_TIME_CARD of row 0 holds 9223372036854775807").size(), 1u);
    EXPECT_EQ(logLinesStartingWith("TB_SHOP_CARD_SLOT.QUANTITY of row 1 holds 4294967298").size(), 1u);
}

TEST_F(ShopMoney, ACartOfTopPricesCannotWrapIntoAGain) {
    stock();
    exec("update TB_SHOP_CARD_SLOT set COST=2147483647 where ID in (0, 2)");
    exec("update TB_ACCOUNT set GOLD=2147483647");
    // The edits went straight to the save, so account and shop are both loaded again before
    // buying.
    loadAccount();
    loadShop();
    Cart cart = cardsOf({0, 2});
    // Twice 2147483647 is 4294967294. In a signed 32-bit int that would be -2, a bill any player
    // could meet and that would add gold when subtracted.
    EXPECT_EQ(shop()->cartTotal(SHOP_CARD, cart), int64_t{4294967294});
    EXPECT_EQ(buy(SHOP_CARD, cart), SHOP_NEED_GOLD);
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT"), INT_MAX);
    // One of them the player can afford, and pays in full.
    EXPECT_EQ(buy(SHOP_CARD, cardsOf({0})), SHOP_DONE);
    // A price equal to the gold held is affordable: 2147483647 - 2147483647 leaves 0.
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT"), 0);
}

TEST_F(ShopMoney, ANegativePriceSellsNothing) {
    stock();
    exec("update TB_SHOP_CARD_SLOT set COST=-1000 where ID=1");
    clearLog();
    loadShop();
    EXPECT_EQ(logLinesStartingWith("TB_SHOP_CARD_SLOT.COST of row 1 holds -1000").size(), 1u);
    // The price is not merely raised to 0, which would give the card away: the slot is emptied as
    // well.
    EXPECT_TRUE(shop()->getCardSlot(1)->isEmpty());
    EXPECT_EQ(shop()->getCardSlot(1)->getCost(), 0);
    EXPECT_EQ(shop()->getCardSlot(0)->getQuantity(), 3);  // the others as they were
}

TEST_F(ShopMoney, TradesAndRewardsStopAtTheColumnsTop) {
    // The gold starts 47 below the top, so the trade's 100 would pass it. The balance stops at
    // 2147483647 while the full 5 diamonds are still paid.
    exec("update TB_ACCOUNT set GOLD=2147483600, DIAMOND=100");
    Account* account = loadAccount();
    EXPECT_EQ(trade(0), SHOP_DONE);  // 100 gold for 5 diamonds
    EXPECT_EQ(rows("select GOLD, DIAMOND from TB_ACCOUNT"), std::vector<std::string>{"2147483647|95"});
    EXPECT_EQ(account->getGold(), INT_MAX);
    // The balance is already at the top, so a plain int addition would overflow here.
    account->addGold(INT_MAX);  // a reward on top
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT"), INT_MAX);
}

// The game itself on such a save, bought from by touch: nothing wraps, and
// the sanitizer build (which runs this test too) finds no overflow.
TEST_F(ShopMoney, TheGameOnAnEditedSaveNeitherWrapsNorPays) {
    std::string data = dataDir() + "edited";
    std::string script = dataDir() + "buy.txt";
    std::ofstream(script) << "at 3.0 drag 439 1131 300 500 0.3\n"
                             "at 4.0 drag 941 1131 300 500 0.3\n"
                             "at 5.0 tap 810 371\n"
                             "at 6.0 quit\n";
    const std::string game = "--headless --data-dir '" + data + "' --seed 5 --clock '2026-12-22 12:00:00' ";
    // These two short runs create the save and set one tutorial setting each, before the edits
    // below and the scripted run.
    ASSERT_EQ(gameProcess::runCommandLine(game + "--setting GAME_TUTORIAL=true --seconds 1"), 0);
    ASSERT_EQ(gameProcess::runCommandLine(game + "--setting MAIN_TUTORIAL=true --seconds 1"), 0);
    sqlite3* save = nullptr;
    ASSERT_EQ(sqlite3_open((data + "/db.sqltie").c_str(), &save), SQLITE_OK);
    // Hides the fixture's exec, which works on another save. A failed ASSERT in here leaves only
    // the lambda, not the test.
    auto exec = [save](const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(save, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    };
    exec("update TB_ACCOUNT set GOLD=9223372036854775807");
    // A reload time still ahead keeps the card side from restocking over the edited slots.
    exec("update TB_SHOP set RELOAD_TIME_CARD=" + str(fixtureNow() + 200));
    exec("update TB_SHOP_CARD_SLOT set CARD_ID=1000, QUANTITY=2, COST=2147483647 where ID in (0, 2)");
    exec("update TB_SHOP_CARD_SLOT set CARD_ID=1000, QUANTITY=2, COST=-1000 where ID=1");
    int cardsBefore = testdb::queryInt(save, "select count(*) from TB_INVENTORY");
    // Closed before the game opens the same file, and reopened once it has quit.
    sqlite3_close(save);

    std::string log = dataDir() + "edited.out";
    EXPECT_EQ(gameProcess::runCommandLine(game + "--open town:shop --script '" + script + "'", log), 0);
    ASSERT_EQ(sqlite3_open((data + "/db.sqltie").c_str(), &save), SQLITE_OK);
    // Read as text, so the stored number is compared whole. It shows the clamped gold was written
    // back and nothing was deducted; the inventory count and slot 0's quantity of 2 show that
    // nothing was sold either.
    EXPECT_EQ(testdb::queryText(save, "select GOLD from TB_ACCOUNT"), "2147483647");
    EXPECT_EQ(testdb::queryInt(save, "select count(*) from TB_INVENTORY"), cardsBefore);
    EXPECT_EQ(testdb::queryText(save, "select QUANTITY || '|' || COST from TB_SHOP_CARD_SLOT where ID=0"),
              "2|2147483647");
    sqlite3_close(save);
    std::string output;
    eng::FileUtils::readFile(log, output);
    EXPECT_NE(output.find("TB_ACCOUNT.GOLD of row guest holds 9223372036854775807"), std::string::npos);
}
