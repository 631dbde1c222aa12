#pragma once

#include "town/AutoDeck.h"
#include "town/DeckDrag.h"

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Vec2.h"

#include <string>
#include <vector>

class Account;
class Card;
class CustomSprite;
class RegionClass;

// The town's deck-setting page (page 21000, "DECK SETTING"): the selected
// adventurer's four decks (weapons, skills, tools, food) under four tabs,
// each deck as one row, the matching inventory cards as a paged grid of
// eight below it, and on the tools tab the four tool stocks with their
// counts and the refill ad. Cards are dragged between grid and deck, tool
// stacks from a stock onto the deck and back; a tap opens the card's detail
// view on the town; the auto button fills the decks. The page and its drag
// (DeckDrag) turn touches into the deck actions (DeckMove, ToolStackMove,
// AutoDeck) and fly the cards to where their outcome puts them; the lists it shows are views of
// the account's inventory, rebuilt by updateInventoryCard.
class DeckSettingPage : public eng::Layer {
public:
    static constexpr int TAG = 21000;
    static constexpr int TAB_WEAPON = 21002;
    static constexpr int TAB_SKILL = 21003;
    static constexpr int TAB_TOOL = 21004;
    static constexpr int TAB_FOOD = 21005;
    static constexpr int TAG_COUNT_LABEL = 21008;
    static constexpr int TAG_PAGE_LABEL = 21009;
    static constexpr int TAG_PREV_PAGE = 21010;
    static constexpr int TAG_NEXT_PAGE = 21011;
    static constexpr int TAG_AUTO = 21012;
    static constexpr int TAG_DECK_PANEL = 21013;
    static constexpr int TAG_TOOL_GUIDE = 21014;
    static constexpr int TAG_TOOL_SLOT = 18015;  // + the tool's dictionary id: 21015 ... 21018
    static constexpr int TAG_AD_BUTTON = 21019;
    static constexpr int TAG_TOOL_COUNT = 18020;  // + the tool's dictionary id: 21020 ... 21023
    static constexpr int TAG_COUNT_CAPTION = 21024;
    static constexpr int TAG_DETAIL_VIEW = 21007;  // a card's detail view, on the town
    static constexpr int FIRST_TOOL = 3000;
    static constexpr int TOOL_KINDS = 4;
    static constexpr int GRID_PAGE_SIZE = 8;
    static constexpr float GRID_HALF_WIDTH = 110.0f;  // a grid card's half size, for the wheel's area
    static constexpr float GRID_HALF_HEIGHT = 165.0f;
    static constexpr float AUTO_STEP_SECONDS = 0.2f;

    // ---- Rules of the layout ------------------------------------------------------
    static float deckCardX(int index) { return 182.0f + 236.0f * static_cast<float>(index); }
    // Grid card i of a list: four columns, the odd rows 345 below the grid row.
    static eng::Vec2 gridPosition(int index, int gridRowY);
    static int lastPageOf(int count);                     // max(1, ceil(n / 8))
    static bool isOnPage(int index, int page);            // (page - 1) * 8 <= i < page * 8
    static int pageAfterRemoval(int page, int lastPage);  // steps back past the last page

    // The page of the account's selected adventurer; empty when a picture is missing.
    static eng::RefPtr<DeckSettingPage> create(Account* account);

    // ---- The page -----------------------------------------------------------------
    // Rebuilds the decks and lists: the cards a run left in hands and rows
    // go back into their decks, the selected adventurer's decks are laid on
    // the deck row and the inventory it may use on the grid.
    void updateInventoryCard();
    // Takes the selected adventurer's deck cards off the page (another one is chosen).
    void releaseDeckCard();
    void settingTabControll(int tab);
    void updateInventoryPaging(bool next);
    void setEnabledPageButton();
    void updateInventoryPageLabel();
    int getInventoryLastPage(const std::vector<eng::RefPtr<Card>>& list) const;
    bool isVisibilityIndex(int index, int tab) const;
    void setVisibleCardPaging();
    // One tool's count label, or all four for 0.
    void updateToolCardCount(int toolId);
    // The auto button: fills the decks and flies the cards one after another.
    void autoSetting();

    // ---- Touches (the town hands them over while the page is in view) --------------
    // Answers whether the page took the touch (its drag holds a card or a
    // stock); the auto button and the tabs act at once.
    bool touchBegan(const eng::Vec2& point);
    void touchMoved(const eng::Vec2& point) { drag_.moved(point); }
    void touchEnded(const eng::Vec2& point) { drag_.ended(point); }
    void touchEndedDeckSetting(const eng::Vec2& point) { drag_.endedOnCards(point); }
    void touchEndedToolSetting(const eng::Vec2& point) { drag_.endedOnTools(point); }
    // A touch that ends nowhere (cancelled): what is held goes back.
    void cancelSelection() { drag_.cancel(); }
    // The lesson's pick: a grid card of the tab under the finger, taken as a
    // drag (no tap); false when none is there or it is still on its way.
    bool pickGridCard(const eng::Vec2& point) { return drag_.pickGridCard(point); }
    // The held card follows the finger.
    void dragSelected(const eng::Vec2& point) { drag_.follow(point); }
    void clearSelection() { drag_.clear(); }

    int getCurrentTab() const { return currentTab_; }
    int getPageOf(int tab) const;
    int getLastPageOf(int tab) const;
    // The tab's list (the tool stocks for the tools tab) and deck of the selected adventurer.
    std::vector<eng::RefPtr<Card>>* listOf(int tab);
    std::vector<eng::RefPtr<Card>>* deckOf(int tab);
    Card* stockOf(int toolId) const;
    CustomSprite* getSelected() const { return drag_.getSelected(); }
    int getDeckRowY() const { return deckRowY_; }
    int getInventoryRowY() const { return inventoryRowY_; }

private:
    // The drag lays the page again after its moves and opens the detail view.
    friend class DeckDrag;

    DeckSettingPage() = default;
    bool initWithAccount(Account* account);
    RegionClass* selectedRegion() const;
    void showMessage(const std::string& text);
    void layDeck(int tab, bool animate);
    void layList(int tab, bool animate);
    void showCard(Card* card, bool shown);
    void openDetail(Card* card);
    // The deck, the grid, the counts and the paging of a tab after a move went through.
    void layAfterMove(int tab);
    // The flights of the auto button's tool moves, one after the other.
    void flyToolMoves(const std::vector<AutoDeck::ToolMove>& moves);
    void updateCountLabel();

    Account* account_ = nullptr;
    int deckRowY_ = 0;
    int inventoryRowY_ = 0;
    int currentTab_ = TAB_WEAPON;
    std::vector<eng::RefPtr<Card>> weaponList_;
    std::vector<eng::RefPtr<Card>> skillList_;
    std::vector<eng::RefPtr<Card>> foodList_;
    std::vector<eng::RefPtr<Card>> toolList_;  // the tool stocks, not shown as cards
    int page_[3] = {1, 1, 1};                  // weapon, skill, food
    int lastPage_[3] = {1, 1, 1};

    DeckDrag drag_{this};
};
