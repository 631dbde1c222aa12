// The shop in the running game: opened with --open town:shop, filled and
// bought from by touch, through the town frame; and the same from the
// command line with a script.
#include "app/AppFixture.h"

#include "support/GameProcess.h"

#include "app/OpenPlace.h"
#include "db/Account.h"
#include "engine/Label.h"
#include "engine/ResourceStats.h"
#include "engine/SettingsStore.h"
#include "shop/ShopBill.h"
#include "shop/ShopLayer.h"
#include "app/PopupLayer.h"
#include "town/MainFrame.h"

#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class ShopRun : public AppFixture {
protected:
    void TearDown() override {
        OpenPlace::clearRequested();
        AppFixture::TearDown();
        Shop::destroyInstance();
    }
    static std::string total(ShopLayer* page) {
        auto* label =
            page->getChildByTag(ShopLayer::TAG_BUY)->getChildByTag<eng::Label>(ShopLayer::TAG_TOTAL);
        return label ? label->getString() : "";
    }
};

}  // namespace

TEST_F(ShopRun, ATownShopPurchaseByTouch) {
    eng::SettingsStore::getInstance().setBoolForKey("GAME_TUTORIAL", true);
    OpenPlace place;
    std::string error;
    ASSERT_TRUE(OpenPlace::parse("town:shop", place, error)) << error;
    OpenPlace::setRequested(place);
    ASSERT_TRUE(launchApp());
    ASSERT_TRUE(runUntilDestination(30));
    // The first launch made a fresh save and the town tour waits in it;
    // a player past the tour comes back to the shop.
    eng::SettingsStore::getInstance().setBoolForKey("MAIN_TUTORIAL", true);
    runScene(MainFrame::createScene(MainFrame::TAG_MENU_SHOP));
    stepFrames(1);
    MainFrame* frame = town();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getCurrentPage(), MainFrame::TAG_SHOP_PAGE);
    auto* page = frame->getChildByTag<ShopLayer>(MainFrame::TAG_SHOP_PAGE);
    ASSERT_TRUE(page);
    screenshot("shop_run_card_shelf");

    // Two cards and the pack into the cart, then buy.
    drag(439, 1131, 300, 500, 0.3);
    step(0.6);
    drag(941, 1131, 300, 500, 0.3);
    step(0.6);
    drag(154, 1095, 300, 500, 0.3);
    step(0.6);
    ASSERT_EQ(page->getCart(SHOP_CARD).size(), 3u);
    int cost = std::atoi(total(page).c_str());
    EXPECT_EQ(cost, 20 + Shop::getInstance()->getCardPackSlot()->getCost());
    screenshot("shop_run_cart_with_bill");
    tap(810, 371);
    step(0.5);
    EXPECT_EQ(Account::getInstance()->getGold(), 1000 - cost);
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT"), 1000 - cost);
    EXPECT_EQ(frame->getChildByTag<eng::Label>(MainFrame::TAG_GOLD)->getString(),
              std::to_string(1000 - cost));

    tap(743, 1469);  // the gear tab
    step(0.5);
    ASSERT_EQ(page->getCurrentTab(), ShopLayer::TAB_GEAR);
    screenshot("shop_run_gear_shelf");
    drag(689, 1095, 300, 500, 0.3);
    step(0.6);
    ASSERT_EQ(page->getCart(SHOP_GEAR).size(), 1u);
    int gearCost = std::atoi(total(page).c_str());
    tap(810, 371);
    step(0.5);
    // Gear the adventurer cannot wear is bought once the player agrees.
    if (!ShopBill::unwearableGear(page->getCart(SHOP_GEAR), ShopLayer::selectedClass()).empty()) {
        auto* question = page->getChildByTag<PopupLayer>(ShopLayer::TAG_POPUP);
        ASSERT_NE(question, nullptr);
        tapNode(question->getOkButton());
        step(0.5);
    }
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT"), 1000 - cost - gearCost);
    EXPECT_EQ(queryInt("select count(*) from TB_GEAR_INVENTORY"), 11);

    tap(931, 1469);  // the diamond tab
    step(0.5);
    ASSERT_EQ(page->getCurrentTab(), ShopLayer::TAB_CASH);
    screenshot("shop_run_diamond_tab");

    // Back on the card tab a tap opens the detail view on the town, which
    // then holds the touches: a drag under it moves nothing into the cart.
    tap(743, 1469);
    step(0.5);
    ASSERT_EQ(page->getCurrentTab(), ShopLayer::TAB_CARD);
    tap(689, 1131);
    step(0.5);
    EXPECT_TRUE(frame->getChildByTag(MainFrame::TAG_DETAIL_VIEW));
    drag(941, 1131, 300, 500, 0.3);
    step(0.6);
    EXPECT_TRUE(page->getCart(SHOP_CARD).empty());
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(ShopRun, AScriptedPurchaseFromTheCommandLine) {
    std::string data = dataDir() + "scripted";
    std::string script = dataDir() + "buy.txt";
    {
        std::ofstream out(script);
        out << "# a card and the pack into the cart, then buy\n"
               "at 3.0 drag 439 1131 300 500 0.3\n"
               "at 4.0 drag 154 1095 300 500 0.3\n"
               "at 5.0 tap 810 371\n"
               "at 6.0 quit\n";
    }
    // The first launch makes the save (and resets the tour's key); the
    // second comes back to the shop as a player past the town tour.
    const std::string game = "--headless --data-dir '" + data + "' --seed 5 --clock '2026-12-22 12:00:00' ";
    ASSERT_EQ(gameProcess::runCommandLine(game + "--setting GAME_TUTORIAL=true --seconds 1"), 0);
    ASSERT_EQ(gameProcess::runCommandLine(game + "--setting MAIN_TUTORIAL=true --open town:shop --script '" +
                                          script + "'"),
              0);

    sqlite3* save = nullptr;
    ASSERT_EQ(sqlite3_open_v2((data + "/db.sqltie").c_str(), &save, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    auto one = [save](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        int value = -1;
        if (sqlite3_prepare_v2(save, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return value;
    };
    // One card at 10 and the pack (25, or free for the random pack) were paid for.
    ASSERT_EQ(one("select count(*) from TB_INVEN_CARDPACK"), 1);
    int packCost = one("select CARDPACK_ID from TB_INVEN_CARDPACK") == 5005 ? 0 : 25;
    EXPECT_EQ(one("select GOLD from TB_ACCOUNT"), 1000 - 10 - packCost);
    EXPECT_EQ(one("select QUANTITY from TB_SHOP_CARDPACK_SLOT"), 0);
    sqlite3_close(save);
}
