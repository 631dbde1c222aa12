#include "battle/GameSceneFixture.h"

#include "app/GameManager.h"
#include "app/PopupLayer.h"
#include "app/SettingLayer.h"
#include "battle/GameOverLayer.h"
#include "battle/Gold.h"
#include "battle/RevivalLayer.h"
#include "battle/RewardPickup.h"
#include "gear/CardPack.h"
#include "tutorial/BattleGuide.h"
#include "world/FieldMap.h"

#include "engine/FrameView.h"
#include "engine/Label.h"
#include "engine/SettingsStore.h"

#include <string>
#include <vector>

namespace {

// The guide quest's dungeon: one stage of one floor, the slime boss 131 in its last room.
constexpr int kSlimeDungeon = 19721121;

class GameSceneFlow : public GameSceneFlowFixture {
protected:
    GameScene* openSlimeStage(bool cleared, Quest* quest = nullptr) {
        giveDeck({1000, 2000, 3002, 4000, 1001, 2003});
        makeHeroStrong();
        slime_ = dungeon(kSlimeDungeon);
        if (!slime_) return nullptr;
        if (cleared) {
            slime_->getStage(0)->setClear(true);
            exec("update TB_STAGE_INFO set CLEAR=1");
        }
        return openBattle(slime_.get(), 0, quest);
    }
    std::string label(const eng::Node* parent, int tag) {
        auto* l = parent ? parent->getChildByTag<eng::Label>(tag) : nullptr;
        return l ? l->getString() : "<none>";
    }
    GameOverLayer* endLayer(GameScene* g) {
        return g ? g->getChildByTag<GameOverLayer>(GAMESCENE_TAG_GAMEOVER) : nullptr;
    }

    eng::RefPtr<Dungeon> slime_;
};

}  // namespace

// A stage of one floor from the entrance to the clear layer: the occupant of
// each room prepared one room ahead, the boss prepared for room 5 while the
// stage is not cleared, and the run's gold reaching the account only with
// the clear, together with the clear row and (first clear) the stage's pack.
TEST_F(GameSceneFlow, AOneFloorStageFromTheEntranceToTheClear) {
    GameScene* g = openSlimeStage(false);
    ASSERT_TRUE(g);
    const int goldBefore = gold();
    EXPECT_EQ(g->getRoomCount(), 1);
    ASSERT_TRUE(g->getNextDungeonClass());
    for (int room = 2; room <= 5; ++room) {
        tapRoom();  // the next-room button
        ASSERT_EQ(g->getRoomCount(), room);
        ASSERT_TRUE(g->getCurrentDungeonClass()) << room;
        if (room == 4) {
            auto* boss = dynamic_cast<Monster*>(g->getNextDungeonClass());
            ASSERT_TRUE(boss) << "room 5 holds the boss";
            EXPECT_EQ(boss->getRefID(), 131);
        }
        if (room == 5) {
            EXPECT_EQ(g->getNextDungeonClass(), nullptr);
            EXPECT_EQ(g->getCurrentDungeonClass()->getType(), 0);
        }
        for (int blows = 0; blows < 5 && g->getCurrentDungeonClass(); ++blows) tapRoom();
        ASSERT_EQ(g->getCurrentDungeonClass(), nullptr) << "room " << room << " is won";
        if (room < 5) {
            EXPECT_EQ(gold(), goldBefore) << "gold stays in the run until the clear";
            EXPECT_EQ(g->getActionCount(), 2);
        }
    }
    step(2.0);
    GameOverLayer* end = endLayer(g);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->getSelector(), GAMEOVER_CLEAR);
    EXPECT_TRUE(end->isSaved());
    EXPECT_EQ(queryInt("select CLEAR from TB_STAGE_INFO where STAGE_ID=19721121"), 1);
    EXPECT_EQ(gold(), goldBefore + g->getTakeGold());
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_CARDPACK"), 1);  // the first clear's pack
    EXPECT_EQ(Account::getInstance()->getCardPacks().size(), 1u);
    screenshot("battle_clear");
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

// The last room of a stage: the boss only while the stage is not cleared
// (the replay meets a stage monster), and the first clear pays only the
// pack while a replay pays gold.
TEST_F(GameSceneFlow, TheLastRoomPaysThePackOnTheFirstClearAndGoldOnAReplay) {
    for (bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "replay" : "first clear");
        TearDown();
        SetUp();
        GameScene* g = openSlimeStage(cleared);
        ASSERT_TRUE(g);
        const int goldBefore = gold();
        for (int room = 2; room <= 4; ++room) {
            walkInto(g, roomEvent(g, 0));  // a sink hole: it springs and the room is done
            tapRoom();
        }
        ASSERT_EQ(g->getRoomCount(), 4);
        auto* last = dynamic_cast<Monster*>(g->getNextDungeonClass());
        ASSERT_TRUE(last);
        EXPECT_EQ(last->getRefID() == 131, !cleared);
        last->setGoldTier(2);  // two to four pieces
        tapRoom();             // into the last room
        tap(kRoomX, kRoomY);
        for (int frames = 0; g->getCurrentDungeonClass() && frames < 300; ++frames) stepFrames(1);
        ASSERT_EQ(g->getCurrentDungeonClass(), nullptr);
        stepFrames(2);
        std::vector<CustomSprite*> flying = pickups(g);
        ASSERT_FALSE(flying.empty());
        if (!cleared) {
            ASSERT_EQ(flying.size(), 1u);
            EXPECT_EQ(flying[0]->getDetailType(), 1);
        } else {
            EXPECT_GE(flying.size(), 2u);
            for (CustomSprite* piece : flying) EXPECT_EQ(piece->getDetailType(), 4);
        }
        step(3.0);
        ASSERT_TRUE(endLayer(g));
        EXPECT_EQ(g->getTakeGold(), cleared ? static_cast<int>(flying.size()) : 0);
        // The pieces of the last room are in before the run ends and are paid.
        EXPECT_EQ(gold(), goldBefore + g->getTakeGold());
    }
}

TEST_F(GameSceneFlow, ThreeGoldPiecesFlyFromAQuarterHalfAndThreeQuartersAndAddThree) {
    GameScene* g = openSlimeStage(false);
    ASSERT_TRUE(g);
    eng::RefPtr<DungeonEvent> chest = roomEvent(g, 4);  // Locked Chest: 2 pieces, 3 with the key
    ASSERT_TRUE(chest);
    walkInto(g, chest);
    ASSERT_EQ(g->getCurrentDungeonClass(), chest.get());
    // The key (third in the row) thrown at the chest.
    drag(rowPlace(2).x, rowPlace(2).y, 540, 1100, 0.3);
    int frames = 0;
    while (pickups(g).empty() && frames++ < 300) stepFrames(1);
    std::vector<CustomSprite*> flying = pickups(g);
    ASSERT_EQ(flying.size(), 3u);
    std::vector<float> xs;
    for (CustomSprite* piece : flying) xs.push_back(piece->getPositionX());
    EXPECT_EQ(xs, (std::vector<float>{270, 540, 810}));
    for (int e = 1; e <= 3; ++e)
        EXPECT_EQ(RewardPickup::plan(1080, 1163, e, 3).start, eng::Vec2(270.0f * e, 1163));
    step(RewardPickup::landingSeconds() + 0.1);
    EXPECT_EQ(g->getTakeGold(), 3);
    EXPECT_EQ(label(g, GAMESCENE_TAG_GOLD_LABEL), "3");
    settle();
    EXPECT_EQ(g->getActionCount(), 2);
}

// Between rooms: a card dragged up is cycled to the back for an action; the
// last action spent on an equip walks on at once; with no action left a
// card dragged up goes back where it was.
TEST_F(GameSceneFlow, FreeActionsBetweenRooms) {
    GameScene* g = openSlimeStage(false);
    ASSERT_TRUE(g);
    settle();
    RegionClass* player = g->getCurrentCharacter();
    Card* first = player->getDeck()[0].get();
    drag(rowPlace(0).x, rowPlace(0).y, rowPlace(0).x, 800, 0.3);
    settle();
    EXPECT_EQ(g->getActionCount(), 1);
    EXPECT_EQ(player->getDeck().back().get(), first);
    EXPECT_EQ(label(g->getChildByTag(GAMESCENE_TAG_NEXT_ROOM), GAMESCENE_TAG_ACTION_LABEL), "1");

    Card* weapon = player->getDeck()[0]
                       .get();  // Powerful Blow went back; the row starts with the skill... find a weapon
    for (const auto& c : player->getDeck())
        if (c->getHandable() && c->getHandable()->getType() == HAND_WEAPON) {
            weapon = c.get();
            break;
        }
    int index = 0;
    for (size_t i = 0; i < player->getDeck().size(); ++i)
        if (player->getDeck()[i].get() == weapon) index = static_cast<int>(i);
    ASSERT_LT(index, 4);
    drag(rowPlace(index).x, rowPlace(index).y, 163, 150, 0.3);
    stepFrames(2);
    EXPECT_EQ(player->getLeftHand(), weapon);
    EXPECT_EQ(g->getActionCount(), -1);  // walking on at once
    settle();
    EXPECT_EQ(g->getRoomCount(), 2);
}

TEST_F(GameSceneFlow, WithNoActionLeftACardDraggedUpGoesBack) {
    GameScene* g = openSlimeStage(false);
    ASSERT_TRUE(g);
    settle();
    g->setActionCount(0);
    RegionClass* player = g->getCurrentCharacter();
    std::vector<Card*> order;
    for (const auto& c : player->getDeck()) order.push_back(c.get());
    drag(rowPlace(1).x, rowPlace(1).y, rowPlace(1).x, 800, 0.3);
    step(1.0);
    EXPECT_EQ(order[1]->getPosition(), rowPlace(1));
    std::vector<Card*> after;
    for (const auto& c : player->getDeck()) after.push_back(c.get());
    EXPECT_EQ(after, order);
}

TEST_F(GameSceneFlow, FoodAtFullHealthIsSentBackFromTheHandSlot) {
    GameScene* g = openSlimeStage(false);
    ASSERT_TRUE(g);
    settle();
    RegionClass* player = g->getCurrentCharacter();
    ASSERT_EQ(player->getHp(), player->getTotalHp());
    Card* food = player->getDeck()[3].get();
    ASSERT_EQ(food->getCardType(), CARD_FOOD);
    drag(rowPlace(3).x, rowPlace(3).y, 163, 150, 0.3);
    step(1.0);
    EXPECT_EQ(player->getLeftHand(), nullptr);
    EXPECT_EQ(food->getPosition(), rowPlace(3));
    EXPECT_EQ(g->getActionCount(), 2);
    EXPECT_EQ(queryInt("select count(*) from TB_DECK where ID=103"), 1);
}

// With equal speeds the adventurer moves first about half of the time; a
// card thrown at the self always moves first, even against a faster monster.
TEST_F(GameSceneFlow, SpeedOrderOverASeededSample) {
    GameScene* g = openSlimeStage(false);
    ASSERT_TRUE(g);
    eng::RefPtr<Monster> m = stageMonster(g, 0);
    ASSERT_TRUE(m);
    walkInto(g, m);
    RegionClass* player = g->getCurrentCharacter();
    m->setSpd(m->getSpd() + player->getTotalSpd() - m->getTotalSpd());
    ASSERT_EQ(m->getTotalSpd(), player->getTotalSpd());
    int first = 0;
    for (int i = 0; i < 400; ++i) first += g->fightCheckAttackFlow(nullptr) ? 1 : 0;
    EXPECT_GT(first, 160);
    EXPECT_LT(first, 240);
    m->setSpd(m->getSpd() + 10);
    eng::RefPtr<Card> guard = card(2002);  // a skill cast on the self
    ASSERT_TRUE(guard);
    ASSERT_EQ(guard->getThrowable()->getType(), THROW_SELF);
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(g->fightCheckAttackFlow(guard.get()));
        EXPECT_FALSE(g->fightCheckAttackFlow(nullptr));
    }
}

// A card tapped (not moved) opens its detail view; the adventurer tapped
// opens the gear layer, which a release outside it closes.
TEST_F(GameSceneFlow, TapsOpenTheDetailViewAndTheGearLayer) {
    GameScene* g = openSlimeStage(false);
    ASSERT_TRUE(g);
    settle();
    tap(rowPlace(0).x, rowPlace(0).y);
    step(0.5);
    ASSERT_TRUE(g->getChildByTag(GAMESCENE_TAG_DETAIL));
    EXPECT_FALSE(g->checkTouchEnabled());
    screenshot("battle_detail");
    g->getChildByTag(GAMESCENE_TAG_DETAIL)->removeFromParent();
    settle();
    EXPECT_EQ(g->getSelectedCard(), nullptr);
    EXPECT_EQ(g->getActionCount(), 2);

    tap(540, 150);  // the adventurer's panel
    step(0.5);
    ASSERT_TRUE(g->getChildByTag(GAMESCENE_TAG_GEAR_LAYER));
    EXPECT_EQ(g->getChildByTag(GAMESCENE_TAG_GEAR_LAYER)->getPosition(), eng::Vec2(540, 303));
    screenshot("battle_gear_layer");
    tap(540, 1500);  // outside it
    step(0.5);
    EXPECT_FALSE(g->getChildByTag(GAMESCENE_TAG_GEAR_LAYER));
}

namespace {

// A notch phone: the taller design, the revision height, and the gear
// layer always there in the background.
class GameSceneNotch : public GameSceneFlow {
protected:
    eng::Size frameSize() const override { return eng::Size(1080, 2340); }
    void SetUp() override {
        GameSceneFlow::SetUp();
        GameManager::getInstance()->setDeviceFrameSize(frameSize());
        eng::Director::getInstance()->getView()->setDesignResolutionSize(1080, 2239,
                                                                         eng::ResolutionPolicy::SHOW_ALL);
    }
    void TearDown() override {
        GameManager::destroyInstance();
        GameSceneFlow::TearDown();
    }
};

}  // namespace

TEST_F(GameSceneNotch, TheLayoutClearsTheNotchAndTheGearLayerStays) {
    ASSERT_TRUE(GameManager::getInstance()->getNotchDesign());
    GameScene* g = openSlimeStage(false);
    ASSERT_TRUE(g);
    EXPECT_FLOAT_EQ(g->getCardRowY(), 2239 - 1920 + 485 - 46);
    EXPECT_FLOAT_EQ(g->getRoomCentreY(), 2239 - 757 - 46);
    EXPECT_FLOAT_EQ(g->getHandSlotY(), 2239 - 1920 + 150 - 46);
    eng::Node* background = g->getChildByTag(GAMESCENE_TAG_BACKGROUND);
    ASSERT_TRUE(background);
    eng::Node* gear = background->getChildByTag(GAMESCENE_TAG_GEAR_LAYER);
    ASSERT_TRUE(gear);
    EXPECT_EQ(gear->getPosition(), eng::Vec2(540, 0));
    settle();
    tap(540, g->getHandSlotY());  // the adventurer: no gear layer of its own on a notch phone
    step(0.5);
    EXPECT_FALSE(g->getChildByTag(GAMESCENE_TAG_GEAR_LAYER));
    screenshot("battle_notch");
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

// In an event's room only the tool that overcomes it can be picked; the
// other cards of the row are shown dark.
TEST_F(GameSceneFlow, InAnEventRoomOnlyItsToolIsPickable) {
    GameScene* g = openSlimeStage(false);
    ASSERT_TRUE(g);
    walkInto(g, roomEvent(g, 4));  // the Locked Chest takes the Key, third in the row
    settle();
    RegionClass* player = g->getCurrentCharacter();
    for (int i = 0; i < 4; ++i) {
        Card* c = player->getDeck()[static_cast<size_t>(i)].get();
        eng::Node* fade = c->getChildByTag(CARD_TAG_FADE_PANEL);
        ASSERT_TRUE(fade) << i;
        bool key = c->getRefID() == 3002;
        EXPECT_EQ(c->getLocalZOrder() > 2, key) << i;
        EXPECT_EQ(fade->getOpacity(), key ? 0 : 255) << i;
    }
    screenshot("battle_event_room");
    // A card that is not the tool cannot be picked: dragging it does nothing.
    drag(rowPlace(0).x, rowPlace(0).y, 540, 1100, 0.3);
    stepFrames(2);
    EXPECT_FALSE(g->getCurrentDungeonClass()->isClear());
    EXPECT_EQ(player->getDeck()[0]->getPosition(), rowPlace(0));
}

// A touch taken away by the system in the middle of a throw uses nothing:
// the card goes back to the row and the room waits.
TEST_F(GameSceneFlow, ACancelledDragUsesNothing) {
    GameScene* g = openSlimeStage(false);
    ASSERT_TRUE(g);
    eng::RefPtr<Monster> m = stageMonster(g, 0);
    walkInto(g, m);
    const int hp = m->getHp();
    RegionClass* player = g->getCurrentCharacter();
    Card* held = player->getDeck()[1].get();
    backend().touchDown(rowPlace(1));
    stepFrames(2);
    backend().touchMove(eng::Vec2(540, 800));
    stepFrames(2);
    backend().touchCancel(eng::Vec2(540, 1100));
    step(0.5);
    EXPECT_EQ(g->getSelectedCard(), nullptr);
    EXPECT_EQ(held->getPosition(), rowPlace(1));
    EXPECT_EQ(player->getDeck()[1].get(), held);
    EXPECT_EQ(m->getHp(), hp);
    EXPECT_TRUE(g->checkTouchEnabled());
}

// Leaving the fifth room climbs a floor: the banner shows the new floor, the
// marker goes back to the first room of the small map, the floor label
// counts up and the occupant comes in from twice as far.
TEST_F(GameSceneFlow, TheFifthRoomLeadsUpAFloor) {
    giveDeck({1000, 2000});
    eng::RefPtr<Dungeon> moreno = dungeon(12);  // three floors
    GameScene* g = openBattle(moreno.get(), 0);
    ASSERT_TRUE(g);
    eng::Node* marker = g->getChildByTag(GAMESCENE_TAG_ROOM_MARKER);
    ASSERT_TRUE(marker);
    for (int room = 2; room <= 5; ++room) walkInto(g, nullptr);
    settle();
    ASSERT_EQ(g->getRoomCount(), 5);
    EXPECT_EQ(marker->getPositionX(), 149 + 4 * 141);
    EXPECT_EQ(g->getFloor(), 1);
    eng::RefPtr<DungeonEvent> hole = roomEvent(g, 0);
    g->setNextDungeonClass(hole);
    g->nextRoom();
    stepFrames(2);
    EXPECT_EQ(hole->getPositionX(), 540 + 2 * 1080);
    auto* banner = g->getChildByTag(GAMESCENE_TAG_FLOOR_BANNER);
    ASSERT_TRUE(banner);
    auto* bannerLabel = banner->getChildByTag<eng::Label>(GAMESCENE_TAG_BANNER_LABEL);
    ASSERT_TRUE(bannerLabel);
    EXPECT_EQ(bannerLabel->getString(), "2");
    step(4.0);
    EXPECT_EQ(g->getFloor(), 2);
    EXPECT_EQ(label(g, GAMESCENE_TAG_FLOOR_LABEL), "2F");
    EXPECT_EQ(marker->getPosition(), eng::Vec2(149, 1920 - 198));
    EXPECT_EQ(hole->getPosition(), eng::Vec2(540, 1163));
    EXPECT_EQ(g->getRoomCount(), 6);
}

// Found by the random player: with the settings' help pages open (they share
// the pop-up's tag), the back key stacked exit questions that no back could
// close. It closes the pages instead; the next back asks once, and a back
// with the question open closes it.
TEST_F(GameSceneFlow, BackWithTheHelpPagesOpenClosesThemAndAsksNothing) {
    GameScene* g = openSlimeStage(false);
    ASSERT_TRUE(g);
    tap(1080 - 50, 1920 - 50);  // the settings button in the top right corner
    step(0.35);
    auto* panel = g->getChildByTag<SettingLayer>(SettingLayer::TAG);
    ASSERT_NE(panel, nullptr);
    tapNode(panel->getBattleGuideButton());
    step(0.35);
    ASSERT_NE(g->getChildByTag<BattleGuide>(GAMESCENE_TAG_POPUP), nullptr);
    auto questions = [g] {
        int n = 0;
        for (const eng::RefPtr<eng::Node>& child : g->getChildren())
            if (dynamic_cast<PopupLayer*>(child.get())) ++n;
        return n;
    };
    back();
    step(0.4);
    EXPECT_EQ(g->getChildByTag(GAMESCENE_TAG_POPUP), nullptr);
    EXPECT_EQ(questions(), 0);
    back();
    step(0.35);
    EXPECT_EQ(questions(), 1);
    back();
    step(0.4);
    EXPECT_EQ(questions(), 0);
}
