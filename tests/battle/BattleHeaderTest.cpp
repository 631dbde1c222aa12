// The battle's header: a long stage name and a large run's gold keep clear of
// the coin and of the settings button.
#include "battle/GameSceneFixture.h"

#include "battle/Gold.h"

#include "engine/Label.h"

using BattleHeader = GameSceneFixture;

TEST_F(BattleHeader, ALongNameAndALargeGoldStayClearOfTheCoinAndTheSettings) {
    giveDeck({1000, 2000, 3000, 4000, 1001, 2002});
    eng::RefPtr<Dungeon> slimes = dungeon(5001);  // "PRESISTENT SLIME DUNGEON 1"
    ASSERT_TRUE(slimes);
    GameScene* g = openBattle(slimes.get(), 0);
    ASSERT_NE(g, nullptr);
    auto* name = g->getChildByTag<eng::Label>(GAMESCENE_TAG_STAGE_NAME);
    auto* gold = g->getChildByTag<eng::Label>(GAMESCENE_TAG_GOLD_LABEL);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(gold, nullptr);
    EXPECT_LE(name->getWorldBoundingBox().getMaxX(), 852 - 32);  // the coin, 64 wide, at 852
    // A gold pickup landing refreshes the display with the run's total.
    g->setTakeGold(123450);
    eng::RefPtr<Gold> coin = Gold::create(6);
    ASSERT_TRUE(coin);
    g->getReward(coin.get());
    EXPECT_EQ(gold->getString(), "123456");
    eng::Node* settings = nullptr;
    for (const auto& child : g->getChildren())
        if (child->getWorldBoundingBox().getMinX() > 950 && child->getPositionY() > 1800)
            settings = child.get();
    ASSERT_NE(settings, nullptr);
    EXPECT_LE(gold->getWorldBoundingBox().getMaxX(), settings->getWorldBoundingBox().getMinX());
}

// Found by the random player: the settings opened over the first battle's
// help pages, whose presence keeps the panel's buttons waiting, so neither
// could be closed. The settings button waits for the help pages instead.
TEST_F(BattleHeader, TheSettingsDoNotOpenOverTheHelpPages) {
    eng::SettingsStore::getInstance().setBoolForKey("GAME_TUTORIAL", false);
    giveDeck({1000, 2000, 3000, 4000, 1001, 2002});
    eng::RefPtr<Dungeon> moreno = dungeon(12);
    ASSERT_TRUE(moreno);
    GameScene* g = openBattle(moreno.get(), 0);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->getChildByTag(GAMESCENE_TAG_BATTLE_GUIDE), nullptr);
    tap(1030, 1870);  // the settings button, top right
    step(0.4);
    EXPECT_EQ(g->getChildByTag(GAMESCENE_TAG_SETTING), nullptr);
}
