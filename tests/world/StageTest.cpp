/*
 * Builds single stage plates without a map around them and reads their labels and clear stamp back
 * by tag. A stage can be cleared at creation or later by setClear followed by updateContainer, and
 * both ways have to give a stamp and a name that ends before it. The index label starts empty;
 * loadIndexKey fills it from the quests in the account's list, which the tests add through the
 * fixture.
 */
#include "world/WorldFixture.h"

#include "battle/Monster.h"
#include "gear/CardPack.h"
#include "world/Stage.h"

#include "engine/Label.h"
#include "engine/ResourceStats.h"

namespace {

using StageTest = WorldFixture;

// The fixed name is short enough to fit beside the stamp unscaled; only the clear flag varies.
eng::RefPtr<Stage> plainStage(bool clear) {
    return Stage::createStage(5, 3, 3, nullptr, nullptr, "Moreno Cave 4", 0, true, clear);
}

TEST_F(StageTest, ThePlateShowsTheNameAndAnEmptyIndex) {
    eng::RefPtr<Stage> stage = plainStage(false);
    ASSERT_TRUE(stage);
    auto* index = stage->getChildByTag<eng::Label>(STAGE_TAG_INDEX_LABEL);
    ASSERT_TRUE(index);
    EXPECT_EQ(index->getString(), "");
    EXPECT_EQ(index->getPosition(), eng::Vec2(67, 63));
    EXPECT_EQ(index->getTextColor(), eng::Color4B(90, 90, 90, 255));
    EXPECT_EQ(stage->getChildByTag(STAGE_TAG_CLEAR_STAMP), nullptr);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(StageTest, TheClearStampComesOnceAndOnlyForAClearedStage) {
    eng::RefPtr<Stage> stage = plainStage(false);
    ASSERT_TRUE(stage);
    stage->updateContainer();
    EXPECT_EQ(stage->getChildByTag(STAGE_TAG_CLEAR_STAMP), nullptr);

    stage->setClear(true);
    stage->updateContainer();
    // The second call must find the stamp already there and add none.
    stage->updateContainer();
    int stamps = 0;
    // Counted over the children, because a lookup by tag returns one node and would hide a
    // duplicate.
    for (const eng::RefPtr<eng::Node>& child : stage->getChildren())
        if (child->getTag() == STAGE_TAG_CLEAR_STAMP) ++stamps;
    EXPECT_EQ(stamps, 1);
    eng::Node* stamp = stage->getChildByTag(STAGE_TAG_CLEAR_STAMP);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->getPosition(), eng::Vec2(666, 30));
    // With this anchor (666, 30) is the stamp's lower left corner, so its x is where the name has
    // to stop.
    EXPECT_EQ(stamp->getAnchorPoint(), eng::Vec2(0, 0));

    eng::RefPtr<Stage> cleared = plainStage(true);
    ASSERT_TRUE(cleared);
    EXPECT_TRUE(cleared->getChildByTag(STAGE_TAG_CLEAR_STAMP));
}

TEST_F(StageTest, IndexPrefixesByQuestType) {
    struct Case {
        QuestType type;
        const char* image;
        const char* prefix;
    };
    const Case cases[] = {{QUEST_MAIN, "character/npc2/3.png", "M-"},
                          {QUEST_SUB, "character/npc10/", "S-"},
                          {QUEST_WANTED, "character/goblin1/", "W-"}};
    int dungeon = 100;
    for (const Case& c : cases) {
        // Earlier quests stay in the list and the first unfinished one of a dungeon decides the
        // prefix, so each case gets its own dungeon: 101, 102, 103.
        ++dungeon;
        addQuest(dungeon, dungeon, c.type, 0, c.image);
        eng::RefPtr<Stage> stage = plainStage(false);
        ASSERT_TRUE(stage);
        stage->loadIndexKey(dungeon, 2);
        auto* index = stage->getChildByTag<eng::Label>(STAGE_TAG_INDEX_LABEL);
        ASSERT_TRUE(index);
        EXPECT_EQ(index->getString(), std::string(c.prefix) + "2");
    }
}

TEST_F(StageTest, AStageWithoutItsIndexLabelIsLeftAlone) {
    eng::RefPtr<Stage> stage = plainStage(false);
    ASSERT_TRUE(stage);
    stage->removeChildByTag(STAGE_TAG_INDEX_LABEL);
    // With no label to write to, the call only has to log its message and return.
    stage->loadIndexKey(12, 1);
    EXPECT_TRUE(logContains("What the !!!!"));
}

// A name on a plate stays within it, and ends before the clear stamp once the
// stage is cleared (also when it is cleared after the plate was built).
TEST_F(StageTest, TheNameEndsBeforeTheStampAndWithinThePlate) {
    auto nameEnd = [](Stage* stage) {
        auto* name = stage->getChildByTag<eng::Label>(STAGE_TAG_NAME_LABEL);
        EXPECT_NE(name, nullptr);
        if (!name) return 0.0f;
        // A long name is squeezed by its x scale, so the drawn width is the content width times
        // that scale. This takes the position as the label's left edge.
        return name->getPositionX() + name->getContentSize().width * name->getScaleX();
    };
    const std::string names[] = {"PRESISTENT SLIME DUNGEON 1", "TRICKSTER GOBLIN DUNGEON 5", "Moreno Cave 4"};
    for (const std::string& text : names) {
        for (bool clearLater : {false, true}) {
            eng::RefPtr<Stage> stage =
                Stage::createStage(5, 3, 3, nullptr, nullptr, text, 0, true, !clearLater);
            ASSERT_TRUE(stage);
            if (clearLater) {
                // Without a stamp the name may run up to the plate's margin; clearing the stage
                // then makes updateContainer fit it again.
                EXPECT_LE(nameEnd(stage.get()), stage->getContentSize().width - Stage::kPlateMargin) << text;
                stage->setClear(true);
                stage->updateContainer();
            }
            eng::Node* stamp = stage->getChildByTag(STAGE_TAG_CLEAR_STAMP);
            ASSERT_NE(stamp, nullptr);
            // Half a unit is allowed for rounding in the scaled width.
            EXPECT_LE(nameEnd(stage.get()), stamp->getPositionX() - Stage::kStampGap + 0.5f) << text;
        }
    }
    // A short name keeps its width.
    eng::RefPtr<Stage> cleared = plainStage(true);
    ASSERT_TRUE(cleared);
    auto* shortName = cleared->getChildByTag<eng::Label>(STAGE_TAG_NAME_LABEL);
    ASSERT_NE(shortName, nullptr);
    EXPECT_EQ(shortName->getScaleX(), 1.0f);
}

}  // namespace
