/*
 * Exercises the town's deck page by dragging and tapping cards, and compares the screen, the
 * account and the save after each move. A test writes rows into the database, calls reload so that
 * a new account reads them, opens the page on a tab and then acts through dragAndSettle or tap.
 * Weapons, skills and food are single cards that travel between a paged grid and a deck row; tools
 * stay in fixed slots as a stock from which stacks of up to five are taken. A move is one save
 * transaction, so a refused write has to leave both the database and the screen as they were.
 */
#include "town/TownFixture.h"

#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/SaveTransaction.h"
#include "town/DeckTotals.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/ResourceStats.h"
#include "town/DeckSettingPage.h"
#include "town/DetailLayer.h"
#include "town/ToolStackMove.h"

#include <algorithm>
#include <map>

namespace {

// Heights count from the bottom of a 1920 high screen. The first is the deck row, the second the
// upper grid row, which is also where the tool slots stand.
constexpr float kDeckY = 1602;  // 1920 - 318
constexpr float kGridY = 1043;  // 1920 - 877

class DeckPage : public TownFixture {
protected:
    // Fetched anew at each call, and null when no town is open, so the helpers below report a
    // missing page as hidden or empty.
    eng::Node* page() {
        MainFrame* town = frame();
        return town ? town->getPage(MainFrame::TAG_SETTING_PAGE) : nullptr;
    }
    RegionClass* region() { return account()->getRegions()[0].get(); }
    bool isShown(int tag) {
        eng::Node* p = page();
        eng::Node* node = p ? p->getChildByTag(tag) : nullptr;
        return node && node->isVisible();
    }
    std::string labelOf(int tag) {
        eng::Node* p = page();
        auto* label = p ? p->getChildByTag<eng::Label>(tag) : nullptr;
        return label ? label->getString() : "";
    }
    // Extra owned cards of a dictionary id, loaded with the save.
    void ownMore(int cardId, int copies, int count = 0) {
        // New rows get ids from the card's last three digits: card 1001 takes 5100, 5101 and so
        // on. Copies must stay below 100 to keep clear of the next card's ids, and cards such as
        // 1001 and 2001 would share a range.
        for (int i = 0; i < copies; ++i)
            exec("insert into TB_INVENTORY(ID, COUNT, LEVEL, ACCOUNT_ID, CARD_ID) values (" +
                 std::to_string(5000 + cardId % 1000 * 100 + i) + ", " + std::to_string(count) +
                 ", 1, 'guest', " + std::to_string(cardId) + ")");
    }
    // Puts a card straight into an adventurer's deck in the save. Like ownMore it changes only the
    // database, so reload must follow before the town opens.
    void deckRow(int id, int cardId, int count, int playable = 0) {
        exec("insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values (" +
             std::to_string(id) + ", " + std::to_string(count) + ", 1, " + std::to_string(playable) + ", " +
             std::to_string(cardId) + ", 0, 0)");
    }
    // Drops the account and loads a fresh one from the save. Regions and cards fetched earlier
    // belong to the old account and have to be fetched again.
    void reload() {
        Account::destroyInstance();
        db()->selectAccount(Account::getInstance());
    }
    MainFrame* openDeckPage(int tab = DeckSettingPage::TAB_WEAPON) {
        MainFrame* town = openTown(MainFrame::TAG_MENU_SETTING);
        // The page opens on the weapons by itself, so only another tab needs switching.
        if (town && tab != DeckSettingPage::TAB_WEAPON) town->getDeckPage()->settingTabControll(tab);
        return town;
    }
    // Waits half a second after the release so that the card has finished its flight before
    // positions are read.
    void dragAndSettle(const eng::Vec2& from, const eng::Vec2& to) {
        drag(from.x, from.y, to.x, to.y, 0.3);
        step(0.5);
    }
    std::vector<int> refIds(const std::vector<eng::RefPtr<Card>>& cards) {
        std::vector<int> out;
        for (auto& c : cards) out.push_back(c->getRefID());
        return out;
    }
    int stockCount(int toolId) {
        MainFrame* town = frame();
        Card* stock = town ? town->getDeckPage()->stockOf(toolId) : nullptr;
        // Minus one marks a missing stock card, which keeps it apart from a stock that has run out
        // and counts 0.
        return stock ? stock->getCount() : -1;
    }
};

}  // namespace

TEST_F(DeckPage, RulesOfTheGridPagesAndStacks) {
    struct GridCase {
        int index;
        float x, y;
    };
    // Eight cards fill a page in two rows of four, with columns 236 apart and rows 345 apart.
    // Index 13 is place 5 of its page, so it stands in column 1 of the lower row: 182 + 236 = 418
    // and 1043 - 345 = 698.
    for (const GridCase& c : {GridCase{0, 182, 1043}, GridCase{3, 890, 1043}, GridCase{4, 182, 698},
                              GridCase{7, 890, 698}, GridCase{8, 182, 1043}, GridCase{13, 418, 698}}) {
        eng::Vec2 at = DeckSettingPage::gridPosition(c.index, 1043);
        EXPECT_FLOAT_EQ(at.x, c.x) << c.index;
        EXPECT_FLOAT_EQ(at.y, c.y) << c.index;
    }
    // Eight cards to a page, rounded up, and never fewer than one page: 9 cards need 2 pages,
    // while an empty list still shows page 1.
    for (auto [n, last] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {8, 1}, {9, 2}, {16, 2}, {17, 3}})
        EXPECT_EQ(DeckSettingPage::lastPageOf(n), last) << n;
    // Page 2 holds indices 8 to 15, so 7 and 16 fall just outside it.
    EXPECT_TRUE(DeckSettingPage::isOnPage(8, 2));
    EXPECT_FALSE(DeckSettingPage::isOnPage(7, 2));
    EXPECT_FALSE(DeckSettingPage::isOnPage(16, 2));
    // The current page is held to the last one that still exists: page 3 with 2 pages left becomes
    // 2.
    EXPECT_EQ(DeckSettingPage::pageAfterRemoval(3, 2), 2);
    EXPECT_EQ(DeckSettingPage::pageAfterRemoval(2, 2), 2);
    EXPECT_EQ(DeckSettingPage::pageAfterRemoval(1, 1), 1);
    struct StackCase {
        int stock, deck, size;
    };
    // How many pieces a drag lifts from the stock, with -1 for no stack in the deck. A stack of 3
    // has room for 2, and without a stack up to 5 are taken. A full stack of 5 counts like none,
    // so a whole new stack is lifted. The stock limits the result: 1 in stock gives 1.
    for (const StackCase& c : {StackCase{10, 3, 2}, StackCase{10, -1, 5}, StackCase{3, -1, 3},
                               StackCase{10, 5, 5}, StackCase{0, -1, 0}, StackCase{1, 4, 1}})
        EXPECT_EQ(ToolStackMove::stackSize(c.stock, c.deck), c.size) << c.stock << " " << c.deck;
    // Auto differs from a drag on a full stack: it only tops up, so a deck stack of 5 gets 0
    // instead of starting another.
    for (const StackCase& c :
         {StackCase{10, 3, 2}, StackCase{1, 3, 1}, StackCase{10, 5, 0}, StackCase{0, 2, 0}})
        EXPECT_EQ(ToolStackMove::autoFill(c.stock, c.deck), c.size) << c.stock << " " << c.deck;
}

TEST_F(DeckPage, OpensOnTheWeaponsOfTheSelectedAdventurerOnly) {
    MainFrame* town = openDeckPage();
    ASSERT_NE(town, nullptr);
    // The Babarian's six weapons; the others' cards and every card of a
    // class that excludes the Babarian stay off the lists.
    EXPECT_EQ(refIds(*town->getDeckPage()->listOf(DeckSettingPage::TAB_WEAPON)),
              (std::vector<int>{1000, 1001, 1002, 1003, 1004, 1005}));
    for (int tab : {DeckSettingPage::TAB_WEAPON, DeckSettingPage::TAB_SKILL, DeckSettingPage::TAB_FOOD})
        for (auto& card : *town->getDeckPage()->listOf(tab))
            EXPECT_NE(card->getUsingClass() & CLASS_BARBARIAN, 0) << card->getRefID();
    EXPECT_EQ(town->getDeckPage()->listOf(DeckSettingPage::TAB_TOOL)->size(), 4u);
    EXPECT_EQ(labelOf(DeckSettingPage::TAG_COUNT_LABEL), "6");
    EXPECT_EQ(labelOf(DeckSettingPage::TAG_PAGE_LABEL), "1 / 1");
    screenshot("town_deck_weapons");
    town->getDeckPage()->settingTabControll(DeckSettingPage::TAB_TOOL);
    stepFrames(1);
    // Tools have fixed slots with a count each, so the page and total labels of the grid are
    // hidden on this tab.
    EXPECT_FALSE(isShown(DeckSettingPage::TAG_PAGE_LABEL));
    EXPECT_FALSE(isShown(DeckSettingPage::TAG_COUNT_LABEL));
    // Nodes of a tool slot are tagged with the tool's card id plus a base, here for card 3002.
    EXPECT_TRUE(isShown(3002 + DeckSettingPage::TAG_TOOL_SLOT));
    EXPECT_EQ(labelOf(3002 + DeckSettingPage::TAG_TOOL_COUNT), "5");
    screenshot("town_deck_tools");
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

// Cards a save keeps in the adventurer's hands (EQUIP=1) join its decks in
// the town, and their rows say so: the next launch finds them in the deck.
TEST_F(DeckPage, HandCardsJoinTheDecksInTheSaveToo) {
    // EQUIP=1 places a card in a hand when the save is loaded; the two asserts after the reload
    // prove that both hands start out full.
    exec(
        "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values "
        "(7001, 1, 1, 0, 1000, 0, 1), (7002, 3, 1, 0, 4000, 1, 1)");
    reload();
    ASSERT_TRUE(region()->getLeftHand());
    ASSERT_TRUE(region()->getRightHand());
    ASSERT_NE(openDeckPage(), nullptr);
    EXPECT_FALSE(region()->getLeftHand());
    EXPECT_FALSE(region()->getRightHand());
    EXPECT_EQ(queryInt("select count(*) from TB_DECK where EQUIP=1"), 0);
    expectSaveMatchesScreen("after the hands joined the decks");
    // Loads the account again from the save, so hands emptied only in memory would show up here.
    expectReopenedAccountMatches("reopened");
    EXPECT_FALSE(region()->getLeftHand());
}

TEST_F(DeckPage, DragsBetweenGridAndDeckKeepTheSaveAsTheScreenShowsIt) {
    MainFrame* town = openDeckPage();
    ASSERT_NE(town, nullptr);
    // References to the page's live vectors, so the same names show the new contents after every
    // drag.
    auto& list = *town->getDeckPage()->listOf(DeckSettingPage::TAB_WEAPON);
    auto& deck = *town->getDeckPage()->deckOf(DeckSettingPage::TAB_WEAPON);
    size_t owned = account()->getInventoryCards().size();
    // Held by a counted pointer, so the card can be compared after it has left the list.
    eng::RefPtr<Card> moved = list[1];
    dragAndSettle(DeckSettingPage::gridPosition(1, 1043), eng::Vec2(540, kDeckY));
    ASSERT_EQ(deck.size(), 1u);
    EXPECT_EQ(deck[0], moved);
    EXPECT_FLOAT_EQ(moved->getPositionX(), 182);
    EXPECT_FLOAT_EQ(moved->getPositionY(), kDeckY);
    EXPECT_EQ(list.size(), 5u);
    EXPECT_EQ(labelOf(DeckSettingPage::TAG_COUNT_LABEL), "5");
    expectSaveMatchesScreen("after grid to deck");
    // The row keeps the card's id when it changes tables, and it belongs to adventurer 0 with no
    // hand set.
    EXPECT_EQ(queryInt("select count(*) from TB_DECK where ID=" + std::to_string(moved->getID()) +
                       " and PLAYABLE_ID=0 and EQUIP=0"),
              1);

    // Dropped just above the line it stays in the deck; below it goes back.
    dragAndSettle(eng::Vec2(182, kDeckY), eng::Vec2(300, 1301));
    EXPECT_EQ(deck.size(), 1u);
    EXPECT_FLOAT_EQ(moved->getPositionY(), kDeckY);
    dragAndSettle(eng::Vec2(182, kDeckY), eng::Vec2(300, 1299));
    EXPECT_TRUE(deck.empty());
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0], moved);  // at the front of the list
    expectSaveMatchesScreen("after deck to grid");
    // The card went out and came back once, so the inventory has neither lost it nor gained a
    // copy.
    EXPECT_EQ(account()->getInventoryCards().size(), owned);
    expectReopenedAccountMatches("after the drags");
}

TEST_F(DeckPage, AFifthWeaponOnAFullDeckReturnsToTheGrid) {
    MainFrame* town = openDeckPage();
    ASSERT_NE(town, nullptr);
    // Dragging from place 0 each time works because the remaining cards move up after every move.
    // Four of the six weapons go, which leaves two in the list.
    for (int i = 0; i < 4; ++i) dragAndSettle(DeckSettingPage::gridPosition(0, 1043), eng::Vec2(540, kDeckY));
    auto& list = *town->getDeckPage()->listOf(DeckSettingPage::TAB_WEAPON);
    ASSERT_EQ(town->getDeckPage()->deckOf(DeckSettingPage::TAB_WEAPON)->size(), 4u);
    ASSERT_EQ(list.size(), 2u);
    eng::RefPtr<Card> fifth = list[1];
    dragAndSettle(DeckSettingPage::gridPosition(1, 1043), eng::Vec2(540, kDeckY));
    EXPECT_EQ(town->getDeckPage()->deckOf(DeckSettingPage::TAB_WEAPON)->size(), 4u);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1], fifth);
    // The refused card has to fly back to its own place 1, not merely stay in the list.
    EXPECT_FLOAT_EQ(fifth->getPositionX(), DeckSettingPage::gridPosition(1, 1043).x);
    EXPECT_FLOAT_EQ(fifth->getPositionY(), kGridY);
    expectSaveMatchesScreen("after the refused fifth");
}

TEST_F(DeckPage, RemovingTheLastCardOfPageThreeStepsBackToPageTwo) {
    ownMore(1000, 11);  // 17 weapons: pages of 8, 8 and 1
    reload();
    MainFrame* town = openDeckPage();
    ASSERT_NE(town, nullptr);
    ASSERT_EQ(town->getDeckPage()->listOf(DeckSettingPage::TAB_WEAPON)->size(), 17u);
    // Two steps forward from page 1 reach page 3, where index 16 is the only card.
    town->getDeckPage()->updateInventoryPaging(true);
    town->getDeckPage()->updateInventoryPaging(true);
    ASSERT_EQ(town->getDeckPage()->getPageOf(DeckSettingPage::TAB_WEAPON), 3);
    EXPECT_EQ(labelOf(DeckSettingPage::TAG_PAGE_LABEL), "3 / 3");
    Card* last = (*town->getDeckPage()->listOf(DeckSettingPage::TAB_WEAPON))[16].get();
    EXPECT_TRUE(last->isVisible());
    // Index 16 is the first place of its page, so it stands at the same point as index 0 would.
    dragAndSettle(DeckSettingPage::gridPosition(16, 1043), eng::Vec2(540, kDeckY));
    EXPECT_EQ(town->getDeckPage()->getPageOf(DeckSettingPage::TAB_WEAPON), 2);
    EXPECT_EQ(town->getDeckPage()->getLastPageOf(DeckSettingPage::TAB_WEAPON), 2);
    EXPECT_EQ(labelOf(DeckSettingPage::TAG_PAGE_LABEL), "2 / 2");
    auto& list = *town->getDeckPage()->listOf(DeckSettingPage::TAB_WEAPON);
    // Sixteen cards remain and page 2 shows indices 8 to 15; the first eight must stay hidden, or
    // they would be drawn at the same places.
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->isVisible(), i >= 8) << i;
    EXPECT_FALSE(isShown(DeckSettingPage::TAG_NEXT_PAGE));
    EXPECT_TRUE(isShown(DeckSettingPage::TAG_PREV_PAGE));
    expectSaveMatchesScreen("after emptying page 3");
}

TEST_F(DeckPage, AReleaseWithinSevenIsATapAndMovesNothing) {
    MainFrame* town = openDeckPage();
    ASSERT_NE(town, nullptr);
    auto& list = *town->getDeckPage()->listOf(DeckSettingPage::TAB_WEAPON);
    eng::Vec2 at = DeckSettingPage::gridPosition(2, 1043);
    clearLog();
    // Seven off on both axes is nearly 10 in a straight line, more than the 8 that counts as a
    // drag below. The distance is therefore judged on each axis by itself.
    dragAndSettle(at, eng::Vec2(at.x + 7, at.y - 7));
    EXPECT_EQ(list.size(), 6u);
    EXPECT_FLOAT_EQ(list[2]->getPositionX(), at.x);
    // The tap opens the detail view of the card in place 2, whose id is 1002.
    EXPECT_TRUE(logContains("Detail view of card 1002"));
    auto* detail = town->getChildByTag<DetailLayer>(MainFrame::TAG_DETAIL_VIEW);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getLocalZOrder(), 30);
    step(0.4);
    screenshot("town_deck_detail");
    // Under the detail view the page takes no drags.
    dragAndSettle(at, eng::Vec2(540, kDeckY));
    EXPECT_EQ(list.size(), 6u);
    tapNode(detail->getCloseButton());
    step(0.4);
    // One more frame after the closing time, so that the view is really gone from the town when it
    // is looked up.
    stepFrames(1);
    EXPECT_EQ(town->getChildByTag(MainFrame::TAG_DETAIL_VIEW), nullptr);
    clearLog();
    // Eight away is a drag: the card follows and, dropped on the grid, goes home.
    drag(at.x, at.y, at.x + 8, at.y, 0.2);
    // Looked up before the card has settled, since a drag must not open the detail view at any
    // point of the release.
    EXPECT_FALSE(logContains("Detail view"));
    step(0.5);
    EXPECT_FLOAT_EQ(list[2]->getPositionX(), at.x);
}

TEST_F(DeckPage, KeyStackOfThreeWithTenInStockMergesToFiveAndLeavesEight) {
    // Ten pieces in stock and a stack of three in the deck. Both are written before the reload, so
    // the page starts from them.
    exec("update TB_INVENTORY set COUNT=10 where CARD_ID=3002");
    deckRow(7000, 3002, 3);
    reload();
    MainFrame* town = openDeckPage(DeckSettingPage::TAB_TOOL);
    ASSERT_NE(town, nullptr);
    auto& tools = *town->getDeckPage()->deckOf(DeckSettingPage::TAB_TOOL);
    ASSERT_EQ(tools.size(), 1u);
    // Tool slots share the deck row's columns, and card 3002 is in column 2. The drag lifts
    // min(10, 5 - 3) = 2 pieces, giving 3 + 2 = 5 in the deck and 10 - 2 = 8 in stock.
    dragAndSettle(eng::Vec2(DeckSettingPage::deckCardX(2), kGridY), eng::Vec2(700, kDeckY));
    ASSERT_EQ(tools.size(), 1u);
    // The old row is updated rather than replaced, so the stack keeps id 7000.
    EXPECT_EQ(tools[0]->getID(), 7000);
    EXPECT_EQ(tools[0]->getCount(), 5);
    EXPECT_EQ(stockCount(3002), 8);
    EXPECT_EQ(labelOf(3002 + DeckSettingPage::TAG_TOOL_COUNT), "8");
    EXPECT_EQ(queryInt("select COUNT from TB_DECK where ID=7000"), 5);
    EXPECT_EQ(queryInt("select COUNT from TB_INVENTORY where CARD_ID=3002"), 8);
    expectSaveMatchesScreen("after the merge");

    // A new stack of another tool, then back into its stock.
    dragAndSettle(eng::Vec2(DeckSettingPage::deckCardX(0), kGridY), eng::Vec2(700, kDeckY));
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[1]->getCount(), 5);
    EXPECT_EQ(stockCount(3000), 0);
    expectSaveMatchesScreen("after a new stack");
    // The new stack is second in the deck row, hence column 1. Dropping it below the line puts its
    // five pieces back into the stock.
    dragAndSettle(eng::Vec2(DeckSettingPage::deckCardX(1), kDeckY), eng::Vec2(500, 900));
    EXPECT_EQ(tools.size(), 1u);
    EXPECT_EQ(stockCount(3000), 5);
    expectSaveMatchesScreen("after the stack went home");
    expectReopenedAccountMatches("after the tool moves");
}

TEST_F(DeckPage, NoTorchesInStockOnlyLogs) {
    exec("update TB_INVENTORY set COUNT=0 where CARD_ID=3001");
    reload();
    MainFrame* town = openDeckPage(DeckSettingPage::TAB_TOOL);
    ASSERT_NE(town, nullptr);
    clearLog();
    eng::Node* shown = page();
    ASSERT_NE(shown, nullptr);
    // The child count shows whether a card node was made for the empty stock; it must be the same
    // after the drag.
    size_t children = shown->getChildrenCount();
    dragAndSettle(eng::Vec2(DeckSettingPage::deckCardX(1), kGridY), eng::Vec2(700, kDeckY));
    EXPECT_TRUE(logContains("도구 수량 부족"));
    EXPECT_TRUE(town->getDeckPage()->deckOf(DeckSettingPage::TAB_TOOL)->empty());
    EXPECT_EQ(stockCount(3001), 0);
    EXPECT_EQ(shown->getChildrenCount(), children);
    // Nothing may stay selected, or the next touch would find a card still held.
    EXPECT_EQ(town->getDeckPage()->getSelected(), nullptr);
    expectSaveMatchesScreen("after the empty torch slot");
}

TEST_F(DeckPage, AutoWithNineListedAndOneInTheDeckMovesThreeOneEveryFifthOfASecond) {
    // Three copies on top of the six weapons give nine. With one weapon already in the deck, four
    // places less one leaves room for three.
    ownMore(1001, 3);  // nine weapons
    deckRow(7100, 1002, 0);
    reload();
    MainFrame* town = openDeckPage();
    ASSERT_NE(town, nullptr);
    auto& list = *town->getDeckPage()->listOf(DeckSettingPage::TAB_WEAPON);
    auto& deck = *town->getDeckPage()->deckOf(DeckSettingPage::TAB_WEAPON);
    ASSERT_EQ(list.size(), 9u);
    ASSERT_EQ(deck.size(), 1u);
    // Copied before the press, because Auto takes these cards out of the list at once.
    std::vector<eng::RefPtr<Card>> first(list.begin(), list.begin() + 3);
    eng::Node* shown = page();
    eng::Node* autoButton = shown ? shown->getChildByTag(DeckSettingPage::TAG_AUTO) : nullptr;
    ASSERT_NE(autoButton, nullptr);
    tap(autoButton->getPositionX(), autoButton->getPositionY());
    // The lists and the save change with the press itself; the flights checked further down only
    // move the pictures.
    ASSERT_EQ(deck.size(), 4u);
    EXPECT_EQ(list.size(), 6u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(deck[static_cast<size_t>(k) + 1], first[static_cast<size_t>(k)]);
    expectSaveMatchesScreen("after auto");
    // The tap took two frames; each card leaves 0.2 s after the one before.
    step(0.2);
    // Place 0 belongs to the weapon from the save, so the three arrivals land in columns 1 to 3.
    // At this point the first has landed, the second is still below the deck row and the third has
    // not left the grid.
    EXPECT_FLOAT_EQ(first[0]->getPositionX(), DeckSettingPage::deckCardX(1));
    EXPECT_LT(first[1]->getPositionY(), kDeckY);
    EXPECT_FLOAT_EQ(first[2]->getPositionY(), DeckSettingPage::gridPosition(2, 1043).y);
    step(0.2);
    EXPECT_FLOAT_EQ(first[1]->getPositionX(), DeckSettingPage::deckCardX(2));
    EXPECT_LT(first[2]->getPositionY(), kDeckY);
    step(0.2);
    EXPECT_FLOAT_EQ(first[2]->getPositionX(), DeckSettingPage::deckCardX(3));
    EXPECT_FLOAT_EQ(first[2]->getPositionY(), kDeckY);
    // The tools and the other tabs were filled in the same press.
    EXPECT_EQ(town->getDeckPage()->deckOf(DeckSettingPage::TAB_TOOL)->size(), 4u);
    EXPECT_EQ(town->getDeckPage()->deckOf(DeckSettingPage::TAB_SKILL)->size(), 4u);
    // Every tool had five in stock, so a full stack of each empties all four stocks.
    for (int tool = 3000; tool < 3004; ++tool) EXPECT_EQ(stockCount(tool), 0) << tool;
    expectSaveMatchesScreen("after the flights");
    expectReopenedAccountMatches("after auto");
}

// Each move is one action: when the save refuses any of its writes nothing
// of it is kept, in the file or on the screen.
TEST_F(DeckPage, AMoveTheSaveRefusesIsUndoneOnScreen) {
    // One drag per kind of move, together with the write that is refused during it. The page is
    // set up anew for each.
    struct Case {
        const char* move;
        int tab;
        eng::Vec2 from, to;
        const char* refusal;  // the statement the save refuses
    };
    const eng::Vec2 grid0 = DeckSettingPage::gridPosition(0, 1043);
    const eng::Vec2 deck0(DeckSettingPage::deckCardX(0), kDeckY);
    // The deck already holds a stack of card 3002, so this drag updates a row. The torch slot
    // below has no stack in the deck, so its drag inserts one.
    const eng::Vec2 keySlot(DeckSettingPage::deckCardX(2), kGridY);
    const eng::Vec2 torchSlot(DeckSettingPage::deckCardX(1), kGridY);
    for (const Case& c : {Case{"grid to deck", DeckSettingPage::TAB_WEAPON, grid0, eng::Vec2(540, kDeckY),
                               "insert on TB_DECK"},
                          Case{"deck to grid", DeckSettingPage::TAB_SKILL, deck0, eng::Vec2(540, 900),
                               "insert on TB_INVENTORY"},
                          Case{"stack merged", DeckSettingPage::TAB_TOOL, keySlot, eng::Vec2(700, kDeckY),
                               "update on TB_DECK"},
                          Case{"new stack", DeckSettingPage::TAB_TOOL, torchSlot, eng::Vec2(700, kDeckY),
                               "insert on TB_DECK"},
                          Case{"stack returned", DeckSettingPage::TAB_TOOL, deck0, eng::Vec2(540, 900),
                               "delete on TB_DECK"}}) {
        SCOPED_TRACE(c.move);
        // The trigger of the case before must go first, or it would refuse the setup's own writes;
        // the insert on TB_DECK in deckRow is one of them.
        exec("drop trigger if exists refuse");
        exec("delete from TB_DECK");
        deckRow(7300, 2001, 1);  // a skill in the deck
        deckRow(7301, 3002, 2);  // a Key stack of two
        // Leaves the skill owned through its deck row alone, so that returning it to the grid has
        // to insert an inventory row.
        exec("delete from TB_INVENTORY where CARD_ID=2001");
        reload();
        MainFrame* town = openDeckPage(c.tab);
        ASSERT_NE(town, nullptr);
        // Taken after the page has opened, because opening may itself write to the save. The
        // trigger follows for the same reason, so that only the drag meets it.
        std::vector<std::vector<std::string>> before = snapshot();
        // The abort undoes just the refused statement. Writes made earlier in the same move
        // disappear only if the move's transaction is rolled back, and the snapshot checks exactly
        // that.
        exec(std::string("create trigger refuse before ") + c.refusal +
             " begin select raise(abort, 'refused'); end");
        dragAndSettle(c.from, c.to);
        EXPECT_EQ(snapshot(), before);
        expectSaveMatchesScreen(c.move);
        // A refused move must also let go of the card it held.
        EXPECT_EQ(town->getDeckPage()->getSelected(), nullptr);
        // Every card stands where its list puts it.
        for (int tab : {DeckSettingPage::TAB_WEAPON, DeckSettingPage::TAB_SKILL, DeckSettingPage::TAB_TOOL})
            for (size_t j = 0; j < town->getDeckPage()->deckOf(tab)->size(); ++j) {
                Card* card = (*town->getDeckPage()->deckOf(tab))[j].get();
                EXPECT_FLOAT_EQ(card->getPositionX(), DeckSettingPage::deckCardX(static_cast<int>(j))) << tab;
                EXPECT_FLOAT_EQ(card->getPositionY(), kDeckY) << tab;
            }
        // The count on the slot must agree with the stock card again after the undo, since lifting
        // a stack lowers it.
        EXPECT_EQ(labelOf(3002 + DeckSettingPage::TAG_TOOL_COUNT), std::to_string(stockCount(3002)));
    }
}

TEST_F(DeckPage, ACancelledOrSecondTouchLeavesNoStackOrphaned) {
    MainFrame* town = openDeckPage(DeckSettingPage::TAB_TOOL);
    ASSERT_NE(town, nullptr);
    // Touches go straight to the dispatcher here, so that a gesture can be left open, joined by a
    // second finger and cancelled.
    eng::EventDispatcher* input = eng::Director::getInstance()->getEventDispatcher();
    eng::Vec2 slot(DeckSettingPage::deckCardX(2), kGridY);
    input->touchBegan(0, slot);
    // A move of 100 is well past the tap limit, so the stack is lifted and becomes the selected
    // card.
    input->touchMoved(0, eng::Vec2(slot.x, slot.y + 100));
    stepFrames(1);
    ASSERT_NE(town->getDeckPage()->getSelected(), nullptr);
    // The stock is reduced when the stack is lifted, not when it is dropped; every way out of the
    // gesture has to give back what the deck does not take.
    EXPECT_EQ(stockCount(3002), 0);  // held as a stack of five
    // A second finger changes nothing while the stack is held.
    input->touchBegan(1, eng::Vec2(DeckSettingPage::deckCardX(0), kGridY));
    input->touchMoved(1, eng::Vec2(DeckSettingPage::deckCardX(0), kDeckY));
    input->touchEnded(1, eng::Vec2(DeckSettingPage::deckCardX(0), kDeckY));
    stepFrames(1);
    EXPECT_EQ(stockCount(3000), 5);
    EXPECT_TRUE(town->getDeckPage()->deckOf(DeckSettingPage::TAB_TOOL)->empty());
    // The system takes the touch away: the stack goes home.
    input->touchCancelled(0, eng::Vec2(slot.x, kDeckY));
    step(0.5);
    EXPECT_EQ(town->getDeckPage()->getSelected(), nullptr);
    EXPECT_EQ(stockCount(3002), 5);
    EXPECT_EQ(labelOf(3002 + DeckSettingPage::TAG_TOOL_COUNT), "5");
    EXPECT_TRUE(town->getDeckPage()->deckOf(DeckSettingPage::TAB_TOOL)->empty());
    // The next write of that stock saves the full count.
    dragAndSettle(slot, eng::Vec2(700, kDeckY));
    EXPECT_EQ(stockCount(3002), 0);
    EXPECT_EQ(town->getDeckPage()->deckOf(DeckSettingPage::TAB_TOOL)->size(), 1u);
    expectSaveMatchesScreen("after the cancel and a real drag");
    EXPECT_EQ(queryInt("select COUNT from TB_DECK where CARD_ID=3002"), 5);
}

TEST_F(DeckPage, OnTheToolsTabATapShowsTheStockAndTheAdButtonSaysNoAdIsReady) {
    MainFrame* town = openDeckPage(DeckSettingPage::TAB_TOOL);
    ASSERT_NE(town, nullptr);
    clearLog();
    tap(DeckSettingPage::deckCardX(2), kGridY);
    auto* detail = town->getChildByTag<DetailLayer>(MainFrame::TAG_DETAIL_VIEW);
    ASSERT_NE(detail, nullptr);
    // The detail view shows the stock card itself, not a stack lifted from it.
    EXPECT_EQ(detail->getItem(), town->getDeckPage()->stockOf(3002));
    EXPECT_EQ(stockCount(3002), 5);  // a tap takes nothing from the stock
    step(0.4);
    tapNode(detail->getCloseButton());
    step(0.5);
    eng::Node* shown = page();
    ASSERT_NE(shown, nullptr);
    eng::Node* ad = shown->getChildByTag(DeckSettingPage::TAG_AD_BUTTON);
    ASSERT_NE(ad, nullptr);
    size_t children = shown->getChildrenCount();
    tapNode(ad);
    EXPECT_TRUE(logContains("으앙 눌러쪙."));
    ASSERT_EQ(shown->getChildrenCount(), children + 1);
    // The message is the newest child, so it is last in the list. The cast gives null if something
    // other than a label was added.
    auto* message = dynamic_cast<eng::Label*>(shown->getChildren().back().get());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), "The ads is not ready.");
    step(0.4);
    EXPECT_EQ(shown->getChildrenCount(), children);  // risen, faded and gone
}

TEST_F(DeckPage, CardsBackFromARunLeftMidExchangeComeBackPlainInTheirDecks) {
    deckRow(7200, 1003, 0);
    deckRow(7201, 3001, 4);
    reload();
    RegionClass* babarian = region();
    // The battle's row and a hand as a run stopped mid-exchange leaves them.
    std::vector<eng::RefPtr<Card>> row = babarian->getDeck();
    ASSERT_EQ(row.size(), 2u);
    // Each property set here is one that has to be reset: see-through, enlarged, tilted and far
    // off the screen. The second card is turned edge-on, where it could not be seen at all.
    row[0]->setOpacity(0);
    row[0]->setScale(1.1f);
    row[0]->setRotation(15);
    row[0]->setPosition(2000, 2000);
    row[1]->setRotationY(-90);
    // Taken out of the row before it goes into the hand, so the card is in one place only.
    babarian->getDeck().erase(babarian->getDeck().begin() + 1);
    babarian->setLeftHand(row[1]);
    MainFrame* town = openDeckPage();
    ASSERT_NE(town, nullptr);
    // Opening the town empties both the battle row and the hand, and sorts the cards into the
    // decks by kind: the weapon into one tab, the tool into another.
    EXPECT_TRUE(babarian->getDeck().empty());
    EXPECT_EQ(babarian->getLeftHand(), nullptr);
    ASSERT_EQ(town->getDeckPage()->deckOf(DeckSettingPage::TAB_WEAPON)->size(), 1u);
    ASSERT_EQ(town->getDeckPage()->deckOf(DeckSettingPage::TAB_TOOL)->size(), 1u);
    Card* weapon = (*town->getDeckPage()->deckOf(DeckSettingPage::TAB_WEAPON))[0].get();
    // The same object comes back, so the look left by the battle had to be cleaned on the card and
    // not by making a new one.
    EXPECT_EQ(weapon, row[0].get());
    EXPECT_EQ(weapon->getOpacity(), 255);
    EXPECT_FLOAT_EQ(weapon->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(weapon->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(weapon->getPositionX(), DeckSettingPage::deckCardX(0));
    EXPECT_FLOAT_EQ(weapon->getPositionY(), kDeckY);
    EXPECT_FLOAT_EQ((*town->getDeckPage()->deckOf(DeckSettingPage::TAB_TOOL))[0]->getRotationY(), 0.0f);
    expectSaveMatchesScreen("after the rebuild");
}

TEST_F(DeckPage, TheDeckRowHoldsTheCardForTheAdventurerAndACardWithoutAnIdIsAFailedWrite) {
    Card* card = account()->getInventoryCards()[0].get();
    // A count of 3 and adventurer 2 differ from each other and from the level of 1, so values
    // written to the wrong columns would show.
    card->setCount(3);
    ASSERT_TRUE(db()->insertDeck(card, 2));
    EXPECT_EQ(rows("select ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP from TB_DECK"),
              (std::vector<std::string>{std::to_string(card->getID()) + "|3|1|2|" +
                                        std::to_string(card->getRefID()) + "|0|0"}));
    EXPECT_TRUE(logContains("Successed insert Type : Deck"));
    // A copy without a valid id: -1 makes the insert below fail while its other fields are good.
    eng::RefPtr<Card> loose = Card::createCard(card);
    ASSERT_TRUE(loose);
    loose->setID(-1);
    // Opened before the deletion so that both writes belong to it. One failed write is enough to
    // make commit return false and bring the deleted inventory row back.
    SaveTransaction action("refused");
    db()->delete_row(CARD, card->getID());
    EXPECT_FALSE(db()->insertDeck(loose.get(), 0));
    EXPECT_FALSE(action.commit());  // so the deletion before it is undone
    EXPECT_EQ(queryInt("select count(*) from TB_INVENTORY where ID=" + std::to_string(card->getID())), 1);
}

// The four decks' totals: on each tab its deck's count, under the grid the
// whole deck beside the least a run needs; they follow a drag and Auto.
TEST_F(DeckPage, TheTabsAndTheFootShowTheFourDecksTotals) {
    // Twelve cards are the least a run needs. Below that the text names the goal, and from 12 on
    // only the count remains.
    EXPECT_EQ(DeckTotals::totalText(0), "Deck: 0 of 12 cards");
    EXPECT_EQ(DeckTotals::totalText(11), "Deck: 11 of 12 cards");
    EXPECT_EQ(DeckTotals::totalText(12), "Deck: 12 cards");

    MainFrame* town = openDeckPage();
    ASSERT_NE(town, nullptr);
    auto* totals = dynamic_cast<DeckTotals*>(page()->getChildByTag(DeckTotals::TAG));
    ASSERT_NE(totals, nullptr);
    // Reads the four labels anew at each call, so the same helper serves before and after a move.
    auto tabs = [totals] {
        std::vector<std::string> out;
        for (int i = 0; i < 4; ++i) out.push_back(totals->getTabLabel(i)->getString());
        return out;
    };
    EXPECT_EQ(tabs(), (std::vector<std::string>{"0", "0", "0", "0"}));
    EXPECT_EQ(totals->getTotalLabel()->getString(), "Deck: 0 of 12 cards");

    dragAndSettle(DeckSettingPage::gridPosition(1, 1043), eng::Vec2(540, kDeckY));
    ASSERT_EQ(town->getDeckPage()->deckOf(DeckSettingPage::TAB_WEAPON)->size(), 1u);
    EXPECT_EQ(tabs(), (std::vector<std::string>{"1", "0", "0", "0"}));
    EXPECT_EQ(totals->getTotalLabel()->getString(), "Deck: 1 of 12 cards");

    tap(894, 288);  // Auto
    // Long enough for the flights of all tabs to end before the labels are read.
    step(5.0);
    // The expected numbers come from the adventurer's decks rather than from fixed values, so they
    // follow whatever Auto found to move.
    const DeckTotals::Counts counts = DeckTotals::countsOf(region());
    std::vector<std::string> expected;
    for (int n : counts.decks) expected.push_back(std::to_string(n));
    EXPECT_EQ(tabs(), expected);
    // Also needed by the next check, because the short text without a goal is used only from 12
    // cards on.
    EXPECT_GE(counts.total, 12);
    EXPECT_EQ(totals->getTotalLabel()->getString(), "Deck: " + std::to_string(counts.total) + " cards");
    // Each count stands on its own tab.
    for (int i = 0; i < 4; ++i) {
        // The four tabs have consecutive tags starting at the weapons, in the same order as the
        // labels.
        eng::Node* tab = page()->getChildByTag(DeckSettingPage::TAB_WEAPON + i);
        ASSERT_NE(tab, nullptr);
        EXPECT_TRUE(tab->getBoundingBox().containsPoint(totals->getTabLabel(i)->getPosition())) << i;
    }
    screenshot("deck_totals");
}
