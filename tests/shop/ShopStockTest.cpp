// The shop's stock: the clock and its restock rule, the draws of a restock,
// and what the save keeps across a restart.
#include "shop/ShopFixture.h"

#include "db/IntegrityCheck.h"

#include <set>

// The day counts from 1 and is not reduced: day * 86400 + hour * 3600 + minute * 60 + second, so
// day 22 at 12:00 is 1900800 + 43200 = 1944000. The first of a month therefore starts at 86400,
// and a stored time of 0 lies behind any clock value.
TEST(ShopRules, TheClockCountsSecondsWithinTheMonth) {
    struct Case {
        int day, hour, minute, second, clock;
    };
    for (const Case& c : {Case{1, 0, 0, 10, 86410}, Case{22, 12, 0, 0, 1944000}, Case{31, 23, 58, 0, 2764680},
                          Case{31, 23, 59, 59, 2764799}}) {
        std::tm t{};
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = c.second;
        EXPECT_EQ(Shop::clockOf(t), c.clock) << c.day << " " << c.hour << ":" << c.minute << ":" << c.second;
    }
}

// Two strict comparisons cover the cases: due when now > reload, or when reload - now > period.
// The second catches the turn of the month, where 2764680 - 86410 is far more than 300; without it
// the side would wait almost a whole month.
TEST(ShopRules, ASideIsDueOnceItsTimeHasPassedOrWhenTheClockWentBack) {
    struct Case {
        int reload, now, period;
        bool due;
    };
    for (const Case& c : {
             Case{0, 86410, 300, true},        // the very first start
             Case{1000, 1000, 300, false},     // exactly at the time: next second
             Case{1000, 1001, 300, true},      // passed
             Case{1300, 1000, 300, false},     // one period ahead: just restocked
             Case{1301, 1000, 300, true},      // further ahead than a period: clock went back
             Case{2764680, 86410, 300, true},  // day 31 23:58 -> day 1 00:00:10
             Case{1600, 1000, 600, false},     // the gear side's longer period
             Case{1601, 1000, 600, true},
         }) {
        EXPECT_EQ(Shop::isDue(c.reload, c.now, c.period), c.due)
            << c.reload << " " << c.now << " " << c.period;
    }
    EXPECT_EQ(Shop::periodOf(SHOP_CARD), 300);
    EXPECT_EQ(Shop::periodOf(SHOP_GEAR), 600);
}

// Time left is clamped at zero and whole hours fall away: 3725 s is 1 h 2 min 5 s and shows as
// 02:05. The types 0 and 999 give -1, which keeps them apart from type 1, whose count is 0.
TEST(ShopRules, TimerTextAndBoughtCounts) {
    struct Timer {
        int left;
        const char* text;
    };
    for (const Timer& c : {Timer{300, "05:00"}, Timer{599, "09:59"}, Timer{61, "01:01"}, Timer{0, "00:00"},
                           Timer{-5, "00:00"}, Timer{3725, "02:05"}})
        EXPECT_EQ(Shop::timerText(c.left), c.text) << c.left;
    struct Count {
        int type, count;
    };
    for (const Count& c : {Count{1, 0}, Count{2, 1}, Count{3, 5}, Count{4, 1}, Count{0, -1}, Count{999, -1}})
        EXPECT_EQ(Shop::boughtCardCount(c.type), c.count) << c.type;
}

TEST_F(ShopTest, TheFirstStartStocksBothSidesAndStoresThem) {
    loadShop();
    EXPECT_EQ(shop()->getReloadTimeCard(), fixtureNow() + 300);
    EXPECT_EQ(shop()->getReloadTimeGear(), fixtureNow() + 600);
    EXPECT_EQ(rows("select RELOAD_TIME_CARD, RELOAD_TIME_GEAR from TB_SHOP"),
              std::vector<std::string>{str(fixtureNow() + 300) + "|" + str(fixtureNow() + 600)});

    static const std::set<int> shopPacks{5000, 5002, 5005};
    Slot* pack = shop()->getCardPackSlot();
    // Stops the test on an empty slot, since the next line reads the ref of its first item.
    ASSERT_EQ(pack->getQuantity(), 1);
    int packRef = refOf(pack->getFirstItem());
    EXPECT_TRUE(shopPacks.count(packRef)) << packRef;
    // The cost hangs on the draw: 5005 is free, 5000 and 5002 cost 25.
    EXPECT_EQ(pack->getCost(), packRef == 5005 ? 0 : 25);
    for (int n = 0; n < Shop::ITEM_SLOTS; ++n) {
        Slot* slot = shop()->getCardSlot(n);
        Slot* gear = shop()->getGearSlot(n);
        ASSERT_TRUE(slot && gear);
        EXPECT_GE(slot->getQuantity(), 2);
        EXPECT_LE(slot->getQuantity(), 4);
        EXPECT_EQ(slot->getCost(), 10);
        ASSERT_EQ(gear->getQuantity(), 1);
        // static_cast checks nothing at run time; this relies on the gear slots holding Gear
        // objects.
        auto* piece = static_cast<Gear*>(gear->getFirstItem());
        ASSERT_TRUE(piece);
        EXPECT_GE(piece->getTier(), 4);
    }
    ASSERT_EQ(shop()->getGearPackSlot()->getQuantity(), 1);
    // Ref 0 is a real item here, not the mark of an empty slot: its quantity is 1 and its cost
    // 500.
    EXPECT_EQ(refOf(shop()->getGearPackSlot()->getFirstItem()), 0);
    EXPECT_EQ(shop()->getGearPackSlot()->getCost(), 500);

    // The save holds what is on the shelf; a pack slot with quantity 1.
    for (ShopSelector side : {SHOP_CARD, SHOP_GEAR}) {
        // Rows are compared in order, the pack first and then the item slots, so item slot n
        // stands at index n + 1. The later tests index storedSide() and describeSide() the same
        // way.
        std::vector<std::string> expected{rowOf(shop()->getPackSlot(side), true)};
        for (int n = 0; n < Shop::ITEM_SLOTS; ++n)
            expected.push_back(rowOf(shop()->getItemSlot(side, n), false));
        EXPECT_EQ(storedSide(side), expected) << side;
    }
}

TEST_F(ShopTest, ARestartShowsTheSameOffersUntilTheirTimeIsUp) {
    loadShop();
    std::vector<std::string> cards = describeSide(SHOP_CARD);
    std::vector<std::string> gear = describeSide(SHOP_GEAR);
    int cardTime = shop()->getReloadTimeCard();

    step(120);  // two minutes later: neither side is due
    loadShop();
    EXPECT_EQ(describeSide(SHOP_CARD), cards);
    EXPECT_EQ(describeSide(SHOP_GEAR), gear);
    // Loading must not push the time on, or a player who restarts often would never see a restock.
    EXPECT_EQ(shop()->getReloadTimeCard(), cardTime);

    // Past the card side's time only the card side is drawn again.
    step(200);
    // 120 + 200 = 320 s have gone by: more than the card side's 300, less than the gear side's
    // 600.
    EXPECT_TRUE(shop()->checkReload(SHOP_CARD, Shop::now()));
    EXPECT_FALSE(shop()->checkReload(SHOP_GEAR, Shop::now()));
    // The next time counts from the moment of the restock, not from the old time that was overrun.
    EXPECT_EQ(shop()->getReloadTimeCard(), Shop::now() + 300);
    EXPECT_EQ(describeSide(SHOP_GEAR), gear);
}

TEST_F(ShopTest, ACardReloadAtTheEndOfTheMonthRestocksAtOnceOnTheFirst) {
    stock();
    exec("update TB_SHOP set RELOAD_TIME_CARD=" + str(31 * 86400 + 23 * 3600 + 58 * 60) +
         ", RELOAD_TIME_GEAR=" + str(86410 + 100));
    std::tm first{};
    ASSERT_TRUE(eng::Clock::parse("2027-01-01 00:00:10", first));
    // The clock is moved before the load, because loading weighs the stored times against it.
    eng::Clock::setFixedStart(first);
    loadShop();
    EXPECT_EQ(shop()->getReloadTimeCard(), 86410 + 300);
    EXPECT_NE(describeSide(SHOP_CARD)[1], "4000 x3 @ 10");  // redrawn
    EXPECT_EQ(storedSide(SHOP_CARD)[1], rowOf(shop()->getCardSlot(0), false));
    // The gear side's time is 100 s ahead: it keeps its offers.
    EXPECT_EQ(shop()->getReloadTimeGear(), 86410 + 100);
    EXPECT_EQ(describeSide(SHOP_GEAR),
              (std::vector<std::string>{"0 x1 @ 500", "6 x1 @ 600", "18 x1 @ 300", "9 x1 @ 600"}));
}

TEST_F(ShopTest, TheStockIsLoadedSlotBySlotFromTheSave) {
    stock();
    EXPECT_EQ(describeSide(SHOP_CARD),
              (std::vector<std::string>{"5000 x1 @ 25", "4000 x3 @ 10", "3000 x2 @ 10", "1000 x4 @ 10"}));
    EXPECT_EQ(describeSide(SHOP_GEAR),
              (std::vector<std::string>{"0 x1 @ 500", "6 x1 @ 600", "18 x1 @ 300", "9 x1 @ 600"}));
    // Copies are separate objects of the same card.
    const auto& copies = shop()->getCardSlot(0)->getItems();
    EXPECT_NE(copies[0].get(), copies[1].get());
    EXPECT_EQ(refOf(copies[2].get()), 4000);
}

TEST_F(ShopTest, AShopSlotWhoseCardVanishedIsEmptiedByTheRepairAndStaysEmpty) {
    stock();
    // A card the next build no longer defines, in slot 1.
    exec("update TB_SHOP_CARD_SLOT set CARD_ID=987654, QUANTITY=2, COST=10 where ID=1");
    // The repair works on the database, so it has to run before loadShop() reads the slots.
    ASSERT_TRUE(db()->rebuildDictionaryAndCheck());
    loadShop();
    EXPECT_EQ(describeSide(SHOP_CARD),
              (std::vector<std::string>{"5000 x1 @ 25", "4000 x3 @ 10", "- @ 0", "1000 x4 @ 10"}));
    // ID 1 is the second item slot, behind the pack and slot 0, hence index 2. The repair clears
    // quantity and cost along with the card id.
    EXPECT_EQ(storedSide(SHOP_CARD)[2], "NULL|0|0");
}
