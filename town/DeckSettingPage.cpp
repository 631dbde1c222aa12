/*
 * Builds the deck-setting page and keeps its grid, deck row, tabs and counters in step with the
 * account's cards. initWithAccount makes the fixed nodes, and updateInventoryCard then sorts the
 * usable inventory cards into the page's own lists, lays them out and shows the current tab.
 * Touches go to the auto button, to the drag or to a tab, and a finished move is shown through
 * layAfterMove or autoSetting. The methods share currentTab_, the page counters and those lists.
 * The last page must be refreshed before setEnabledPageButton, which may change the current page,
 * and the page label comes after both.
 */
#include "town/DeckSettingPage.h"

#include "ads/AdsManager.h"
#include "app/GameManager.h"
#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "town/AutoDeck.h"
#include "town/DeckMove.h"
#include "town/DeckTotals.h"
#include "town/DetailLayer.h"

#include "engine/Actions.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/MouseWheel.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kBold = "fonts/bold.otf";
const char* const kNumber = "fonts/num.otf";

// The order is also the order on screen: initWithAccount puts entry i at x = 164 + 251 * i, so
// weapons stand at 164 and food at 917.
const int kTabs[] = {DeckSettingPage::TAB_WEAPON, DeckSettingPage::TAB_SKILL, DeckSettingPage::TAB_TOOL,
                     DeckSettingPage::TAB_FOOD};

const char* tabWord(int tab) {
    switch (tab) {
        case DeckSettingPage::TAB_WEAPON:
            return "weapon";
        case DeckSettingPage::TAB_SKILL:
            return "skill";
        case DeckSettingPage::TAB_TOOL:
            return "action";
        case DeckSettingPage::TAB_FOOD:
            return "food";
        default:
            return "";
    }
}

// Index of a card tab's page counters: weapon 0, skill 1, food 2.
int pageIndex(int tab) {
    switch (tab) {
        case DeckSettingPage::TAB_WEAPON:
            return 0;
        case DeckSettingPage::TAB_SKILL:
            return 1;
        case DeckSettingPage::TAB_FOOD:
            return 2;
        default:
            // The tool tab has no pages. Callers take a negative index to mean that there is
            // nothing to turn, count or label.
            return -1;
    }
}

struct ToolLook {
    const char* picture;
    const char* overlay;
};
// Entry m belongs to the tool with id FIRST_TOOL + m, so the order here must follow the tool ids.
const ToolLook kToolLooks[DeckSettingPage::TOOL_KINDS] = {
    {"tool/digg.png", "card/usable_rock.png"},
    {"tool/torch.png", "card/usable_web.png"},
    {"tool/key.png", "card/usable_chest.png"},
    {"tool/holy_water.png", "card/usable_cup.png"},
};

float revisionHeight() {
    return static_cast<float>(GameManager::getInstance()->getRivisionHeight());
}

// A bounding box is given in the parent's space, so the world point is converted through the
// parent and not through the node itself. Hidden or detached nodes are never hit, which keeps
// controls of another tab from taking a touch.
bool hits(const eng::Node* node, const eng::Vec2& worldPoint) {
    if (!node || !node->isVisible() || !node->getParent()) return false;
    return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(worldPoint));
}

// Compares addresses, so two cards with the same content stay distinct. The result is -1 when the
// item is not in the list.
template <class T>
int indexOf(const std::vector<eng::RefPtr<T>>& list, const T* item) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item) return static_cast<int>(i);
    return -1;
}

template <class T>
bool eraseFrom(std::vector<eng::RefPtr<T>>& list, const T* item) {
    int index = indexOf(list, item);
    if (index < 0) return false;
    list.erase(list.begin() + index);
    return true;
}

}  // namespace

// ---- Rules -------------------------------------------------------------------------

eng::Vec2 DeckSettingPage::gridPosition(int index, int gridRowY) {
    // The index counts through the whole list, not through one page. Four columns and two rows
    // repeat: index 13 is column 1 of row 3, an odd row, so it stands 345 lower, while index 8
    // falls on the same spot as index 0. Cards of different pages therefore share places and must
    // not be visible together.
    float x = deckCardX(index % 4);
    float y = static_cast<float>((index / 4) % 2 == 1 ? gridRowY - 345 : gridRowY);
    return eng::Vec2(x, y);
}

int DeckSettingPage::lastPageOf(int count) {
    if (count <= 0) return 1;
    // Rounds up. With N cards to a page, N cards give (2N - 1) / N = 1 page and N + 1 cards give
    // 2N / N = 2. An empty list still has page 1, so the label never reads "1 / 0".
    return (count + GRID_PAGE_SIZE - 1) / GRID_PAGE_SIZE;
}

bool DeckSettingPage::isOnPage(int index, int page) {
    // Pages count from 1 while indices count from 0: with N cards to a page, page 2 holds the
    // indices N to 2N - 1.
    return (page - 1) * GRID_PAGE_SIZE <= index && index < page * GRID_PAGE_SIZE;
}

int DeckSettingPage::pageAfterRemoval(int page, int lastPage) {
    // Steps back by one page at most, which fits the loss of a last page: page 3 with 2 pages left
    // becomes 2. Page 1 is the floor.
    return page > lastPage ? std::max(1, page - 1) : page;
}

// ---- The page ----------------------------------------------------------------------

eng::RefPtr<DeckSettingPage> DeckSettingPage::create(Account* account) {
    // The result is null when the account is missing or when a required picture, label or button
    // cannot be made, so the caller has to check it.
    eng::RefPtr<DeckSettingPage> page(new DeckSettingPage());
    if (!page->initWithAccount(account)) return nullptr;
    return page;
}

bool DeckSettingPage::initWithAccount(Account* account) {
    if (!account || !eng::Layer::init()) return false;
    account_ = account;
    eng::Size win = eng::Director::getInstance()->getWinSize();
    // Most heights on the page are measured down from this line. With a window 1920 high and a
    // revision height of 0, the deck row lies at 1602 and the upper grid row at 1043.
    float top = win.height - revisionHeight();
    deckRowY_ = static_cast<int>(win.height - 318 - revisionHeight());
    inventoryRowY_ = static_cast<int>(win.height - 877 - revisionHeight());
    eng::Layer* page = this;
    auto add = [page](const std::string& image, float x, float y, int z, int tag,
                      const eng::Vec2& anchor = eng::Vec2(0.5f, 0.5f)) -> eng::Sprite* {
        eng::RefPtr<eng::Sprite> sprite = eng::Sprite::create(image);
        if (!sprite) return nullptr;
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(x, y);
        page->addChild(sprite, z, tag);
        return sprite.get();
    };
    bool ok = add("mainframe/pub_layer_blur.png", 0, 0, 0, -1, eng::Vec2(0, 0));
    // The call stands before "&& ok" so that it still runs after an earlier picture has failed;
    // the other way round, the first failure would skip the rest.
    ok = add("mainframe/setting_panel.png", 0, top - 540, 1, -1, eng::Vec2(0, 0)) && ok;
    // A tab sprite carries its tab value as its tag; touchBegan and settingTabControll find it by
    // that.
    for (int i = 0; i < 4; ++i)
        ok = add(std::string("mainframe/tab_") + tabWord(kTabs[i]) + "_off.png", 164.0f + 251.0f * i,
                 top - 620, 2, kTabs[i]) &&
             ok;
    ok = add("mainframe/setting_inventory.png", 540, top - 1120, 1, TAG_DECK_PANEL) && ok;
    ok = add("mainframe/setting_bottom.png", 540, top - 1430, 1, -1, eng::Vec2(0.5f, 1)) && ok;
    ok = add("mainframe/setting_guide.png", 540, top - 1291, 2, TAG_TOOL_GUIDE) && ok;
    ok = add("mainframe/setting_auto.png", 894, 288, 3, TAG_AUTO) && ok;
    ok = add("mainframe/setting_n.png", 143, 293, 3, TAG_COUNT_CAPTION) && ok;
    if (GameManager::getInstance()->getNotchDesign()) ok = add("mainframe/banner.png", 540, 507, 3, -1) && ok;
    if (!ok) return false;
    // The totals are optional: without them the page is still built. Their four columns are the x
    // positions of the tabs above.
    if (eng::RefPtr<DeckTotals> totals =
            DeckTotals::create({164, 415, 666, 917}, top - 620, eng::Vec2(540, DeckTotals::TOTAL_Y)))
        page->addChild(totals, 5, DeckTotals::TAG);

    eng::RefPtr<eng::Label> count =
        eng::Label::createWithTTF("0", kNumber, 65, eng::Size(), eng::TextHAlignment::RIGHT);
    eng::RefPtr<eng::Label> pageLabel =
        eng::Label::createWithTTF("1 / 1", kNumber, 70, eng::Size(), eng::TextHAlignment::CENTER);
    if (!count || !pageLabel) return false;
    // It stands on the light caption badge: an outline keeps it legible.
    count->enableOutline(eng::Color4B(56, 40, 24, 255), 4);
    // Anchored at its right edge, so a longer number grows to the left and its last digit stays in
    // place.
    count->setAnchorPoint(eng::Vec2(1, 0.5f));
    count->setPosition(170, 285);
    addChild(count, 4, TAG_COUNT_LABEL);
    pageLabel->setPosition(540, top - 1500);
    addChild(pageLabel, 3, TAG_PAGE_LABEL);

    struct PageButton {
        const char* image;
        int tag;
        float x;
        bool next;
    };
    for (const PageButton& b : {PageButton{"mainframe/prev.png", TAG_PREV_PAGE, 164, false},
                                PageButton{"mainframe/next.png", TAG_NEXT_PAGE, 917, true}}) {
        eng::RefPtr<eng::Button> button = eng::Button::create(b.image);
        if (!button) return false;
        button->setPosition(b.x, top - 1480);
        // Copied out because the listener outlives the loop, and b refers to an element of a
        // temporary list.
        bool next = b.next;
        button->addTouchEventListener([this, next](eng::Ref*, eng::Button::TouchEventType type) {
            // Pages do not turn while a card is held, or the grid would change under a drag that
            // remembers where its card came from.
            if (type != eng::Button::TouchEventType::ENDED || drag_.getSelected()) return;
            updateInventoryPaging(next);
        });
        addChild(button, 3, b.tag);
    }
    eng::RefPtr<eng::Button> ad = eng::Button::create("ui/watch_ad.png");
    if (!ad) return false;
    ad->setPosition(775, top - 1437);
    ad->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
        if (type != eng::Button::TouchEventType::ENDED || drag_.getSelected()) return;
        eng::log("으앙 눌러쪙.");
        std::string refused = AdsManager::getInstance()->requestAds(ADS_REFILL, nullptr);
        if (!refused.empty()) showMessage(refused);
    });
    addChild(ad, 3, TAG_AD_BUTTON);

    // The slot and its count label are found again by tool id plus an offset, TAG_TOOL_SLOT or
    // TAG_TOOL_COUNT. Other methods rebuild these tags from a card's reference id, so the two
    // schemes must stay the same.
    for (int m = 0; m < TOOL_KINDS; ++m) {
        eng::RefPtr<CustomSprite> slot = CustomSprite::create("tool/panel.png");
        eng::RefPtr<eng::Sprite> picture = eng::Sprite::create(kToolLooks[m].picture);
        eng::RefPtr<eng::Sprite> overlay = eng::Sprite::create(kToolLooks[m].overlay);
        eng::RefPtr<eng::Label> label =
            eng::Label::createWithTTF("0", kNumber, 50, eng::Size(), eng::TextHAlignment::CENTER);
        if (!slot || !picture || !overlay || !label) return false;
        eng::Size size = slot->getContentSize();
        picture->setPosition(size.width / 2, size.height / 2 + 30);
        slot->addChild(picture, 1);
        overlay->setPosition(size.width / 2, size.height / 2 - 95);
        slot->addChild(overlay, 2);
        // Lets a fade of the slot take its picture and overlay along.
        slot->setCascadeOpacityEnabled(true);
        float x = deckCardX(m);
        slot->setPosition(x, static_cast<float>(inventoryRowY_));
        slot->setOriginLocation(slot->getPosition());
        addChild(slot, 2, FIRST_TOOL + m + TAG_TOOL_SLOT);
        label->setPosition(x, top - 1085);
        addChild(label, 3, FIRST_TOOL + m + TAG_TOOL_COUNT);
    }
    // A notch of the mouse wheel over the inventory grid turns its page as
    // the page buttons do (down: the next page).
    eng::Layer* shown = this;
    setWheelGesture([this, shown](int toward, const eng::Vec2& pointer, eng::Vec2& from, eng::Vec2& to) {
        // The first and last cells of a page are opposite corners of the grid. The last one lies
        // lower, so the minimum and the absolute difference are needed to get a rectangle of
        // positive size, which is then widened by half a card on each side.
        eng::Vec2 first = shown->convertToWorldSpace(gridPosition(0, inventoryRowY_));
        eng::Vec2 last = shown->convertToWorldSpace(gridPosition(GRID_PAGE_SIZE - 1, inventoryRowY_));
        eng::Rect grid(std::min(first.x, last.x) - GRID_HALF_WIDTH,
                       std::min(first.y, last.y) - GRID_HALF_HEIGHT,
                       std::fabs(last.x - first.x) + 2 * GRID_HALF_WIDTH,
                       std::fabs(last.y - first.y) + 2 * GRID_HALF_HEIGHT);
        if (!grid.containsPoint(pointer)) return false;
        return eng::MouseWheel::tapOn(shown->getChildByTag(toward < 0 ? TAG_NEXT_PAGE : TAG_PREV_PAGE), from,
                                      to);
    });
    return true;
}

// Looked up afresh on each call, so a change of the selected adventurer takes effect at once. An
// index outside the list gives null, and callers must expect that.
RegionClass* DeckSettingPage::selectedRegion() const {
    std::vector<eng::RefPtr<RegionClass>>& regions = account_->getRegions();
    int selected = account_->getSelectedCharacter();
    if (selected < 0 || selected >= static_cast<int>(regions.size())) return nullptr;
    return regions[static_cast<size_t>(selected)].get();
}

std::vector<eng::RefPtr<Card>>* DeckSettingPage::listOf(int tab) {
    switch (tab) {
        case TAB_WEAPON:
            return &weaponList_;
        case TAB_SKILL:
            return &skillList_;
        case TAB_TOOL:
            return &toolList_;
        case TAB_FOOD:
            return &foodList_;
        default:
            return nullptr;
    }
}

// Points at the adventurer's own list, not at a copy, so a move made by DeckMove or AutoDeck shows
// here straight away. Null means an unknown tab or no selected adventurer.
std::vector<eng::RefPtr<Card>>* DeckSettingPage::deckOf(int tab) {
    RegionClass* region = selectedRegion();
    if (!region) return nullptr;
    switch (tab) {
        case TAB_WEAPON:
            return &region->getGearCards();
        case TAB_SKILL:
            return &region->getSkillCards();
        case TAB_TOOL:
            return &region->getToolCards();
        case TAB_FOOD:
            return &region->getFoodCards();
        default:
            return nullptr;
    }
}

// Searches the tools that the selected adventurer's class can use, so a stack for other classes
// counts as no stock.
Card* DeckSettingPage::stockOf(int toolId) const {
    for (const eng::RefPtr<Card>& card : toolList_)
        if (card->getRefID() == toolId) return card.get();
    return nullptr;
}

// A tab without pages answers 1, here and in getLastPageOf, so it reads as a single page.
int DeckSettingPage::getPageOf(int tab) const {
    int index = pageIndex(tab);
    return index < 0 ? 1 : page_[index];
}

int DeckSettingPage::getLastPageOf(int tab) const {
    int index = pageIndex(tab);
    return index < 0 ? 1 : lastPage_[index];
}

int DeckSettingPage::getInventoryLastPage(const std::vector<eng::RefPtr<Card>>& list) const {
    return lastPageOf(static_cast<int>(list.size()));
}

bool DeckSettingPage::isVisibilityIndex(int index, int tab) const {
    return isOnPage(index, getPageOf(tab));
}

void DeckSettingPage::showCard(Card* card, bool shown) {
    if (!card) return;
    // Actions stop first, since a running fade or zoom would overwrite the values set below.
    // Opacity and scale are reset because layList can leave a card faded out or half grown. The
    // position is left to the caller.
    card->stopAllActions();
    card->setVisible(shown);
    card->setOpacity(255);
    card->setScale(1.0f);
}

// ---- Rebuilding the page -------------------------------------------------------------

void DeckSettingPage::releaseDeckCard() {
    // Works on the adventurer selected at the time of the call, so it has to run before the
    // selection changes if the old cards are to leave. The decks still hold their references, so
    // the cards outlive the removal.
    RegionClass* region = selectedRegion();
    if (!region) return;
    for (auto* deck : {&region->getGearCards(), &region->getSkillCards(), &region->getToolCards(),
                       &region->getFoodCards()})
        for (const eng::RefPtr<Card>& card : *deck)
            if (card->getParent()) card->removeFromParentAndCleanup(true);
}

// A full rebuild without animation. Gathering comes first because it changes the decks laid out
// below, then the lists are filled, then the pages are clamped, and the tab is shown last because
// it reads all of these.
void DeckSettingPage::updateInventoryCard() {
    // Hands and battle rows back into the decks of their card types.
    DeckMove move(DatabaseManager::getInstance(), account_);
    for (const eng::RefPtr<RegionClass>& region : account_->getRegions()) {
        // This must come before gatherRunCards, which clears the hands; afterwards a card from a
        // hand can no longer be told from one of the row.
        for (Card* hand : {region->getLeftHand(), region->getRightHand()})
            if (hand) hand->selfConstruct();
        for (const eng::RefPtr<Card>& card : move.gatherRunCards(region.get())) {
            if (card->getParent()) card->removeFromParentAndCleanup(true);
            // A run left mid-exchange may have stopped a card half faded,
            // grown, tilted or parked off screen: it comes back plain.
            card->setOpacity(255);
            card->setScale(1.0f);
            card->setRotation(0);
            card->setRotationX(0);
            card->setRotationY(0);
            card->setLocalZOrder(2);
        }
        // Only the selected adventurer's decks stand on the page.
        if (region.get() != selectedRegion()) {
            for (auto* deck : {&region->getGearCards(), &region->getSkillCards(), &region->getToolCards(),
                               &region->getFoodCards()})
                for (const eng::RefPtr<Card>& card : *deck)
                    if (card->getParent() == this) card->removeFromParentAndCleanup(true);
        }
    }
    // With no adventurer selected no card is usable, so the four lists stay empty and the
    // inventory cards leave the page.
    RegionClass* region = selectedRegion();
    weaponList_.clear();
    skillList_.clear();
    foodList_.clear();
    toolList_.clear();
    // Inventory order becomes grid order, so a card's index in these lists decides its page and
    // its place.
    for (const eng::RefPtr<Card>& card : account_->getInventoryCards()) {
        bool usable =
            region && DeckMove::isUsableBy(card->getUsingClass(), static_cast<int>(region->getType()));
        std::vector<eng::RefPtr<Card>>* list = nullptr;
        if (usable) {
            switch (card->getCardType()) {
                case CARD_GEAR:
                    list = &weaponList_;
                    break;
                case CARD_SKILL:
                    list = &skillList_;
                    break;
                case CARD_FOOD:
                    list = &foodList_;
                    break;
                case CARD_TOOL:
                    // A tool stack is listed but leaves list null, so the branch below takes it
                    // off the page: the slot and its count stand for it.
                    toolList_.push_back(card);
                    break;
                default:
                    break;
            }
        }
        if (!list) {
            if (card->getParent() == this) card->removeFromParentAndCleanup(true);
            continue;
        }
        list->push_back(card);
        // A node can have one parent, so a card that still hangs elsewhere is detached before it
        // is added here. A card already on the page is left in place.
        if (card->getParent() != this) {
            if (card->getParent()) card->removeFromParentAndCleanup(true);
            card->setCascadeOpacityEnabled(true);
            addChild(card, 2);
        }
    }
    if (region) {
        for (int tab : kTabs) {
            std::vector<eng::RefPtr<Card>>* deck = deckOf(tab);
            if (!deck) continue;
            for (const eng::RefPtr<Card>& card : *deck) {
                if (card->getParent() != this) {
                    if (card->getParent()) card->removeFromParentAndCleanup(true);
                    card->setCascadeOpacityEnabled(true);
                    addChild(card, 2);
                }
            }
            layDeck(tab, false);
            if (tab != TAB_TOOL) layList(tab, false);
        }
    }
    for (int tab : kTabs) {
        int index = pageIndex(tab);
        std::vector<eng::RefPtr<Card>>* list = listOf(tab);
        if (index < 0 || !list) continue;
        lastPage_[index] = getInventoryLastPage(*list);
        // The list may have shrunk by several pages at once, so this clamps straight to the last
        // one: page 5 of 2 becomes 2. It must precede settingTabControll, which picks the visible
        // cards by page.
        page_[index] = std::min(page_[index], lastPage_[index]);
    }
    settingTabControll(currentTab_);
    updateToolCardCount(0);
}

void DeckSettingPage::layDeck(int tab, bool animate) {
    std::vector<eng::RefPtr<Card>>* deck = deckOf(tab);
    if (!deck) return;
    for (size_t j = 0; j < deck->size(); ++j) {
        Card* card = (*deck)[j].get();
        eng::Vec2 target(deckCardX(static_cast<int>(j)), static_cast<float>(deckRowY_));
        // The origin is the final place even while the card is still moving there. The index in
        // the deck is the column, so a removed card closes the gap.
        card->setOriginLocation(target);
        card->setLocalZOrder(2);
        if (animate) {
            // Without the stop, an earlier move would go on pulling the card towards its old
            // place.
            card->stopAllActions();
            card->runAction(eng::MoveTo::create(0.3f, target));
        } else {
            card->setPosition(target);
        }
    }
}

void DeckSettingPage::layList(int tab, bool animate) {
    std::vector<eng::RefPtr<Card>>* list = listOf(tab);
    if (!list || tab == TAB_TOOL) return;
    // Lists of other tabs are laid out too, but their cards stay hidden.
    bool current = tab == currentTab_;
    for (size_t i = 0; i < list->size(); ++i) {
        Card* card = (*list)[i].get();
        eng::Vec2 target = gridPosition(static_cast<int>(i), inventoryRowY_);
        card->setOriginLocation(target);
        card->setLocalZOrder(2);
        bool visible = current && isVisibilityIndex(static_cast<int>(i), tab);
        if (!animate) {
            showCard(card, visible);
            card->setPosition(target);
            continue;
        }
        bool wasVisible = card->isVisible();
        card->stopAllActions();
        // A card that stays in view slides from wherever it stands. The stop above may have cut a
        // fade or zoom short, so opacity and scale are restored first.
        if (visible && wasVisible) {
            card->setOpacity(255);
            card->setScale(1.0f);
            card->runAction(eng::MoveTo::create(0.3f, target));
        } else if (visible) {
            // A card that comes into view, such as the first one of the next page moving up, is
            // put in its place and grows there from half size instead of flying across the grid.
            card->setPosition(target);
            card->setVisible(true);
            card->setOpacity(0);
            card->setScale(0.5f);
            card->runAction(eng::Spawn::create(eng::FadeIn::create(0.3f), eng::ScaleTo::create(0.3f, 1.0f)));
        } else if (wasVisible) {
            // A card leaving the view fades where it stands and jumps to its new place once
            // hidden, so the jump is not seen. It keeps opacity 0 until it is shown again, and
            // both ways of showing it reset that.
            card->runAction(eng::Sequence::create(eng::FadeOut::create(0.3f), eng::Hide::create(),
                                                  eng::Place::create(target)));
        } else {
            card->setPosition(target);
        }
    }
}

void DeckSettingPage::settingTabControll(int tab) {
    // A null list marks an unknown tab, which changes nothing. The current tab is set before the
    // rest because the page buttons and the page label read it.
    if (!listOf(tab)) return;
    currentTab_ = tab;
    for (int t : kTabs)
        if (auto* sprite = getChildByTag<eng::Sprite>(t))
            sprite->setTexture(std::string("mainframe/tab_") + tabWord(t) +
                               (t == tab ? "_on.png" : "_off.png"));
    bool tools = tab == TAB_TOOL;
    for (int tag : {TAG_TOOL_GUIDE, TAG_AD_BUTTON})
        if (eng::Node* node = getChildByTag(tag)) node->setVisible(tools);
    for (int m = 0; m < TOOL_KINDS; ++m) {
        if (eng::Node* slot = getChildByTag(FIRST_TOOL + m + TAG_TOOL_SLOT)) slot->setVisible(tools);
        if (eng::Node* label = getChildByTag(FIRST_TOOL + m + TAG_TOOL_COUNT)) label->setVisible(tools);
    }
    for (int tag : {TAG_DECK_PANEL, TAG_COUNT_CAPTION, TAG_COUNT_LABEL})
        if (eng::Node* node = getChildByTag(tag)) node->setVisible(!tools);
    // Goes through the other tabs as well, since their cards must be hidden. showCard stops
    // running actions, so a card in flight would be left where it is; touchBegan waits for the
    // moves to end for that reason.
    for (int t : kTabs) {
        if (std::vector<eng::RefPtr<Card>>* deck = deckOf(t))
            for (const eng::RefPtr<Card>& card : *deck) showCard(card.get(), t == tab);
        std::vector<eng::RefPtr<Card>>* list = listOf(t);
        if (t == TAB_TOOL || !list) continue;
        for (size_t i = 0; i < list->size(); ++i)
            showCard((*list)[i].get(), t == tab && isVisibilityIndex(static_cast<int>(i), t));
    }
    if (auto* count = getChildByTag<eng::Label>(TAG_COUNT_LABEL))
        if (std::vector<eng::RefPtr<Card>>* chosen = listOf(tab))
            count->setString(std::to_string(chosen->size()));
    setEnabledPageButton();
    updateInventoryPageLabel();
}

void DeckSettingPage::updateInventoryPaging(bool next) {
    int index = pageIndex(currentTab_);
    if (index < 0) return;
    // Held between 1 and the last page: next on page 2 of 2 stays at 2, and previous on page 1
    // stays at 1.
    page_[index] = next ? std::min(page_[index] + 1, lastPage_[index]) : std::max(page_[index] - 1, 1);
    setVisibleCardPaging();
}

void DeckSettingPage::setVisibleCardPaging() {
    std::vector<eng::RefPtr<Card>>* list = listOf(currentTab_);
    if (list && currentTab_ != TAB_TOOL)
        for (size_t i = 0; i < list->size(); ++i)
            showCard((*list)[i].get(), isVisibilityIndex(static_cast<int>(i), currentTab_));
    setEnabledPageButton();
    updateInventoryPageLabel();
}

// Besides setting the buttons this may correct the current page, so it has to run before
// updateInventoryPageLabel.
void DeckSettingPage::setEnabledPageButton() {
    auto* prev = getChildByTag<eng::Button>(TAG_PREV_PAGE);
    auto* next = getChildByTag<eng::Button>(TAG_NEXT_PAGE);
    if (!prev || !next) return;
    int index = pageIndex(currentTab_);
    if (index < 0) {
        for (eng::Button* b : {prev, next}) {
            b->setVisible(false);
            b->setEnabled(false);
        }
        return;
    }
    // Taking the single card of page 3 leaves 2 pages, so the page becomes 2. layList ran with the
    // old page and kept the cards of page 2 hidden, though in their places, so they are shown
    // here.
    int stepped = pageAfterRemoval(page_[index], lastPage_[index]);
    if (stepped != page_[index]) {
        // The page ran past the last one: the cards of the page it steps
        // back to come into view.
        page_[index] = stepped;
        std::vector<eng::RefPtr<Card>>* list = listOf(currentTab_);
        if (list)
            for (size_t i = 0; i < list->size(); ++i)
                if (isVisibilityIndex(static_cast<int>(i), currentTab_)) showCard((*list)[i].get(), true);
    }
    bool hasPrev = page_[index] > 1;
    // On page 1 of 1 neither button shows; on 1 of 3 just next does, and on 3 of 3 just previous.
    bool hasNext = lastPage_[index] >= 2 && lastPage_[index] != page_[index];
    prev->setVisible(hasPrev);
    prev->setEnabled(hasPrev);
    next->setVisible(hasNext);
    next->setEnabled(hasNext);
}

void DeckSettingPage::updateInventoryPageLabel() {
    auto* label = getChildByTag<eng::Label>(TAG_PAGE_LABEL);
    if (!label) return;
    int index = pageIndex(currentTab_);
    if (index < 0) {
        label->setVisible(false);
        return;
    }
    label->setVisible(true);
    label->setString(std::to_string(page_[index]) + " / " + std::to_string(lastPage_[index]));
}

// An id of 0 refreshes every tool; another id refreshes its own label. A tool without a stack in
// stock reads 0.
void DeckSettingPage::updateToolCardCount(int toolId) {
    for (int m = 0; m < TOOL_KINDS; ++m) {
        int id = FIRST_TOOL + m;
        if (toolId != 0 && toolId != id) continue;
        auto* label = getChildByTag<eng::Label>(id + TAG_TOOL_COUNT);
        Card* stock = stockOf(id);
        if (label) label->setString(std::to_string(stock ? stock->getCount() : 0));
    }
}

void DeckSettingPage::showMessage(const std::string& text) {
    eng::RefPtr<eng::Label> label =
        eng::Label::createWithTTF(text, kBold, 44, eng::Size(), eng::TextHAlignment::CENTER);
    if (!label) return;
    label->setPosition(540, 600);
    // Nothing keeps a pointer to the label: it rises by 50 while it fades for 0.3 seconds and then
    // removes itself.
    addChild(label, 10);
    label->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveBy::create(0.3f, eng::Vec2(0, 50)), eng::FadeOut::create(0.3f)),
        eng::RemoveSelf::create()));
}

// ---- Touches -------------------------------------------------------------------------------

bool DeckSettingPage::touchBegan(const eng::Vec2& point) {
    if (hits(getChildByTag(TAG_AUTO), point)) {
        autoSetting();
        return false;
    }
    // The touch is claimed, by returning true, just when the drag has taken something. The auto
    // button and the tabs act on the press itself and need no further events.
    if (drag_.begin(point)) return true;
    for (int tab : kTabs) {
        if (tab == currentTab_ || !hits(getChildByTag(tab), point)) continue;
        // Switching tabs stops the cards' actions without placing them, so a tab touched while a
        // child of the page is still moving is ignored.
        for (auto& child : getChildren())
            if (child->getNumberOfRunningActions() > 0) return false;
        settingTabControll(tab);
        return false;
    }
    return false;
}

void DeckSettingPage::openDetail(Card* card) {
    // On the town, over every page (its touches pause while the view is open).
    eng::Node* town = getParent();
    if (!card || !town) return;
    eng::Node* scene = town->getParent();
    // An open view is looked for on the town and on its parent, so a second tap does not put
    // another one on top.
    if (town->getChildByTag(TAG_DETAIL_VIEW) || (scene && scene->getChildByTag(TAG_DETAIL_VIEW))) return;
    eng::log("Detail view of card %d", card->getRefID());
    DetailLayer::showOn(town, card, 0, TAG_DETAIL_VIEW);
}

void DeckSettingPage::layAfterMove(int tab) {
    // The page's own list must already match the move, since DeckMove changes the account's and
    // the adventurer's lists but not this one.
    layDeck(tab, true);
    layList(tab, true);
    std::vector<eng::RefPtr<Card>>* list = listOf(tab);
    int index = pageIndex(tab);
    // Refreshed before the buttons, which compare the current page with it and step back if the
    // last page is gone.
    if (list && index >= 0) lastPage_[index] = getInventoryLastPage(*list);
    updateCountLabel();
    setEnabledPageButton();
    updateInventoryPageLabel();
}

// ---- The auto button -----------------------------------------------------------------------

void DeckSettingPage::flyToolMoves(const std::vector<AutoDeck::ToolMove>& moves) {
    std::vector<eng::RefPtr<Card>>* tools = deckOf(TAB_TOOL);
    if (!tools) return;
    // The flights start one after another: the first at once, the third after 2 *
    // AUTO_STEP_SECONDS. Both branches use this delay.
    float delay = 0;
    for (const AutoDeck::ToolMove& move : moves) {
        int toolId = move.stock->getRefID();
        eng::Node* slot = getChildByTag(toolId + TAG_TOOL_SLOT);
        eng::Vec2 home =
            slot ? slot->getPosition() : eng::Vec2(deckCardX(0), static_cast<float>(inventoryRowY_));
        if (!move.added) {
            // A copy of the uses flies from the slot onto the deck stack.
            eng::RefPtr<Card> copy = Card::createCard(move.stock.get());
            // The callback at the end of the flight holds this reference, so the stack stays alive
            // until then.
            eng::RefPtr<Card> shown = move.stack;
            if (copy) {
                copy->setCount(move.count);
                copy->selfConstruct();
                copy->setCascadeOpacityEnabled(true);
                copy->setPosition(home);
                copy->setVisible(currentTab_ == TAB_TOOL);
                addChild(copy, 3);
                // The slot's count is refreshed as the copy sets off, and the deck stack is
                // redrawn when it lands, so the numbers change along with the flight. The copy is
                // there for show and removes itself.
                copy->runAction(eng::Sequence::create(
                    eng::DelayTime::create(delay),
                    eng::CallFunc::create([this, toolId] { updateToolCardCount(toolId); }),
                    eng::MoveTo::create(AUTO_STEP_SECONDS, shown->getPosition()), eng::FadeOut::create(0.1f),
                    eng::CallFunc::create([shown] { shown->selfConstruct(); }), eng::RemoveSelf::create()));
            } else {
                shown->selfConstruct();
            }
        } else {
            Card* card = move.stack.get();
            card->selfConstruct();
            card->setCascadeOpacityEnabled(true);
            card->setPosition(home);
            card->setVisible(currentTab_ == TAB_TOOL);
            addChild(move.stack, 2);
            // The new stack is already in the adventurer's deck, and its index there gives the
            // column it flies to.
            eng::Vec2 place(deckCardX(indexOf(*tools, card)), static_cast<float>(deckRowY_));
            card->setOriginLocation(place);
            card->runAction(
                eng::Sequence::create(eng::DelayTime::create(delay),
                                      eng::CallFunc::create([this, toolId] { updateToolCardCount(toolId); }),
                                      eng::MoveTo::create(AUTO_STEP_SECONDS, place)));
        }
        delay += AUTO_STEP_SECONDS;
    }
}

void DeckSettingPage::autoSetting() {
    RegionClass* region = selectedRegion();
    if (!region) return;
    const std::vector<eng::RefPtr<Card>>* const lists[3] = {&weaponList_, &skillList_, &foodList_};
    AutoDeck::Result result =
        AutoDeck(DatabaseManager::getInstance(), account_).run(region, toolList_, lists);
    // When the save did not take the changes, nothing moves on screen and the page's lists stay as
    // they are.
    if (!result.saved) return;
    flyToolMoves(result.tools);
    const int tabs[3] = {TAB_WEAPON, TAB_SKILL, TAB_FOOD};
    for (int d = 0; d < 3; ++d) {
        int tab = tabs[d];
        std::vector<eng::RefPtr<Card>>* list = listOf(tab);
        std::vector<eng::RefPtr<Card>>* deck = deckOf(tab);
        if (!list || !deck) continue;
        float delay = 0;
        for (const eng::RefPtr<Card>& moved : result.cards[d]) {
            Card* card = moved.get();
            // AutoDeck gets these lists as const, so the page takes the moved cards out itself.
            // This has to happen before layList, which would otherwise send them back to the grid.
            eraseFrom(*list, card);
            eng::Vec2 place(deckCardX(indexOf(*deck, card)), static_cast<float>(deckRowY_));
            card->setOriginLocation(place);
            card->stopAllActions();
            card->setOpacity(255);
            card->setScale(1.0f);
            card->setVisible(tab == currentTab_);
            // Delays start again from 0 on each tab. layDeck is not used here because its
            // stopAllActions would cancel these staggered flights.
            card->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                                  eng::MoveTo::create(AUTO_STEP_SECONDS, place)));
            delay += AUTO_STEP_SECONDS;
        }
        // The remaining cards close the gaps; a tab that gave no card is not laid out again.
        if (!result.cards[d].empty()) layList(tab, true);
        int index = pageIndex(tab);
        lastPage_[index] = getInventoryLastPage(*list);
    }
    updateCountLabel();
    setEnabledPageButton();
    updateInventoryPageLabel();
}

void DeckSettingPage::updateCountLabel() {
    auto* count = getChildByTag<eng::Label>(TAG_COUNT_LABEL);
    std::vector<eng::RefPtr<Card>>* current = listOf(currentTab_);
    // Counts the cards of the whole tab, not those on the page in view.
    if (count && current) count->setString(std::to_string(current->size()));
}
