// The detail view on a long press, a right click or the pointer's rest over
// a card or gear of the town: the deck page's grid, the shop's shelf and the
// gear bag. The view shows the item under the gesture, and closing it leaves
// every card where it was, on screen and in the save.
#include "town/TownFixture.h"

#include "gear/Gear.h"
#include "shop/ShopLayer.h"
#include "town/DeckSettingPage.h"
#include "town/DetailLayer.h"
#include "town/DetailSprite.h"
#include "town/GearLayer.h"
#include "town/PubPage.h"

#include "engine/EventDispatcher.h"

namespace {

class Inspect : public TownFixture {
protected:
    eng::EventDispatcher* events() { return eng::Director::getInstance()->getEventDispatcher(); }
    DetailLayer* detail() {
        MainFrame* town = frame();
        return town ? town->getChildByTag<DetailLayer>(DetailLayer::TOWN_TAG) : nullptr;
    }
    static eng::Vec2 middleOf(const eng::Node* node) {
        eng::Rect box = node->getWorldBoundingBox();
        return eng::Vec2(box.getMidX(), box.getMidY());
    }
    std::vector<std::string> deckRows() {
        return rows("select ID || ':' || PLAYABLE_ID || ':' || COUNT from TB_DECK order by ID");
    }
    void closeDetail() {
        DetailLayer* shown = detail();
        ASSERT_NE(shown, nullptr);
        tapNode(shown->getCloseButton());
        step(0.5);
        EXPECT_EQ(detail(), nullptr);
    }
};

}  // namespace

TEST_F(Inspect, ALongPressOnTheDeckPagesGridShowsTheCardAndMovesNothing) {
    MainFrame* town = openTown(MainFrame::TAG_MENU_SETTING);
    ASSERT_NE(town, nullptr);
    std::vector<eng::RefPtr<Card>>& list = *town->getDeckPage()->listOf(DeckSettingPage::TAB_WEAPON);
    ASSERT_GE(list.size(), 2u);
    eng::RefPtr<Card> card = list[1];
    const eng::Vec2 home = card->getPosition();
    const std::vector<std::string> saved = deckRows();
    const size_t listed = list.size();

    const eng::Vec2 at = middleOf(card.get());
    backend().touchDown(at);
    step(eng::EventDispatcher::LONG_PRESS_SECONDS + 0.1);
    DetailLayer* shown = detail();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getItem(), card.get());
    EXPECT_EQ(shown->getKind(), DetailSprite::KIND_CARD);
    // The finger lifts over the view: the card was put back when the view came.
    backend().touchMove(eng::Vec2(at.x + 200, at.y + 300));
    backend().touchUp(eng::Vec2(at.x + 200, at.y + 300));
    step(0.5);
    screenshot("inspect_deck_long_press");
    EXPECT_EQ(card->getPosition(), home);
    EXPECT_EQ(list.size(), listed);
    EXPECT_TRUE(town->getDeckPage()->deckOf(DeckSettingPage::TAB_WEAPON)->empty());
    closeDetail();
    EXPECT_EQ(card->getPosition(), home);
    EXPECT_EQ(list.size(), listed);
    EXPECT_EQ(deckRows(), saved);
    // And the page still takes an ordinary drag afterwards.
    drag(home.x, home.y, 540, 1602, 0.3);
    step(0.5);
    EXPECT_EQ(town->getDeckPage()->deckOf(DeckSettingPage::TAB_WEAPON)->size(), 1u);
}

TEST_F(Inspect, ARightClickOnTheShopsShelfShowsTheGearAndPutsNothingInTheCart) {
    MainFrame* town = openTown(MainFrame::TAG_MENU_SHOP);
    ASSERT_NE(town, nullptr);
    auto* shop = town->getChildByTag<ShopLayer>(MainFrame::TAG_SHOP_PAGE);
    ASSERT_NE(shop, nullptr);
    shop->changeTab(ShopLayer::TAB_GEAR);
    step(0.3);
    const auto& items = Shop::getInstance()->getItemSlot(SHOP_GEAR, 0)->getItems();
    ASSERT_FALSE(items.empty());
    CustomSprite* offer = items.front().get();
    const eng::Vec2 home = offer->getPosition();
    EXPECT_TRUE(events()->inspect(middleOf(offer)));
    step(0.4);
    DetailLayer* shown = detail();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getItem(), offer);
    EXPECT_EQ(shown->getKind(), DetailSprite::KIND_GEAR);
    // A second gesture with the view open opens nothing over it.
    EXPECT_FALSE(events()->inspect(middleOf(offer)));
    closeDetail();
    EXPECT_TRUE(shop->getCart(SHOP_GEAR).empty());
    EXPECT_EQ(offer->getPosition(), home);
    // Over no card or gear nothing happens.
    EXPECT_FALSE(events()->inspect(eng::Vec2(540, 1800)));
    EXPECT_EQ(detail(), nullptr);
}

TEST_F(Inspect, ThePointerRestingOnTheGearBagShowsTheGear) {
    MainFrame* town = openTown();
    ASSERT_NE(town, nullptr);
    ASSERT_FALSE(account()->getInventoryGears().empty());
    const std::string before =
        rows("select ID || ':' || ifnull(EQUIP_CHARACTER, 'bag') from TB_GEAR_INVENTORY order by ID").front();
    tap(400, 415);  // the gear entrance
    step(1.0);
    GearLayer* screen = town->getPubPage()->getGearScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->isVisible());
    ASSERT_FALSE(screen->getBag().empty());
    Gear* spare = screen->getBag().front().get();
    const eng::Vec2 home = spare->getPosition();
    events()->pointerHovered(middleOf(spare));
    step(eng::EventDispatcher::HOVER_SECONDS + 0.4);
    DetailLayer* shown = detail();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getItem(), spare);
    screenshot("inspect_gear_bag_hover");
    closeDetail();
    EXPECT_EQ(spare->getPosition(), home);
    EXPECT_EQ(
        rows("select ID || ':' || ifnull(EQUIP_CHARACTER, 'bag') from TB_GEAR_INVENTORY order by ID").front(),
        before);
}

TEST_F(Inspect, TheTownLessonTakesNoGesture) {
    eng::SettingsStore::getInstance().setBoolForKey("MAIN_TUTORIAL", false);
    MainFrame* town = openTown(MainFrame::TAG_MENU_SETTING);
    ASSERT_NE(town, nullptr);
    ASSERT_TRUE(town->checkTutorialMode());
    std::vector<eng::RefPtr<Card>>& list = *town->getDeckPage()->listOf(DeckSettingPage::TAB_WEAPON);
    ASSERT_FALSE(list.empty());
    EXPECT_FALSE(events()->inspect(middleOf(list.front().get())));
    EXPECT_EQ(detail(), nullptr);
}
