// The shop at start-up: storage hands over the stored rows and writes
// nothing; the shop decides afterwards which side restocks, each side in a
// transaction of its own.
#include "shop/ShopFixture.h"

#include "db/DatabaseManager.h"
#include "db/ShopStock.h"

TEST_F(ShopTest, ReadingTheStoredStockWritesNothingEvenWhenBothSidesAreDue) {
    // A first launch: both reload times 0, both sides due, every slot empty.
    ShopStock stock = db()->selectShop();
    EXPECT_EQ(stock.shopID, 0);
    EXPECT_EQ(stock.reloadTimeCard, 0);
    EXPECT_EQ(stock.reloadTimeGear, 0);
    EXPECT_TRUE(stock.hasCardPack);
    EXPECT_EQ(stock.cards.size(), 3u);
    EXPECT_EQ(queryInt("select RELOAD_TIME_CARD + RELOAD_TIME_GEAR from TB_SHOP"), 0);
    EXPECT_EQ(queryInt("select count(*) from TB_SHOP_CARD_SLOT where CARD_ID is not null and CARD_ID<>-1"),
              0);

    // The shop restocks both after the load.
    Shop::destroyInstance();
    Shop::getInstance()->loadFromSave();
    EXPECT_EQ(queryInt("select RELOAD_TIME_CARD from TB_SHOP"), Shop::now() + Shop::CARD_PERIOD);
    EXPECT_EQ(queryInt("select RELOAD_TIME_GEAR from TB_SHOP"), Shop::now() + Shop::GEAR_PERIOD);
}

TEST_F(ShopTest, ARefusedCardRestockLeavesTheGearRestockStored) {
    exec(
        "create trigger refuse_cards before update on TB_SHOP_CARD_SLOT begin select raise(abort, 'no'); "
        "end");
    Shop::destroyInstance();
    Shop::getInstance()->loadFromSave();
    // The card side's slots stayed as stored; the gear side's restock is kept.
    EXPECT_EQ(queryInt("select count(*) from TB_SHOP_CARD_SLOT where ifnull(CARD_ID, -1)<>-1"), 0);
    EXPECT_EQ(queryInt("select RELOAD_TIME_GEAR from TB_SHOP"), Shop::now() + Shop::GEAR_PERIOD);
    EXPECT_EQ(queryInt("select count(*) from TB_SHOP_GEAR_SLOT where GEAR_ID<>-1"), 3);
}
