// The battle's comforts: the keys of the row in the window (a digit picks a
// card up, Left and Right put it into a hand, Up throws it, Down or Escape
// puts it back, Space or Right walks on) answer as the touches do, a card
// dragged by the mouse sits under the pointer where a finger's is held up,
// and a tap on the deck lists the cards to come.
#include "battle/GameSceneFixture.h"

#include "app/PopupLayer.h"
#include "battle/DeckListLayer.h"
#include "town/DetailLayer.h"

#include "engine/EventDispatcher.h"
#include "engine/KeyListener.h"

namespace {

constexpr int kSlimeDungeon = 19721121;

class BattleComforts : public GameSceneFlowFixture {
protected:
    GameScene* openSlimeStage() {
        giveDeck({1000, 2000, 3002, 4000, 1001, 2003});
        slime_ = dungeon(kSlimeDungeon);
        if (!slime_) return nullptr;
        GameScene* g = openBattle(slime_.get(), 0);
        settle();
        return g;
    }
    void key(eng::KeyCode k) {
        eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
        events->keyPressed(k);
        events->keyReleased(k);
        stepFrames(1);
    }
    static eng::KeyCode digit(int n) {
        return static_cast<eng::KeyCode>(static_cast<int>(eng::KeyCode::DIGIT_1) + n - 1);
    }
    eng::RefPtr<Dungeon> slime_;
};

}  // namespace

TEST_F(BattleComforts, TheRowsKeysPickPlaceAndPutBackAndSpaceWalksOn) {
    GameScene* g = openSlimeStage();
    ASSERT_TRUE(g);
    RegionClass* player = g->getCurrentCharacter();
    Card* weapon = player->getDeck()[0].get();
    ASSERT_EQ(weapon->getRefID(), 1000);

    // A digit holds its card up; the same digit puts it back, nothing spent.
    key(digit(1));
    EXPECT_EQ(g->getKeyPickedCard(), weapon);
    EXPECT_GT(weapon->getPositionY(), rowPlace(0).y);
    key(digit(1));
    settle();
    EXPECT_EQ(g->getKeyPickedCard(), nullptr);
    EXPECT_EQ(weapon->getPosition(), rowPlace(0));
    EXPECT_EQ(g->getActionCount(), 2);

    // Escape puts a held card back and asks nothing.
    key(digit(2));
    ASSERT_NE(g->getKeyPickedCard(), nullptr);
    key(eng::KeyCode::BACK);
    settle();
    EXPECT_EQ(g->getKeyPickedCard(), nullptr);
    EXPECT_EQ(g->getChildByTag(PopupLayer::TAG), nullptr);
    EXPECT_EQ(player->getDeck()[1]->getPosition(), rowPlace(1));

    // Into the left hand: one free action spent, as a drag spends it.
    key(digit(1));
    key(eng::KeyCode::LEFT);
    settle();
    EXPECT_EQ(player->getLeftHand(), weapon);
    EXPECT_EQ(g->getActionCount(), 1);
    // Food at full health into the right hand is refused, as a drag's is.
    const int food = [&] {
        for (int i = 0; i < 4; ++i)
            if (player->getDeck()[static_cast<size_t>(i)]->getCardType() == CARD_FOOD) return i;
        return -1;
    }();
    ASSERT_GE(food, 0);
    key(digit(food + 1));
    key(eng::KeyCode::RIGHT);
    settle();
    EXPECT_EQ(player->getRightHand(), nullptr);
    EXPECT_EQ(g->getActionCount(), 1);

    // Space walks on with the action left.
    EXPECT_EQ(g->getRoomCount(), 1);
    key(eng::KeyCode::SPACE);
    settle();
    EXPECT_EQ(g->getRoomCount(), 2);
    // In a room Right walks nowhere: the occupant stays.
    ASSERT_NE(g->getCurrentDungeonClass(), nullptr);
    key(eng::KeyCode::RIGHT);
    settle();
    EXPECT_EQ(g->getRoomCount(), 2);
}

// Dragged below the row (but above the line where it goes back), a skill card
// follows a mouse pointer there and is held up at the row under a finger.
TEST_F(BattleComforts, AMouseDraggedCardSitsUnderThePointerAFingersIsLifted) {
    GameScene* g = openSlimeStage();
    ASSERT_TRUE(g);
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    Card* card = g->getCurrentCharacter()->getDeck()[1].get();
    ASSERT_EQ(card->getCardType(), CARD_SKILL);
    const float low = g->getHandAreaTop() + 40;
    ASSERT_LT(low, g->getCardRowY());
    for (eng::PointerKind kind : {eng::PointerKind::MOUSE, eng::PointerKind::FINGER}) {
        settle();
        events->touchBegan(5, rowPlace(1), kind);
        stepFrames(2);
        events->touchMoved(5, eng::Vec2(rowPlace(1).x + 30, 700));
        events->touchMoved(5, eng::Vec2(rowPlace(1).x + 30, low));
        stepFrames(1);
        const bool mouse = kind == eng::PointerKind::MOUSE;
        EXPECT_FLOAT_EQ(card->getPositionY(), mouse ? low : g->getCardRowY()) << (mouse ? "mouse" : "finger");
        EXPECT_FLOAT_EQ(card->getPositionX(), rowPlace(1).x + 30);
        events->touchEnded(5, eng::Vec2(rowPlace(1).x + 30, 600));
        settle();
        EXPECT_EQ(card->getPosition(), rowPlace(1));
    }
}

// A tap on the deck pile lists the cards after the row in the order they
// come, over the room; a tap closes it, and nothing of the row moved.
TEST_F(BattleComforts, ATapOnTheDeckListsTheCardsToComeInOrder) {
    GameScene* g = openSlimeStage();
    ASSERT_TRUE(g);
    const auto& deck = g->getCurrentCharacter()->getDeck();
    ASSERT_EQ(deck.size(), 6u);
    std::vector<Card*> order;
    for (const auto& c : deck) order.push_back(c.get());
    const eng::Rect pile = deck[4]->getWorldBoundingBox();
    ASSERT_LT(pile.getMinX(), 1060.0f);  // the pile shows at the row's right end
    tap(1060, rowPlace(0).y);
    step(0.3);
    auto* list = g->getChildByTag<DeckListLayer>(DeckListLayer::TAG);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(g->checkTouchEnabled());
    ASSERT_EQ(list->getLines().size(), 3u);
    EXPECT_EQ(list->getLines()[0], "The deck: 2 cards to come");
    EXPECT_EQ(list->getLines()[1].rfind("1. " + deck[4]->getCardName(), 0), 0u) << list->getLines()[1];
    EXPECT_EQ(list->getLines()[2].rfind("2. " + deck[5]->getCardName(), 0), 0u) << list->getLines()[2];
    screenshot("battle_deck_list");
    tap(540, 1000);
    step(0.3);
    stepFrames(1);
    EXPECT_EQ(g->getChildByTag(DeckListLayer::TAG), nullptr);
    std::vector<Card*> after;
    for (const auto& c : deck) after.push_back(c.get());
    EXPECT_EQ(after, order);
    EXPECT_EQ(g->getActionCount(), 2);
    EXPECT_EQ(deck[0]->getPosition(), rowPlace(0));
}

// A card's detail view without a tap: the window's right click (or resting
// pointer) on a card of the row or a hand, and a finger held still on a card
// for half a second; nothing of the row moves, no action is spent, and a
// right click on the bare room opens nothing.
TEST_F(BattleComforts, ARightClickOrALongPressOpensACardsDetail) {
    GameScene* g = openSlimeStage();
    ASSERT_TRUE(g);
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    const auto& deck = g->getCurrentCharacter()->getDeck();
    auto detail = [g] { return g->getChildByTag<DetailLayer>(GAMESCENE_TAG_DETAIL); };
    auto close = [&] {
        DetailLayer* shown = detail();
        ASSERT_NE(shown, nullptr);
        tapNode(shown->getCloseButton());
        step(0.5);
        stepFrames(1);
    };

    events->inspect(eng::Vec2(540, 1100));  // the bare room
    stepFrames(1);
    EXPECT_EQ(detail(), nullptr);
    events->inspect(rowPlace(2));
    stepFrames(1);
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(detail()->getItem(), deck[2].get());
    step(0.4);
    screenshot("battle_detail_right_click");
    close();
    EXPECT_EQ(detail(), nullptr);

    // A finger held still: the detail opens before the release, and the
    // release changes nothing.
    Card* held = deck[1].get();
    events->touchBegan(7, rowPlace(1));
    step(0.3);
    EXPECT_EQ(detail(), nullptr);
    step(0.3);
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(detail()->getItem(), held);
    events->touchEnded(7, rowPlace(1));
    step(0.3);
    close();
    EXPECT_EQ(detail(), nullptr);
    EXPECT_EQ(held->getPosition(), rowPlace(1));
    EXPECT_EQ(g->getActionCount(), 2);
    EXPECT_EQ(deck[1].get(), held);

    // A card in a hand.
    drag(rowPlace(0).x, rowPlace(0).y, 163, 150, 0.3);
    settle();
    ASSERT_NE(g->getCurrentCharacter()->getLeftHand(), nullptr);
    events->inspect(eng::Vec2(163, 150));
    stepFrames(1);
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(detail()->getItem(), g->getCurrentCharacter()->getLeftHand());
}
