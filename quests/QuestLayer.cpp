/*
 * Shows the quest page with its three tabs: the story quests, the dungeon of the day and the
 * tower. init() fetches the managers, builds the panels, fills them and selects the story tab.
 * What the story tab shows comes from QuestManager's slots, and once a second tick() lets empty
 * slots refill and moves the countdowns on. touchBegan passes a touch to a tab, a quest's talk, an
 * accept panel or a tower run. An accept panel reports back through questChanged, which redraws
 * the page, the map and the gold. The parent node serves as the hub, so talks, pop-ups and the map
 * lookup need the page to be attached.
 */
#include "quests/QuestLayer.h"

#include "app/GameManager.h"
#include "app/LoadingScene.h"
#include "app/PopupLayer.h"
#include "battle/RegionClass.h"
#include "db/Account.h"
#include "engine/Actions.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "quests/QuestAcceptLayer.h"
#include "quests/QuestManager.h"
#include "quests/TalkLayer.h"
#include "town/MainFrame.h"
#include "world/DailyDungeon.h"
#include "world/DailyDungeonSlot.h"
#include "world/MapLayer.h"

#include <cstdio>

namespace {

const char* const kBold = "fonts/bold.otf";
const char* const kThin = "fonts/thin.otf";
const eng::Color4B kLight(230, 230, 230, 255);
const eng::Color4B kInk(70, 45, 25, 255);  // on the parchment panels
// The same key must be used to schedule and to unschedule, or the timer would go on after onExit.
const char* const kTimerKey = "questTimer";
// Slots 1 to 3 give the tags 24031 to 24033.
constexpr int kSlotCountdownTag = 24030;  // + slot index

// One tab of the page. panelTag is the base for three nodes: the panel itself, the dim plate at +
// kTabTouchOffset and the bright plate at + kTabPictureOffset. x is the middle of the plates.
struct Tab {
    SelectedMainQuest tab;
    int panelTag;
    const char* picture;
    const char* title;
    float x;
};
// Building, switching and touching all loop over this table, so a new tab needs its row here and a
// panel added under the same tag.
const Tab kTabs[] = {
    {TAB_STORY, QuestLayer::TAG_STORY_PANEL, "quest/tab_main.png", "STORY", 190.0f},
    {TAB_DAILY, QuestLayer::TAG_DAILY_PANEL, "quest/tab_daily.png", "DAILY", 540.0f},
    {TAB_TOWER, QuestLayer::TAG_TOWER_PANEL, "quest/tab_infinity.png", "ordeal", 890.0f},
};

// Answers null when the label cannot be made. The panel builders test for that before they place
// anything.
eng::RefPtr<eng::Label> label(const std::string& text, const char* font, float size,
                              const eng::Color4B& color) {
    eng::RefPtr<eng::Label> l =
        eng::Label::createWithTTF(text, font, size, eng::Size(), eng::TextHAlignment::CENTER);
    if (l) l->setTextColor(color);
    return l;
}

}  // namespace

// Hours are not wrapped at a day, and a time already past shows as zero. 3725 seconds give 3725 /
// 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so "01:02:05"; 360000 give "100:00:00". The largest int
// needs six digits for its hours, well within the buffer.
std::string QuestLayer::countdownText(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    return text;
}

// The text on the main quest's entry button; an unknown state leaves the button blank.
std::string QuestLayer::stateTitle(int state) {
    switch (state) {
        case Quest::kOffered:
            return "ACCEPT";
        case Quest::kInProgress:
            return "PROCEEDING";
        case Quest::kComplete:
            return "COMPLETE";
    }
    return "";
}

eng::RefPtr<QuestLayer> QuestLayer::create() {
    eng::RefPtr<QuestLayer> layer(new QuestLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

QuestLayer::~QuestLayer() = default;

// The order matters: the data comes first because the panels and updates use account_ and manager_
// without a check, and the update needs the story panel's labels. changeQuestType ignores the tab
// already selected, so tab_ must start as something other than TAB_STORY for this first call to
// hide the other panels.
bool QuestLayer::init() {
    if (!eng::Layer::init()) return false;
    if (!initData() || !initUI()) return false;
    updateQuestLayer();
    changeQuestType(TAB_STORY);
    return true;
}

bool QuestLayer::initData() {
    account_ = Account::getInstance();
    manager_ = QuestManager::getInstance();
    manager_->joinAcceptedQuests(account_);
    return true;
}

// The timer runs only between onEnter and onExit. Its callback holds a bare this, so it must not
// outlast the page's time on screen.
void QuestLayer::onEnter() {
    eng::Layer::onEnter();
    schedule([this](float dt) { updateTimer(dt); }, 1.0f, kTimerKey);
}

void QuestLayer::onExit() {
    unschedule(kTimerKey);
    eng::Layer::onExit();
}

bool QuestLayer::initUI() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The screen's top less the revision height; the tabs and the daily and tower panels hang from
    // it, while the story panel's parts have fixed heights from the bottom.
    const float top = win.height - static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    eng::RefPtr<eng::Sprite> back = eng::Sprite::create("mainframe/pub_layer_blur.png");
    if (!back) return false;
    back->setAnchorPoint(eng::Vec2(0, 0));
    addChild(back, 0);

    // Each tab has two plates at the same place: a dim one that always stays and takes the
    // touches, and a bright one above it that changeQuestType shows for the selected tab only.
    // Icon and title lie above both.
    for (const Tab& tab : kTabs) {
        eng::RefPtr<eng::Sprite> area = eng::Sprite::create("quest/tab.png");
        eng::RefPtr<eng::Sprite> selected = eng::Sprite::create("quest/tab.png");
        eng::RefPtr<eng::Sprite> icon = eng::Sprite::create(tab.picture);
        eng::RefPtr<eng::Label> title = label(tab.title, kBold, 44, kLight);
        if (!area || !selected || !icon || !title) return false;
        area->setPosition(tab.x, top - 210);
        area->setColor(eng::Color3B(120, 120, 120));
        addChild(area, 1, tab.panelTag + kTabTouchOffset);
        selected->setPosition(tab.x, top - 210);
        addChild(selected, 2, tab.panelTag + kTabPictureOffset);
        icon->setPosition(tab.x - 105, top - 210);
        addChild(icon, 3);
        title->setPosition(tab.x + 35, top - 210);
        addChild(title, 3);
    }
    if (GameManager::getInstance()->getNotchDesign())
        if (eng::RefPtr<eng::Sprite> banner = eng::Sprite::create("mainframe/banner.png")) {
            banner->setPosition(540, 1048);
            addChild(banner, 1);
        }
    // Stops at the first panel that cannot be built, and the whole page then fails to open.
    return initMainQuestUI() && initDailyQuestUI() && initInfinityQuestUI();
}

// The story panel is a plain node left at the origin, so its children's positions are also page
// positions. touchBegan relies on this when it tests the entry without converting the point;
// moving the panel would break that.
bool QuestLayer::initMainQuestUI() {
    storyPanel_ = eng::Node::create();
    addChild(storyPanel_, 2, TAG_STORY_PANEL);

    eng::RefPtr<eng::Sprite> summaryPanel = eng::Sprite::create("quest/panel_sum.png");
    eng::RefPtr<eng::Label> title = label("", kBold, 55, kLight);
    eng::RefPtr<eng::Label> summary = label("", kThin, 30, kInk);
    eng::RefPtr<eng::Button> entry = eng::Button::create("quest/submit.png");
    eng::RefPtr<eng::Label> entryTitle = label("", kBold, 40, kLight);
    eng::RefPtr<eng::Label> countdown = label("", kBold, 60, kLight);
    eng::RefPtr<eng::Sprite> subPanel = eng::Sprite::create("quest/panel_sub.png");
    // Tested together before any of them is used, so the later updates can take the labels and the
    // entry for granted.
    if (!summaryPanel || !title || !summary || !entry || !entryTitle || !countdown || !subPanel) return false;
    summaryPanel->setPosition(730, 1330);
    storyPanel_->addChild(summaryPanel, 1);
    title->setPosition(730, 1490);
    storyPanel_->addChild(title, 2, TAG_MAIN_TITLE);
    summary->setLineSpacing(6);
    summary->setPosition(730, 1330);
    storyPanel_->addChild(summary, 2, TAG_MAIN_SUMMARY);
    // The entry is drawn as a button but touched through the page's own
    // touch routing, as the other entries are.
    entry->setTouchEnabled(false);
    entry->setPosition(730, 1150);
    entryTitle->setPosition(entry->getContentSize().width / 2, entry->getContentSize().height / 2);
    // Tag 0 is how updateMainQuest finds this title again.
    entry->addChild(entryTitle, 1, 0);
    storyPanel_->addChild(entry, 2, TAG_ENTRY);
    // In the same place as the entry button; updateMainQuest shows one of the two and hides the
    // other.
    countdown->setPosition(730, 1150);
    storyPanel_->addChild(countdown, 2, TAG_MAIN_COUNTDOWN);

    subPanel->setPosition(540, 560);
    storyPanel_->addChild(subPanel, 1);
    // Holds the quests' own sprites. Having this node as parent is the mark by which
    // updateSubQuest and touchBegan know that a quest is shown on this page.
    slotLayer_ = eng::Node::create();
    storyPanel_->addChild(slotLayer_, 2);
    for (int i = 1; i <= 3; ++i) {
        eng::RefPtr<eng::Label> left = label("", kBold, 40, kLight);
        if (!left) return false;
        // The three labels stand 305 apart: at x 235, 540 and 845 for slots 1, 2 and 3.
        left->setPosition(235.0f + 305.0f * (i - 1), 607);
        storyPanel_->addChild(left, 3, kSlotCountdownTag + i);
    }
    return true;
}

bool QuestLayer::initDailyQuestUI() {
    dailyPanel_ = eng::Sprite::create("quest/panel_daily.png");
    if (!dailyPanel_) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float top = win.height - static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    dailyPanel_->setPosition(win.width / 2, top - 820);
    addChild(dailyPanel_, 2, TAG_DAILY_PANEL);
    // The panel sprite stays for the life of the page; only its children are built anew, here and
    // on each change of day.
    updateDailyDungeon();
    return true;
}

// The parts are placed in the tower panel's own coordinates, so touchBegan has to convert the
// point for this entry. The record label starts empty and is filled when the tab is selected. Its
// tags repeat those of the story panel, so a lookup must start from the right panel.
bool QuestLayer::initInfinityQuestUI() {
    towerPanel_ = eng::Sprite::create("quest/panel_infinity.png");
    eng::RefPtr<eng::Label> title = label("tower of ordeal", kBold, 70, kLight);
    eng::RefPtr<eng::Sprite> summaryPanel = eng::Sprite::create("quest/panel_sum_infinity.png");
    eng::RefPtr<eng::Label> summary = label("", kBold, 48, kInk);
    eng::RefPtr<eng::Button> entry = eng::Button::create("quest/submit.png");
    if (!towerPanel_ || !title || !summaryPanel || !summary || !entry) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float top = win.height - static_cast<float>(GameManager::getInstance()->getRivisionHeight());
    towerPanel_->setPosition(win.width / 2, top - 820);
    addChild(towerPanel_, 2, TAG_TOWER_PANEL);
    const float mid = towerPanel_->getContentSize().width / 2;
    title->setPosition(mid, 880);
    towerPanel_->addChild(title, 1, TAG_MAIN_TITLE);
    summaryPanel->setPosition(mid, 580);
    towerPanel_->addChild(summaryPanel, 1);
    summary->setPosition(mid, 580);
    towerPanel_->addChild(summary, 2, TAG_MAIN_SUMMARY);
    entry->setTouchEnabled(false);
    entry->setTitleFontName(kBold);
    entry->setTitleFontSize(48);
    entry->setTitleColor(eng::Color3B(230, 230, 230));
    entry->setTitleText("TRY!");
    entry->setPosition(mid, 300);
    towerPanel_->addChild(entry, 2, TAG_ENTRY);
    return true;
}

// Day 0 is Sunday. The names end in a space because the heading is joined to them: day 1 gives
// "MONDAY DUNGEON". A day outside 0 to 6 gives an empty name and the heading "DUNGEON".
const char* QuestLayer::weekdayName(int day) {
    static const char* const kNames[] = {"SUNDAY ",   "MONDAY ", "TUESDAY ", "WEDNESDAY ",
                                         "THURSDAY ", "FRIDAY ", "SATURDAY "};
    return day >= 0 && day < 7 ? kNames[day] : "";
}

void QuestLayer::updateDailyDungeon() {
    if (!dailyPanel_) {
        eng::log("??");
        return;
    }
    // Must be read before the children are removed; afterwards the panel is always empty and each
    // rebuild would look like the first build.
    const bool rebuilding = dailyPanel_->getChildrenCount() > 0;
    dailyPanel_->removeAllChildrenWithCleanup(true);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    DailyDungeon* daily = DailyDungeonSlot::getInstance()->getDungeon();
    const float mid = dailyPanel_->getContentSize().width / 2;  // the panel's own middle

    // Follows the screen's height: 1920 gives 1920 / 25 - 5 = 71.8.
    const float headingSize = win.height / 25 - 5;
    const std::string heading =
        daily ? std::string(weekdayName(daily->getDay())) + "DUNGEON" : "DAILY DUNGEON";
    if (eng::RefPtr<eng::Label> head = label(heading, kBold, headingSize, kLight)) {
        head->setPosition(mid, 646);
        dailyPanel_->addChild(head, 2);
    }
    eng::RefPtr<eng::Sprite> picture =
        daily ? eng::Sprite::create(daily->getImagePath() + "panel_daily.png") : eng::RefPtr<eng::Sprite>();
    // Without a dungeon, or when its picture cannot be loaded, the closed panel is shown instead,
    // and there is no title, rules or button.
    if (picture) {
        picture->setPosition(mid, 308);
        dailyPanel_->addChild(picture, 1);
        // Light text: our daily pictures are darker than a grey title can be read on.
        const eng::Color4B grey(235, 235, 235, 255);
        if (eng::RefPtr<eng::Label> title = eng::Label::createWithTTF(daily->getTitle(), kBold, 55)) {
            title->setTextColor(grey);
            title->setAnchorPoint(eng::Vec2(0, 0.5f));
            // Measured inside the picture, as title and rules are its children; the button below
            // is placed in the panel.
            title->setPosition(46, 472);
            picture->addChild(title, 1);
        }
        if (eng::RefPtr<eng::Label> rules = eng::Label::createWithTTF(daily->getSummary(), kThin, 30)) {
            rules->setTextColor(grey);
            rules->setAnchorPoint(eng::Vec2(0, 0.5f));
            rules->setPosition(46, 409);
            picture->addChild(rules, 1);
        }
        // The first build and a rebuild use their own button pictures and titles.
        eng::RefPtr<eng::Button> go =
            eng::Button::create(rebuilding ? "quest/long_button.png" : "ui/long_button.png");
        if (go) {
            go->setTitleFontName(kBold);
            go->setTitleFontSize(48);
            go->setTitleColor(eng::Color3B(230, 230, 230));
            go->setTitleText(rebuilding ? "Go to dungeon" : "GO TO DUNGEON");
            go->setPosition(mid, 101);
            go->setPressedActionEnabled(true);
            // This button takes its own touches, unlike the story and tower entries, so touchBegan
            // has nothing to do for the daily tab.
            go->addTouchEventListener([this](eng::Ref*, eng::Button::TouchEventType type) {
                if (type == eng::Button::TouchEventType::ENDED) openMapPage();
            });
            dailyPanel_->addChild(go, 3, TAG_DAILY_BUTTON);
        }
    } else if (eng::RefPtr<eng::Sprite> closed = eng::Sprite::create("quest/panel_gara.png")) {
        closed->setPosition(mid, 308);
        dailyPanel_->addChild(closed, 1);
    }
    if (eng::RefPtr<eng::Label> note = eng::Label::createWithTTF("", kThin, 40)) {
        note->setLineSpacing(8);
        note->setTextColor(kLight);
        note->setPosition(mid, 360);
        dailyPanel_->addChild(note, 2, TAG_MAIN_SUMMARY);
    }
}

// Looked up at each use and not stored, since the map page belongs to the hub. Null when the page
// has no parent or the hub has no map page at the moment, so callers must check.
MapLayer* QuestLayer::mapPage() const {
    eng::Node* owner = hub();
    return owner ? dynamic_cast<MapLayer*>(owner->getChildByTag(TAG_MAP_PAGE)) : nullptr;
}

// Switches by visibility alone; the hidden panels stay built and keep being updated by tick().
// Selecting the current tab again does nothing.
void QuestLayer::changeQuestType(SelectedMainQuest tab) {
    if (tab == tab_) return;
    // Read on each entry to the tab, so a record made since the last visit shows.
    if (tab == TAB_TOWER) updateTowerRecord();
    for (const Tab& t : kTabs) {
        const bool on = t.tab == tab;
        if (eng::Node* panel = getChildByTag(t.panelTag)) panel->setVisible(on);
        if (eng::Node* picture = getChildByTag(t.panelTag + kTabPictureOffset)) picture->setVisible(on);
    }
    tab_ = tab;
}

void QuestLayer::updateTowerRecord() {
    if (auto* summary = towerPanel_->getChildByTag<eng::Label>(TAG_MAIN_SUMMARY))
        summary->setString("Best record : " + std::to_string(account_->getInfinityRecord()) + " F");
}

void QuestLayer::updateQuestLayer() {
    updateMainQuest();
    updateSubQuest(0);
}

// Draws the main slot in one of two forms. With a quest it shows portrait, texts and entry button;
// when empty, the stand-by title and the countdown. The countdown is thus visible exactly when the
// slot was empty at the last draw, and tick() builds on that.
void QuestLayer::updateMainQuest() {
    auto* title = storyPanel_->getChildByTag<eng::Label>(TAG_MAIN_TITLE);
    auto* summary = storyPanel_->getChildByTag<eng::Label>(TAG_MAIN_SUMMARY);
    eng::Node* entry = storyPanel_->getChildByTag(TAG_ENTRY);
    eng::Node* countdown = storyPanel_->getChildByTag(TAG_MAIN_COUNTDOWN);
    // Removed before the slot is looked at, so an empty slot shows no old portrait and a new quest
    // does not add a second one.
    if (eng::Node* old = storyPanel_->getChildByTag(TAG_MAIN_PORTRAIT)) old->removeFromParentAndCleanup(true);
    Quest* quest = manager_->getSlot(QuestManager::kMainSlot).getQuest();
    if (!quest) {
        countdown->setVisible(true);
        static_cast<eng::Label*>(countdown)->setString(
            countdownText(manager_->getSlot(QuestManager::kMainSlot).secondsLeft(QuestManager::now())));
        title->setString("QUEST STAND BY");
        summary->setString("");
        entry->setVisible(false);
        return;
    }
    if (eng::RefPtr<eng::Sprite> portrait = eng::Sprite::create(quest->getImagePath())) {
        eng::Size size = portrait->getContentSize();
        // Leaves 110 of the picture's height out, and never asks for a negative height when the
        // picture is smaller than that.
        portrait->setTextureRect(eng::Rect(0, 0, size.width, std::max(0.0f, size.height - 110)));
        portrait->setAnchorPoint(eng::Vec2(0.5f, 0));
        portrait->setScale(0.85f);
        portrait->setPosition(250, 850);
        storyPanel_->addChild(portrait, 0, TAG_MAIN_PORTRAIT);
    }
    title->setString(quest->getTitle());
    summary->setString(quest->getSummary());
    entry->setVisible(true);
    if (auto* entryTitle = entry->getChildByTag<eng::Label>(0))
        entryTitle->setString(stateTitle(quest->getState()));
    countdown->setVisible(false);
}

eng::Label* QuestLayer::slotCountdown(int index) const {
    return storyPanel_->getChildByTag<eng::Label>(kSlotCountdownTag + index);
}

// Index 0 means all three small slots and calls itself for 1 to 3; any other number outside that
// range is ignored.
void QuestLayer::updateSubQuest(int index) {
    if (index == 0) {
        for (int i = 1; i <= 3; ++i) updateSubQuest(i);
        return;
    }
    if (index < 1 || index > 3) return;
    Quest* quest = manager_->getSlot(index).getQuest();
    if (quest) {
        if (quest->getParent() != slotLayer_.get()) {
            // The quest is itself the sprite, and a node can have only one parent, so it must
            // leave the old one before it is added here. The false argument takes it out without
            // the cleanup.
            if (quest->getParent()) quest->removeFromParentAndCleanup(false);
            slotLayer_->addChild(eng::RefPtr<eng::Node>(quest), 1);
        }
        quest->setPosition(slotPosition(index));
    }
    if (eng::Label* left = slotCountdown(index)) {
        // The label is visible exactly when the slot is empty; tick() reads this to tell whether
        // the slot is already drawn as empty.
        left->setVisible(quest == nullptr);
        if (!quest) left->setString(countdownText(manager_->getSlot(index).secondsLeft(QuestManager::now())));
    }
}

void QuestLayer::updateTimer(float /*dt*/) {
    // Goes by the clock and not by the elapsed time, so late or skipped ticks do not make the
    // countdowns drift.
    tick(QuestManager::now());
}

// Takes each slot through the same three cases. If it reloaded, it is redrawn; if it is drawn as
// empty, only the countdown's text changes; if its quest is gone but the countdown is still
// hidden, a full redraw brings the countdown up. A slot that simply holds its quest costs nothing
// more.
void QuestLayer::tick(int now) {
    // The main slot, then the side quest and the two posters.
    if (manager_->checkReloadMainQuest(now)) {
        updateMainQuest();
    } else if (auto* countdown = storyPanel_->getChildByTag<eng::Label>(TAG_MAIN_COUNTDOWN)) {
        QuestSlot& slot = manager_->getSlot(QuestManager::kMainSlot);
        if (countdown->isVisible())
            countdown->setString(countdownText(slot.secondsLeft(now)));
        else if (!slot.getQuest())
            updateMainQuest();
    }
    // Each small slot has its own reload check in the manager: slot 1 the talk quest, slots 2 and
    // 3 the two others. The check also does the reloading, so it must be called once for each slot
    // and tick.
    auto reloaded = [this, now](int slot) {
        switch (slot) {
            case 1:
                return manager_->checkReloadTalkQuest(now);
            case 2:
                return manager_->checkReloadSubQuest_1(now);
            default:
                return manager_->checkReloadSubQuest_2(now);
        }
    };
    for (int i = 1; i <= 3; ++i) {
        if (reloaded(i)) {
            updateSubQuest(i);
            continue;
        }
        eng::Label* left = slotCountdown(i);
        QuestSlot& slot = manager_->getSlot(i);
        if (left && left->isVisible())
            left->setString(countdownText(slot.secondsLeft(now)));
        else if (!slot.getQuest())
            updateSubQuest(i);
    }
    // The dungeon of the day changes at the first tick of a new date.
    if (DailyDungeonSlot::getInstance()->changeOnNewDay()) updateDailyDungeon();
}

// Null until the page has been added to a parent, so each user checks it.
eng::Node* QuestLayer::hub() const {
    return getParent();
}

// The first match wins: an open accept panel blocks everything beneath it, then come the tabs,
// then the contents of the selected tab.
void QuestLayer::touchBegan(const eng::Vec2& point) {
    if (getChildByTag(TAG_ACCEPT_PANEL)) return;
    for (const Tab& t : kTabs) {
        eng::Node* area = getChildByTag(t.panelTag + kTabTouchOffset);
        if (area && area->getBoundingBox().containsPoint(point)) {
            changeQuestType(t.tab);
            return;
        }
    }
    if (tab_ == TAB_TOWER) {
        eng::Node* entry = towerPanel_->getChildByTag(TAG_ENTRY);
        if (entry && entry->getBoundingBox().containsPoint(towerPanel_->convertToNodeSpace(point)))
            startTowerRun();
        return;
    }
    if (tab_ != TAB_STORY) return;
    eng::Node* entry = storyPanel_->getChildByTag(TAG_ENTRY);
    Quest* main = manager_->getSlot(QuestManager::kMainSlot).getQuest();
    // The visibility test is needed because a hidden button still has its bounding box.
    if (main && entry && entry->isVisible() && entry->getBoundingBox().containsPoint(point)) {
        openQuest(main, true);
        return;
    }
    for (int i = 1; i <= 3; ++i) {
        Quest* quest = manager_->getSlot(i).getQuest();
        // A quest under another parent has its box in that parent's coordinates, so it must not be
        // compared with this point.
        if (!quest || quest->getParent() != slotLayer_.get()) continue;
        if (!quest->getBoundingBox().containsPoint(point)) continue;
        // Posters have no talk, so they go straight to the panel.
        if (quest->getType() == QUEST_WANTED)
            openAcceptPanel(quest);
        else
            openQuest(quest, false);
        return;
    }
}

// Picks the talk lines by the quest's state and plays them over the page. Whenever there is
// nothing to play, because of an unknown state, a talk that could not be made or a page without a
// hub, the accept panel opens directly, so the quest can still be decided.
void QuestLayer::openQuest(Quest* quest, bool withTalkMusic) {
    if (!quest) return;
    int timing = -1;
    switch (quest->getState()) {
        case Quest::kOffered:
            timing = TALK_OFFER;
            break;
        case Quest::kInProgress:
            timing = TALK_PROCEEDING;
            break;
        case Quest::kComplete:
            timing = TALK_COMPLETE;
            break;
        default:
            eng::log(withTalkMusic ? "What the !" : "What the !!!");
            openAcceptPanel(quest);
            return;
    }
    eng::RefPtr<TalkLayer> talk = TalkLayer::create(quest, timing);
    eng::Node* owner = hub();
    if (!talk || !owner) {
        openAcceptPanel(quest);
        return;
    }
    talk->setAnchorPoint(eng::Vec2(0, 0));
    talk->setPosition(0, 0);
    talk->setOpacity(0);
    // Added to the hub and not to this page, so it lies over the page's surroundings too.
    owner->addChild(talk, 10, TAG_STORY_TALK);
    if (withTalkMusic) talk->playTalkBGM(0);
    talk->runAction(eng::FadeIn::create(1.0f));
}

// Adds the panel with its buttons still locked; each caller has to unlock them. The returned
// pointer is not owned by the caller: the panel lives as a child of this page and removes itself
// when it closes. For that reason the callbacks can hold a bare this, and the panel drops them in
// its cleanup.
QuestAcceptLayer* QuestLayer::addAcceptPanel(Quest* quest, int zOrder) {
    if (getChildByTag(TAG_ACCEPT_PANEL)) return nullptr;  // one at a time
    eng::RefPtr<QuestAcceptLayer> panel = QuestAcceptLayer::create(quest);
    if (!panel) return nullptr;
    panel->setAnchorPoint(eng::Vec2(0, 0));
    panel->setPosition(0, 0);
    panel->setMapOpener([this] { openMapPage(); });
    panel->setChangeListener([this](Quest* changed) { questChanged(changed); });
    addChild(panel, zOrder, TAG_ACCEPT_PANEL);
    return panel.get();
}

QuestAcceptLayer* QuestLayer::openAcceptPanel(Quest* quest) {
    QuestAcceptLayer* panel = addAcceptPanel(quest, 20);
    if (!panel) return nullptr;
    panel->setOpacity(0);
    // Run on the panel itself, so the bare pointer in the callback is good for as long as the
    // action runs.
    panel->runAction(eng::Sequence::create(eng::FadeIn::create(kAcceptFadeIn),
                                           eng::CallFunc::create([panel] { panel->lockButton(false); })));
    return panel;
}

// Differs from openAcceptPanel in that the panel is there at full opacity at once and lies higher,
// at 30 instead of 20. The buttons still wait one second, so a touch meant for the talk does not
// press one of them.
QuestAcceptLayer* QuestLayer::openAcceptPanelAfterTalk(Quest* quest) {
    QuestAcceptLayer* panel = addAcceptPanel(quest, 30);
    if (!panel) return nullptr;
    panel->runAction(eng::Sequence::create(eng::DelayTime::create(1.0f),
                                           eng::CallFunc::create([panel] { panel->setButtonEnabled(); })));
    return panel;
}

// Called by the accept panel after a quest was accepted, paid or given up. It redraws all slots,
// not just that of the quest, and skips the map or the gold when the hub does not have them.
void QuestLayer::questChanged(Quest* /*quest*/) {
    updateQuestLayer();
    // The map shows the dungeons of accepted quests: rebuild it.
    if (MapLayer* map = mapPage()) map->changeFieldMap(map->getFieldMap());
    // A reward's gold shows in the hub's top bar at once.
    if (auto* frame = dynamic_cast<MainFrame*>(hub())) frame->updateGold();
}

void QuestLayer::openMapPage() const {
    if (mapOpener_) mapOpener_();
}

// Starts the tower only with a playable deck; otherwise it shows a notice and the page stays as it
// was.
void QuestLayer::startTowerRun() {
    RegionClass* hero = nullptr;
    const auto& regions = account_->getRegions();
    int selected = account_->getSelectedCharacter();
    // Checked because the selected number may lie outside the list, for example when no character
    // is selected; hero then stays null and is passed on like that.
    if (selected >= 0 && selected < static_cast<int>(regions.size())) hero = regions[selected].get();
    if (!MapLayer::hasPlayableDeck(hero)) {
        if (eng::Node* owner = hub())
            if (PopupLayer* popup = PopupLayer::showOn(owner, nullptr, nullptr, POPUP_NOTICE,
                                                       "The deck must contain at\nleast 12 cards."))
                popup->setTag(TAG_QUEST_POPUP);
        return;
    }
    // Made before the touches are stopped, so if the scene cannot be created the town goes on
    // working.
    eng::RefPtr<eng::Scene> loading = LoadingScene::createScene(LOADING_INFINITY);
    if (!loading) return;
    // The town hears no more touches on its way out.
    if (auto* frame = dynamic_cast<MainFrame*>(hub())) frame->stopTouches();
    eng::Director::getInstance()->replaceScene(loading);
}
