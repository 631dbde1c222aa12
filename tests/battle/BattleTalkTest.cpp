// A story scene in the middle of a run: the battle hands it every touch
// until it ends, and gives no scene for a run without a quest.
#include "battle/GameSceneFixture.h"

#include "quests/TalkLayer.h"

#include "engine/AudioEngine.h"

using BattleTalk = GameSceneFixture;

TEST_F(BattleTalk, TheSceneTakesTheBattlesTouchesUntilItEnds) {
    giveDeck({1000, 2000, 3000, 4000, 1001, 2002});
    eng::RefPtr<Dungeon> moreno = dungeon(12);
    ASSERT_TRUE(moreno);
    GameScene* g = openBattle(moreno.get(), 0);
    ASSERT_NE(g, nullptr);
    g->createTalkLayer(1);  // no quest: no story
    EXPECT_EQ(g->getChildByTag(GAMESCENE_TAG_TALK), nullptr);

    eng::RefPtr<Quest> quest = Quest::createQuest(3, 0, "t", "s", "character/npc2/3.png", 19721121, 100, 12,
                                                  4, Quest::kInProgress, QUEST_MAIN);
    for (int i = 0; i < 2; ++i)
        quest->addTalk(Talk::createTalk(i, 2, "Guide", "line " + std::to_string(i), "character/npc2/", 0,
                                        "talk/bg_dungeon.png", 3, 4));
    eng::RefPtr<TalkLayer> talk = TalkLayer::create(quest.get(), 4);
    ASSERT_TRUE(talk);
    g->addChild(talk, 10, GAMESCENE_TAG_TALK);
    step(1.0);
    tap(540, 1500);  // typing is done: the next line
    EXPECT_EQ(talk->getIndex(), 1);
    step(1.0);
    tap(540, 1500);  // the last line: the scene fades out and leaves
    step(1.5);
    EXPECT_EQ(g->getChildByTag(GAMESCENE_TAG_TALK), nullptr);
    EXPECT_EQ(eng::AudioEngine::getBackgroundMusicPath(), "bgm/cave.mp3");  // the run's music back
}
