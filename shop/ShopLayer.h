#pragma once

#include "shop/Shop.h"

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Vec2.h"

#include <string>
#include <vector>

class CustomSprite;
class Gear;

namespace eng {
class Label;
class Node;
}  // namespace eng

// The shop page of the town (page 20000 of MainFrame). Three tabs: the card
// tab and the gear tab lay the stock of the matching side of the Shop on a
// shelf (a pack on the left, three item slots), the player drags items down
// into that side's cart, reads the bill and the total and buys everything in
// the cart for gold with one button; the diamond tab lists the fixed offers
// paid in diamonds. The page shows the time left until the side in view is
// restocked and the player's dust, and polls the restock once a second: a
// side that restocks loses its cart and any item held from it. Touches come
// from the frame (touchBegan, touchMoved, touchEnded) while the page is in
// view; the buttons hear their own.
class ShopLayer : public eng::Layer {
public:
    enum Tab : int { TAB_CARD = 0, TAB_GEAR = 1, TAB_CASH = 2 };

    // Node tags.
    static constexpr int TAG_PANEL = 0;  // + tab: 0, 1, 2
    static constexpr int TAG_SHELF_CARD = 3;
    static constexpr int TAG_SHELF_GEAR = 4;
    static constexpr int TAG_CART = 5;
    static constexpr int TAG_TAB_BUTTON = 6;  // + tab: 6, 7, 8
    static constexpr int TAG_BUY = 9;
    static constexpr int TAG_OFFERS = 10;
    static constexpr int TAG_NEXT_ITEMS = 11;
    static constexpr int TAG_TIMER = 12;
    static constexpr int TAG_QUANTITY = 1000;  // + slot: 1000 ... 1002
    static constexpr int TAG_PRICE = 2000;     // the pack; 2001 ... 2003 the slots
    static constexpr int TAG_TOTAL = 3000;     // on the buy button
    static constexpr int TAG_BILL = 4000;
    static constexpr int TAG_POPUP = 5000;
    static constexpr int TAG_DUST = 6000;
    static constexpr int TAG_SOLD_OUT = 7000;  // the pack; 7001 ... 7003 the slots
    static constexpr int TAG_DUST_PANEL = 6001;
    static constexpr int TAG_DUST_ICON = 6002;
    static constexpr int TAG_GEAR_CLASS = 8000;   // + slot: who may wear the gear slot's offer
    static constexpr int TAG_OFFER_PRICE = 9000;  // + offer: the diamonds on an offer's button

    static constexpr int ITEM_Z = 4;              // shelf and cart items at rest
    static constexpr int HELD_Z = 20;             // the item under the finger
    static constexpr float CART_LINE = 758.0f;    // a shelf item released at or below goes into the cart
    static constexpr float LEAVE_CART = 800.0f;   // a cart item released above goes back
    static constexpr float HEIGHT_CAP = 1180.0f;  // a held item rises no higher
    static constexpr float SHAKE_LINE = 1240.0f;  // a finger above shakes a shelf item back
    static constexpr float BILL_TOP = 665.0f;     // the bill's top, unless it is too long for the room
    static constexpr float BILL_MARGIN = 12.0f;   // between the bill and the Buy button
    static constexpr float CART_FRAME = 44.0f;    // the cart picture's frame, which the bill stays under
    static constexpr float PACK_WIDTH = 246.0f;
    static constexpr float PACK_HEIGHT = 402.0f;
    static constexpr float GEAR_CLASS_WIDTH = 240.0f;  // the box of a gear offer's class line
    static constexpr float GEAR_CLASS_Y = 906.0f;      // between the card's foot and its price

    static eng::RefPtr<ShopLayer> create();
    // The page alone in a scene, with a listener that hands it the touches
    // as the town frame does (for tests, tools and the benchmarks).
    static eng::RefPtr<eng::Scene> createScene();
    ~ShopLayer() override;

    // ---- Rules ----------------------------------------------------------
    // Where an item of a side sits on the shelf: the pack (slot -1) or an item slot.
    static eng::Vec2 shelfPlace(ShopSelector side, int slot);
    // The band of the cart the k-th item goes to (k wraps at 4): x range and y range.
    static float cartLeft(int itemsInCart) { return 217.0f + 51.0f * static_cast<float>(itemsInCart % 4); }
    static float cartRight(int itemsInCart) { return cartLeft(itemsInCart) + 50.0f; }
    static constexpr float CART_BOTTOM = 474.0f;
    static constexpr float CART_TOP = 504.0f;
    // The seconds a shaken item takes back, by its horizontal distance.
    static float shakeBackSeconds(float distance);
    // The class of the adventurer chosen in the pub (every class when none is).
    static int selectedClass();

    // ---- Interface --------------------------------------------------------
    void initData();
    void initScrollView();
    void initCardPlacement();
    void initGearPlacement();
    void settingShopUI();
    void setVisibleAllItem();
    void updateQuantity();
    void updateCost();
    void updateSoldOut();
    void updateBill();
    void updateTotalCost();
    // The gear tab's line under each offer: who may wear it.
    void updateGearClasses();
    void updateDust();
    void updateTimer(float dt);

    void touchBegan(const eng::Vec2& point);
    void touchMoved(const eng::Vec2& point);
    void touchEnded(const eng::Vec2& point);
    // A touch the system took away: the held item goes back where it came from.
    void touchCancelled();
    void shakeCard(float distance);
    void selectedCardEnd(bool clear);

    // The buy button: the cart of the side in view for the cart's own total.
    void successBuyItems();
    // A diamond offer's button, confirmed or not.
    void touchOffer(int offer);
    void createMorePopup(const std::string& text);
    void changeTab(int tab);

    int getCurrentTab() const { return currentTab_; }
    ShopSelector getCurrentSide() const { return currentTab_ == TAB_GEAR ? SHOP_GEAR : SHOP_CARD; }
    std::vector<eng::RefPtr<CustomSprite>>& getCart(ShopSelector side) {
        return side == SHOP_CARD ? cardCart_ : gearCart_;
    }
    CustomSprite* getSelected() const { return selected_.get(); }
    bool isInCart(ShopSelector side, const CustomSprite* item) const;

private:
    ShopLayer() = default;
    bool init() override;
    void placeSide(ShopSelector side);
    void refresh();
    // Pays for the cart of the side in view and takes its goods.
    void buyCart();
    void restocked(ShopSelector side);
    // The scale an item rests at: packs at their shelf size, others 1.
    void restScale(CustomSprite* item) const;
    eng::Label* label(int tag) const;
    bool popupOpen() const { return getChildByTag(TAG_POPUP) != nullptr; }
    // A pop-up of the page, or the town's detail view over it.
    bool isCovered() const;
    CustomSprite* itemAt(const eng::Vec2& point, bool& fromCart, bool& fromItemSlot);
    // Opens the town's detail view of a card or a gear.
    void openDetail(CustomSprite* item);
    // The town's currency displays; with goods, its lists of them too.

    Shop* shop_ = nullptr;
    int currentTab_ = TAB_CARD;
    eng::RefPtr<CustomSprite> selected_;
    ShopSelector selectedSide_ = SHOP_CARD;
    bool selectedInCart_ = false;
    eng::Vec2 origin_;
    eng::Vec2 touchStart_;
    bool tap_ = false;
    std::vector<eng::RefPtr<CustomSprite>> cardCart_;
    std::vector<eng::RefPtr<CustomSprite>> gearCart_;
};
