#pragma once

#include "engine/RefPtr.h"
#include "engine/Vec2.h"

class Card;
class CustomSprite;
class DeckSettingPage;

// The drag on the deck-setting page: what the finger holds (a grid card, a
// deck card, or a tool stock's slot until the finger moves and a stack is
// taken from it), where it came from and where it stood. A touch that does
// not move is a tap and opens the card's detail view; a grid card or a new
// tool stack dropped high enough goes onto the deck row (DeckMove,
// ToolStackMove), a deck card or stack dropped low enough goes back to the
// grid or its stock, and anything else flies home. The page owns it, hands
// it the touches that are not its tabs' or buttons', and is laid again
// after each move that went through.
class DeckDrag {
public:
    // A drop this far below the screen's top, or less, lands on the deck
    // row; one further down than the grid line lands in the grid.
    static constexpr float DECK_DROP_LINE = 600.0f;
    static constexpr float GRID_DROP_LINE = 620.0f;
    // A finger that stays this close to where it went down is a tap.
    static constexpr float TAP_SLOP = 7.0f;

    // Where a selection came from.
    enum Source : int { SOURCE_NONE = 0, SOURCE_GRID = 1, SOURCE_DECK = 2 };

    explicit DeckDrag(DeckSettingPage* page) : page_(page) {}

    // Takes what lies under the finger on the current tab; false when nothing does.
    bool begin(const eng::Vec2& point);
    void moved(const eng::Vec2& point);
    void ended(const eng::Vec2& point);
    void endedOnCards(const eng::Vec2& point);
    void endedOnTools(const eng::Vec2& point);
    // A touch that ends nowhere (cancelled): what is held goes back.
    void cancel();
    // The lesson's pick: a grid card of the tab under the finger, taken as a
    // drag (no tap); false when none is there or it is still on its way.
    bool pickGridCard(const eng::Vec2& point);
    // The held card follows the finger.
    void follow(const eng::Vec2& point);
    void clear();

    CustomSprite* getSelected() const { return selected_.get(); }

private:
    void take(CustomSprite* sprite, int source, const eng::Vec2& point);
    void pickToolStack();
    void returnToOrigin(float seconds);
    void flyStackBack(Card* stack, Card* stock);
    bool moveGridToDeck(int tab, Card* card);
    bool moveDeckToGrid(int tab, Card* card);

    DeckSettingPage* page_;  // not owned: the page that owns this drag
    eng::RefPtr<CustomSprite> selected_;
    int source_ = SOURCE_NONE;
    eng::Vec2 origin_;
    eng::Vec2 touchStart_;
    bool tap_ = false;
    bool toolFlag_ = false;  // a tool slot is held (no stack made yet)
    int toolSlotTag_ = 0;    // the slot it came from
};
