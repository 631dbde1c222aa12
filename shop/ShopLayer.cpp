/*
 * Builds the shop page and lets the player drag items between the shelf and a cart, one cart per
 * side. Items stay in their shop slots while in a cart; the cart merely holds further references,
 * and quantities, bill and total are worked out again from both. A touch picks up one item as
 * selected_, and its release opens the details, moves the item to or from the cart, or shakes it
 * back. A timer restocks the sides every second, which can empty a cart or take away the held
 * item. Purchases run through ShopPurchase and diamond offers through DiamondTrade, and the page
 * then redraws from the shop's state.
 */
#include "shop/ShopLayer.h"

#include "app/GameManager.h"
#include "app/PopupLayer.h"
#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "engine/Actions.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"
#include "shop/DiamondTrade.h"
#include "shop/ShopBill.h"
#include "shop/ShopPurchase.h"
#include "town/DetailLayer.h"
#include "town/MainFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const char* const kBold = "fonts/bold.otf";
const char* const kThin = "fonts/thin.otf";
const char* const kNumber = "fonts/num.otf";
const eng::Color4B kGrey(217, 217, 217, 255);

const char* const kPanels[] = {"shop/panel_card.png", "shop/panel_gear.png", "shop/panel_cash.png"};
const char* const kTabButtons[] = {"shop/btn_card.png", "shop/btn_gear.png", "shop/btn_cash.png"};
// The two tab buttons beside the tab in view stand here, in tab order.
const eng::Vec2 kTabPlaces[] = {eng::Vec2(743, 1469), eng::Vec2(931, 1469)};
// The tab buttons are drawn smaller than their pictures so that the two side
// by side do not cover each other.
const float kTabScale = 0.6f;

// These four rows give the three item slots' places from left to right. The pack slot stands apart
// on the left, and its places are written out where they are used.
const float kSlotX[] = {439, 689, 941};
const float kQuantityX[] = {445, 695, 945};
const float kPriceX[] = {446, 697, 948};
const float kSoldOutX[] = {439, 690, 941};

// Every call takes one draw from the shared generator, so adding or dropping a call shifts the
// later draws of a seeded run.
int randomTilt() {
    return eng::Random::randomInt(-3, 3);
}

bool isPack(const CustomSprite* item) {
    // Detail types 0 and 2 are single cards and single gear, as the casts in placeSide show; 1 and
    // 3 are the packs.
    return item->getDetailType() == 1 || item->getDetailType() == 3;
}

}  // namespace

eng::RefPtr<ShopLayer> ShopLayer::create() {
    eng::RefPtr<ShopLayer> layer(new ShopLayer());
    // On a failed init the reference lets go of the half-built layer and the caller gets null.
    if (!layer->init()) return nullptr;
    return layer;
}

eng::RefPtr<eng::Scene> ShopLayer::createScene() {
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::RefPtr<ShopLayer> layer = create();
    if (!scene || !layer) return nullptr;
    // The tag lets the page be found under its parent.
    scene->addChild(layer, 0, MainFrame::TAG_SHOP_PAGE);
    eng::RefPtr<eng::TouchListener> listener = eng::TouchListener::create();
    ShopLayer* page = layer.get();
    listener->onTouchBegan = [page](eng::Touch* t, eng::Event*) {
        // Each touch is accepted, even one that picks nothing up, so the later handlers test
        // selected_ for themselves.
        page->touchBegan(t->getLocation());
        return true;
    };
    listener->onTouchMoved = [page](eng::Touch* t, eng::Event*) { page->touchMoved(t->getLocation()); };
    listener->onTouchEnded = [page](eng::Touch* t, eng::Event*) { page->touchEnded(t->getLocation()); };
    listener->onTouchCancelled = [page](eng::Touch*, eng::Event*) { page->touchCancelled(); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               page);
    return scene;
}

ShopLayer::~ShopLayer() {
    // The carts hold references to items the shop's slots also hold, so the unsold stock lives on
    // after the page is gone.
    cardCart_.clear();
    gearCart_.clear();
}

// ---- rules ------------------------------------------------------------------

eng::Vec2 ShopLayer::shelfPlace(ShopSelector side, int slot) {
    // Any number outside the item slots means the pack's place. Callers pass -1 for a pack, on
    // both sides.
    if (slot < 0 || slot >= Shop::ITEM_SLOTS) return eng::Vec2(154, 1095);
    return eng::Vec2(kSlotX[slot], side == SHOP_CARD ? 1131.0f : 1095.0f);
}

float ShopLayer::shakeBackSeconds(float distance) {
    // The time grows by 0.05 seconds for each full 100 units: a distance of 0 gives 0.05, and 250
    // gives (2 + 1) x 0.05 = 0.15. The sign does not matter, so left and right take equally long.
    return (std::floor(std::fabs(distance) / 100.0f) + 1.0f) * 0.05f;
}

// ---- building -----------------------------------------------------------------

bool ShopLayer::init() {
    if (!Layer::init()) return false;
    // The shop pointer must be set before anything below reads slots or carts.
    initData();
    eng::Size win = eng::Director::getInstance()->getWinSize();
    // The top is taken below the revision height, so the dust display follows the usable screen.
    float top = win.height - static_cast<float>(GameManager::getInstance()->getRivisionHeight());

    for (int tab = 0; tab < 3; ++tab) {
        eng::RefPtr<eng::Sprite> panel = eng::Sprite::create(kPanels[tab]);
        if (!panel) return false;
        panel->setAnchorPoint(eng::Vec2(0, 0));
        panel->setPosition(0, 1330);
        addChild(panel, 0, TAG_PANEL + tab);
    }
    const char* shelves[] = {"shop/panel_item_card.png", "shop/panel_item_gear.png"};
    for (int n = 0; n < 2; ++n) {
        eng::RefPtr<eng::Sprite> shelf = eng::Sprite::create(shelves[n]);
        if (!shelf) return false;
        shelf->setAnchorPoint(eng::Vec2(0, 1));
        // The shelf's top edge at 1352 lies 22 above the panel's foot at 1330, and its higher z
        // order draws it over that seam.
        shelf->setPosition(0, 1352);
        addChild(shelf, 1, TAG_SHELF_CARD + n);
    }
    eng::RefPtr<eng::Sprite> cart = eng::Sprite::create("shop/cart.png");
    if (!cart) return false;
    cart->setPosition(540, 504);
    addChild(cart, 1, TAG_CART);

    for (int tab = 0; tab < 3; ++tab) {
        eng::RefPtr<eng::Button> button = eng::Button::create(kTabButtons[tab]);
        if (!button) return false;
        button->setScale(kTabScale);
        // The tab buttons get no position here; settingShopUI places the two that are shown.
        button->addTouchEventListener([this, tab](eng::Ref*, eng::Button::TouchEventType type) {
            if (type == eng::Button::TouchEventType::ENDED) changeTab(tab);
        });
        addChild(button, 2, TAG_TAB_BUTTON + tab);
    }

    eng::RefPtr<eng::Button> buy = eng::Button::create("shop/btn_buy.png");
    if (!buy) return false;
    buy->setPosition(810, 371);
    buy->setPressedActionEnabled(true);
    buy->setZoomScale(0.05f);
    buy->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type == eng::Button::TouchEventType::ENDED) successBuyItems();
    });
    auto total = eng::Label::createWithTTF("0", kNumber, 60);
    auto caption = eng::Label::createWithTTF("Buy", kBold, 55);
    if (!total || !caption) return false;
    total->setPosition(184, 110);
    caption->setPosition(195, 40);
    // The total is a child of the Buy button, not of the page, which is why label() treats its tag
    // apart.
    buy->addChild(total, 1, TAG_TOTAL);
    buy->addChild(caption, 1);
    addChild(buy, 2, TAG_BUY);

    auto next = eng::Label::createWithTTF("Next items", kBold, 35);
    auto timer = eng::Label::createWithTTF("00:00", kNumber, 70);
    if (!next || !timer) return false;
    next->setPosition(838, 1652);
    timer->setPosition(838, 1590);
    addChild(next, 2, TAG_NEXT_ITEMS);
    addChild(timer, 2, TAG_TIMER);

    for (int n = 0; n < Shop::ITEM_SLOTS; ++n) {
        auto quantity = eng::Label::createWithTTF("0", kNumber, 55);
        if (!quantity) return false;
        quantity->setPosition(kQuantityX[n], 928);
        addChild(quantity, 5, TAG_QUANTITY + n);
    }
    for (int n = 0; n < Shop::ITEM_SLOTS; ++n) {
        // In the quantity's place, which the gear tab does not show.
        auto classes = eng::Label::createWithTTF("", kBold, 32, eng::Size(GEAR_CLASS_WIDTH, 0),
                                                 eng::TextHAlignment::CENTER);
        if (!classes) return false;
        classes->enableOutline(eng::Color4B(40, 40, 40, 255), 2);
        classes->setPosition(kQuantityX[n], GEAR_CLASS_Y);
        addChild(classes, 5, TAG_GEAR_CLASS + n);
    }
    // Index 0 is the pack slot and 1 to 3 are the item slots, so item slot n has its price and
    // sold-out labels at tag + 1 + n. The quantity and class labels have no pack entry and start
    // at item slot 0.
    for (int n = 0; n <= Shop::ITEM_SLOTS; ++n) {
        auto price = eng::Label::createWithTTF("0", kNumber, 60);
        auto soldOut = eng::Label::createWithTTF("sold\nout", kBold, 60);
        if (!price || !soldOut) return false;
        price->setTextColor(kGrey);
        price->setPosition(n == 0 ? eng::Vec2(153, 857) : eng::Vec2(kPriceX[n - 1], 857));
        soldOut->setPosition(n == 0 ? eng::Vec2(154, 1095) : eng::Vec2(kSoldOutX[n - 1], 1095));
        addChild(price, 5, TAG_PRICE + n);
        addChild(soldOut, 5, TAG_SOLD_OUT + n);
    }
    auto bill = eng::Label::createWithTTF("", kThin, 38, eng::Size(), eng::TextHAlignment::LEFT);
    if (!bill) return false;
    bill->setTextColor(kGrey);
    // Drawn on the light cart: the dust label's dark edge keeps it readable.
    bill->enableOutline(eng::Color4B(61, 61, 61, 255), 2);
    bill->setLineSpacing(3);
    // A long line wraps inside the cart rather than running over its edge.
    bill->setMaxLineWidth(400);
    // Anchored at its top left corner, so the bill grows downwards; updateBill counts on that when
    // it moves the label.
    bill->setAnchorPoint(eng::Vec2(0, 1));
    bill->setPosition(620, BILL_TOP);
    addChild(bill, 5, TAG_BILL);

    eng::RefPtr<eng::Sprite> dustPanel = eng::Sprite::create("shop/dust_panel.png");
    eng::RefPtr<eng::Sprite> dustIcon = eng::Sprite::create("shop/dust_icon.png");
    auto dust = eng::Label::createWithTTF("0", kNumber, 55);
    if (!dustPanel || !dustIcon || !dust) return false;
    float dustY = top - 188;
    dustPanel->setAnchorPoint(eng::Vec2(1, 0.5f));
    dustPanel->setPosition(1040, dustY);
    dustIcon->setPosition(992, dustY);
    dust->setTextColor(kGrey);
    dust->enableShadow(eng::Color4B(0, 0, 0, 255));
    dust->enableOutline(eng::Color4B(61, 61, 61, 255), 2);
    dust->setPosition(992 - 150, dustY);
    addChild(dustPanel, 2, TAG_DUST_PANEL);
    addChild(dustIcon, 3, TAG_DUST_ICON);
    addChild(dust, 3, TAG_DUST);

    initScrollView();
    // initScrollView returns nothing. It adds its view as its very last step, so a missing view
    // means that one of its pictures failed.
    if (!getChildByTag(TAG_OFFERS)) return false;

    schedule([this](float dt) { updateTimer(dt); }, 1.0f, "shopTimer");
    // Items are placed before settingShopUI, which then sets which of them can be seen. Its timer
    // call may already restock a side that is due.
    initCardPlacement();
    initGearPlacement();
    settingShopUI();
    updateQuantity();
    updateTotalCost();
    updateDust();
    return true;
}

void ShopLayer::initData() {
    shop_ = Shop::getInstance();
    currentTab_ = TAB_CARD;
    selected_ = nullptr;
    tap_ = false;
    cardCart_.clear();
    gearCart_.clear();
}

void ShopLayer::initScrollView() {
    eng::RefPtr<eng::ScrollView> view = eng::ScrollView::create();
    if (!view) return;
    // Centred on y 772, the view covers y 240 to 1304. The inner container has the same size, so
    // there is nothing to scroll, just the bounce.
    const eng::Size size(1080, 1064);
    view->setDirection(eng::ScrollView::Direction::VERTICAL);
    view->setContentSize(size);
    view->setInnerContainerSize(size);
    view->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    view->setPosition(540, 772);
    view->setBounceEnabled(true);

    // Two sections, each a header and its row of three offers.
    const float headerY[] = {994, 484};
    const float rowY[] = {744, 234};
    const char* headers[] = {"shop/label_gold.png", "shop/label_gear.png"};
    const float goldX[] = {193, 504, 854};
    const float gearX[] = {191, 540, 892};
    for (int section = 0; section < 2; ++section) {
        eng::RefPtr<eng::Sprite> header = eng::Sprite::create(headers[section]);
        // A return here drops the whole view, as it has not been added to the page yet.
        if (!header) return;
        header->setPosition(540, headerY[section]);
        view->addChild(header);
    }
    for (int offer = 0; offer < 6; ++offer) {
        eng::RefPtr<eng::Button> button =
            eng::Button::create(Shop::getDiamondOffers()[static_cast<size_t>(offer)].image);
        if (!button) return;
        // Offers 0 to 2 are gold and 3 to 5 gear. Offer 4 gives section 1 and column 1, so it
        // stands at x 540, y 234. The order must match getDiamondOffers.
        int section = offer / 3;
        button->setPosition(section == 0 ? goldX[offer % 3] : gearX[offer % 3], rowY[section]);
        // A little smaller than the picture: the offers of a row stand close.
        button->setScale(0.9f);
        button->setPressedActionEnabled(true);
        button->addTouchEventListener([this, offer](eng::Ref*, eng::Button::TouchEventType type) {
            if (type == eng::Button::TouchEventType::ENDED) touchOffer(offer);
        });
        // The price, on a dark plate under the picture's top edge.
        const eng::Size picture = button->getContentSize();
        // The plate, the diamond and the price are trimmings: if one cannot be made, the button
        // still works without it.
        if (eng::RefPtr<eng::Sprite> plate = eng::Sprite::create("popup/button.png")) {
            plate->setPosition(picture.width / 2, picture.height - 30);
            plate->setScale(1.1f, 0.62f);
            plate->setColor(eng::Color3B(60, 60, 80));
            button->addChild(plate, 1);
        }
        if (eng::RefPtr<eng::Sprite> diamond = eng::Sprite::create("mainframe/diamond.png")) {
            diamond->setScale(0.7f);
            diamond->setPosition(picture.width / 2 - 52, picture.height - 30);
            button->addChild(diamond, 2);
        }
        const DiamondOffer& o = Shop::getDiamondOffers()[static_cast<size_t>(offer)];
        if (auto price = eng::Label::createWithTTF(std::to_string(o.diamonds), kNumber, 40)) {
            price->setAnchorPoint(eng::Vec2(0, 0.5f));
            price->setPosition(picture.width / 2 - 26, picture.height - 30);
            price->enableOutline(eng::Color4B(30, 30, 40, 255), 2);
            button->addChild(price, 2, TAG_OFFER_PRICE + offer);
        }
        view->addChild(button);
    }
    addChild(view, 2, TAG_OFFERS);
}

void ShopLayer::restScale(CustomSprite* item) const {
    if (isPack(item)) {
        eng::Size size = item->getContentSize();
        if (size.width > 0 && size.height > 0) {
            // Packs are fitted to one fixed width and height whatever the size of their picture.
            // The size test avoids a division by zero, and an empty picture falls through to plain
            // scale.
            item->setScaleX(PACK_WIDTH / size.width);
            item->setScaleY(PACK_HEIGHT / size.height);
            return;
        }
    }
    item->setScale(1.0f);
}

void ShopLayer::placeSide(ShopSelector side) {
    auto place = [this, side](const eng::RefPtr<CustomSprite>& item, int slot) {
        // The shop outlives the page, so an item may still hang under an earlier page. It is taken
        // off there before it is added here, and cards and gear build their pictures at that
        // moment. Items already on this page are just set back in place.
        if (item->getParent() != this) {
            if (item->getParent()) item->removeFromParent();
            if (item->getDetailType() == 0) static_cast<Card*>(item.get())->selfConstruct();
            if (item->getDetailType() == 2) static_cast<Gear*>(item.get())->selfConstruct(GEAR_PANEL_CARD);
            addChild(item, ITEM_Z);
        }
        // An action still running would carry the item away from the place set next.
        item->stopAllActions();
        eng::Vec2 at = shelfPlace(side, slot);
        item->setPosition(at);
        // The origin is stored with the item so that a touch during a later movement knows where
        // the item belongs.
        item->setOriginLocation(at);
        item->setRotation(static_cast<float>(randomTilt()));
        restScale(item.get());
        item->setLocalZOrder(ITEM_Z);
    };
    // Slot -1 asks shelfPlace for the pack's place.
    for (const eng::RefPtr<CustomSprite>& item : shop_->getPackSlot(side)->getItems()) place(item, -1);
    for (int n = 0; n < Shop::ITEM_SLOTS; ++n)
        for (const eng::RefPtr<CustomSprite>& item : shop_->getItemSlot(side, n)->getItems()) place(item, n);
}

void ShopLayer::initCardPlacement() {
    placeSide(SHOP_CARD);
}

void ShopLayer::initGearPlacement() {
    placeSide(SHOP_GEAR);
}

eng::Label* ShopLayer::label(int tag) const {
    // The total hangs under the Buy button, so a search among the page's own children would miss
    // it.
    if (tag == TAG_TOTAL) {
        eng::Node* buy = getChildByTag(TAG_BUY);
        return buy ? buy->getChildByTag<eng::Label>(TAG_TOTAL) : nullptr;
    }
    return getChildByTag<eng::Label>(tag);
}

// ---- the screen -------------------------------------------------------------------

void ShopLayer::settingShopUI() {
    // Visibility comes first and contents second. updateCost must run after the price labels are
    // shown, because it hides the price of an empty slot again. On the cash tab the content
    // updates return early or set empty or hidden values.
    bool cash = currentTab_ == TAB_CASH;
    bool gear = currentTab_ == TAB_GEAR;
    for (int tab = 0; tab < 3; ++tab)
        if (eng::Node* panel = getChildByTag(TAG_PANEL + tab)) panel->setVisible(tab == currentTab_);
    if (eng::Node* shelf = getChildByTag(TAG_SHELF_CARD)) shelf->setVisible(currentTab_ == TAB_CARD);
    if (eng::Node* shelf = getChildByTag(TAG_SHELF_GEAR)) shelf->setVisible(gear);
    for (int n = 0; n < Shop::ITEM_SLOTS; ++n)
        if (eng::Node* quantity = getChildByTag(TAG_QUANTITY + n))
            quantity->setVisible(currentTab_ == TAB_CARD);
    for (int n = 0; n <= Shop::ITEM_SLOTS; ++n)
        if (eng::Node* price = getChildByTag(TAG_PRICE + n)) price->setVisible(!cash);
    for (int n = 0; n < Shop::ITEM_SLOTS; ++n)
        if (eng::Node* classes = getChildByTag(TAG_GEAR_CLASS + n)) classes->setVisible(gear);
    for (int tag : {TAG_NEXT_ITEMS, TAG_TIMER, TAG_BILL, TAG_CART, TAG_BUY})
        if (eng::Node* node = getChildByTag(tag)) node->setVisible(!cash);
    if (eng::Node* offers = getChildByTag(TAG_OFFERS)) offers->setVisible(cash);
    int place = 0;
    for (int tab = 0; tab < 3; ++tab) {
        eng::Node* button = getChildByTag(TAG_TAB_BUTTON + tab);
        if (!button) continue;
        button->setVisible(tab != currentTab_);
        // The places go to the tabs not in view, in tab order: with the gear tab open, the card
        // button stands at 743 and the cash button at 931.
        if (tab != currentTab_) button->setPosition(kTabPlaces[place++]);
    }
    setVisibleAllItem();
    updateQuantity();
    updateCost();
    updateSoldOut();
    updateBill();
    updateTotalCost();
    // Called at once so that the countdown fits the new tab without waiting for the next second.
    updateTimer(0);
}

void ShopLayer::setVisibleAllItem() {
    for (ShopSelector side : {SHOP_CARD, SHOP_GEAR}) {
        // The items of both sides are children of the page all the time, so the side not in view
        // has to be hidden here rather than removed.
        bool shown = currentTab_ != TAB_CASH && getCurrentSide() == side;
        auto show = [shown](const eng::RefPtr<CustomSprite>& item) { item->setVisible(shown); };
        for (const auto& item : shop_->getPackSlot(side)->getItems()) show(item);
        for (int n = 0; n < Shop::ITEM_SLOTS; ++n)
            for (const auto& item : shop_->getItemSlot(side, n)->getItems()) show(item);
        for (const auto& item : getCart(side)) show(item);
    }
}

bool ShopLayer::isInCart(ShopSelector side, const CustomSprite* item) const {
    const auto& cart = side == SHOP_CARD ? cardCart_ : gearCart_;
    // Compared by address, so one copy of a card in the cart leaves its equals on the shelf.
    return std::any_of(cart.begin(), cart.end(),
                       [item](const eng::RefPtr<CustomSprite>& c) { return c.get() == item; });
}

void ShopLayer::updateQuantity() {
    if (currentTab_ == TAB_CASH) return;
    ShopSelector side = getCurrentSide();
    for (int n = 0; n < Shop::ITEM_SLOTS; ++n) {
        const auto& items = shop_->getItemSlot(side, n)->getItems();
        // Items in the cart are still in the slot, so the count leaves them out: a stack of 5 with
        // 2 in the cart shows 3.
        int left = static_cast<int>(std::count_if(
            items.begin(), items.end(),
            [this, side](const eng::RefPtr<CustomSprite>& item) { return !isInCart(side, item.get()); }));
        if (eng::Label* quantity = label(TAG_QUANTITY + n)) quantity->setString(std::to_string(left));
    }
    // Taking gear into the cart or putting it back changes its class line too, so each quantity
    // update refreshes those lines.
    updateGearClasses();
}

void ShopLayer::updateCost() {
    if (currentTab_ == TAB_CASH) return;
    ShopSelector side = getCurrentSide();
    // A sold-out slot shows no price: the save keeps none for it, and the
    // page says the same before and after a restart.
    auto show = [this](int tag, const Slot* slot) {
        eng::Label* price = label(tag);
        if (!price) return;
        // This overrides the visibility that settingShopUI gave the label.
        price->setVisible(!slot->isEmpty());
        price->setString(slot->isEmpty() ? std::string() : std::to_string(slot->getCost()));
    };
    show(TAG_PRICE, shop_->getPackSlot(side));
    for (int n = 0; n < Shop::ITEM_SLOTS; ++n) show(TAG_PRICE + 1 + n, shop_->getItemSlot(side, n));
}

void ShopLayer::updateSoldOut() {
    bool cash = currentTab_ == TAB_CASH;
    ShopSelector side = getCurrentSide();
    if (eng::Node* pack = getChildByTag(TAG_SOLD_OUT))
        pack->setVisible(!cash && shop_->getPackSlot(side)->isEmpty());
    for (int n = 0; n < Shop::ITEM_SLOTS; ++n)
        if (eng::Node* slot = getChildByTag(TAG_SOLD_OUT + 1 + n))
            slot->setVisible(!cash && shop_->getItemSlot(side, n)->isEmpty());
}

void ShopLayer::updateBill() {
    eng::Label* bill = label(TAG_BILL);
    if (!bill) return;
    // The bill is built anew from slots and cart each time, so no line can be left over from an
    // earlier state.
    bill->setString(currentTab_ == TAB_CASH
                        ? std::string()
                        : ShopBill::billText(shop_, getCurrentSide(), getCart(getCurrentSide())));
    // A long bill stays on the cart above the Buy button: it rises towards
    // the cart's top, and only a bill taller than all that room shrinks.
    eng::Node* buy = getChildByTag(TAG_BUY);
    eng::Node* cart = getChildByTag(TAG_CART);
    // Scale and place are reset first, because the last bill may have been moved or shrunk.
    bill->setScale(1.0f);
    bill->setPositionY(BILL_TOP);
    if (!buy || !cart) return;
    const float lowest = buy->getBoundingBox().getMaxY() + BILL_MARGIN;
    const float highest = cart->getBoundingBox().getMaxY() - CART_FRAME;
    const float height = bill->getContentSize().height;
    // The label hangs from its top, so its foot is at BILL_TOP minus its height. A bill that ends
    // above the Buy button needs no move.
    if (BILL_TOP - height >= lowest) return;
    // For example, with lowest 420, highest 700 and a height of 350, the wanted top of 770 is cut
    // to 700, and the scale becomes (700 - 420) / 350 = 0.8. With a height of 250 the top is 670
    // and the bill keeps its full size.
    const float top = std::min(highest, lowest + height);
    bill->setPositionY(top);
    if (top - height < lowest && height > 0) bill->setScale((top - lowest) / height);
}

void ShopLayer::updateTotalCost() {
    if (currentTab_ == TAB_CASH) return;
    int64_t total = shop_->cartTotal(getCurrentSide(), getCart(getCurrentSide()));
    // cartTotal answers -1 for an item in no slot; the player sees 0 instead of a negative sum.
    if (eng::Label* label3000 = label(TAG_TOTAL))
        label3000->setString(std::to_string(std::max<int64_t>(0, total)));
}

void ShopLayer::updateDust() {
    if (eng::Label* dust = label(TAG_DUST))
        dust->setString(std::to_string(Account::getInstance()->getDust()));
}

void ShopLayer::refresh() {
    // Newly placed items have not had their visibility set for the tab in view, so this comes
    // first. It matters when a side restocks while another tab is open.
    setVisibleAllItem();
    updateQuantity();
    updateCost();
    updateSoldOut();
    updateBill();
    updateTotalCost();
}

void ShopLayer::updateGearClasses() {
    const int wearer = selectedClass();
    for (int n = 0; n < Shop::ITEM_SLOTS; ++n) {
        eng::Label* classes = label(TAG_GEAR_CLASS + n);
        if (!classes) continue;
        // Only the slot's first item is looked at, which is enough because a restock puts one
        // piece of gear in each slot.
        const auto& items = shop_->getItemSlot(SHOP_GEAR, n)->getItems();
        // An offer taken into the cart leaves its slot's line empty.
        Gear* gear = items.empty() || isInCart(SHOP_GEAR, items.front().get())
                         ? nullptr
                         : dynamic_cast<Gear*>(items.front().get());
        classes->setString(gear ? Gear::classWords(gear->getUsingClass()) : std::string());
        // What the adventurer in the pub cannot wear is marked.
        const bool wearable = !gear || gear->isUsableBy(wearer);
        classes->setTextColor(wearable ? eng::Color4B(236, 236, 236, 255) : eng::Color4B(255, 150, 120, 255));
    }
}

void ShopLayer::restocked(ShopSelector side) {
    // The held item is gone from the shelf with the old stock: the finger
    // now holds nothing, and the cart of that side is empty.
    if (selected_ && selectedSide_ == side) selected_ = nullptr;
    // The cart must be emptied before the redraw. Its items are no longer in any slot, so
    // cartTotal would answer -1 for them.
    getCart(side).clear();
    placeSide(side);
    refresh();
}

void ShopLayer::updateTimer(float /*dt*/) {
    // One clock reading is used for both checks and for the countdown, so they agree with each
    // other.
    int now = Shop::now();
    if (shop_->checkReload(SHOP_CARD, now)) restocked(SHOP_CARD);
    if (shop_->checkReload(SHOP_GEAR, now)) restocked(SHOP_GEAR);
    // The checks above run on the cash tab too, so both sides keep restocking there; just the
    // countdown is skipped.
    if (currentTab_ == TAB_CASH) return;
    if (eng::Label* timer = label(TAG_TIMER))
        timer->setString(Shop::timerText(shop_->getReloadTime(getCurrentSide()) - now));
}

bool ShopLayer::isCovered() const {
    // The detail view is added to the page's parent, not to the page, so it is looked for there.
    return popupOpen() || (getParent() && getParent()->getChildByTag(DetailLayer::TOWN_TAG));
}

void ShopLayer::changeTab(int tab) {
    // Besides the range, a touch on the tab already in view is turned away, so it does not redraw
    // the page.
    if (isCovered() || tab == currentTab_ || tab < TAB_CARD || tab > TAB_CASH) return;
    if (selected_) {
        // A tab change under a held item puts it back where it came from.
        selected_->stopAllActions();
        selected_->setPosition(origin_);
        restScale(selected_.get());
        selectedCardEnd(true);
    }
    currentTab_ = tab;
    settingShopUI();
}

// ---- touches ------------------------------------------------------------------------

CustomSprite* ShopLayer::itemAt(const eng::Vec2& point, bool& fromCart, bool& fromItemSlot) {
    ShopSelector side = getCurrentSide();
    fromCart = false;
    fromItemSlot = false;
    auto hit = [&point](const CustomSprite* item) { return item->getBoundingBox().containsPoint(point); };
    const auto& cart = getCart(side);
    // The cart is searched before the shelf and from its end, so where items overlap the one taken
    // last is picked.
    for (auto it = cart.rbegin(); it != cart.rend(); ++it) {
        if (hit(it->get())) {
            fromCart = true;
            return it->get();
        }
    }
    const auto& packs = shop_->getPackSlot(side)->getItems();
    for (auto it = packs.rbegin(); it != packs.rend(); ++it)
        if (!isInCart(side, it->get()) && hit(it->get())) return it->get();
    for (int n = 0; n < Shop::ITEM_SLOTS; ++n) {
        const auto& items = shop_->getItemSlot(side, n)->getItems();
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (!isInCart(side, it->get()) && hit(it->get())) {
                fromItemSlot = true;
                return it->get();
            }
        }
    }
    return nullptr;
}

void ShopLayer::touchBegan(const eng::Vec2& point) {
    // While an item is held, a second finger picks up nothing.
    if (isCovered() || currentTab_ == TAB_CASH || selected_) return;
    eng::Vec2 local = convertToNodeSpace(point);
    bool fromCart = false;
    bool fromItemSlot = false;
    CustomSprite* item = itemAt(local, fromCart, fromItemSlot);
    if (!item) return;
    // The page keeps its own reference, so the item lives through the drag even if its slot is
    // emptied meanwhile.
    selected_ = eng::refOf(item);
    selectedSide_ = getCurrentSide();
    selectedInCart_ = fromCart;
    // An item caught in flight is somewhere between two places, so its stored origin is used. One
    // at rest stands where it belongs, and that place becomes the origin. Both ways origin_ and
    // the item's own origin are equal afterwards.
    if (item->getNumberOfRunningActions() > 0) {
        item->stopAllActions();
        origin_ = item->getOriginLocation();
    } else {
        origin_ = item->getPosition();
        item->setOriginLocation(origin_);
    }
    touchStart_ = local;
    // Just single cards and gear can be tapped for details. A pack starts with tap_ false, so
    // letting go of it without moving is treated as a drop.
    tap_ = item->getDetailType() == 0 || item->getDetailType() == 2;
    item->setLocalZOrder(HELD_Z);
    item->runAction(eng::RotateTo::create(0.1f, 0));
    // Item-slot goods grow a little when lifted; packs and cart items go to scale 1. The rest
    // scale returns with the action that ends the touch.
    item->setScale(fromItemSlot ? 1.1f : 1.0f);
}

void ShopLayer::touchMoved(const eng::Vec2& point) {
    if (!selected_ || popupOpen()) return;
    eng::Vec2 local = convertToNodeSpace(point);
    // Moves of up to 7 units on both axes count as a trembling finger and leave the tap alive.
    // Beyond that the touch is a drag for good, since tap_ is never set back during the same
    // touch.
    if (std::fabs(local.x - touchStart_.x) <= 7 && std::fabs(local.y - touchStart_.y) <= 7) return;
    tap_ = false;
    float y = std::min(local.y, HEIGHT_CAP);
    // An item from the cart follows the finger up and down but keeps its x.
    if (selectedInCart_) {
        selected_->setPositionY(y);
        return;
    }
    // Dragged above this line, a shelf item is let go and shaken back. That clears selected_, so
    // the rest of the touch does nothing.
    if (local.y > SHAKE_LINE) {
        shakeCard(selected_->getPositionX() - origin_.x);
        return;
    }
    selected_->setPosition(local.x, y);
}

void ShopLayer::touchEnded(const eng::Vec2& point) {
    // selected_ can already be empty here: the drag may have ended in a shake, or a restock may
    // have taken the item away.
    if (!selected_) return;
    // This reference keeps the item in hand after selectedCardEnd clears selected_.
    eng::RefPtr<CustomSprite> item = selected_;
    ShopSelector side = selectedSide_;
    eng::Vec2 local = convertToNodeSpace(point);
    if (currentTab_ == TAB_CASH) {
        eng::log("WTF is Cart!");
        selectedCardEnd(true);
        return;
    }
    // Gives the scaling back to the resting size, as restScale does but spread over time: packs
    // return to their fixed size, all else to scale 1.
    auto restAction = [&item](float seconds) -> eng::RefPtr<eng::FiniteTimeAction> {
        if (isPack(item.get())) {
            eng::Size size = item->getContentSize();
            if (size.width > 0 && size.height > 0)
                return eng::ScaleTo::create(seconds, PACK_WIDTH / size.width, PACK_HEIGHT / size.height);
        }
        return eng::ScaleTo::create(seconds, 1.0f);
    };
    if (tap_) {
        // A tap changes neither cart nor shelf; the item just settles back at its origin under the
        // detail view.
        openDetail(item.get());
        item->runAction(eng::Spawn::create(eng::MoveTo::create(0.1f, origin_), restAction(0.1f),
                                           eng::RotateTo::create(0.1f, static_cast<float>(randomTilt()))));
    } else if (!selectedInCart_) {
        // Not brought down far enough: the item goes back to the shelf. shakeCard puts it down
        // itself, so the return skips selectedCardEnd.
        if (local.y > CART_LINE) {
            shakeCard(item->getPositionX() - origin_.x);
            return;
        }
        auto& cart = getCart(side);
        // The count before the item is added serves as its index in the cart, from which cartLeft
        // and cartRight give the range for x.
        int k = static_cast<int>(cart.size());
        // One draw at a time, the height first: the order of a call's
        // arguments is the compiler's, and a seed must place cards alike
        // on every build.
        int y = eng::Random::randomInt(static_cast<int>(CART_BOTTOM), static_cast<int>(CART_TOP));
        int x = eng::Random::randomInt(static_cast<int>(cartLeft(k)), static_cast<int>(cartRight(k)));
        eng::Vec2 target(static_cast<float>(x), static_cast<float>(y));
        // The target is stored as the origin before the move starts, so a touch in mid-flight
        // takes the cart place as the item's home.
        item->setOriginLocation(target);
        item->runAction(eng::Spawn::create(eng::MoveTo::create(0.3f, target), restAction(0.3f),
                                           eng::RotateTo::create(0.3f, static_cast<float>(randomTilt()))));
        // The item joins the cart before the three updates, which read the cart. Its slot still
        // holds it until the purchase.
        cart.push_back(item);
        updateBill();
        updateQuantity();
        updateTotalCost();
    } else {
        // Not lifted far enough out of the cart: the item goes back to its place there and stays
        // in the cart.
        if (local.y <= LEAVE_CART) {
            shakeCard(item->getPositionX() - origin_.x);
            return;
        }
        auto& cart = getCart(side);
        // Items are compared by reference, so just this one leaves and equal cards remain.
        cart.erase(std::remove(cart.begin(), cart.end(), item), cart.end());
        // The slot is looked up again because the item may have come from any of them. If no item
        // slot holds it, -1 stays and shelfPlace gives the pack's place, 154 and 1095.
        int slot = -1;
        for (int n = 0; n < Shop::ITEM_SLOTS; ++n)
            if (shop_->getItemSlot(side, n)->holds(item.get())) slot = n;
        eng::Vec2 home = shelfPlace(side, slot);
        item->setOriginLocation(home);
        item->runAction(eng::Spawn::create(eng::MoveTo::create(0.3f, home), restAction(0.3f),
                                           eng::RotateTo::create(0.3f, static_cast<float>(randomTilt()))));
        updateBill();
        updateQuantity();
        updateTotalCost();
    }
    selectedCardEnd(true);
}

void ShopLayer::touchCancelled() {
    // A cancelled touch changes no cart: the item returns to where it was picked up.
    if (selected_) shakeCard(selected_->getPositionX() - origin_.x);
}

void ShopLayer::shakeCard(float distance) {
    if (!selected_) return;
    // Item and origin are copied first, since selectedCardEnd clears selected_. Putting the item
    // down before the animation leaves the page free for the next touch.
    eng::RefPtr<CustomSprite> item = selected_;
    eng::Vec2 origin = origin_;
    selectedCardEnd(true);
    float back = shakeBackSeconds(distance);
    eng::RefPtr<eng::FiniteTimeAction> scale = eng::ScaleTo::create(back, 1.0f);
    if (isPack(item.get())) {
        eng::Size size = item->getContentSize();
        if (size.width > 0 && size.height > 0)
            scale = eng::ScaleTo::create(back, PACK_WIDTH / size.width, PACK_HEIGHT / size.height);
    }
    // The lifting rotation may still run and would work against the shake.
    item->stopAllActions();
    // The item wags for half a second where it is, ending upright, then moves home. As it starts
    // from 0 degrees, the last turn by a random tilt gives it a fresh resting angle.
    item->runAction(eng::Sequence::create(
        eng::RotateTo::create(0.1f, -4), eng::RotateTo::create(0.1f, 3), eng::RotateTo::create(0.1f, -2),
        eng::RotateTo::create(0.1f, 1), eng::RotateTo::create(0.1f, 0),
        eng::Spawn::create(eng::MoveTo::create(back, origin), scale,
                           eng::RotateBy::create(back, static_cast<float>(randomTilt())))));
}

void ShopLayer::selectedCardEnd(bool /*clear*/) {
    // The item drops back among the others; selected_ may be empty here, and then there is nothing
    // to lower.
    if (selected_) selected_->setLocalZOrder(ITEM_Z);
    selected_ = nullptr;
}

void ShopLayer::openDetail(CustomSprite* item) {
    // On the town frame (its touches pause while the view is open), or on
    // the page's own scene when the page stands alone.
    eng::Node* town = getParent();
    // With a detail view already open, a second one is not stacked on it.
    if (!town || town->getChildByTag(DetailLayer::TOWN_TAG)) return;
    // Tapped items are cards or gear, so the last argument is 0 for a card and 1 for gear.
    DetailLayer::showOn(town, item, item->getDetailType() == 0 ? 0 : 1);
}

// ---- buying -------------------------------------------------------------------------

void ShopLayer::successBuyItems() {
    // Nothing is bought while an item is held, as it may be on its way into or out of the cart.
    if (isCovered() || currentTab_ == TAB_CASH || selected_) return;
    ShopSelector side = getCurrentSide();
    auto& cart = getCart(side);
    if (cart.empty()) return;
    int64_t total = shop_->cartTotal(side, cart);
    // A total of -1 passes this test; the purchase then turns the cart down as holding an invalid
    // item.
    if (total > Account::getInstance()->getGold()) {
        createMorePopup("You need more gold.");
        return;
    }
    // Gear the adventurer in the pub cannot wear is bought only when the
    // player says so.
    const std::vector<Gear*> unwearable =
        side == SHOP_GEAR ? ShopBill::unwearableGear(cart, selectedClass()) : std::vector<Gear*>();
    if (!unwearable.empty()) {
        eng::RefPtr<PopupLayer> popup =
            PopupLayer::create([this] { buyCart(); }, nullptr, POPUP_CONFIRM,
                               ShopBill::unwearableQuestion(unwearable, selectedClass()));
        if (!popup) return;
        popup->setOpacity(0);
        addChild(popup, 10, TAG_POPUP);
        popup->runAction(eng::FadeIn::create(0.3f));
        return;
    }
    buyCart();
}

void ShopLayer::buyCart() {
    // The state is tested again because time may have passed under the question: the timer goes
    // on, and a restock may have emptied the cart. isCovered is left out, as the call can come
    // from the popup itself.
    if (currentTab_ == TAB_CASH || selected_) return;
    ShopSelector side = getCurrentSide();
    auto& cart = getCart(side);
    if (cart.empty()) return;
    switch (ShopPurchase(shop_, DatabaseManager::getInstance(), Account::getInstance()).run(side, cart)) {
        case SHOP_DONE:
            // The town's currencies and lists hear of it from the account's notice.
            cart.clear();
            refresh();
            break;
        case SHOP_NEED_GOLD:
            createMorePopup("You need more gold.");
            break;
        default:
            // The remaining outcomes change nothing, so the player keeps the cart and can try
            // again.
            eng::log("Shop purchase refused; the cart stays as it is");
            break;
    }
}

int ShopLayer::selectedClass() {
    Account* account = Account::getInstance();
    const auto& regions = account->getRegions();
    const int index = account->getSelectedCharacter();
    // The selected index may point at no one, or at an empty place in the list; both are tested
    // before the region is read.
    if (index < 0 || index >= static_cast<int>(regions.size()) || !regions[static_cast<size_t>(index)])
        return CLASS_ALL;  // no adventurer chosen: nothing to warn of
    return static_cast<int>(regions[static_cast<size_t>(index)]->getType());
}

void ShopLayer::touchOffer(int offer) {
    if (isCovered() || offer < 0 || offer >= static_cast<int>(Shop::getDiamondOffers().size())) return;
    const DiamondOffer& o = Shop::getDiamondOffers()[static_cast<size_t>(offer)];
    eng::log("%s", o.touchLog);
    // Checked early so that a player who cannot pay is told at once instead of being asked first.
    // The trade reports a shortage by itself as well, since the diamonds may change before the
    // answer.
    if (Account::getInstance()->getDiamond() < o.diamonds) {
        createMorePopup("You need more diamond.");
        return;
    }
    eng::RefPtr<PopupLayer> popup = PopupLayer::create(
        [this, offer] {
            switch (DiamondTrade(DatabaseManager::getInstance(), Account::getInstance()).run(offer)) {
                case SHOP_DONE:
                    break;
                case SHOP_NEED_DIAMOND:
                    createMorePopup("You need more diamond.");
                    break;
                // Other outcomes leave everything as it was and are passed over without a message.
                default:
                    break;
            }
        },
        nullptr, POPUP_CONFIRM, o.question);
    if (!popup) return;
    popup->setOpacity(0);
    addChild(popup, 10, TAG_POPUP);
    popup->runAction(eng::FadeIn::create(0.3f));
}

void ShopLayer::createMorePopup(const std::string& text) {
    // Both callbacks are null: the notice has nothing to carry out when it closes.
    eng::RefPtr<PopupLayer> popup = PopupLayer::create(nullptr, nullptr, POPUP_NOTICE, text);
    if (!popup) return;
    popup->setOpacity(0);
    addChild(popup, 10, TAG_POPUP);
    popup->runAction(eng::FadeIn::create(0.2f));
}
