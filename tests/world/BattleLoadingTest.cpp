/*
 * Checks which pictures the loading scene of a battle lists for a dungeon stage, then runs that
 * scene to see that they load. The expected paths are read from the save database and from the
 * stage's own monsters, so they follow the data. A missing stage or a missing dungeon must give no
 * scene.
 */
#include "world/WorldFixture.h"

#include "app/LoadingScene.h"
#include "battle/Monster.h"
#include "world/Dungeon.h"
#include "world/Stage.h"

#include "engine/Director.h"
#include "engine/ResourceStats.h"
#include "engine/Scene.h"

#include <string>
#include <vector>

namespace {

// Moreno Cave (dungeon 12): stage 4 has boss 110 and appearing monsters.
class BattleLoading : public WorldFixture {};

}  // namespace

TEST_F(BattleLoading, ADungeonStageLoadsItsTypeFolderBossAndMonsters) {
    eng::RefPtr<Dungeon> dungeon =
        Dungeon::createDungeon(12, "Moreno Cave", "dungeon/cave_moreno/", eng::Vec2(671, 776), false);
    ASSERT_TRUE(dungeon);
    Stage* stage = dungeon->getStage(4);
    ASSERT_TRUE(stage);
    ASSERT_TRUE(stage->getBossMonster());
    std::string folder = db()->selectPathStageBG("select PATH_IMG from TB_STAGE_TYPE where ID=" +
                                                 std::to_string(stage->getStageTypeID()));
    ASSERT_FALSE(folder.empty());

    eng::RefPtr<eng::Scene> scene = LoadingScene::createScene(dungeon.get(), stage, nullptr);
    ASSERT_TRUE(scene);
    auto* layer = scene->getChildByTag<LoadingScene>(892);
    ASSERT_TRUE(layer);
    const std::vector<std::string>& list = layer->getImageList();
    // The order is fixed: 25 pictures at indexes 0 to 24, the boss at 25, then the monsters from
    // 26. With two monsters the size is 28.
    ASSERT_EQ(list.size(), 25u + 1u + stage->getMonsters().size());
    EXPECT_EQ(list[0], folder + "bg.png");
    EXPECT_EQ(list[4], folder + "ui_bg.png");
    EXPECT_EQ(list[25], stage->getBossMonster()->getImagePath() + "0.png");
    for (size_t i = 0; i < stage->getMonsters().size(); ++i)
        EXPECT_EQ(list[26 + i], stage->getMonsters()[i]->getImagePath() + "0.png");

    // Dropping earlier failures makes the later count cover the scene's run alone.
    eng::ResourceStats::reset();
    runScene(scene);
    step(1.0);
    // The message is evaluated when the comparison fails, so front() is not called on an empty
    // list.
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0) << eng::ResourceStats::getFailures().front();
}

TEST_F(BattleLoading, WithoutAStageNoSceneIsMade) {
    eng::RefPtr<Dungeon> dungeon =
        Dungeon::createDungeon(12, "Moreno Cave", "dungeon/cave_moreno/", eng::Vec2(671, 776), false);
    EXPECT_FALSE(LoadingScene::createScene(dungeon.get(), nullptr, nullptr));
    EXPECT_FALSE(LoadingScene::createScene(nullptr, dungeon->getStage(0), nullptr));
}
