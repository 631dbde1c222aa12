/*
 * Builds dungeons from the dictionary tables and the player's save, and checks what they make of
 * them: stages with monsters and rewards, progress, labels, markers and taps. Creating a dungeon
 * also writes to the save when its progress rows do not exist yet, so tests that need other
 * progress set the rows before they build. Stages, labels and markers are made during the build,
 * which is why several tests create the same dungeon twice to see the effect of a changed row or
 * quest. The last test puts a dungeon into a running scene and touches it.
 */
#include "world/WorldFixture.h"

#include "battle/Monster.h"
#include "gear/CardPack.h"
#include "world/Dungeon.h"
#include "world/DungeonStageHost.h"
#include "world/Stage.h"

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/ResourceStats.h"

namespace {

// Moreno Cave: five stages 0-4 on the main quest 0; stage 4 has boss 110 at level 1.
const int kMorenoCave = 12;

class DungeonTest : public WorldFixture {
protected:
    // Each call builds a separate dungeon from the rows as they stand at that moment, so a test
    // must prepare the save before calling it.
    eng::RefPtr<Dungeon> moreno() {
        return Dungeon::createDungeon(kMorenoCave, "Moreno Cave", "dungeon/cave_moreno/", eng::Vec2(671, 776),
                                      false);
    }
    // Gives one "STAGE_ID|PLAYABLE|CLEAR" string per stage, so "0|1|0" is stage 0, open but not
    // cleared. The query goes through TB_STAGE to find which stages belong to the dungeon, and
    // orders them so that the lists can be compared directly.
    std::vector<std::string> progress(int dungeon) {
        return rows(
            "select i.STAGE_ID, i.PLAYABLE, i.CLEAR from TB_STAGE_INFO i, TB_STAGE s "
            "where i.STAGE_ID=s.ID and s.DUNGEON_ID=" +
            std::to_string(dungeon) + " order by i.STAGE_ID");
    }
    static std::string indexText(Stage* stage) {
        auto* label = stage->getChildByTag<eng::Label>(STAGE_TAG_INDEX_LABEL);
        return label ? label->getString() : "<none>";
    }
};

TEST_F(DungeonTest, AFirstVisitCreatesLockedRowsAndUnlocksTheFirstStage) {
    eng::RefPtr<Dungeon> dungeon = moreno();
    ASSERT_TRUE(dungeon);

    // The build has written five rows and opened stage 0 in the save as well as in the object.
    EXPECT_EQ(progress(kMorenoCave), (std::vector<std::string>{"0|1|0", "1|0|0", "2|0|0", "3|0|0", "4|0|0"}));
    ASSERT_EQ(dungeon->getStageCount(), 5);
    EXPECT_EQ(dungeon->getSelectedStage(), 0);
    EXPECT_TRUE(dungeon->getStage(0)->isPlayable());
    EXPECT_FALSE(dungeon->getStage(1)->isPlayable());
    EXPECT_EQ(dungeon->getTag(), kMorenoCave);
    EXPECT_EQ(dungeon->getPosition().x, 671.0f);
    EXPECT_EQ(dungeon->getPosition().y, 776.0f);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(DungeonTest, StagesCarryTheirDictionaryRowsMonstersBossAndReward) {
    eng::RefPtr<Dungeon> dungeon = moreno();
    ASSERT_TRUE(dungeon);
    ASSERT_EQ(dungeon->getStageCount(), 5);
    for (int i = 0; i < 5; ++i) {
        Stage* stage = dungeon->getStage(i);
        EXPECT_EQ(stage->getRefID(), i);
        EXPECT_EQ(stage->getStageName(), "Moreno Cave " + std::to_string(i + 1));
        EXPECT_EQ(stage->getStageTypeID(), 0);
        EXPECT_EQ(stage->getMonsters().size(),
                  static_cast<size_t>(
                      queryInt("select count(*) from TB_APPEARMON where STAGE_ID=" + std::to_string(i))));
        ASSERT_TRUE(stage->getClearReward());
        EXPECT_EQ(stage->getClearReward()->getRefID(), 5004);
    }
    // A stage without a boss returns null here, so callers have to test the pointer before using
    // it.
    EXPECT_FALSE(dungeon->getStage(0)->getBossMonster());
    Monster* boss = dungeon->getStage(4)->getBossMonster();
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->getRefID(), 110);
    EXPECT_EQ(boss->getLevel(), 1);
    // A freshly built boss starts at full health.
    EXPECT_EQ(boss->getHp(), boss->getTotalHp());
    EXPECT_EQ(dungeon->getStage(4)->getLastFloor(), 5);

    // A stage's monsters are the rows of TB_APPEARMON at their level, in thumbnail form.
    Monster* first = dungeon->getStage(3)->getMonsters().front().get();
    // The thumbnail form leaves out the background picture and the health label, so code that
    // shows these monsters cannot count on either.
    EXPECT_EQ(first->getBackgroundPath(), "");
    EXPECT_EQ(first->getChildByTag(CHARACTER_TAG_LABEL_HP), nullptr);
}

TEST_F(DungeonTest, TheLastUnlockedStageIsSelected) {
    // The rows must exist before the updates below, which would otherwise match nothing. The build
    // then keeps these rows instead of starting fresh ones.
    db()->insertNewStageInfo(kMorenoCave);
    exec("update TB_STAGE_INFO set PLAYABLE=1 where STAGE_ID in (0, 1, 2)");
    exec("update TB_STAGE_INFO set CLEAR=1 where STAGE_ID in (0, 1)");

    eng::RefPtr<Dungeon> dungeon = moreno();
    ASSERT_TRUE(dungeon);
    // Stages 0, 1 and 2 are playable and the selection is the highest of them, index 2, not the
    // last cleared one, index 1.
    EXPECT_EQ(dungeon->getSelectedStage(), 2);
    EXPECT_TRUE(dungeon->getStage(0)->isClear());
    EXPECT_TRUE(dungeon->getStage(0)->getChildByTag(STAGE_TAG_CLEAR_STAMP));
    EXPECT_FALSE(dungeon->getStage(2)->getChildByTag(STAGE_TAG_CLEAR_STAMP));
    EXPECT_EQ(progress(kMorenoCave), (std::vector<std::string>{"0|1|1", "1|1|1", "2|1|0", "3|0|0", "4|0|0"}));
}

TEST_F(DungeonTest, ClearingAStageAndUnlockingTheNextAreTheirRows) {
    eng::RefPtr<Dungeon> dungeon = moreno();
    ASSERT_TRUE(dungeon);
    Stage* first = dungeon->getStage(0);
    first->setClear(true);
    first->updateContainer();
    // The object is changed first and then written, because the row is filled from the object's
    // values.
    db()->update(first, STAGE, first->getID());
    Stage* next = dungeon->getStage(1);
    next->setPlayable(true);
    // Clearing a stage does not open the next one by itself: the unlock is a second change with
    // its own write.
    db()->update(next, STAGE, next->getID());

    EXPECT_EQ(progress(kMorenoCave), (std::vector<std::string>{"0|1|1", "1|1|0", "2|0|0", "3|0|0", "4|0|0"}));
    EXPECT_TRUE(first->getChildByTag(STAGE_TAG_CLEAR_STAMP));

    // Built again (the next launch), the dungeon opens on the newly unlocked stage.
    eng::RefPtr<Dungeon> again = moreno();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getSelectedStage(), 1);
}

TEST_F(DungeonTest, AfterTheProgressIsDeletedOnlyTheFirstStageIsOpenAgain) {
    db()->insertNewStageInfo(kMorenoCave);
    exec("update TB_STAGE_INFO set PLAYABLE=1, CLEAR=1");
    // This leaves the dungeon without rows, the same state as before a first visit, so the build
    // below creates them again.
    db()->deleteStageInfo(kMorenoCave);

    eng::RefPtr<Dungeon> dungeon = moreno();
    ASSERT_TRUE(dungeon);
    EXPECT_EQ(progress(kMorenoCave), (std::vector<std::string>{"0|1|0", "1|0|0", "2|0|0", "3|0|0", "4|0|0"}));
    EXPECT_EQ(dungeon->getSelectedStage(), 0);
}

TEST_F(DungeonTest, ADungeonWithoutStagesIsStillBuilt) {
    eng::RefPtr<Dungeon> dungeon =
        Dungeon::createDungeon(0, "King's Hold", "dungeon/city_kings/", eng::Vec2(228, 306), false);
    ASSERT_TRUE(dungeon);
    EXPECT_EQ(dungeon->getStageCount(), 0);
    // The selection is 0 even though there is no stage 0. An index from getSelectedStage()
    // therefore does not promise a stage, and the result of getStage() must be checked.
    EXPECT_EQ(dungeon->getSelectedStage(), 0);
    EXPECT_EQ(dungeon->getStage(0), nullptr);
    EXPECT_TRUE(logContains("Stage Info Loading Error!"));
}

TEST_F(DungeonTest, AMissingButtonPictureGivesNoDungeon) {
    // Missing stages still give a dungeon and a log line, but a missing button picture gives null,
    // so the result of createDungeon() has to be tested.
    EXPECT_FALSE(Dungeon::createDungeon(12, "Nowhere", "dungeon/no_such_place/", eng::Vec2(1, 1), false));
}

TEST_F(DungeonTest, StageIndexesCarryThePrefixOfTheUnfinishedQuest) {
    // Sub quest 1000 leads to Grujia Cave (120, stages 1002-1004).
    Quest* quest = addQuest(1000, 120, QUEST_SUB, 0, "character/npc10/");
    ASSERT_TRUE(quest);
    eng::RefPtr<Dungeon> dungeon =
        Dungeon::createDungeon(120, "Grujia Cave", "dungeon/cave_grujia/", eng::Vec2(585, 1389), false);
    ASSERT_TRUE(dungeon);
    ASSERT_EQ(dungeon->getStageCount(), 3);
    // The number is the position in this dungeon plus one, not the stage's own number: stage 1002
    // is at position 0 and reads "S-1", stage 1004 is at position 2 and reads "S-3".
    EXPECT_EQ(indexText(dungeon->getStage(0)), "S-1");
    EXPECT_EQ(indexText(dungeon->getStage(2)), "S-3");

    // State 1 is a finished quest. The labels are made with the dungeon, so a second one is built
    // to see the prefix gone.
    quest->setState(1);
    eng::RefPtr<Dungeon> later =
        Dungeon::createDungeon(120, "Grujia Cave", "dungeon/cave_grujia/", eng::Vec2(585, 1389), false);
    ASSERT_TRUE(later);
    EXPECT_EQ(indexText(later->getStage(0)), "1");
    EXPECT_EQ(indexText(later->getStage(1)), "2");
}

TEST_F(DungeonTest, TheMarkerFollowsTheDailySlotThenTheFirstUnfinishedQuest) {
    EXPECT_EQ(Dungeon::getMarkerFile(kMorenoCave), "");
    addQuest(10001, kMorenoCave, QUEST_WANTED, 1, "character/orc1/");  // finished: no marker
    EXPECT_EQ(Dungeon::getMarkerFile(kMorenoCave), "");
    addQuest(0, kMorenoCave, QUEST_MAIN, 0, "character/npc2/3.png");
    addQuest(10000, kMorenoCave, QUEST_WANTED, 0, "character/goblin1/");
    // Two unfinished quests lead here now, and the main quest, which was added first, decides the
    // picture.
    EXPECT_EQ(Dungeon::getMarkerFile(kMorenoCave), "main.png");

    eng::RefPtr<Dungeon> dungeon = moreno();
    ASSERT_TRUE(dungeon);
    eng::Node* marker = dungeon->getChildByTag(DUNGEON_TAG_MARKER);
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->getLocalZOrder(), 1);
    // With a vertical anchor of 0 the marker stands on its position with its bottom edge, centred
    // on the button by the x check below.
    EXPECT_EQ(marker->getAnchorPoint().y, 0.0f);
    EXPECT_EQ(marker->getPosition().x, dungeon->getContentSize().width / 2);

    // Daily dungeon row 3 (a Wednesday) sends the player to 5001.
    exec("update TB_DAILY_SLOT set DUNGEON_ID=3 where ID=0");
    // The DUNGEON_ID in the slot row is a row number of TB_DAILY_DUNGEON, not a dungeon's number.
    // The lookup turns 3 into 5001.
    EXPECT_EQ(Dungeon::getDailyDungeonID(), 5001);
    EXPECT_EQ(Dungeon::getMarkerFile(5001), "daily.png");
    EXPECT_EQ(Dungeon::getMarkerFile(kMorenoCave), "main.png");
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(DungeonTest, ThePinLabelSitsBelowASmallPictureAndOnALargeOne) {
    struct Case {
        int size;
        bool below;
    };
    // The limit lies between 304 and 305: a picture of 304 still has its name below it, at y -4,
    // while one of 305 has it in the middle, at 152.5.
    for (Case c : {Case{300, true}, Case{304, true}, Case{305, false}}) {
        std::string folder = dataDir() + "pin" + std::to_string(c.size) + "/";
        // The folder has to hold default.png before the dungeon is created, since a dungeon
        // without its button picture is not built.
        writePicture("pin" + std::to_string(c.size) + "/default.png", c.size, c.size);
        eng::RefPtr<Dungeon> dungeon = Dungeon::createDungeon(0, "Pin", folder, eng::Vec2(100, 100), false);
        ASSERT_TRUE(dungeon) << c.size;
        eng::Node* label = dungeon->getChildByTag(DUNGEON_TAG_NAME_LABEL);
        ASSERT_TRUE(label);
        float half = static_cast<float>(c.size) / 2;
        EXPECT_EQ(label->getPosition().x, half) << c.size;
        EXPECT_EQ(label->getPosition().y, c.below ? -4.0f : half) << c.size;
    }
}

TEST_F(DungeonTest, DisablingRecoloursTheName) {
    eng::RefPtr<Dungeon> dungeon = moreno();
    ASSERT_TRUE(dungeon);
    auto* label = dungeon->getChildByTag<eng::Label>(DUNGEON_TAG_NAME_LABEL);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "Moreno Cave");
    EXPECT_EQ(label->getTextColor(), eng::Color4B(255, 255, 255, 255));
    EXPECT_EQ(label->getOutlineColor(), eng::Color4B(41, 41, 41, 255));
    EXPECT_EQ(label->getOutlineWidth(), 4);

    // Text and outline change together, and enabling must bring back exactly the colours checked
    // above.
    dungeon->setEnabled(false);
    EXPECT_FALSE(dungeon->isEnabled());
    EXPECT_EQ(label->getTextColor(), eng::Color4B(114, 114, 114, 255));
    EXPECT_EQ(label->getOutlineColor(), eng::Color4B(202, 202, 202, 255));

    dungeon->setEnabled(true);
    EXPECT_EQ(label->getTextColor(), eng::Color4B(255, 255, 255, 255));
    EXPECT_EQ(label->getOutlineColor(), eng::Color4B(41, 41, 41, 255));
}

// The map screen's part in a tap: it opens the stage panel of the dungeon.
class MapStandIn : public eng::Layer, public DungeonStageHost {
public:
    // Records the dungeon instead of opening a panel, so the test can count the requests and see
    // which button sent them.
    void settingDungeonStage(Dungeon* dungeon) override { opened.push_back(dungeon); }
    std::vector<Dungeon*> opened;
};

TEST_F(DungeonTest, ATapAsksTheScreenAboveToOpenTheStagePanel) {
    // The quest gives the dungeon its marker, whose scale is watched during the touch below.
    addQuest(0, kMorenoCave, QUEST_MAIN, 0, "character/npc2/3.png");
    eng::RefPtr<Dungeon> dungeon = moreno();
    ASSERT_TRUE(dungeon);
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::RefPtr<MapStandIn> map = eng::makeRef<MapStandIn>();
    map->init();
    eng::RefPtr<eng::Node> picture = eng::Node::create();  // the field map picture the button sits on
    // The button is put two levels below the map and is never told about it, so the tap has to
    // find its host further up than the direct parent.
    map->addChild(picture);
    picture->addChild(dungeon);
    scene->addChild(map);
    runScene(scene);
    stepFrames(1);

    eng::Node* marker = dungeon->getChildByTag(DUNGEON_TAG_MARKER);
    ASSERT_TRUE(marker);
    // The layers above have no offset, so the dungeon's position on the map is also the point to
    // touch on the screen.
    backend().touchDown(eng::Vec2(671, 776));
    stepFrames(1);
    // Pressing enlarges the marker to 1.1, and releasing has to bring it back to 1.0, or it would
    // grow with repeated taps.
    EXPECT_FLOAT_EQ(marker->getScale(), 1.1f);
    backend().touchUp(eng::Vec2(671, 776));
    stepFrames(1);
    EXPECT_FLOAT_EQ(marker->getScale(), 1.0f);
    EXPECT_EQ(map->opened, (std::vector<Dungeon*>{dungeon.get()}));

    dungeon->setEnabled(false);
    tap(671, 776);
    stepFrames(1);
    // The count stays at the 1 from the first tap, so the disabled button sent nothing.
    EXPECT_EQ(map->opened.size(), 1u);
}

}  // namespace
