// Buying: the bill of a cart, what each kind of item becomes, and that the
// goods, the shop's rows and the gold reach the save together or not at all.
#include "shop/ShopFixture.h"

#include "battle/RegionClass.h"
#include "shop/ShopLayer.h"

#include <sqlite3.h>
#include <sys/wait.h>

#include <csignal>
#include <unistd.h>

#include <cstdlib>

class ShopPurchaseTest : public ShopTest {
protected:
    int gold() { return queryInt("select GOLD from TB_ACCOUNT"); }
    int inventoryRows(int card) {
        return queryInt("select count(*) from TB_INVENTORY where CARD_ID=" + str(card));
    }
    // Everything a purchase may touch, as the save holds it.
    std::vector<std::string> snapshot() {
        std::vector<std::string> out = rows(
            "select GOLD || '|' || DIAMOND from TB_ACCOUNT union all select 'inv ' || count(*) || ' ' || "
            "total(COUNT) "
            "from "
            "TB_INVENTORY union all select 'packs ' || count(*) from TB_INVEN_CARDPACK union all select "
            "'gear ' || "
            "count(*) from TB_GEAR_INVENTORY union all select 'gearpacks ' || count(*) from "
            "TB_INVEN_GEARPACK");
        for (ShopSelector side : {SHOP_CARD, SHOP_GEAR})
            for (const std::string& row : storedSide(side)) out.push_back(row);
        return out;
    }
};

TEST_F(ShopPurchaseTest, ThreeTenGoldCardsAndAWeaponPackCostFiftyFive) {
    stock();
    Cart cart = take(shop()->getCardSlot(0), 3) + take(shop()->getCardPackSlot(), 1);
    EXPECT_EQ(shop()->cartTotal(SHOP_CARD, cart), 55);
    int foodBefore = inventoryRows(4000);
    ASSERT_EQ(buy(SHOP_CARD, cart), SHOP_DONE);
    EXPECT_EQ(Account::getInstance()->getGold(), 945);
    EXPECT_EQ(gold(), 945);
    EXPECT_EQ(inventoryRows(4000), foodBefore + 3);
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_CARDPACK where CARDPACK_ID=5000"), 1);
    ASSERT_EQ(Account::getInstance()->getCardPacks().size(), 1u);
    EXPECT_GE(Account::getInstance()->getCardPacks()[0]->getID(), 0);
    // The slots are sold out, in memory and in the save.
    EXPECT_EQ(describeSide(SHOP_CARD)[0], "- @ 25");
    EXPECT_EQ(describeSide(SHOP_CARD)[1], "- @ 10");
    EXPECT_EQ(storedSide(SHOP_CARD),
              (std::vector<std::string>{"-1|0|0", "-1|0|0", "3000|2|10", "1000|4|10"}));
}

TEST_F(ShopPurchaseTest, WhatEachKindOfBoughtItemBecomes) {
    stock(2001);  // a skill card the starting save owns in its inventory
    Account* account = Account::getInstance();
    Card* ownedTool = nullptr;
    Card* ownedSkill = nullptr;
    for (auto& card : account->getInventoryCards()) {
        if (card->getRefID() == 3000) ownedTool = card.get();
        if (card->getRefID() == 2001) ownedSkill = card.get();
    }
    ASSERT_TRUE(ownedTool && ownedSkill);
    int toolBefore = ownedTool->getCount();
    int skillBefore = ownedSkill->getCount();
    size_t inventoryBefore = account->getInventoryCards().size();

    Cart cart =
        take(shop()->getCardSlot(2), 1) + take(shop()->getCardSlot(1), 1) + take(shop()->getCardSlot(0), 2);
    std::vector<eng::RefPtr<CustomSprite>> bought;
    ASSERT_EQ(buy(SHOP_CARD, cart, &bought), SHOP_DONE);
    // A weapon card: a row of its own with no wear.
    ASSERT_EQ(account->getInventoryCards().size(), inventoryBefore + 1);
    Card* weapon = account->getInventoryCards().back().get();
    EXPECT_EQ(weapon->getRefID(), 1000);
    EXPECT_EQ(weapon->getCount(), 0);
    EXPECT_EQ(rows("select COUNT, CARD_ID from TB_INVENTORY where ID=" + str(weapon->getID())),
              std::vector<std::string>{"0|1000"});
    // A tool adds five uses to the owned stock; a skill one charge per copy.
    EXPECT_EQ(ownedTool->getCount(), toolBefore + 5);
    EXPECT_EQ(queryInt("select COUNT from TB_INVENTORY where ID=" + str(ownedTool->getID())), toolBefore + 5);
    EXPECT_EQ(ownedSkill->getCount(), skillBefore + 2);
    EXPECT_EQ(queryInt("select COUNT from TB_INVENTORY where ID=" + str(ownedSkill->getID())),
              skillBefore + 2);
    EXPECT_EQ(bought.size(), 4u);
    EXPECT_EQ(gold(), 960);
}

TEST_F(ShopPurchaseTest, GearAndGearPacksBecomeOwnedWithTheirRows) {
    stock();
    Account* account = Account::getInstance();
    size_t bagBefore = account->getInventoryGears().size();
    Cart cart = take(shop()->getGearSlot(1), 1) + take(shop()->getGearPackSlot(), 1);
    ASSERT_EQ(shop()->cartTotal(SHOP_GEAR, cart), 800);
    ASSERT_EQ(buy(SHOP_GEAR, cart), SHOP_DONE);
    ASSERT_EQ(account->getInventoryGears().size(), bagBefore + 1);
    Gear* gear = account->getInventoryGears().back().get();
    EXPECT_EQ(gear->getRefID(), 18);
    EXPECT_EQ(rows("select GEAR_ID, ifnull(EQUIP_CHARACTER, 'bag') from TB_GEAR_INVENTORY where ID=" +
                   str(gear->getID())),
              std::vector<std::string>{"18|bag"});
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_GEARPACK where GEARPACK_ID=0"), 1);
    EXPECT_EQ(account->getGearPacks().size(), 1u);
    EXPECT_EQ(storedSide(SHOP_GEAR), (std::vector<std::string>{"-1|0|0", "6|1|600", "-1|0|0", "9|1|600"}));
    EXPECT_EQ(gold(), 200);
}

TEST_F(ShopPurchaseTest, ACardSlotOfThreeBoughtTwiceKeepsOneAcrossARestart) {
    stock();
    ASSERT_EQ(buy(SHOP_CARD, take(shop()->getCardSlot(0), 1)), SHOP_DONE);
    ASSERT_EQ(buy(SHOP_CARD, take(shop()->getCardSlot(0), 1)), SHOP_DONE);
    EXPECT_EQ(storedSide(SHOP_CARD)[1], "4000|1|10");
    // A pack slot is stored with quantity 1 while it holds its pack.
    EXPECT_EQ(storedSide(SHOP_CARD)[0], "5000|1|25");
    loadShop();
    EXPECT_EQ(describeSide(SHOP_CARD)[1], "4000 x1 @ 10");
}

TEST_F(ShopPurchaseTest, ASoldOutSlotStaysSoldOutAfterARestartUntilTheNextRestock) {
    stock();
    ASSERT_EQ(buy(SHOP_CARD, take(shop()->getCardSlot(1), 2)), SHOP_DONE);
    loadShop();
    EXPECT_TRUE(shop()->getCardSlot(1)->isEmpty());
    step(201);
    ASSERT_TRUE(shop()->checkReload(SHOP_CARD, Shop::now()));
    EXPECT_FALSE(shop()->getCardSlot(1)->isEmpty());
}

// Every way a purchase must refuse, each leaving the save and the shelf as they were.
TEST_F(ShopPurchaseTest, RefusedPurchasesChangeNothing) {
    struct Case {
        const char* name;
        std::function<Cart()> cart;
        std::function<void()> before;
        ShopOutcome outcome;
        const char* log;
    };
    const std::vector<Case> cases = {
        {"too little gold",
         [this] { return take(shop()->getCardSlot(0), 3) + take(shop()->getCardPackSlot(), 1); },
         [this] {
             Account::getInstance()->setGold(54);
             exec("update TB_ACCOUNT set GOLD=54");
         },
         SHOP_NEED_GOLD, nullptr},
        // A card left over from before a restock sits after valid items:
        // nothing at all may be granted for the ones before it.
        {"an item in no slot",
         [this] {
             Cart stale{Card::createCard(static_cast<Card*>(shop()->getCardSlot(2)->getFirstItem()))};
             return take(shop()->getCardSlot(0), 2) + take(shop()->getCardPackSlot(), 1) + stale;
         },
         nullptr, SHOP_INVALID_ITEM, "Slot Erase Error"},
        {"the same item twice",
         [this] { return take(shop()->getCardSlot(2), 1) + take(shop()->getCardSlot(2), 1); }, nullptr,
         SHOP_INVALID_ITEM, "Slot Erase Error"},
        {"an item of the other side",
         [this] { return take(shop()->getCardSlot(0), 1) + take(shop()->getGearSlot(0), 1); }, nullptr,
         SHOP_INVALID_ITEM, "Slot Erase Error"},
        {"a card of no sellable type",
         [this] {
             static_cast<Card*>(shop()->getCardSlot(1)->getItems()[1].get())->setCardType(CARD_NONE);
             return take(shop()->getCardSlot(0), 1) + take(shop()->getCardSlot(1), 1);
         },
         nullptr, SHOP_INVALID_ITEM, "Count set Error!"},
        // The last write (the gold) is refused: every write before it is undone.
        {"a write the save refuses",
         [this] {
             return take(shop()->getCardSlot(0), 1) + take(shop()->getCardSlot(1), 1) +
                    take(shop()->getCardPackSlot(), 1);
         },
         [this] {
             exec(
                 "create trigger no_pay before update on TB_ACCOUNT begin select raise(abort, 'refused'); "
                 "end");
         },
         SHOP_NOT_SAVED, "Shop purchase not saved: nothing bought, nothing paid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("drop trigger if exists no_pay");
        loadAccount();
        stock();
        if (c.before) c.before();
        Account* account = Account::getInstance();
        int toolBefore = -1;
        for (auto& card : account->getInventoryCards())
            if (card->getRefID() == 3000) toolBefore = card->getCount();
        std::vector<std::string> saved = snapshot();
        std::vector<std::string> shelf = describeSide(SHOP_CARD);
        int goldBefore = account->getGold();
        size_t inventoryBefore = account->getInventoryCards().size();
        clearLog();

        EXPECT_EQ(buy(SHOP_CARD, c.cart()), c.outcome);
        EXPECT_EQ(snapshot(), saved);
        EXPECT_EQ(describeSide(SHOP_CARD), shelf);
        EXPECT_EQ(account->getGold(), goldBefore);
        EXPECT_EQ(account->getInventoryCards().size(), inventoryBefore);
        EXPECT_TRUE(account->getCardPacks().empty());
        for (auto& card : account->getInventoryCards())
            if (card->getRefID() == 3000) {
                EXPECT_EQ(card->getCount(), toolBefore);
            }
        if (c.log) {
            EXPECT_TRUE(logContains(c.log));
        }
    }
}

// A kill at any statement of a purchase leaves the save before or after it:
// never the gold paid without the goods, nor goods without the gold. The shop
// page buys a full cart in a child process that dies just before its n-th
// statement, for every n until one run gets through; the save is then reopened.
TEST_F(ShopPurchaseTest, AKillAtAnyPointOfAPurchaseLeavesItWholeOrUndone) {
    stock();
    const std::vector<std::string> before = snapshot();
    std::vector<std::vector<std::string>> changed;  // each state a kill left that is not `before`
    int runs = 0;
    int hung = 0;
    bool completed = false;
    while (!completed && runs < 200) {
        ++runs;
        loadAccount();
        stock();  // back to the same shelf and save
        ASSERT_EQ(snapshot(), before);
        DatabaseManager::destroyInstance();  // the child opens the file itself
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            static int statements = 0;
            static int limit = 0;
            limit = runs;
            sqlite3_trace_v2(
                db()->getConnection(), SQLITE_TRACE_STMT,
                [](unsigned, void*, void*, void*) -> int {
                    if (++statements >= limit) std::_Exit(3);  // killed before this statement runs
                    return 0;
                },
                nullptr);
            // The shop page's own purchase: its cart, its buy button's work.
            eng::RefPtr<ShopLayer> page = ShopLayer::create();
            if (!page) std::_Exit(5);
            page->getCart(SHOP_CARD) = take(shop()->getCardSlot(0), 3) + take(shop()->getCardSlot(1), 1) +
                                       take(shop()->getCardSlot(2), 2) + take(shop()->getCardPackSlot(), 1);
            page->successBuyItems();
            std::_Exit(page->getCart(SHOP_CARD).empty() ? 0 : 4);
        }
        // A child forked from a process with threads can, rarely, hang on a
        // lock another thread held at the fork: such a run is killed outright
        // (a kill like any other, which the save must survive as well) and
        // the same stop point is tried again.
        int status = 0;
        pid_t done = 0;
        for (int waited = 0; waited < 2000 && done == 0; ++waited) {
            done = waitpid(child, &status, WNOHANG);
            if (done == 0) usleep(10000);
        }
        if (done == 0) {
            kill(child, SIGKILL);
            ASSERT_EQ(waitpid(child, &status, 0), child);
            std::vector<std::string> now = snapshot();
            if (now != before) changed.push_back(now);
            --runs;
            if (++hung > 5) FAIL() << "purchases hung again and again";
            continue;
        }
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3) << "run " << runs;
        completed = WEXITSTATUS(status) == 0;
        std::vector<std::string> now = snapshot();  // reopens the save
        if (now != before) changed.push_back(now);
    }
    ASSERT_TRUE(completed);
    EXPECT_GT(runs, 10);
    ASSERT_FALSE(changed.empty());
    const std::vector<std::string>& after = changed.back();
    // 3 food, a tool, 2 weapons and a weapon pack: 85 gold.
    EXPECT_EQ(after[0], "915|100");
    EXPECT_EQ(after[1].substr(0, 7), "inv 47 ");
    EXPECT_EQ(after[2], "packs 1");
    EXPECT_EQ(std::vector<std::string>(after.begin() + 5, after.begin() + 9),
              (std::vector<std::string>{"-1|0|0", "-1|0|0", "3000|1|10", "1000|2|10"}));
    for (const std::vector<std::string>& state : changed) EXPECT_EQ(state, after);
}

// The diamond tab: the diamonds and what they buy are saved together, and an
// offer that cannot be given whole takes nothing.
TEST_F(ShopPurchaseTest, DiamondTradesPayAndGiveTogether) {
    struct Case {
        int offer;
        int diamonds;  // held before
        bool dropPackTwo;
        ShopOutcome outcome;
        const char* account;  // gold|diamonds afterwards
        int packOne, packTwo;
    };
    for (const Case& c : {
             Case{0, 100, false, SHOP_DONE, "1100|95", 0, 0},
             Case{1, 100, false, SHOP_DONE, "1330|85", 0, 0},
             Case{2, 100, false, SHOP_DONE, "2200|50", 0, 0},
             Case{3, 100, false, SHOP_DONE, "1000|40", 1, 0},
             Case{4, 100, false, SHOP_DONE, "1000|5", 0, 1},
             Case{5, 450, false, SHOP_DONE, "1000|0", 0, 5},
             Case{0, 4, false, SHOP_NEED_DIAMOND, "1000|4", 0, 0},
             Case{5, 449, false, SHOP_NEED_DIAMOND, "1000|449", 0, 0},
             Case{4, 100, true, SHOP_MISSING_PACK, "1000|100", 0, 0},
             Case{5, 500, true, SHOP_MISSING_PACK, "1000|500", 0, 0},
         }) {
        SCOPED_TRACE(c.offer);
        exec("delete from TB_INVEN_GEARPACK");
        exec("update TB_ACCOUNT set GOLD=1000, DIAMOND=" + str(c.diamonds));
        if (c.dropPackTwo) exec("delete from TB_GEARPACK where ID=2");
        Account* account = loadAccount();
        EXPECT_EQ(trade(c.offer), c.outcome);
        EXPECT_EQ(rows("select GOLD, DIAMOND from TB_ACCOUNT"), std::vector<std::string>{c.account});
        EXPECT_EQ(str(account->getGold()) + "|" + str(account->getDiamond()), c.account);
        EXPECT_EQ(queryInt("select count(*) from TB_INVEN_GEARPACK where GEARPACK_ID=1"), c.packOne);
        EXPECT_EQ(queryInt("select count(*) from TB_INVEN_GEARPACK where GEARPACK_ID=2"), c.packTwo);
        EXPECT_EQ(static_cast<int>(account->getGearPacks().size()), c.packOne + c.packTwo);
        if (c.dropPackTwo) {
            ASSERT_TRUE(db()->rebuildDictionary());
        }
    }
}

// A tool or skill with no stack to join is not paid for and lost: it becomes
// an owned card of its own.
TEST_F(ShopPurchaseTest, AToolWithNoStackToJoinBecomesACardOfItsOwn) {
    exec("delete from TB_INVENTORY where CARD_ID=3000");
    loadAccount();
    stock();
    ASSERT_EQ(buy(SHOP_CARD, take(shop()->getCardSlot(1), 1)), SHOP_DONE);
    EXPECT_EQ(rows("select COUNT from TB_INVENTORY where CARD_ID=3000"), std::vector<std::string>{"5"});
    Account* account = Account::getInstance();
    ASSERT_FALSE(account->getInventoryCards().empty());
    EXPECT_EQ(account->getInventoryCards().back()->getRefID(), 3000);
    EXPECT_EQ(gold(), 990);
}

// A restock is one unit too: when the save refuses the new offers, it keeps
// the old reload time as well, so the side is drawn again at the next start
// instead of showing offers that were never stored.
TEST_F(ShopPurchaseTest, ARestockTheSaveRefusesKeepsNeitherTimeNorOffers) {
    stock();
    std::vector<std::string> before = storedSide(SHOP_CARD);
    exec(
        "create trigger no_slots before update on TB_SHOP_CARD_SLOT begin select raise(abort, 'refused'); "
        "end");
    step(201);
    EXPECT_TRUE(shop()->checkReload(SHOP_CARD, Shop::now()));
    EXPECT_EQ(queryInt("select RELOAD_TIME_CARD from TB_SHOP"), fixtureNow() + 200);
    EXPECT_EQ(storedSide(SHOP_CARD), before);
    exec("drop trigger no_slots");
}

// A skill the inventory does not hold joins the same skill in the deck of
// the adventurer of its class, and is stored as that deck row.
TEST_F(ShopPurchaseTest, ASkillJoinsItsClassDeckWhenTheInventoryHasNone) {
    exec("delete from TB_INVENTORY where CARD_ID=2001");
    exec(
        "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values (900, 2, 1, 0, "
        "2001, 0, 0)");
    Account* account = loadAccount();
    stock(2001);
    RegionClass* first = nullptr;
    for (auto& region : account->getRegions())
        if (region->getType() == 1) first = region.get();
    ASSERT_TRUE(first);
    eng::RefPtr<Card> deckCard = Card::createCard(900, 2, 1, 2001, "Soul cutter", "skill/soul_cutter.png",
                                                  CARD_SKILL, PANEL_CARD, 1, 0);
    ASSERT_TRUE(deckCard);
    first->getSkillCards().push_back(deckCard);
    ASSERT_EQ(buy(SHOP_CARD, take(shop()->getCardSlot(0), 2)), SHOP_DONE);
    EXPECT_EQ(deckCard->getCount(), 4);
    EXPECT_EQ(rows("select COUNT from TB_DECK where ID=900"), std::vector<std::string>{"4"});
    EXPECT_EQ(queryInt("select count(*) from TB_INVENTORY where CARD_ID=2001"), 0);
}
