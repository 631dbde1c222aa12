#include "battle/GameSceneFixture.h"

#include "app/LoadingScene.h"
#include "battle/DungeonClass.h"

#include "engine/Director.h"
#include "engine/Label.h"

namespace {

using GameSceneStart = GameSceneFixture;

std::string labelText(const eng::Node* parent, int tag) {
    auto* label = parent ? parent->getChildByTag<eng::Label>(tag) : nullptr;
    return label ? label->getString() : "<none>";
}

}  // namespace

// The loading scene of a stage hands over to the battle: the adventurer's
// panel between the hand slots, the row of cards, the labels, the next
// occupant parked below the screen and the empty entrance with two actions.
TEST_F(GameSceneStart, TheLoadingSceneOpensTheRoomTheAdventurerAndTheRow) {
    giveDeck({1000, 2000, 3000, 4000, 1001, 2002});
    eng::RefPtr<Dungeon> moreno = dungeon(12);
    ASSERT_TRUE(moreno);
    runScene(LoadingScene::createScene(moreno.get(), moreno->getStage(0), nullptr));
    step(4.0);
    GameScene* g = battle();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->getRoomCount(), 1);
    EXPECT_EQ(g->getFloor(), 1);
    EXPECT_EQ(g->getActionCount(), 2);
    EXPECT_EQ(g->getCurrentDungeonClass(), nullptr);
    ASSERT_TRUE(g->getNextDungeonClass());
    EXPECT_EQ(g->getNextDungeonClass()->getPosition(), eng::Vec2(540, -1163));
    EXPECT_EQ(Account::getInstance()->getGameState(), STATE_GAMESCENE);

    RegionClass* player = g->getCurrentCharacter();
    ASSERT_EQ(player, hero());
    EXPECT_EQ(player->getPosition(), eng::Vec2(540, 150));
    EXPECT_EQ(player->getHp(), player->getTotalHp());
    ASSERT_EQ(player->getDeck().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        Card* card = player->getDeck()[static_cast<size_t>(i)].get();
        EXPECT_EQ(card->getPosition(), rowPlace(i)) << i;
        EXPECT_EQ(card->getLocalZOrder() > 2, i < 4) << i;  // only the first four can be picked
    }
    EXPECT_EQ(g->getChildByTag(GAMESCENE_TAG_HAND_LEFT)->getPosition(), eng::Vec2(163, 150));
    EXPECT_EQ(g->getChildByTag(GAMESCENE_TAG_HAND_RIGHT)->getPosition(), eng::Vec2(912, 150));
    EXPECT_EQ(labelText(g, GAMESCENE_TAG_STAGE_NAME), "Moreno Cave 1");
    EXPECT_EQ(labelText(g, GAMESCENE_TAG_FLOOR_LABEL), "1F");
    EXPECT_EQ(labelText(g, GAMESCENE_TAG_LAST_FLOOR_LABEL), "3F");
    EXPECT_EQ(labelText(g, GAMESCENE_TAG_GOLD_LABEL), "0");
    EXPECT_EQ(labelText(g->getChildByTag(GAMESCENE_TAG_NEXT_ROOM), GAMESCENE_TAG_ACTION_LABEL), "2");
    EXPECT_EQ(g->getMusicPath(), "bgm/cave.mp3");
    screenshot("battle_start");
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(GameSceneStart, LayoutLinesFollowTheScreenHeight) {
    giveDeck({1000});
    eng::RefPtr<Dungeon> moreno = dungeon(12);
    GameScene* g = openBattle(moreno.get(), 0);
    ASSERT_TRUE(g);
    EXPECT_FLOAT_EQ(g->getCardRowY(), 485);
    EXPECT_FLOAT_EQ(g->getHandAreaTop(), 265);
    EXPECT_FLOAT_EQ(g->getDragCeiling(), 818);
    EXPECT_FLOAT_EQ(g->getScreenBottom(), 0);
    EXPECT_FLOAT_EQ(g->getRoomCentreY(), 1163);
    EXPECT_FLOAT_EQ(g->getHandSlotY(), 150);
}

TEST(GameSceneMusic, CaveMusicForTypeZeroAndTheTypeNumberOtherwise) {
    EXPECT_EQ(GameScene::musicPathFor(0), "bgm/cave.mp3");
    EXPECT_EQ(GameScene::musicPathFor(1), "bgm/1.mp3");
    EXPECT_EQ(GameScene::musicPathFor(4), "bgm/4.mp3");
}

// A save without an adventurer cannot start a battle: the loading scene
// goes on to the town instead of waiting for ever.
TEST_F(GameSceneStart, WithoutAnAdventurerTheLoadingSceneGoesToTown) {
    giveDeck({1000});
    eng::RefPtr<Dungeon> moreno = dungeon(12);
    ASSERT_TRUE(moreno);
    Account::getInstance()->setSelectedCharacter(7);  // nobody
    runScene(LoadingScene::createScene(moreno.get(), moreno->getStage(0), nullptr));
    step(4.0);
    EXPECT_FALSE(battle());
    EXPECT_TRUE(findByTagPath({69746974}));  // the town
}
