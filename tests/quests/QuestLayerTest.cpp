// The town's quest page: the story entries and their countdowns, opening a
// quest by its state, the accept panel's fade-in, the tower entry's deck rule.
#include "town/TownFixture.h"

#include "app/PopupLayer.h"
#include "battle/RegionClass.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/ResourceStats.h"
#include "quests/QuestAcceptLayer.h"
#include "quests/QuestLayer.h"
#include "quests/QuestManager.h"
#include "quests/TalkLayer.h"
#include "world/DailyDungeon.h"
#include "world/DailyDungeonSlot.h"
#include "world/MapLayer.h"

TEST(QuestCountdown, Text) {
    // 11045 seconds in all, split into hours, minutes and seconds, each padded to two digits.
    EXPECT_EQ(QuestLayer::countdownText(3 * 3600 + 4 * 60 + 5), "03:04:05");
    EXPECT_EQ(QuestLayer::countdownText(29), "00:00:29");
    // A moment already past is held at zero, so a tick that comes late never shows a negative
    // time.
    EXPECT_EQ(QuestLayer::countdownText(-4), "00:00:00");
}

// Opens the town on its quest page and finds the page's parts by tag. Tests that need a particular
// board prepare it before openPage, so that the page and the map are built from it. Time on the
// page moves in two ways: step() runs frames for fades and transitions, while tick() hands the
// page a clock value for its countdowns.
class QuestPage : public TownFixture {
protected:
    // Returns null when the town does not open or carries no quest page, so callers assert on the
    // result before using it.
    QuestLayer* openPage() {
        MainFrame* town = openTown(MainFrame::TAG_MENU_QUEST);
        if (!town) return nullptr;
        step(0.5);
        return town->getChildByTag<QuestLayer>(QuestLayer::TAG);
    }
    // Searches inside the story panel and not the whole page, because the tower panel has a child
    // with the same TAG_ENTRY. The page and its story panel must exist, as neither is checked
    // here.
    eng::Node* story(QuestLayer* page, int tag) {
        return page->getChildByTag(QuestLayer::TAG_STORY_PANEL)->getChildByTag(tag);
    }
    // The guide quest accepted and cleared, as its run leaves it: its reward waits.
    Quest* completeTheGuideQuest() {
        Quest* guide = QuestManager::getInstance()->getSlot(0).getQuest();
        EXPECT_NE(guide, nullptr);
        // GoogleTest's ASSERT macros need a function returning void, so a failure is handed back
        // as null and the caller asserts on it.
        if (!guide || !QuestManager::getInstance()->acceptQuest(guide, account())) return nullptr;
        // Sets the state by hand instead of playing the dungeon, then writes the quest to its row
        // so that the save agrees with the object in memory.
        guide->setState(Quest::kComplete);
        db()->update(guide, QUEST, guide->getID());
        return guide;
    }
};

TEST_F(QuestPage, TheGuideQuestPlaysItsTalkThenOpensItsPanel) {
    // Remembers the count at the start, so that only loads failing during this test matter at the
    // end.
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
    // The talk hangs on the town frame, while the accept panel that follows it hangs on the quest
    // page. The two lookups therefore start from different parents.
    auto* talk = town->getChildByTag<TalkLayer>(QuestLayer::TAG_STORY_TALK);
    ASSERT_NE(talk, nullptr);
    step(1.5);
    // Taps through the talk until it removes itself. The bound of 400 rounds, 40 seconds of
    // stepped time, keeps a talk that never ends from hanging the test, and the check below then
    // fails instead.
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
    QuestAcceptLayer* panel = page->openAcceptPanel(guide);
    ASSERT_NE(panel, nullptr);
    // Buttons are still off after 0.4 seconds and on after 0.6, so the fade has to end between the
    // two. Other tests step 0.6 seconds before they tap a panel button for the same reason.
    step(0.4);
    EXPECT_FALSE(panel->getCancelButton()->isEnabled());
    EXPECT_FALSE(panel->getLongButton()->isEnabled());
    step(0.2);
    EXPECT_TRUE(panel->getLongButton()->isEnabled());
    EXPECT_TRUE(panel->getShortButton()->isEnabled());
    tapNode(panel->getLongButton());
    // The quest is accepted within the tap itself. Only the change to the map page needs the
    // following 1.5 seconds.
    EXPECT_EQ(guide->getState(), Quest::kInProgress);
    step(1.5);
    MainFrame* town = frame();
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->getCurrentMenu(), MainFrame::TAG_MENU_MAP);
    // The page pointer is still used after the town has moved to the map, so this relies on the
    // town keeping its quest page alive.
    EXPECT_EQ(page->getChildByTag(QuestLayer::TAG_ACCEPT_PANEL), nullptr);
}

TEST_F(QuestPage, AnEmptyMainSlotCountsDownAndRefillsAtZero) {
    // Reads the clock once and derives all later times from it, so the countdown does not depend
    // on how long the test takes to run.
    const int now = QuestManager::now();
    QuestManager* board = QuestManager::getInstance();
    board->getSlot(0).setQuest(nullptr);
    // A slot's time is the moment it falls due, not a duration: the label shows that moment less
    // the time given to tick, here 3 seconds.
    board->getSlot(0).setTime(now + 3);
    QuestLayer* page = openPage();
    ASSERT_NE(page, nullptr);
    page->tick(now);
    auto* countdown = static_cast<eng::Label*>(story(page, QuestLayer::TAG_MAIN_COUNTDOWN));
    EXPECT_TRUE(countdown->isVisible());
    EXPECT_EQ(countdown->getString(), "00:00:03");
    EXPECT_EQ(static_cast<eng::Label*>(story(page, QuestLayer::TAG_MAIN_TITLE))->getString(),
              "QUEST STAND BY");
    EXPECT_FALSE(story(page, QuestLayer::TAG_ENTRY)->isVisible());
    page->tick(now + 2);
    EXPECT_EQ(countdown->getString(), "00:00:01");
    // The tick that reaches zero also refills the slot, so the countdown gives way to the quest
    // title at once and 00:00:00 is not left standing.
    page->tick(now + 3);
    EXPECT_FALSE(countdown->isVisible());
    EXPECT_EQ(static_cast<eng::Label*>(story(page, QuestLayer::TAG_MAIN_TITLE))->getString(), "gross slime");
}

TEST_F(QuestPage, TheTowerNeedsTwelveDeckCards) {
    QuestLayer* page = openPage();
    ASSERT_NE(page, nullptr);
    // The touch area of a tab is a node of its own, tagged with the tag of its panel plus a fixed
    // offset.
    eng::Node* towerTab = page->getChildByTag(QuestLayer::TAG_TOWER_PANEL + QuestLayer::kTabTouchOffset);
    tapNode(towerTab);
    EXPECT_EQ(page->getSelectedTab(), TAB_TOWER);
    EXPECT_TRUE(page->getChildByTag(QuestLayer::TAG_TOWER_PANEL)->isVisible());
    EXPECT_FALSE(page->getChildByTag(QuestLayer::TAG_STORY_PANEL)->isVisible());
    screenshot("quest_page_tower");
    RegionClass* hero = account()->getRegions()[account()->getSelectedCharacter()].get();
    // Takes one card at a time from the first list that still has any and asks again after each,
    // so it stops at the first deck that is refused. A deck emptied outright would not test the
    // limit.
    while (MapLayer::hasPlayableDeck(hero)) {
        for (auto* list :
             {&hero->getGearCards(), &hero->getSkillCards(), &hero->getToolCards(), &hero->getFoodCards()})
            if (!list->empty()) {
                list->pop_back();
                // Leaves the inner loop after one card, so that hasPlayableDeck is asked again
                // before another is removed.
                break;
            }
    }
    tapNode(page->getChildByTag(QuestLayer::TAG_TOWER_PANEL)->getChildByTag(QuestLayer::TAG_ENTRY));
    MainFrame* town = frame();
    // The town must still be there: a refused start shows the popup and goes nowhere.
    ASSERT_NE(town, nullptr);
    auto* popup = town->getChildByTag<PopupLayer>(QuestLayer::TAG_QUEST_POPUP);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getMessage(), "The deck must contain at\nleast 12 cards.");
}

TEST_F(QuestPage, TheFirstTickOfTheDayDrawsTheDailyDungeonIntoItsTab) {
    QuestLayer* page = openPage();  // the fixture's clock: Tuesday 2026-12-22
    ASSERT_NE(page, nullptr);
    // The tick comes before the change of tab, since it is what puts a dungeon into the slot that
    // the daily panel shows.
    page->tick(QuestManager::now());
    page->changeQuestType(TAB_DAILY);
    eng::Node* daily = page->getChildByTag(QuestLayer::TAG_DAILY_PANEL);
    ASSERT_TRUE(daily->isVisible());
    ASSERT_NE(DailyDungeonSlot::getInstance()->getDungeon(), nullptr);
    // Tuesday is day 2, which fits both a week counted from Sunday as 0 and one counted from
    // Monday as 1.
    EXPECT_EQ(DailyDungeonSlot::getInstance()->getDungeon()->getDay(), 2);
    // The heading is looked for by its text among the panel's direct children. The |= keeps a
    // match once found, so labels that come later cannot undo it.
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

// A poster on its way: its panel asks before it gives the poster up, and the
// answer "Cancel" changes nothing; "Ok" frees the slot and takes the poster's
// dungeon off the map page.
TEST_F(QuestPage, APosterOnItsWayIsGivenUpOnlyAfterTheQuestion) {
    QuestManager* board = QuestManager::getInstance();
    Quest* guide = completeTheGuideQuest();
    ASSERT_NE(guide, nullptr);
    // Fills the slots directly, because no page is open yet to do it with its ticks.
    board->checkReloadAllQuest(QuestManager::now());
    // Holds a reference of its own, because the poster is still read after giving it up has
    // emptied the slot.
    eng::RefPtr<Quest> poster(board->getSlot(2).getQuest());
    ASSERT_TRUE(poster);
    // Accepted before the page opens, so that the map page already carries the poster's dungeon
    // when the test looks for it.
    ASSERT_TRUE(board->acceptQuest(poster.get(), account()));
    const int dungeon = poster->getDungeon();
    QuestLayer* page = openPage();
    ASSERT_NE(page, nullptr);
    MainFrame* town = frame();
    auto* map = town->getChildByTag<MapLayer>(MainFrame::TAG_MAP_PAGE);
    ASSERT_NE(map, nullptr);
    // The dungeon number doubles as the tag of its node on the map, so a lookup by that tag tells
    // whether the dungeon is shown.
    ASSERT_NE(map->getChildByTag(dungeon), nullptr);

    // The main quest cannot be given up.
    QuestAcceptLayer* mainPanel = page->openAcceptPanel(guide);
    ASSERT_NE(mainPanel, nullptr);
    EXPECT_EQ(mainPanel->getGiveUpButton(), nullptr);
    mainPanel->pressCancel();
    // Gives the closed panel time to go, since the poster's panel is looked up below by the same
    // tag.
    step(1.2);

    // The poster quest is itself a node on the page and can be tapped directly.
    tapNode(poster.get());
    step(0.6);
    auto* panel = page->getChildByTag<QuestAcceptLayer>(QuestLayer::TAG_ACCEPT_PANEL);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getGiveUpButton(), nullptr);
    ASSERT_TRUE(panel->getGiveUpButton()->isEnabled());
    screenshot("quest_accept_panel_poster_on_its_way");

    // Asks the question afresh each time, as an answer closes the popup. It is used three times:
    // for "Cancel", for an "Ok" whose write fails, and for an "Ok" that goes through.
    auto ask = [&]() -> PopupLayer* {
        tapNode(panel->getGiveUpButton());
        step(0.4);
        auto* question = panel->getChildByTag<PopupLayer>(PopupLayer::TAG);
        EXPECT_NE(question, nullptr);
        if (!question) return nullptr;
        EXPECT_EQ(question->getType(), POPUP_CONFIRM);
        for (eng::Button* b : {panel->getCancelButton(), panel->getLongButton(), panel->getGiveUpButton()})
            EXPECT_FALSE(b->isEnabled());  // the panel waits for the answer
        return question;
    };
    PopupLayer* question = ask();
    ASSERT_NE(question, nullptr);
    screenshot("quest_give_up_question");
    tapNode(question->getCancelButton());
    step(0.4);
    EXPECT_EQ(panel->getChildByTag(PopupLayer::TAG), nullptr);
    EXPECT_TRUE(panel->getGiveUpButton()->isEnabled());
    // After "Cancel" both sides are checked: the slot in memory and the quest's single row in the
    // save.
    EXPECT_EQ(board->getSlot(2).getQuest(), poster.get());
    EXPECT_EQ(
        queryInt("select count(*) from TB_QUESTLIST where QUEST_ID=" + std::to_string(poster->getRefID())),
        1);

    // A save that refuses the writes keeps the poster, and the panel stays usable.
    exec("create trigger no_slot before update on TB_QUEST_SLOT begin select raise(abort, 'disk full'); end");
    question = ask();
    ASSERT_NE(question, nullptr);
    tapNode(question->getOkButton());
    step(0.4);
    // The trigger aborts only updates of TB_QUEST_SLOT, yet the TB_QUESTLIST row and the dungeon
    // on the map must stay as well. Giving up is all or nothing, so one refused write leaves no
    // half-removed poster.
    EXPECT_EQ(board->getSlot(2).getQuest(), poster.get());
    EXPECT_EQ(
        queryInt("select count(*) from TB_QUESTLIST where QUEST_ID=" + std::to_string(poster->getRefID())),
        1);
    EXPECT_NE(map->getChildByTag(dungeon), nullptr);
    EXPECT_TRUE(panel->getGiveUpButton()->isEnabled());
    // Lifts the block so that the same answer can now succeed on the same panel.
    exec("drop trigger no_slot");

    question = ask();
    ASSERT_NE(question, nullptr);
    tapNode(question->getOkButton());
    // Read straight after the tap with no step between: slot, row and map change at once, and only
    // the panel takes time to leave.
    EXPECT_EQ(board->getSlot(2).getQuest(), nullptr);
    EXPECT_EQ(
        queryInt("select count(*) from TB_QUESTLIST where QUEST_ID=" + std::to_string(poster->getRefID())),
        0);
    EXPECT_EQ(map->getChildByTag(dungeon), nullptr);
    step(1.2);
    EXPECT_EQ(page->getChildByTag(QuestLayer::TAG_ACCEPT_PANEL), nullptr);
    // The emptied slot counts down its wait.
    auto* left = static_cast<eng::Label*>(story(page, 24030 + 2));
    // The tag of a board slot's countdown is 24030 plus the slot's index, so this is the label of
    // slot 2.
    EXPECT_TRUE(left->isVisible());
}

// An empty slot that is already due reads 00:00:00 however far its stored
// time lies ahead (a clock that went back, a new month); one still waiting
// counts down what is left.
TEST_F(QuestPage, ADueSlotReadsZeroAWaitingOneWhatIsLeft) {
    const int now = QuestManager::now();
    QuestManager* board = QuestManager::getInstance();
    board->getSlot(0).setQuest(nullptr);
    // 347 hours is a little over 14 days. The slot counts as due although its time lies in the
    // future.
    board->getSlot(0).setTime(now + 347 * 3600);  // due: further ahead than any wait
    board->getSlot(1).setTime(now + 20 * 86400);  // due; nothing to draw yet on a first start
    board->getSlot(2).setTime(now + 20);          // a poster slot's wait, still running
    // Without a quest to draw, the due main slot stays empty. Otherwise the first tick would
    // refill it and hide the countdown that this test reads.
    exec("delete from TB_QUEST where TYPE=0 and PREV_ID is NULL");  // the main slot draws nothing
    QuestLayer* page = openPage();
    ASSERT_NE(page, nullptr);
    // Two ticks a second apart tell the cases apart: the due slots stay at 00:00:00 while slot 2
    // goes from 00:00:20 to 00:00:19.
    for (int tick = 0; tick < 2; ++tick) {
        page->tick(now + tick);
        auto* main = static_cast<eng::Label*>(story(page, QuestLayer::TAG_MAIN_COUNTDOWN));
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(main->getString(), "00:00:00") << tick;
        EXPECT_EQ(static_cast<eng::Label*>(story(page, 24030 + 1))->getString(), "00:00:00") << tick;
        EXPECT_EQ(static_cast<eng::Label*>(story(page, 24030 + 2))->getString(),
                  QuestLayer::countdownText(20 - tick));
    }
}

// The reward's gold shows in the town's top bar as soon as it is paid.
TEST_F(QuestPage, ARewardCollectedOnTheAcceptPanelShowsInTheGold) {
    Quest* guide = completeTheGuideQuest();
    ASSERT_NE(guide, nullptr);
    QuestLayer* page = openPage();
    ASSERT_NE(page, nullptr);
    MainFrame* town = frame();
    ASSERT_NE(town, nullptr);
    auto* gold = town->getChildByTag<eng::Label>(MainFrame::TAG_GOLD);
    ASSERT_NE(gold, nullptr);
    const int before = account()->getGold();
    EXPECT_EQ(gold->getString(), std::to_string(before));
    QuestAcceptLayer* panel = page->openAcceptPanel(guide);
    ASSERT_NE(panel, nullptr);
    step(0.6);
    // What the long button does follows the quest's state: on a new quest it accepts, and on a
    // completed one it pays out.
    tapNode(panel->getLongButton());  // "reward"
    EXPECT_EQ(account()->getGold(), before + guide->getGold());
    // No frame is stepped after the tap, so the label has to be refreshed by the payment itself
    // and not by a later update.
    EXPECT_EQ(gold->getString(), std::to_string(before + guide->getGold()));
}

// Leaving for the tower from the quest page, the town lets go of its touches
// at once, as the map's run starts do.
TEST_F(QuestPage, TheTowerStartLetsGoOfTheTownsTouches) {
    QuestLayer* page = openPage();
    ASSERT_NE(page, nullptr);
    RegionClass* hero = account()->getRegions()[account()->getSelectedCharacter()].get();
    auto& cards = account()->getInventoryCards();
    // Adds inventory cards to the gear list, whatever their kind, until the deck is accepted. The
    // assertion after the loop catches an inventory too small for that.
    for (size_t i = 0; i < cards.size() && !MapLayer::hasPlayableDeck(hero); ++i)
        hero->getGearCards().push_back(cards[i]);
    ASSERT_TRUE(MapLayer::hasPlayableDeck(hero));
    page->changeQuestType(TAB_TOWER);
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    // Counted after the page is open and the tab is changed, so that the difference below comes
    // from the tower start alone.
    const size_t listening = dispatcher->getListenerCount();
    eng::Node* entry = page->getChildByTag(QuestLayer::TAG_TOWER_PANEL)->getChildByTag(QuestLayer::TAG_ENTRY);
    eng::Rect box = entry->getWorldBoundingBox();
    // Hands the touch straight to the page, in the page's own coordinates, so the listener has to
    // be gone by the time touchBegan returns and not some frames later.
    page->touchBegan(page->convertToNodeSpace(eng::Vec2(box.getMidX(), box.getMidY())));
    EXPECT_EQ(dispatcher->getListenerCount(), listening - 1);
    step(0.5);
    // frame() gives null once the town is no longer the running scene.
    EXPECT_EQ(frame(), nullptr);  // on its way to the tower
}
