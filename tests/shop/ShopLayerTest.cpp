// The shop page: the shelf, the cart with its bands and release lines, the
// bill and the total, buying, the restock while the page is open, and the
// diamond tab.
#include "shop/ShopFixture.h"

#include "engine/Label.h"
#include "engine/ResourceStats.h"
#include "shop/ShopLayer.h"

class ShopLayerTest : public ShopTest {
protected:
    ShopLayer* open() {
        eng::Scene* scene = runScene(ShopLayer::createScene());
        stepFrames(2);
        return scene ? dynamic_cast<ShopLayer*>(scene->getChildByTag(20000)) : nullptr;
    }
    std::string text(ShopLayer* page, int tag) {
        eng::Node* node = tag == ShopLayer::TAG_TOTAL ? page->getChildByTag(ShopLayer::TAG_BUY)->getChildByTag(tag)
                                                     : page->getChildByTag(tag);
        auto* label = dynamic_cast<eng::Label*>(node);
        return label ? label->getString() : "<none>";
    }
    bool shown(ShopLayer* page, int tag) {
        eng::Node* node = page->getChildByTag(tag);
        return node && node->isVisible();
    }
    // Drags from a point down to y and lets go, then lets the item settle.
    void dragTo(eng::Vec2 from, eng::Vec2 to) {
        drag(from.x, from.y, to.x, to.y, 0.2);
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
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}
