// The town's quest page: the story entries and their countdowns, opening a
// quest by its state, the accept panel's fade-in, the tower entry's deck rule.
#include "town/TownFixture.h"

#include "app/PopupLayer.h"
#include "battle/RegionClass.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/ResourceStats.h"
#include "quests/QuestAcceptLayer.h"
#include "quests/QuestLayer.h"
#include "quests/QuestManager.h"
#include "quests/TalkLayer.h"
#include "world/DailyDungeon.h"
#include "world/DailyDungeonSlot.h"
#include "world/MapLayer.h"

// Hours, minutes and seconds are each padded to two digits. A time already past, such as -4, shows
// as zero and not as a negative countdown.
TEST(QuestCountdown, Text) {
    EXPECT_EQ(QuestLayer::countdownText(3 * 3600 + 4 * 60 + 5), "03:04:05");
    EXPECT_EQ(QuestLayer::countdownText(29), "00:00:29");
    EXPECT_EQ(QuestLayer::countdownText(-4), "00:00:00");
}

class QuestPage : public TownFixture {
protected:
    // Opens the town on its quest menu and lets half a second of scene time pass before looking
    // for the page. The result is null when the town or the page is not there, so each test
    // asserts on it before going on.
    QuestLayer* openPage() {
        MainFrame* town = openTown(MainFrame::TAG_MENU_QUEST);
        if (!town) return nullptr;
        step(0.5);
        return town->getChildByTag<QuestLayer>(QuestLayer::TAG);
    }
    // The title, entry and countdown are children of the story panel, not of the page, so the
    // lookup goes down two levels. Labels still need a cast by the caller.
    eng::Node* story(QuestLayer* page, int tag) {
        return page->getChildByTag(QuestLayer::TAG_STORY_PANEL)->getChildByTag(tag);
    }
};

TEST_F(QuestPage, TheGuideQuestPlaysItsTalkThenOpensItsPanel) {
    // Read before the page opens, so that load failures from earlier tests are not counted against
    // this one.
    const int failed = eng::ResourceStats::getFailureCount();
    QuestLayer* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getSelectedTab(), TAB_STORY);
    auto* title = static_cast<eng::Label*>(story(page, QuestLayer::TAG_MAIN_TITLE));
    EXPECT_EQ(title->getString(), "gross slime");
    eng::Node* entry = story(page, QuestLayer::TAG_ENTRY);
    ASSERT_TRUE(entry->isVisible());
    EXPECT_EQ(entry->getChildByTag<eng::Label>(0)->getString(), "ACCEPT");
    screenshot("quest_page_story");

    tapNode(entry);
    MainFrame* town = frame();
    ASSERT_NE(town, nullptr);
    // The talk hangs on the town frame and not on the quest page, while the accept panel that
    // follows it is a child of the page.
    auto* talk = town->getChildByTag<TalkLayer>(QuestLayer::TAG_STORY_TALK);
    ASSERT_NE(talk, nullptr);
    step(1.5);
    // Taps through the talk until it removes itself. The limit of 400 rounds, 40 seconds of scene
    // time, keeps a talk that never ends from hanging the test; the assertion after the loop then
    // reports it.
    for (int i = 0; i < 400 && town->getChildByTag(QuestLayer::TAG_STORY_TALK); ++i) {
        tap(540, 900);
        step(0.1);
    }
    step(1.2);
    ASSERT_EQ(town->getChildByTag(QuestLayer::TAG_STORY_TALK), nullptr);
    auto* panel = page->getChildByTag<QuestAcceptLayer>(QuestLayer::TAG_ACCEPT_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), failed);
}

TEST_F(QuestPage, AcceptPanelButtonsWaitForTheFadeAndGoToDungeonOpensTheMap) {
    QuestLayer* page = openPage();
    ASSERT_NE(page, nullptr);
    Quest* guide = QuestManager::getInstance()->getSlot(0).getQuest();
    // Opens the panel directly, passing over the talk that a tap on the entry would play first.
    QuestAcceptLayer* panel = page->openAcceptPanel(guide);
    ASSERT_NE(panel, nullptr);
    // The two steps bracket the fade: buttons are still disabled after 0.4 seconds and enabled by
    // 0.6. A change to the fade's length must stay between these or move them.
    step(0.4);
    EXPECT_FALSE(panel->getCancelButton()->isEnabled());
    EXPECT_FALSE(panel->getLongButton()->isEnabled());
    step(0.2);
    EXPECT_TRUE(panel->getLongButton()->isEnabled());
    EXPECT_TRUE(panel->getShortButton()->isEnabled());
    tapNode(panel->getLongButton());
    // The quest is accepted at the tap itself, whereas the change to the map needs the scene time
    // stepped below.
    EXPECT_EQ(guide->getState(), Quest::kInProgress);
    step(1.5);
    MainFrame* town = frame();
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->getCurrentMenu(), MainFrame::TAG_MENU_MAP);
    // The page is reached through the pointer taken at the start, so the switch to the map must
    // leave it alive.
    EXPECT_EQ(page->getChildByTag(QuestLayer::TAG_ACCEPT_PANEL), nullptr);
}

TEST_F(QuestPage, AnEmptyMainSlotCountsDownAndRefillsAtZero) {
    const int now = QuestManager::now();
    QuestManager* board = QuestManager::getInstance();
    board->getSlot(0).setQuest(nullptr);
    // Three seconds is within the longest wait a slot accepts. A due time more than 30 seconds
    // ahead would count as a clock set back, and the slot would refill at once.
    board->getSlot(0).setTime(now + 3);
    QuestLayer* page = openPage();
    ASSERT_NE(page, nullptr);
    // The time is passed in, so the countdown is exact whatever scene time was spent on opening
    // the page.
    page->tick(now);
    auto* countdown = static_cast<eng::Label*>(story(page, QuestLayer::TAG_MAIN_COUNTDOWN));
    EXPECT_TRUE(countdown->isVisible());
    EXPECT_EQ(countdown->getString(), "00:00:03");
    EXPECT_EQ(static_cast<eng::Label*>(story(page, QuestLayer::TAG_MAIN_TITLE))->getString(),
              "QUEST STAND BY");
    EXPECT_FALSE(story(page, QuestLayer::TAG_ENTRY)->isVisible());
    page->tick(now + 2);
    EXPECT_EQ(countdown->getString(), "00:00:01");
    // At the due second itself the slot refills within the same tick. No quest has been cleared,
    // so the draw yields the opening story quest again.
    page->tick(now + 3);
    EXPECT_FALSE(countdown->isVisible());
    EXPECT_EQ(static_cast<eng::Label*>(story(page, QuestLayer::TAG_MAIN_TITLE))->getString(), "gross slime");
}

TEST_F(QuestPage, TheTowerNeedsTwelveDeckCards) {
    QuestLayer* page = openPage();
    ASSERT_NE(page, nullptr);
    // A tab's touch area carries the tag of its panel plus a fixed offset, so each panel tag also
    // leads to its tab.
    eng::Node* towerTab = page->getChildByTag(QuestLayer::TAG_TOWER_PANEL + QuestLayer::kTabTouchOffset);
    tapNode(towerTab);
    EXPECT_EQ(page->getSelectedTab(), TAB_TOWER);
    EXPECT_TRUE(page->getChildByTag(QuestLayer::TAG_TOWER_PANEL)->isVisible());
    EXPECT_FALSE(page->getChildByTag(QuestLayer::TAG_STORY_PANEL)->isVisible());
    screenshot("quest_page_tower");
    RegionClass* hero = account()->getRegions()[account()->getSelectedCharacter()].get();
    // Takes one card at a time from the first list that still has any; the break leaves only the
    // inner loop, so the deck is checked again after each removal. A deck that starts out playable
    // thus ends just below the limit, the closest case that must be refused.
    while (MapLayer::hasPlayableDeck(hero)) {
        for (auto* list :
             {&hero->getGearCards(), &hero->getSkillCards(), &hero->getToolCards(), &hero->getFoodCards()})
            if (!list->empty()) {
                list->pop_back();
                break;
            }
    }
    // The story panel uses the same entry tag, so the search has to start from the tower's panel.
    tapNode(page->getChildByTag(QuestLayer::TAG_TOWER_PANEL)->getChildByTag(QuestLayer::TAG_ENTRY));
    MainFrame* town = frame();
    ASSERT_NE(town, nullptr);
    auto* popup = town->getChildByTag<PopupLayer>(QuestLayer::TAG_QUEST_POPUP);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getMessage(), "The deck must contain at\nleast 12 cards.");
}

TEST_F(QuestPage, TheFirstTickOfTheDayDrawsTheDailyDungeonIntoItsTab) {
    QuestLayer* page = openPage();  // the fixture's clock: Tuesday 2026-12-22
    ASSERT_NE(page, nullptr);
    page->tick(QuestManager::now());
    page->changeQuestType(TAB_DAILY);
    eng::Node* daily = page->getChildByTag(QuestLayer::TAG_DAILY_PANEL);
    ASSERT_TRUE(daily->isVisible());
    ASSERT_NE(DailyDungeonSlot::getInstance()->getDungeon(), nullptr);
    // Tuesday is day 2, which agrees with tm_wday, where Sunday is 0.
    EXPECT_EQ(DailyDungeonSlot::getInstance()->getDungeon()->getDay(), 2);
    // The heading is found by its text among the panel's children. Those that are not labels give
    // null in the cast and are passed over.
    bool heading = false;
    for (const auto& child : daily->getChildren())
        if (auto* text = dynamic_cast<eng::Label*>(child.get()))
            heading |= text->getString() == "TUESDAY DUNGEON";
    EXPECT_TRUE(heading);
    auto* go = daily->getChildByTag<eng::Button>(QuestLayer::TAG_DAILY_BUTTON);
    ASSERT_NE(go, nullptr);
    screenshot("quest_page_daily");
    tapNode(go);
    step(0.5);
    MainFrame* town = frame();
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->getCurrentMenu(), MainFrame::TAG_MENU_MAP);
}
