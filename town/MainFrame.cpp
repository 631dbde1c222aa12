/*
 * Builds the town: five pages side by side, a menu icon for each, the title, the currency labels
 * and the settings button. Pages and icons are children found again by tag, and currentMenu_ and
 * currentPage_ change together when touchMenu() or jumpToMenu() shifts the pages. A touch must
 * pass the overlay, lesson, sliding and menu checks in onTouchBegan() before the shown page gets
 * it, and touchId_ ties its later events to it. init() depends on its order: account, pages, then
 * the UI, which draws on the pages. Account changes arrive through onAccountChange().
 */
#include "town/MainFrame.h"

#include "app/GameManager.h"
#include "app/PopupLayer.h"
#include "app/SettingLayer.h"
#include "app/SettingOption.h"
#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"
#include "quests/QuestLayer.h"
#include "quests/TalkLayer.h"
#include "shop/ShopLayer.h"
#include "town/CharacterLayer.h"
#include "town/DeckSettingPage.h"
#include "town/DetailLayer.h"
#include "town/DetailPicker.h"
#include "town/EmptyPage.h"
#include "town/GearLayer.h"
#include "town/PackTableLayer.h"
#include "town/PubPage.h"
#include "town/SkillLayer.h"
#include "tutorial/BattleGuide.h"
#include "tutorial/TalkGuide.h"
#include "world/FieldMap.h"
#include "world/MapLayer.h"

#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/KeyListener.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"

#include <array>

namespace {

const char* const kBold = "fonts/bold.otf";
const char* const kNumber = "fonts/num.otf";
// The label work is scheduled and unscheduled under this one key, so it can end itself without
// stopping other callbacks.
const char* const kLabelCopiesKey = "labelCopies";
// The work a frame gives to the labels' copies: a frame of the cross-fade
// into the town draws in about two milliseconds.
constexpr double kLabelCopyMs = 3.0;

// Icon x by selected page; columns shop, deck setting, pub, quest, map.
struct MenuRow {
    // The menu tag that has to be selected for the row to apply.
    int selected;
    std::array<int, 5> x;  // shop, setting, pub, quest, map
    const char* title;
};
// The selected icon gets more room than the others: the gaps beside it are 254 to 287 wide, the
// remaining ones 147 to 177. Moving one x therefore means checking both of its neighbours in the
// same row.
const MenuRow kMenuRows[] = {
    {MainFrame::TAG_MENU_SHOP, {183, 470, 642, 808, 972}, "SHOP"},
    {MainFrame::TAG_MENU_SETTING, {123, 390, 657, 818, 972}, "DECK SETTING"},
    {MainFrame::TAG_MENU_PUB, {123, 279, 556, 825, 972}, "PUB"},
    {MainFrame::TAG_MENU_QUEST, {123, 291, 458, 712, 972}, "QUEST"},
    {MainFrame::TAG_MENU_MAP, {123, 293, 470, 625, 897}, "MAP"},
};

const MenuRow* rowOf(int menuTag) {
    for (const MenuRow& row : kMenuRows)
        if (row.selected == menuTag) return &row;
    // Null stands for a tag without a row; menuIconX() and pageTitle() turn it into 0 and an empty
    // title.
    return nullptr;
}

// The column of an icon in the table.
int columnOf(int menuTag) {
    // These numbers index MenuRow::x, so they must follow the order in which the rows list their
    // values.
    switch (menuTag) {
        case MainFrame::TAG_MENU_SHOP:
            return 0;
        case MainFrame::TAG_MENU_SETTING:
            return 1;
        case MainFrame::TAG_MENU_PUB:
            return 2;
        case MainFrame::TAG_MENU_QUEST:
            return 3;
        case MainFrame::TAG_MENU_MAP:
            return 4;
        default:
            return -1;
    }
}

bool hits(const eng::Node* node, const eng::Vec2& worldPoint) {
    // The bounding box is measured in the parent's space, so a node without a parent cannot be
    // tested, and the world point is converted there first. A hidden node is never hit.
    if (!node || !node->isVisible() || !node->getParent()) return false;
    return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(worldPoint));
}

}  // namespace

// ---- Rules of the menu ------------------------------------------------------

const std::vector<int>& MainFrame::menuOrder() {
    // The loops that place icons, slide pages and look for running slides all walk this list. A
    // menu entry missing here would stay still while the others move.
    static const std::vector<int> order = {TAG_MENU_SHOP, TAG_MENU_SETTING, TAG_MENU_PUB, TAG_MENU_QUEST,
                                           TAG_MENU_MAP};
    return order;
}

int MainFrame::menuIconX(int selectedMenu, int iconMenu) {
    const MenuRow* row = rowOf(selectedMenu);
    int column = columnOf(iconMenu);
    // The row comes from the selected menu and the column from the icon: with the shop selected,
    // the quest icon stands at row 0, column 3, which is x 808. An unknown tag on either side
    // gives 0.
    if (!row || column < 0) return 0;
    return row->x[static_cast<size_t>(column)];
}

std::string MainFrame::pageTitle(int menuTag) {
    const MenuRow* row = rowOf(menuTag);
    return row ? row->title : "";
}

int MainFrame::pageOfMenu(int menuTag) {
    // The menu icons and the pages are children of the same frame, so each pair needs two
    // different tags. 0 means that the tag is not a menu entry.
    switch (menuTag) {
        case TAG_MENU_SHOP:
            return TAG_SHOP_PAGE;
        case TAG_MENU_SETTING:
            return TAG_SETTING_PAGE;
        case TAG_MENU_PUB:
            return TAG_PUB_PAGE;
        case TAG_MENU_MAP:
            return TAG_MAP_PAGE;
        case TAG_MENU_QUEST:
            return TAG_QUEST_PAGE;
        default:
            return 0;
    }
}

int MainFrame::menuOfPage(int pageTag) {
    // Searches pageOfMenu() instead of keeping a second table, so the two directions cannot
    // disagree. 0 means that no menu entry leads to the page.
    for (int menu : menuOrder())
        if (pageOfMenu(menu) == pageTag) return menu;
    return 0;
}

std::string MainFrame::menuImage(int menuTag, bool on) {
    const char* word = nullptr;
    switch (menuTag) {
        case TAG_MENU_SHOP:
            word = "shop";
            break;
        case TAG_MENU_SETTING:
            word = "setting";
            break;
        case TAG_MENU_PUB:
            word = "pub";
            break;
        case TAG_MENU_MAP:
            word = "map";
            break;
        case TAG_MENU_QUEST:
            word = "quest";
            break;
        default:
            // Leaves before word is used, which is still null here.
            return "";
    }
    // The selected shop icon, for example, becomes "mainframe/shop_on.png".
    return std::string("mainframe/") + word + (on ? "_on.png" : "_off.png");
}

float MainFrame::pageStartX(int pageTag, float width) {
    // The places are relative to the pub, which starts in view. On a screen 1080 wide the shop
    // stands at -2160, the deck setting at -1080, the quests at 1080 and the map at 2160.
    switch (pageTag) {
        case TAG_SHOP_PAGE:
            return -2 * width;
        case TAG_SETTING_PAGE:
            return -width;
        case TAG_PUB_PAGE:
            return 0;
        case TAG_QUEST_PAGE:
            return width;
        case TAG_MAP_PAGE:
            return 2 * width;
        default:
            return 0;
    }
}

// ---- Creation -----------------------------------------------------------------

const std::vector<MainFrame::FontUse>& MainFrame::getFontsUsed() {
    // A font file and size can come twice with a different third value, as num.otf at 55 does with
    // 0 and with 2, and each combination is its own entry. The list is built on the first call and
    // handed out by reference afterwards.
    static const std::vector<FontUse> fonts = {
        {"fonts/num.otf", 60, 0},  {"fonts/bold.otf", 55, 0}, {"fonts/bold.otf", 35, 0},
        {"fonts/num.otf", 70, 0},  {"fonts/num.otf", 55, 0},  {"fonts/bold.otf", 60, 0},
        {"fonts/thin.otf", 38, 0}, {"fonts/num.otf", 38, 0},  {"fonts/num.otf", 37, 0},
        {"fonts/num.otf", 42, 0},  {"fonts/bold.otf", 32, 0}, {"fonts/bold.otf", 22, 0},
        {"fonts/num.otf", 65, 0},  {"fonts/num.otf", 50, 0},  {"fonts/bold.otf", 45, 0},
        {"fonts/bold.otf", 69, 0}, {"fonts/bold.otf", 41, 0}, {"fonts/num.otf", 41, 0},
        {"fonts/bold.otf", 44, 0}, {"fonts/thin.otf", 30, 0}, {"fonts/bold.otf", 40, 0},
        {"fonts/bold.otf", 72, 0}, {"fonts/thin.otf", 40, 0}, {"fonts/bold.otf", 70, 0},
        {"fonts/bold.otf", 48, 0}, {"fonts/bold.otf", 75, 0}, {"fonts/num.otf", 40, 0},
        {"fonts/bold.otf", 43, 0}, {"fonts/bold.otf", 37, 0}, {"fonts/num.otf", 55, 2},
        {"fonts/num.otf", 38, 2},  {"fonts/num.otf", 37, 2},  {"fonts/num.otf", 42, 2},
        {"fonts/bold.otf", 32, 2}, {"fonts/bold.otf", 22, 2}, {"fonts/num.otf", 65, 4},
        {"fonts/num.otf", 40, 2},  {"fonts/bold.otf", 37, 4},
    };
    return fonts;
}

eng::RefPtr<eng::Scene> MainFrame::createScene(int menuTag) {
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::RefPtr<MainFrame> frame = create();
    if (!scene || !frame) return nullptr;
    scene->addChild(frame, 0, TAG);
    // pageStartX() already puts the pub in view, so only another menu needs the jump. The jump
    // moves without a slide, so the scene opens on the wanted page. bringLessonPage() runs after
    // it and so starts from that page.
    if (menuTag != TAG_MENU_PUB) frame->jumpToMenu(menuTag);
    frame->bringLessonPage();
    return scene;
}

eng::RefPtr<MainFrame> MainFrame::create() {
    eng::RefPtr<MainFrame> frame(new MainFrame());
    // init() builds everything, so a frame that fails halfway is dropped here and the caller gets
    // null.
    if (!frame->init()) return nullptr;
    return frame;
}

MainFrame::~MainFrame() {
    touchListener_ = nullptr;
    keyListener_ = nullptr;
    // Has to run in this body, while the frame's children still hang on it; the base class takes
    // over only after it ends.
    letGoOfTheAccountsNodes();
    GameManager::releaseBranchChild(this);
}

void MainFrame::letGoOfTheAccountsNodes() {
    // The cards, packs and gear on the pages belong to the account and go on
    // into the next scene (the run takes the deck): they leave the pages
    // whole, before the pages' own pictures are cleaned up.
    // After a data reset the account the town was built on is gone.
    if (!account_ || account_ != Account::peekInstance()) return;
    // Only from this frame's pages: another scene may show them already.
    auto letGo = [this](eng::Node* node) {
        // A node without a parent is shown nowhere, so there is nothing to detach.
        if (!node || !node->getParent()) return;
        // Climbs from the direct parent to the root, because a card may sit several nodes deep in
        // a page. Only when this frame is met on the way does the node leave its parent; a node
        // under another scene's tree stays there.
        for (eng::Node* up = node->getParent(); up; up = up->getParent())
            if (up == this) {
                node->detachFromParent();
                return;
            }
    };
    for (const eng::RefPtr<RegionClass>& region : account_->getRegions()) {
        if (!region) continue;
        // The lists are walked through pointers, so none of them is copied. A card that stands in
        // more than one list is no trouble: after the first detach it has no parent, and letGo()
        // returns at once.
        for (auto* list : {&region->getDeck(), &region->getGearCards(), &region->getSkillCards(),
                           &region->getToolCards(), &region->getFoodCards()})
            for (const eng::RefPtr<Card>& card : *list) letGo(card.get());
        letGo(region->getLeftHand());
        letGo(region->getRightHand());
        for (Gear* worn : region->getWornGear()) letGo(worn);
    }
    for (const eng::RefPtr<Card>& card : account_->getInventoryCards()) letGo(card.get());
    for (const eng::RefPtr<CardPack>& pack : account_->getCardPacks()) letGo(pack.get());
    for (const eng::RefPtr<GearPack>& pack : account_->getGearPacks()) letGo(pack.get());
    for (const eng::RefPtr<Gear>& gear : account_->getInventoryGears()) letGo(gear.get());
}

bool MainFrame::init() {
    if (!Layer::init()) return false;
    // The short circuit keeps the order: the pages are built from account_, which initData() sets,
    // and initUI() looks up the pub and deck pages that initBG() has added. A failure in any of
    // them makes create() return null.
    if (!initData() || !initBG() || !initUI()) return false;
    // A lesson due (the town tour, or the lessons after the guide dungeon) starts at once.
    tutorial_ = std::make_unique<TownTutorial>(this, account_);
    // Both calls must give 0 or more, and the step is read only after the data has been set up.
    if (tutorial_->initTutorialData() >= 0 && tutorial_->getTutorialStep() >= 0) tutorial_->updateTalkGuide();

    // Both listeners are only made here; onEnter() registers them and onExit() removes them, so
    // one pair serves every time the frame comes on screen.
    touchListener_ = eng::TouchListener::create();
    touchListener_->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    touchListener_->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
    keyListener_ = eng::KeyListener::create();
    keyListener_->onKeyReleased = [this](eng::KeyCode key, eng::Event* e) { onKeyReleased(key, e); };
    // A long press, a right click or the pointer resting on a card or gear
    // opens its detail view (not during a lesson, which leads every touch).
    DetailPicker::attach(this, [this] { return !checkTutorialMode(); });
    // In a window smaller than the frame every picture is drawn from a copy
    // at the view's scale; the labels of the five pages get theirs a few a
    // frame from now on, so that neither this frame nor the first slide onto
    // a page makes them all.
    float scale = eng::Director::getInstance()->getTextureCache()->getPictureScale();
    // At a scale of 0.5 the labels get copies, while at 0.97 they are left as they are. A scale of
    // 0 is passed over as well.
    if (scale > 0.0f && scale < 0.95f) {
        labelCopies_.collect(this, scale);
        schedule(
            [this](float) {
                // Called each frame with its share of milliseconds; once prepare() returns false,
                // the callback takes itself off the schedule.
                if (!labelCopies_.prepare(kLabelCopyMs)) unschedule(kLabelCopiesKey);
            },
            0.0f, kLabelCopiesKey);
    }
    // Subscribed last, when the labels and pages that the notices refresh are in place.
    accountChanges_ = AccountNotice::subscribe([this](AccountChange change) { onAccountChange(change); });
    return true;
}

void MainFrame::onAccountChange(AccountChange change) {
    // The pages stay children of the frame while out of view, so they are refreshed here no matter
    // which one is shown, and sliding to a page needs no update of its own.
    switch (change) {
        case AccountChange::CURRENCIES:
            updateGold();
            updateDiamond();
            updateDust();
            break;
        case AccountChange::INVENTORY:
            // New goods show in the deck lists, on the pack table and in the gear bag.
            if (DeckSettingPage* deck = getDeckPage()) deck->updateInventoryCard();
            // The pack table and the gear screen belong to the pub and may be absent, so each is
            // tested by itself.
            if (PubPage* pub = getPubPage()) {
                if (PackTableLayer* table = pub->getPackTable()) table->updateInventoryCardPack();
                if (GearLayer* gear = pub->getGearScreen()) gear->refreshInventory();
            }
            break;
        case AccountChange::CARD_COUNTS:
            if (DeckSettingPage* deck = getDeckPage()) deck->updateToolCardCount(0);
            break;
        case AccountChange::FIELD_MAP:
            break;  // the map page listens itself
    }
}

// The listeners have a fixed priority, so they hear input only while the
// frame is on screen: from entering to leaving.
void MainFrame::onEnter() {
    Layer::onEnter();
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(touchListener_, 1);
    dispatcher->addEventListenerWithFixedPriority(keyListener_, 1);
}

void MainFrame::stopTouches() {
    // Only touches stop; the back key still works. The listener comes back when onEnter() runs
    // again.
    eng::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_.get());
    // The end of a touch still held down will not arrive any more, so it is forgotten here.
    touchId_ = -1;
}

void MainFrame::stopForReset() {
    // Goes further than stopTouches(): the back key falls silent too, and the callbacks scheduled
    // on the pages stop, so that no page timer works on account data during the reset.
    stopTouches();
    eng::Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener_.get());
    for (int page : {TAG_SHOP_PAGE, TAG_SETTING_PAGE, TAG_PUB_PAGE, TAG_QUEST_PAGE, TAG_MAP_PAGE})
        if (eng::Node* node = getChildByTag(page)) node->unscheduleAllCallbacks();
}

void MainFrame::onExit() {
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->removeEventListener(touchListener_.get());
    dispatcher->removeEventListener(keyListener_.get());
    // A finger down while the frame leaves will never report its end here. Without this line
    // onTouchBegan() would take it for a first finger and refuse every touch after the next
    // onEnter().
    touchId_ = -1;
    Layer::onExit();
}

bool MainFrame::initData() {
    // Kept for the life of the frame; letGoOfTheAccountsNodes() later compares this pointer with
    // the current instance before it uses it.
    account_ = Account::getInstance();
    account_->setGameState(STATE_MAINFRAME);
    musicPath_ = "bgm/ready.mp3";
    return true;
}

bool MainFrame::initBG() {
    eng::Size win = eng::Director::getInstance()->getWinSize();
    struct PageSlot {
        int tag;
        // A pointer to a member function, so that one loop can build, check, place and tag every
        // page.
        eng::RefPtr<eng::Node> (MainFrame::*build)();
    };
    const PageSlot slots[] = {
        {TAG_SHOP_PAGE, &MainFrame::createShopPage}, {TAG_SETTING_PAGE, &MainFrame::createSettingPage},
        {TAG_PUB_PAGE, &MainFrame::createPubPage},   {TAG_QUEST_PAGE, &MainFrame::createQuestPage},
        {TAG_MAP_PAGE, &MainFrame::createMapPage},
    };
    for (const PageSlot& slot : slots) {
        eng::RefPtr<eng::Node> page = (this->*slot.build)();
        if (!page) {
            // One page that cannot be built stops the whole town. The shop and map builders
            // therefore fall back on an EmptyPage, while the other three pass their null on to
            // here.
            eng::log("Town page %d could not be built", slot.tag);
            return false;
        }
        page->setPosition(pageStartX(slot.tag, win.width), 0);
        // The tag is how the rest of the class finds the page again; no pointer to it is kept.
        addChild(page, 0, slot.tag);
    }
    float revision = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    eng::RefPtr<eng::Sprite> title = eng::Sprite::create("mainframe/title.png");
    eng::RefPtr<eng::Sprite> panel = eng::Sprite::create("mainframe/panel.png");
    if (!title || !panel) return false;
    title->setAnchorPoint(eng::Vec2(0, 1));
    // revision lowers everything that hangs on the upper edge by the same amount, here and in
    // initUI(), so the title picture, labels and settings button stay in line.
    title->setPosition(0, win.height - revision);
    addChild(title, 2);
    panel->setAnchorPoint(eng::Vec2(0, 0));
    panel->setPosition(0, 0);
    // The layers from back to front are the pages at 0, this panel at 1, the title picture at 2,
    // and the icons, labels and settings button at 3. Sliding pages thus pass behind the menu.
    addChild(panel, 1);

    // Whatever the previous scene was playing ends before the town's music starts.
    if (eng::AudioEngine::isBackgroundMusicPlaying()) eng::AudioEngine::stopBackgroundMusic(false);
    eng::AudioEngine::setBackgroundMusicVolume(0.35f);
    SettingOption::getInstance()->playBackgroundMusic(musicPath_, true);
    return true;
}

bool MainFrame::initUI() {
    eng::Size win = eng::Director::getInstance()->getWinSize();
    float revision = static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    for (int menu : menuOrder()) {
        bool on = menu == currentMenu_;
        eng::RefPtr<eng::Sprite> icon = eng::Sprite::create(menuImage(menu, on));
        if (!icon) return false;
        // Only the selected icon stands raised. touchMenu() later moves icons by ICON_RISE up or
        // down from where they are, so this starting height has to be right.
        icon->setPosition(static_cast<float>(menuIconX(currentMenu_, menu)), ICON_Y + (on ? ICON_RISE : 0));
        // The menu tag doubles as the child tag, which lets touchMenu() go from a hit icon
        // straight to its page.
        addChild(icon, 3, menu);
    }
    eng::RefPtr<eng::Label> title = eng::Label::createWithTTF(pageTitle(currentMenu_), kBold, 75);
    if (!title) return false;
    title->setAnchorPoint(eng::Vec2(0, 0.5f));
    title->setPosition(win.width / 20, win.height - 60 - revision);
    addChild(title, 3, TAG_TITLE);

    eng::RefPtr<eng::Label> gold = eng::Label::createWithTTF(std::to_string(account_->getGold()), kNumber, 55,
                                                             eng::Size(), eng::TextHAlignment::RIGHT);
    eng::RefPtr<eng::Label> diamond = eng::Label::createWithTTF(
        std::to_string(account_->getDiamond()), kNumber, 55, eng::Size(), eng::TextHAlignment::RIGHT);
    eng::RefPtr<eng::Sprite> coin = eng::Sprite::create("mainframe/coin.png");
    eng::RefPtr<eng::Sprite> gem = eng::Sprite::create("mainframe/diamond.png");
    if (!gold || !diamond || !coin || !gem) return false;
    // Anchored at the right edge, so a longer amount grows to the left and never runs into the
    // coin at 920.
    gold->setAnchorPoint(eng::Vec2(1, 0.5f));
    gold->setPosition(880, win.height - 34 - revision);
    addChild(gold, 3, TAG_GOLD);
    coin->setPosition(920, win.height - 34 - revision);
    addChild(coin, 3);
    diamond->setAnchorPoint(eng::Vec2(1, 0.5f));
    diamond->setPosition(880, win.height - 84 - revision);
    addChild(diamond, 3, TAG_DIAMOND);
    gem->setPosition(920, win.height - 84 - revision);
    addChild(gem, 3);

    eng::RefPtr<eng::Button> setting = eng::Button::create("ui/setting.png");
    if (!setting) return false;
    setting->setAnchorPoint(eng::Vec2(1, 1));
    setting->setPosition(win.width - 20, win.height - revision);
    setting->setPressedActionEnabled(true);
    setting->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        // Only a release on the button opens the settings, not the press or a move.
        if (type == eng::Button::TouchEventType::ENDED) openSettings();
    });
    addChild(setting, 3);
    settingButton_ = setting;
    // Possible only now, as both pages are looked up among the children that initBG() added.
    if (PubPage* pub = getPubPage()) pub->drawCharacter();
    if (DeckSettingPage* deck = getDeckPage()) deck->updateInventoryCard();
    return true;
}

// ---- Page slots ------------------------------------------------------------------
// A screen that is built plugs in here: create it in its slot and forward its
// touches from its touchBegan...Layer below.

eng::RefPtr<eng::Node> MainFrame::createSettingPage() {
    return DeckSettingPage::create(account_);
}

DeckSettingPage* MainFrame::getDeckPage() const {
    // Gives null until initBG() has added the page, so callers test the result.
    return getChildByTag<DeckSettingPage>(TAG_SETTING_PAGE);
}

eng::RefPtr<eng::Node> MainFrame::createShopPage() {
    // If the shop cannot be made, an empty page takes its place in the row under the same tag.
    // Code that needs the shop therefore casts and tests the page each time.
    if (eng::RefPtr<ShopLayer> shop = ShopLayer::create()) return shop;
    eng::log("No shop page");
    return EmptyPage::create(pageTitle(TAG_MENU_SHOP));
}

eng::RefPtr<eng::Node> MainFrame::createQuestPage() {
    eng::RefPtr<QuestLayer> page = QuestLayer::create();
    if (!page) return nullptr;
    // Plays a touch on the map icon, which stands at x 972 in every row of the table except the
    // map's own. Going through touchMenu() brings the title, the icons and the refusal during a
    // slide along with it.
    page->setMapOpener([this] { touchMenu(eng::Vec2(972, ICON_Y)); });
    return page;
}

eng::RefPtr<eng::Node> MainFrame::createMapPage() {
    // The map of the account's first field map.
    std::vector<eng::RefPtr<FieldMap>>& maps = account_->getFieldMaps();
    // Tests the list, then its first entry, then the layer made from it; a miss at any of them
    // leads to the empty page below.
    if (!maps.empty() && maps.front())
        if (eng::RefPtr<MapLayer> map = MapLayer::create(maps.front().get())) return map;
    eng::log("No field map for the map page");
    return EmptyPage::create(pageTitle(TAG_MENU_MAP));
}

bool MainFrame::touchBeganShopLayer(const eng::Vec2& point) {
    auto* shop = dynamic_cast<ShopLayer*>(getChildByTag(TAG_SHOP_PAGE));
    if (!shop) return false;
    shop->touchBegan(point);
    // The frame keeps the touch only if the shop has something selected after it; otherwise the
    // shop hears no move and no end.
    return shop->getSelected() != nullptr;
}

void MainFrame::touchBeganMapLayer(const eng::Vec2& point) {
    // Returns nothing, and onTouchBegan() leaves the touch unclaimed: the frame passes the map the
    // beginning of a touch but never its moves or its end.
    if (auto* map = dynamic_cast<MapLayer*>(getChildByTag(TAG_MAP_PAGE))) map->touchBegan(point);
}

void MainFrame::touchBeganQuestLayer(const eng::Vec2& point) {
    // The quest page gets the point in its own space, unlike the shop, deck, pub and map pages,
    // which receive the screen point.
    if (auto* page = getChildByTag<QuestLayer>(TAG_QUEST_PAGE))
        page->touchBegan(page->convertToNodeSpace(point));
}

// ---- The pub page ------------------------------------------------------------------

eng::RefPtr<eng::Node> MainFrame::createPubPage() {
    eng::RefPtr<PubPage> pub = PubPage::create(account_, this);
    if (!pub) return nullptr;
    // The three hooks are matched by position, so their order must not change. Each looks up the
    // deck page when it is called, so no pointer is kept and a missing page is simply skipped.
    pub->setTownHooks({[this] {
                           if (DeckSettingPage* deck = getDeckPage()) deck->updateInventoryCard();
                       },
                       [this] {
                           if (DeckSettingPage* deck = getDeckPage()) deck->releaseDeckCard();
                       },
                       [this] {
                           updateGold();
                           if (DeckSettingPage* deck = getDeckPage()) deck->updateToolCardCount(0);
                       }});
    return pub;
}

PubPage* MainFrame::getPubPage() const {
    return getChildByTag<PubPage>(TAG_PUB_PAGE);
}

bool MainFrame::isOpen(int tag) const {
    // An overlay may hang on the frame itself or beside it on the scene, so both are searched.
    if (getChildByTag(tag)) return true;
    eng::Node* parent = getParent();
    return parent && parent->getChildByTag(tag);
}

// ---- Menu and page sliding ---------------------------------------------------------

bool MainFrame::isAnyPageAnimating() const {
    for (int menu : menuOrder()) {
        eng::Node* page = getChildByTag(pageOfMenu(menu));
        // One moving page is enough. Touches and menu changes are both held back by this until the
        // slide is over.
        if (page && page->getNumberOfRunningActions() > 0) return true;
    }
    return false;
}

bool MainFrame::touchMenu(const eng::Vec2& point) {
    for (int menu : menuOrder()) {
        eng::Node* icon = getChildByTag(menu);
        // An icon that was not hit passes the touch on to the next one; false is returned only
        // when none of the five was hit.
        if (!hits(icon, point)) continue;
        // The page is already shown, but the touch is still spent, so the page under the icon does
        // not get it.
        if (menu == currentMenu_) return true;
        if (isAnyPageAnimating()) return true;  // still sliding: the touch is spent
        int target = pageOfMenu(menu);
        eng::Node* targetPage = getChildByTag(target);
        if (!targetPage) {
            eng::log("Page tag %d is not one of the five", target);
            return true;
        }
        // The old icon is found through currentMenu_, so it has to be put out before that field
        // changes below. Its height drops by exactly the rise it was given when it was selected.
        if (auto* old = getChildByTag<eng::Sprite>(currentMenu_)) {
            old->setTexture(menuImage(currentMenu_, false));
            old->setPositionY(old->getPositionY() - ICON_RISE);
        }
        if (auto* now = dynamic_cast<eng::Sprite*>(icon)) {
            now->setTexture(menuImage(menu, true));
            now->setPositionY(now->getPositionY() + ICON_RISE);
        }
        currentMenu_ = menu;
        for (int m : menuOrder())
            if (eng::Node* each = getChildByTag(m))
                each->setPositionX(static_cast<float>(menuIconX(menu, m)));
        if (auto* title = getChildByTag<eng::Label>(TAG_TITLE)) title->setString(pageTitle(menu));
        // The distance that brings the target to x 0, applied to all pages so that their spacing
        // stays. From the pub to the map at width 1080 the shift is -2160: the map ends at 0, the
        // pub at -2160. It is right only for pages at rest, which the animation check above
        // ensures.
        float shift = -targetPage->getPositionX();
        for (int m : menuOrder())
            if (eng::Node* page = getChildByTag(pageOfMenu(m)))
                page->runAction(eng::MoveBy::create(SLIDE_SECONDS, eng::Vec2(shift, 0)));
        // Set at once, while the slide is still running; the animation check in onTouchBegan()
        // keeps touches from the new page until it stands still.
        currentPage_ = target;
        return true;
    }
    return false;
}

void MainFrame::jumpToMenu(int menuTag) {
    int target = pageOfMenu(menuTag);
    eng::Node* targetPage = getChildByTag(target);
    // Jumping to the shown menu would change nothing, and a missing page leaves the icons and
    // title as they were.
    if (!targetPage || menuTag == currentMenu_) return;
    if (auto* old = getChildByTag<eng::Sprite>(currentMenu_)) {
        old->setTexture(menuImage(currentMenu_, false));
        // Fixed heights here instead of a step up or down, so the icons end right wherever they
        // stood.
        old->setPositionY(ICON_Y);
    }
    if (auto* now = getChildByTag<eng::Sprite>(menuTag)) {
        now->setTexture(menuImage(menuTag, true));
        now->setPositionY(ICON_Y + ICON_RISE);
    }
    currentMenu_ = menuTag;
    for (int m : menuOrder())
        if (eng::Node* each = getChildByTag(m)) each->setPositionX(static_cast<float>(menuIconX(menuTag, m)));
    if (auto* title = getChildByTag<eng::Label>(TAG_TITLE)) title->setString(pageTitle(menuTag));
    // The same shift as in touchMenu(), but set directly: no action runs, so the pages can take
    // touches straight away.
    float shift = -targetPage->getPositionX();
    for (int m : menuOrder())
        if (eng::Node* page = getChildByTag(pageOfMenu(m))) page->setPositionX(page->getPositionX() + shift);
    currentPage_ = target;
}

// ---- Touch routing ------------------------------------------------------------------

bool MainFrame::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    eng::Vec2 point = touch->getLocation();
    eng::log("X : %f, Y : %f", point.x, point.y);
    // One finger at a time: a second one is ignored while the first is down.
    if (touchId_ != -1) return false;
    // An action on the frame itself, as opposed to one on a page, also blocks input.
    if (getNumberOfRunningActions() > 0) return false;
    // An overlay over the town (a talk, the settings, a detail view, a
    // pop-up) takes its touches itself: the frame hears none while one is
    // open, and neither does a lesson running under it.
    for (int overlay : {TAG_TALK_GUIDE, TAG_STORY_TALK, TAG_SETTINGS, TAG_DETAIL_VIEW, TAG_DETAIL_POPUP,
                        TAG_QUEST_POPUP, TAG_QUESTION})
        if (isOpen(overlay)) return false;
    // While a lesson runs, it decides what a touch may do.
    if (checkTutorialMode()) {
        // The lesson may refuse the touch, and then no page gets it either. If it accepts, the
        // touch is held like a page's, and the moves and the end go to the lesson while it runs.
        if (!tutorial_->touchBegan(point)) return false;
        touchId_ = touch->getId();
        touchBeganAt_ = point;
        return true;
    }
    // Pages that slide and screens that open or close take no touch.
    if (isAnyPageAnimating()) return false;
    // The menu comes before the page, as its icons lie over it. False is returned although the
    // touch was used, because a menu touch has no moves or end to follow.
    if (touchMenu(point)) {
        eng::log("Menu Touched!");
        return false;
    }
    if (PubPage* pub = getPubPage())
        if (pub->isFading()) return false;
    // The touch is the frame's only when the page took it: the end of a
    // touch whose beginning was refused reaches no one.
    bool taken = false;
    switch (currentPage_) {
        case TAG_SHOP_PAGE:
            eng::log("SHOP LAYER TOUCHED!");
            taken = touchBeganShopLayer(point);
            break;
        case TAG_SETTING_PAGE:
            eng::log("SETTING LAYER TOUCHED!");
            // The shown page alone decides whether the touch is held; a page that is not there
            // leaves taken false.
            if (DeckSettingPage* deck = getDeckPage()) taken = deck->touchBegan(point);
            break;
        case TAG_PUB_PAGE:
            eng::log("PUB LAYER TOUCHED!");
            if (PubPage* pub = getPubPage()) taken = pub->touchBegan(point);
            break;
        case TAG_MAP_PAGE:
            eng::log("MAP LAYER TOUCHED!");
            touchBeganMapLayer(point);
            break;
        case TAG_QUEST_PAGE:
            eng::log("QUEST LAYER TOUCHED!");
            touchBeganQuestLayer(point);
            break;
        default:
            eng::log("Touched a page that is none of the five : %d", currentPage_);
            break;
    }
    if (!taken) return false;
    // Remembered only from here on, when the touch is accepted. A refused touch must leave -1
    // behind, or the next finger would be turned away.
    touchId_ = touch->getId();
    touchBeganAt_ = point;
    return true;
}

void MainFrame::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    // Moves of any finger other than the accepted one are dropped.
    if (touch->getId() != touchId_) return;
    eng::Vec2 point = touch->getLocation();
    // Asked anew for each event, so a lesson that starts or ends during a touch changes who hears
    // the rest of it.
    if (checkTutorialMode()) {
        tutorial_->touchMoved(point);
        return;
    }
    switch (currentPage_) {
        case TAG_SHOP_PAGE:
            if (auto* shop = dynamic_cast<ShopLayer*>(getChildByTag(TAG_SHOP_PAGE))) shop->touchMoved(point);
            break;
        case TAG_SETTING_PAGE:
            if (DeckSettingPage* deck = getDeckPage()) deck->touchMoved(point);
            break;
        case TAG_PUB_PAGE:
            if (PubPage* pub = getPubPage()) pub->touchMoved(point);
            break;
        // The map and quest pages never let the frame hold a touch, so they have no case here, nor
        // in onTouchEnded().
        default:
            break;
    }
}

void MainFrame::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    if (touch->getId() != touchId_) return;
    // Freed before the release is handed on, so the frame is ready for the next finger whatever
    // the page or lesson does with it, the early return included.
    touchId_ = -1;
    eng::Vec2 point = touch->getLocation();
    if (checkTutorialMode()) {
        tutorial_->touchEnded(point);
        return;
    }
    switch (currentPage_) {
        case TAG_SHOP_PAGE:
            if (auto* shop = dynamic_cast<ShopLayer*>(getChildByTag(TAG_SHOP_PAGE))) shop->touchEnded(point);
            break;
        case TAG_SETTING_PAGE:
            if (DeckSettingPage* deck = getDeckPage()) deck->touchEnded(point);
            break;
        case TAG_PUB_PAGE:
            if (PubPage* pub = getPubPage()) pub->touchEnded(point);
            break;
        default:
            break;
    }
}

// A touch the system takes away ends as a drop outside every zone: whatever
// is held goes back where it came from.
void MainFrame::onTouchCancelled(eng::Touch* touch, eng::Event* /*event*/) {
    if (touch->getId() != touchId_) return;
    touchId_ = -1;
    if (checkTutorialMode()) {
        // Far below every drop zone: what the lesson holds goes back.
        tutorial_->touchEnded(eng::Vec2(touchBeganAt_.x, -10000));
        return;
    }
    if (currentPage_ == TAG_SHOP_PAGE) {
        // Each page has its own way to give up a touch: touchCancelled() for the shop,
        // cancelTouch() for the pub and cancelSelection() for the deck. The map and quest pages
        // hold no touch and need none.
        if (auto* shop = dynamic_cast<ShopLayer*>(getChildByTag(TAG_SHOP_PAGE))) shop->touchCancelled();
        return;
    }
    if (currentPage_ == TAG_PUB_PAGE) {
        if (PubPage* pub = getPubPage()) pub->cancelTouch();
    } else if (currentPage_ == TAG_SETTING_PAGE) {
        if (DeckSettingPage* deck = getDeckPage()) deck->cancelSelection();
    }
}

// ---- Back key, settings, currencies ---------------------------------------------------

void MainFrame::onKeyReleased(eng::KeyCode key, eng::Event* /*event*/) {
    if (key != eng::KeyCode::BACK) return;
    // Whatever stands open under the question's tag (the exit question, a
    // pop-up, the help pages opened from the settings) is closed first, so
    // that a second question never opens over the first.
    for (const eng::RefPtr<eng::Node>& child : getChildren()) {
        // Only the first child with the tag is dealt with, and the key is spent on it even when it
        // is neither a PopupLayer nor a BattleGuide.
        if (child->getTag() != TAG_QUESTION) continue;
        if (auto* question = dynamic_cast<PopupLayer*>(child.get())) question->closeLayer();
        if (auto* guide = dynamic_cast<BattleGuide*>(child.get())) guide->close();
        return;
    }
    // During a story talk the key is the talk's: it completes or turns its
    // line, and no exit question opens behind the scene.
    if (auto* talk = getChildByTag<TalkLayer>(TalkLayer::TAG_ON_TOWN)) {
        // A talk that is already ending gets no more input, yet the key is still used up and does
        // not fall through to the exit question.
        if (!talk->isEnding()) talk->onBackKey();
        return;
    }
    askExit();
}

// The director is ended only from the pop-up's callback, so the back key alone never quits.
void MainFrame::askExit() {
    // Above whatever stands open, a lesson's guide talk too (see PopupLayer::showOn).
    PopupLayer::showOn(
        this, [] { eng::Director::getInstance()->end(); }, nullptr, POPUP_CONFIRM, "Do you want to exit?");
}

void MainFrame::openSettings() {
    // One settings layer at a time: a second press on the button while it is open does nothing.
    if (getChildByTag(TAG_SETTINGS)) return;
    SettingLayer::showOn(this);
}

// ---- The lessons ------------------------------------------------------------------------

bool MainFrame::checkTutorialMode() const {
    // tutorial_ is made in init() after the pages and the UI, so until then this answers false and
    // the town counts as being without a lesson. The methods below test the pointer for the same
    // reason.
    return tutorial_ && tutorial_->checkTutorialMode();
}

eng::RefPtr<eng::Node> MainFrame::createTutorialQuestPanel(Quest* quest) {
    // Null tells the caller that there is no lesson panel to show for the quest.
    return tutorial_ ? tutorial_->createTutorialQuestPanel(quest) : nullptr;
}

void MainFrame::nextTutorialStep() {
    if (tutorial_) tutorial_->nextTutorialStep();
}

void MainFrame::bringLessonPage() {
    if (tutorial_) tutorial_->bringLessonPage();
}

void MainFrame::updateGold() {
    // Finds the label by its tag and does nothing when there is none, so a call before initUI()
    // has placed it is harmless. The amount is read from the account each time; the frame keeps no
    // copy that could fall behind.
    if (auto* label = getChildByTag<eng::Label>(TAG_GOLD))
        label->setString(std::to_string(account_->getGold()));
}

void MainFrame::updateDiamond() {
    if (auto* label = getChildByTag<eng::Label>(TAG_DIAMOND))
        label->setString(std::to_string(account_->getDiamond()));
}

void MainFrame::updateDust() {
    // The frame has no dust label, so the shop is told to redraw its own. When an empty page
    // stands in the shop's place, the cast gives null and nothing happens.
    if (auto* shop = dynamic_cast<ShopLayer*>(getChildByTag(TAG_SHOP_PAGE))) shop->updateDust();
}
