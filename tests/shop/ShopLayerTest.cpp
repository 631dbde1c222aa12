// The shop page: the shelf, the cart with its bands and release lines, the
// bill and the total, buying, the restock while the page is open, and the
// diamond tab.
#include "shop/ShopFixture.h"

#include "engine/Label.h"
#include "app/PopupLayer.h"
#include "engine/Button.h"
#include "engine/ResourceStats.h"
#include "shop/ShopBill.h"
#include "shop/ShopLayer.h"
#include "battle/RegionClass.h"
#include "cards/Character.h"
#include "gear/Gear.h"

#include <algorithm>
#include <functional>

// Drives the shop page with simulated touches and reads the outcome back from its labels, the
// Shop's slots, the Account and the save. A typical test calls stock() first and open() second,
// because the page shows the shared Shop that stock() throws away and rebuilds. From then on
// dragTo() fills or empties a cart and a tap on the Buy button pays for it. Reloading the shop
// also replaces the running scene, so a page pointer from an earlier open() is stale after it and
// has to be fetched again.
class ShopLayerTest : public ShopTest {
protected:
    // A restart: the page goes with the old shop.
    void beforeShopReload() override {
        // An empty scene pushes the page off before loadShop() destroys the Shop that the page is
        // showing.
        runScene(eng::Scene::create());
        stepFrames(2);
    }
    // The page has to go before the base class destroys the Shop, hence the screen is cleared
    // first and ShopTest::TearDown() runs last.
    void TearDown() override {
        beforeShopReload();
        ShopTest::TearDown();
    }
    // Gives null when no scene could be made or its child 20000 is not a ShopLayer, so callers
    // assert on the result. The pointer is not owning: the page belongs to the running scene.
    ShopLayer* open() {
        eng::RefPtr<eng::Scene> scene = ShopLayer::createScene();
        if (!scene) return nullptr;
        runScene(scene);
        stepFrames(2);
        return dynamic_cast<ShopLayer*>(scene->getChildByTag(20000));
    }
    std::string text(ShopLayer* page, int tag) {
        eng::Node* node = tag == ShopLayer::TAG_TOTAL
                              ? page->getChildByTag(ShopLayer::TAG_BUY)->getChildByTag(tag)
                              : page->getChildByTag(tag);
        auto* label = dynamic_cast<eng::Label*>(node);
        return label ? label->getString() : "<none>";
    }
    // A missing node and a hidden one both count as not shown.
    bool shown(ShopLayer* page, int tag) {
        eng::Node* node = page->getChildByTag(tag);
        return node && node->isVisible();
    }
    // Drags from a point down to y and lets go, then lets the item settle.
    void dragTo(eng::Vec2 from, eng::Vec2 to) {
        drag(from.x, from.y, to.x, to.y, 0.2);
        // One second outlasts the way back to the shelf, which takes 0.25 s for 420 pixels, so
        // positions read afterwards are final.
        step(1.0);
    }
};

TEST_F(ShopLayerTest, LooksRight) {
    stock();
    ShopLayer* page = open();
    ASSERT_TRUE(page);
    screenshot("shop_card_tab");
    page->changeTab(1);
    stepFrames(2);
    screenshot("shop_gear_tab");
    page->changeTab(2);
    stepFrames(2);
    screenshot("shop_cash_tab");
    // Asked only after the card, gear and diamond tabs have been drawn, so a resource that failed
    // to load on one of them is in the count.
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST(ShopLayerRules, ShakeBackTimeAndCartBands) {
    struct Shake {
        float distance, seconds;
    };
    // The times fit 0.05 s plus another 0.05 s for each full 100 pixels, whatever the sign: 99
    // still gives 0.05, 100 gives 0.10, and -250 has two full hundreds and gives 0.15.
    for (const Shake& c :
         {Shake{0, 0.05f}, Shake{99, 0.05f}, Shake{100, 0.10f}, Shake{-250, 0.15f}, Shake{420, 0.25f}})
        EXPECT_FLOAT_EQ(ShopLayer::shakeBackSeconds(c.distance), c.seconds) << c.distance;
    struct Band {
        int inCart;
        float left;
    };
    // Four bands, each 50 wide and starting 51 after the one before, are used in turn: left = 217
    // + 51 * (inCart % 4). With 3 in the cart that is 370, with 4 it wraps to 217, and with 9 it
    // is the second band, 268.
    for (const Band& c : {Band{0, 217}, Band{1, 268}, Band{3, 370}, Band{4, 217}, Band{9, 268}}) {
        EXPECT_FLOAT_EQ(ShopLayer::cartLeft(c.inCart), c.left) << c.inCart;
        EXPECT_FLOAT_EQ(ShopLayer::cartRight(c.inCart), c.left + 50) << c.inCart;
    }
}

TEST_F(ShopLayerTest, TheBillListsOneLinePerKind) {
    stock(1000);  // slot 0 and slot 2 both offer the War-hammer
    auto cardCart = take(shop()->getCardSlot(0), 2) + take(shop()->getCardSlot(2), 1) +
                    take(shop()->getCardPackSlot(), 1) + take(shop()->getCardSlot(1), 1);
    // The bill does not follow the order of the cart: the pack was added after the hammers yet
    // comes first. Copies of one card are summed across slots, 2 from slot 0 and 1 from slot 2
    // making 3. The comparison is exact, down to the double space after the hammer's name.
    EXPECT_EQ(ShopBill::billText(shop(), SHOP_CARD, cardCart),
              "Weapon pack : 1\nTool - Digg : 1\nWeapon - War-hammer  : 3\n");
    EXPECT_EQ(ShopBill::billText(shop(), SHOP_CARD, {}), "");
    // Gear lines carry no count, unlike card lines, and here too the pack moves ahead of the ring
    // that was added before it.
    auto gearCart = take(shop()->getGearSlot(2), 1) + take(shop()->getGearPackSlot(), 1);
    EXPECT_EQ(ShopBill::billText(shop(), SHOP_GEAR, gearCart), "Equipment/Artifact pack\nBerserker's Ring\n");
    struct Pack {
        int type;
        const char* word;
    };
    // The word already contains the separator, so a bill line is this text followed by the count,
    // as in "Weapon pack : 1".
    for (const Pack& c : {Pack{0, "Weapon pack : "}, Pack{1, "Skill pack : "}, Pack{2, "Potion pack : "},
                          Pack{4, "Reward pack : "}, Pack{5, "Random pack : "}, Pack{6, "Tool pack : "}})
        EXPECT_EQ(ShopBill::packWord(c.type), c.word);
}

namespace {
const eng::Vec2 kFood(439, 1131);    // card slot 0
const eng::Vec2 kTool(689, 1131);    // card slot 1
const eng::Vec2 kWeapon(941, 1131);  // card slot 2
// The pack slot is the leftmost column. On the gear tab the tests touch the same four columns, x
// 154, 439, 689 and 941, all at y 1095.
const eng::Vec2 kPack(154, 1095);
// Well below the release line at 758. The x of 300 does not decide where the item ends up: the
// first one dropped here lands between 217 and 267.
const eng::Vec2 kInCart(300, 500);
}  // namespace

TEST_F(ShopLayerTest, AShelfItemGoesIntoTheCartOnlyAtOrBelowTheLine) {
    struct Case {
        float releaseY;
        size_t inCart;
    };
    // The line itself belongs to the cart: a release at 758 puts the item in, one pixel higher
    // sends it back.
    for (const Case& c : {Case{759, 0}, Case{758, 1}, Case{400, 1}}) {
        SCOPED_TRACE(c.releaseY);
        // Stocking again in each round restores the three copies and closes the last round's page,
        // so no cart carries over into the next case.
        stock();
        ShopLayer* page = open();
        ASSERT_TRUE(page);
        // The last item in the list is the top copy, the one a touch picks up. It has to be noted
        // before the drag to be followed afterwards.
        CustomSprite* top = shop()->getCardSlot(0)->getItems().back().get();
        dragTo(kFood, eng::Vec2(439, c.releaseY));
        ASSERT_EQ(page->getCart(SHOP_CARD).size(), c.inCart);
        eng::Vec2 at = top->getPosition();
        if (c.inCart == 0) {
            EXPECT_EQ(at, ShopLayer::shelfPlace(SHOP_CARD, 0));  // shaken back to its place
            EXPECT_EQ(text(page, ShopLayer::TAG_QUANTITY), "3");
        } else {
            EXPECT_GE(at.x, 217);
            EXPECT_LE(at.x, 267);
            EXPECT_GE(at.y, ShopLayer::CART_BOTTOM);
            EXPECT_LE(at.y, ShopLayer::CART_TOP);
            // The label counts what is left to pick, 3 - 1 = 2, although the slot itself keeps the
            // item until it is paid for.
            EXPECT_EQ(text(page, ShopLayer::TAG_QUANTITY), "2");
            EXPECT_EQ(text(page, ShopLayer::TAG_TOTAL), "10");
        }
        EXPECT_EQ(page->getSelected(), nullptr);
    }
}

TEST_F(ShopLayerTest, TheFifthCartItemLandsInTheBandOfTheFirst) {
    stock();
    ShopLayer* page = open();
    ASSERT_TRUE(page);
    // Four weapons take bands 0 to 3 and empty the shelf's supply of them; the food that follows
    // has index 4, and cartLeft(4) is 217 again.
    for (int n = 0; n < 4; ++n) dragTo(kWeapon, kInCart);
    dragTo(kFood, kInCart);
    auto& cart = page->getCart(SHOP_CARD);
    ASSERT_EQ(cart.size(), 5u);
    for (size_t n = 0; n < cart.size(); ++n) {
        float x = cart[n]->getPositionX();
        EXPECT_GE(x, ShopLayer::cartLeft(static_cast<int>(n))) << n;
        EXPECT_LE(x, ShopLayer::cartRight(static_cast<int>(n))) << n;
    }
    EXPECT_EQ(text(page, ShopLayer::TAG_TOTAL), "50");
    // Tag offsets differ by label: TAG_QUANTITY counts the item slots from 0, so the weapons are +
    // 2. TAG_SOLD_OUT and TAG_PRICE give 0 to the pack, which makes the same slot + 3 there.
    EXPECT_EQ(text(page, ShopLayer::TAG_QUANTITY + 2), "0");
    EXPECT_FALSE(shown(page, ShopLayer::TAG_SOLD_OUT + 3));  // still in the slot until bought
}

TEST_F(ShopLayerTest, AShelfItemRaisedAboveTheTopLineShakesBackAtOnce) {
    stock();
    ShopLayer* page = open();
    ASSERT_TRUE(page);
    CustomSprite* top = shop()->getCardSlot(1)->getItems().back().get();
    backend().touchDown(kTool);
    stepFrames(1);
    backend().touchMove(eng::Vec2(689, 1200));
    stepFrames(1);
    ASSERT_EQ(page->getSelected(), top);
    EXPECT_EQ(top->getPositionY(), 1180);  // held no higher than the cap
    // At 1200 the finger was already above the cap of 1180 and the item was still held. At 1241
    // the page drops the selection by itself, with the touch still down.
    backend().touchMove(eng::Vec2(689, 1241));
    stepFrames(1);
    EXPECT_EQ(page->getSelected(), nullptr);  // let go before the finger is lifted
    EXPECT_GT(runningActions(top), 0);
    // Lifting the finger over the cart afterwards puts nothing in it.
    backend().touchMove(kInCart);
    backend().touchUp(kInCart);
    step(1.0);
    EXPECT_TRUE(page->getCart(SHOP_CARD).empty());
    EXPECT_EQ(top->getPosition(), ShopLayer::shelfPlace(SHOP_CARD, 1));
}

TEST_F(ShopLayerTest, ACartItemLeavesTheCartOnlyAboveItsLine) {
    struct Case {
        float releaseY;
        bool stays;
    };
    // The way out has its own line: a shelf item enters the cart at 758 or below, but a cart item
    // leaves only above 800, so 800 still keeps it.
    for (const Case& c : {Case{800, true}, Case{801, false}}) {
        SCOPED_TRACE(c.releaseY);
        stock();
        ShopLayer* page = open();
        ASSERT_TRUE(page);
        dragTo(kPack, kInCart);
        ASSERT_EQ(page->getCart(SHOP_CARD).size(), 1u);
        CustomSprite* pack = page->getCart(SHOP_CARD).front().get();
        // The landing spot can be anywhere within the band, so the next drag has to start from the
        // position read here and not from a fixed point.
        eng::Vec2 inCart = pack->getPosition();
        dragTo(inCart, eng::Vec2(inCart.x + 200, c.releaseY));
        EXPECT_EQ(page->getCart(SHOP_CARD).size(), c.stays ? 1u : 0u);
        if (c.stays) {
            EXPECT_EQ(pack->getPosition(), inCart);
            EXPECT_EQ(text(page, ShopLayer::TAG_TOTAL), "25");
        } else {
            // Index -1 stands for the pack slot in shelfPlace(); the item slots are 0 to 2.
            EXPECT_EQ(pack->getPosition(), ShopLayer::shelfPlace(SHOP_CARD, -1));
            EXPECT_EQ(text(page, ShopLayer::TAG_TOTAL), "0");
            EXPECT_EQ(text(page, ShopLayer::TAG_BILL), "");
        }
    }
}

TEST_F(ShopLayerTest, ARestockWithThePageOpenEmptiesThatSidesCartAndDropsTheHeldItem) {
    stock();
    ShopLayer* page = open();
    ASSERT_TRUE(page);
    // The gear cart is filled first as the control: its side is due 500 s after the fixture's
    // start, the card side after 200 s, so only the card cart may be emptied below.
    page->changeTab(ShopLayer::TAB_GEAR);
    dragTo(eng::Vec2(689, 1095), kInCart);
    page->changeTab(ShopLayer::TAB_CARD);
    dragTo(kFood, kInCart);
    dragTo(kPack, kInCart);
    ASSERT_EQ(page->getCart(SHOP_CARD).size(), 2u);
    // These references keep both items alive once the restock has dropped them from slot and cart;
    // without them the parent checks below would read freed objects.
    eng::RefPtr<CustomSprite> carted = page->getCart(SHOP_CARD).front();
    eng::RefPtr<CustomSprite> held = shop()->getCardSlot(1)->getItems().back();
    // The finger holds a tool when the card side's time comes.
    backend().touchDown(kTool);
    stepFrames(1);
    backend().touchMove(eng::Vec2(600, 1000));
    ASSERT_EQ(page->getSelected(), held.get());
    // Together with the seconds the drags took, this passes the card side's reload time at 200 s
    // but stays far short of the gear side's at 500 s.
    step(200);
    EXPECT_EQ(page->getSelected(), nullptr);
    EXPECT_TRUE(page->getCart(SHOP_CARD).empty());
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(carted->getParent(), nullptr);
    EXPECT_FALSE(shop()->getCardSlot(1)->holds(held.get()));
    EXPECT_EQ(text(page, ShopLayer::TAG_TOTAL), "0");
    EXPECT_EQ(text(page, ShopLayer::TAG_BILL), "");
    // Letting go over the cart adds nothing; the gear side kept its cart.
    backend().touchUp(kInCart);
    step(1.0);
    EXPECT_TRUE(page->getCart(SHOP_CARD).empty());
    EXPECT_EQ(page->getCart(SHOP_GEAR).size(), 1u);
    EXPECT_GT(shop()->getReloadTimeCard(), fixtureNow() + 200);
    EXPECT_EQ(text(page, ShopLayer::TAG_TIMER), Shop::timerText(shop()->getReloadTimeCard() - Shop::now()));
}

TEST_F(ShopLayerTest, BuyingTheCartPaysItsTotalAndShowsSoldOutAlsoAfterARestart) {
    stock();
    ShopLayer* page = open();
    ASSERT_TRUE(page);
    // All three copies go, so that slot 0 sells out along with the pack: 3 * 10 + 25 = 55, and
    // 1000 gold falls to 945.
    for (int n = 0; n < 3; ++n) dragTo(kFood, kInCart);
    dragTo(kPack, kInCart);
    EXPECT_EQ(text(page, ShopLayer::TAG_TOTAL), "55");
    EXPECT_EQ(text(page, ShopLayer::TAG_BILL), "Weapon pack : 1\nPotion - Beer : 3\n");
    screenshot("shop_cart_with_bill");
    // What the label says does not set the price: the cart's own total does.
    auto* totalLabel =
        page->getChildByTag(ShopLayer::TAG_BUY)->getChildByTag<eng::Label>(ShopLayer::TAG_TOTAL);
    ASSERT_TRUE(totalLabel);
    totalLabel->setString("0");
    tap(810, 371);
    step(0.5);
    EXPECT_EQ(Account::getInstance()->getGold(), 945);
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT"), 945);
    EXPECT_TRUE(page->getCart(SHOP_CARD).empty());
    EXPECT_EQ(text(page, ShopLayer::TAG_TOTAL), "0");
    EXPECT_TRUE(shown(page, ShopLayer::TAG_SOLD_OUT));
    EXPECT_TRUE(shown(page, ShopLayer::TAG_SOLD_OUT + 1));
    EXPECT_FALSE(shown(page, ShopLayer::TAG_SOLD_OUT + 2));
    // The prices of the sold-out slots read the same now and after a restart: none.
    auto prices = [this](ShopLayer* p) {
        std::vector<std::string> out;
        // Index 0 is the pack and 1 to 3 are the item slots. A hidden price reads "-", so the
        // bought pack and food give "-", "-" and the untouched tool and weapon keep their 10.
        for (int n = 0; n <= 3; ++n)
            out.push_back(shown(p, ShopLayer::TAG_PRICE + n) ? text(p, ShopLayer::TAG_PRICE + n) : "-");
        return out;
    };
    const std::vector<std::string> afterBuying = {"-", "-", "10", "10"};
    EXPECT_EQ(prices(page), afterBuying);

    // Reloading closes the page along with the old Shop, which is why page is assigned anew before
    // it is read again.
    loadShop();
    page = open();
    ASSERT_TRUE(page);
    EXPECT_TRUE(shown(page, ShopLayer::TAG_SOLD_OUT));
    EXPECT_TRUE(shown(page, ShopLayer::TAG_SOLD_OUT + 1));
    EXPECT_FALSE(shown(page, ShopLayer::TAG_SOLD_OUT + 3));
    EXPECT_EQ(prices(page), afterBuying);
    step(200);  // the next restock fills them again
    EXPECT_FALSE(shown(page, ShopLayer::TAG_SOLD_OUT + 1));
    EXPECT_TRUE(shown(page, ShopLayer::TAG_PRICE + 1));
    EXPECT_NE(text(page, ShopLayer::TAG_PRICE + 1), "");
}

TEST_F(ShopLayerTest, AFullBillStaysAboveTheBuyButtonInsideTheCart) {
    stock();
    ShopLayer* page = open();
    ASSERT_TRUE(page);
    page->changeTab(ShopLayer::TAB_GEAR);
    stepFrames(2);
    // One pack and three single pieces are everything this shelf offers on the gear side, so this
    // is the longest bill it can produce.
    for (float x : {154.0f, 439.0f, 689.0f, 941.0f}) dragTo(eng::Vec2(x, 1095), kInCart);
    ASSERT_EQ(page->getCart(SHOP_GEAR).size(), 4u);
    auto* bill = page->getChildByTag<eng::Label>(ShopLayer::TAG_BILL);
    ASSERT_NE(bill, nullptr);
    // Each entry ends in a line break, the last one included, so four breaks mean four entries.
    EXPECT_EQ(std::count(bill->getString().begin(), bill->getString().end(), '\n'), 4);
    screenshot("shop_gear_bill");
    const eng::Rect text = bill->getWorldBoundingBox();
    const eng::Rect buy = page->getChildByTag(ShopLayer::TAG_BUY)->getWorldBoundingBox();
    const eng::Rect cart = page->getChildByTag(ShopLayer::TAG_CART)->getWorldBoundingBox();
    // World y grows upwards: the bill's lowest edge must not lie under the button's top edge.
    EXPECT_GE(text.getMinY(), buy.getMaxY()) << "the bill runs under the Buy button";
    EXPECT_LE(text.getMaxY(), cart.getMaxY());
    EXPECT_LE(text.getMaxX(), cart.getMaxX());
    // The text may be scaled down to fit, but not below three quarters of its size.
    EXPECT_GE(bill->getScale(), 0.75f);
}

TEST_F(ShopLayerTest, TooLittleGoldShowsTheMessageAndChangesNothing) {
    // One gold short of the cart's 55. The account is loaded again so that the one in memory holds
    // the same 54 as the save.
    exec("update TB_ACCOUNT set GOLD=54");
    loadAccount();
    stock();
    ShopLayer* page = open();
    ASSERT_TRUE(page);
    for (int n = 0; n < 3; ++n) dragTo(kFood, kInCart);
    dragTo(kPack, kInCart);
    tap(810, 371);
    step(0.5);
    auto* popup = dynamic_cast<PopupLayer*>(page->getChildByTag(ShopLayer::TAG_POPUP));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getMessage(), "You need more gold.");
    EXPECT_EQ(page->getCart(SHOP_CARD).size(), 4u);
    EXPECT_EQ(queryInt("select GOLD from TB_ACCOUNT"), 54);
    // Entry 0 of storedSide() is the pack, so entry 1 is card slot 0, still holding its three
    // foods at 10.
    EXPECT_EQ(storedSide(SHOP_CARD)[1], "4000|3|10");
    // While the message is open the shelf takes no touches.
    dragTo(kTool, kInCart);
    EXPECT_EQ(page->getCart(SHOP_CARD).size(), 4u);
}

TEST_F(ShopLayerTest, ATapOpensTheDetailViewAndTheItemStaysOnItsShelf) {
    stock();
    ShopLayer* page = open();
    ASSERT_TRUE(page);
    tap(kWeapon.x, kWeapon.y);
    step(0.5);
    // The detail view is added to the scene beside the page, so it is looked up through the page's
    // parent.
    EXPECT_TRUE(page->getParent()->getChildByTag(21007));
    EXPECT_TRUE(page->getCart(SHOP_CARD).empty());
    EXPECT_EQ(shop()->getCardSlot(2)->getItems().back()->getPosition(), ShopLayer::shelfPlace(SHOP_CARD, 2));
    screenshot("shop_detail");
}

TEST_F(ShopLayerTest, TheDiamondTabBuysGoldAfterTheQuestion) {
    stock();
    ShopLayer* page = open();
    ASSERT_TRUE(page);
    tap(931, 1469);  // the diamond tab's button beside the card tab
    step(0.5);
    ASSERT_EQ(page->getCurrentTab(), ShopLayer::TAB_CASH);
    EXPECT_FALSE(shown(page, ShopLayer::TAG_CART));
    EXPECT_TRUE(shown(page, ShopLayer::TAG_OFFERS));
    tap(193, 240 + 744);  // the 100-gold offer
    step(0.5);
    auto* question = dynamic_cast<PopupLayer*>(page->getChildByTag(ShopLayer::TAG_POPUP));
    ASSERT_TRUE(question);
    EXPECT_EQ(question->getMessage(), "Do you want to buy 100 gold\nwith 5 diamond?");
    // Opening the question costs nothing; the diamonds are taken only after OK.
    EXPECT_EQ(queryInt("select DIAMOND from TB_ACCOUNT"), 100);
    // The popup places its own button, so the tap point is worked out from the button's centre,
    // turned from its local coordinates into world ones.
    eng::Size okSize = question->getOkButton()->getContentSize();
    eng::Vec2 ok =
        question->getOkButton()->convertToWorldSpace(eng::Vec2(okSize.width / 2, okSize.height / 2));
    tap(ok.x, ok.y);
    step(0.5);
    // 1000 + 100 gold and 100 - 5 diamonds, read from the save and not from the account in memory.
    EXPECT_EQ(rows("select GOLD, DIAMOND from TB_ACCOUNT"), std::vector<std::string>{"1100|95"});
}

// The class value is a bit mask. Both 0 and 1023, the ten lowest bits set, read as no restriction,
// and two classes joined with | are listed with a slash between them.
TEST(GearClassWords, NamesWhoMayWearIt) {
    struct Case {
        int usingClass;
        const char* words;
    } cases[] = {{0, "Any class"},
                 {1023, "Any class"},
                 {CLASS_BARBARIAN, "Barbarian"},
                 {CLASS_MAGE, "Mage"},
                 {CLASS_ASSASSIN | CLASS_MAGE, "Assassin / Mage"}};
    for (const Case& c : cases) EXPECT_EQ(Gear::classWords(c.usingClass), c.words) << c.usingClass;
}

// Each gear offer says who may wear it; buying gear the adventurer chosen in
// the pub cannot wear asks first (Cancel buys nothing), wearable gear is
// bought at once; each diamond offer shows its price.
TEST_F(ShopLayerTest, GearOffersNameTheirClassAndUnwearableGearAsksFirst) {
    stock();
    // The mage: the Slayer's Helm (gear 6, slot 0) is the Barbarian's.
    Account* account = Account::getInstance();
    // The mage is searched for by type, so the test does not depend on the order of the
    // adventurers; -1 stops it before an invalid index is selected.
    int mage = -1;
    for (size_t i = 0; i < account->getRegions().size(); ++i)
        if (account->getRegions()[i]->getType() == CLASS_MAGE) mage = static_cast<int>(i);
    ASSERT_GE(mage, 0);
    account->setSelectedCharacter(mage);
    ShopLayer* page = open();
    ASSERT_TRUE(page);
    tap(743, 1469);  // the gear tab
    step(0.5);
    ASSERT_EQ(page->getCurrentTab(), ShopLayer::TAB_GEAR);
    EXPECT_EQ(text(page, ShopLayer::TAG_GEAR_CLASS), "Barbarian");
    EXPECT_EQ(text(page, ShopLayer::TAG_GEAR_CLASS + 1), "Any class");
    EXPECT_EQ(text(page, ShopLayer::TAG_GEAR_CLASS + 2), "Any class");
    for (int n = 0; n < 3; ++n) EXPECT_TRUE(shown(page, ShopLayer::TAG_GEAR_CLASS + n)) << n;
    screenshot("shop_gear_classes");

    const int64_t gold = account->getGold();
    dragTo(eng::Vec2(439, 1095), kInCart);
    ASSERT_EQ(page->getCart(SHOP_GEAR).size(), 1u);
    tap(810, 371);
    step(0.5);
    auto* question = page->getChildByTag<PopupLayer>(ShopLayer::TAG_POPUP);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getMessage(), "The Mage cannot wear\nSlayer's Helm.\nBuy anyway?");
    EXPECT_EQ(question->getType(), POPUP_CONFIRM);
    screenshot("shop_unwearable_question");
    tapNode(question->getCancelButton());
    step(0.5);
    EXPECT_EQ(account->getGold(), gold);
    // Cancel leaves the helm in the cart, so the next tap on Buy can ask the same question without
    // another drag.
    EXPECT_EQ(page->getCart(SHOP_GEAR).size(), 1u);
    EXPECT_EQ(queryInt("select count(*) from TB_GEAR_INVENTORY where GEAR_ID=6"), 0);
    tap(810, 371);
    step(0.5);
    // The first popup was closed by Cancel, so the new one has to be looked up; the old pointer
    // must not be used.
    question = page->getChildByTag<PopupLayer>(ShopLayer::TAG_POPUP);
    ASSERT_NE(question, nullptr);
    tapNode(question->getOkButton());
    step(0.5);
    EXPECT_EQ(account->getGold(), gold - 600);
    EXPECT_EQ(queryInt("select count(*) from TB_GEAR_INVENTORY where GEAR_ID=6"), 1);
    EXPECT_EQ(text(page, ShopLayer::TAG_GEAR_CLASS), "");  // sold out

    // Gear anyone may wear: no question.
    dragTo(eng::Vec2(689, 1095), kInCart);
    tap(810, 371);
    step(0.5);
    EXPECT_EQ(page->getChildByTag(ShopLayer::TAG_POPUP), nullptr);
    // Measured from the gold before both purchases: 600 for the helm and 300 for the gear from
    // slot 1.
    EXPECT_EQ(account->getGold(), gold - 900);

    tap(931, 1469);  // the diamond tab
    step(0.5);
    eng::Node* offers = page->getChildByTag(ShopLayer::TAG_OFFERS);
    ASSERT_NE(offers, nullptr);
    std::vector<std::string> prices;
    for (int offer = 0; offer < 6; ++offer) {
        // The price labels may sit at any depth below the offers node, so the search goes down
        // recursively, child by child. It is a std::function because a lambda held in auto could
        // not call itself by name.
        std::function<eng::Label*(eng::Node*)> find = [&](eng::Node* node) -> eng::Label* {
            for (const eng::RefPtr<eng::Node>& child : node->getChildren()) {
                // A matching tag alone is not enough: if the node is not a label, the search goes
                // on into its children.
                if (child->getTag() == ShopLayer::TAG_OFFER_PRICE + offer)
                    if (auto* label = dynamic_cast<eng::Label*>(child.get())) return label;
                if (eng::Label* deeper = find(child.get())) return deeper;
            }
            return nullptr;
        };
        eng::Label* price = find(offers);
        // A missing or hidden price still takes its place as "-", so the list keeps six entries
        // and a mismatch points to its offer. The first, "5", is the price the 100-gold question
        // names.
        prices.push_back(price && price->isVisible() ? price->getString() : "-");
    }
    EXPECT_EQ(prices, (std::vector<std::string>{"5", "15", "50", "60", "95", "450"}));
    screenshot("shop_diamond_prices");
}
