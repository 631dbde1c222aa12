// The accept panel's layout for every quest of the seed data that shows its
// story on it (main and side quests): the title and the summary stay within
// the panel's frame, and the portrait stands below the summary's last line.
#include "db/SaveFixture.h"

#include "quests/QuestAcceptLayer.h"
#include "quests/QuestManager.h"

#include "engine/Label.h"
#include "engine/Scene.h"

namespace {

// The inside of the frame printed on "ui/accept_panel.png", in design pixels.
constexpr float kFrameLeft = 142.0f;
constexpr float kFrameRight = 935.0f;

class QuestAcceptPanel : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        firstLaunch();
        loadAccount();
        scene_ = eng::Scene::create();
        runScene(scene_);
        stepFrames(1);
    }
    void TearDown() override {
        QuestManager::destroyInstance();
        scene_ = nullptr;
        SaveTest::TearDown();
    }
    eng::RefPtr<eng::Scene> scene_;
};

TEST_F(QuestAcceptPanel, TheStoryStaysInTheFrameAndThePortraitUnderIt) {
    auto quests = db()->selectAs<Quest>("select * from TB_QUEST where TYPE in (0, 1)", QUEST_DEFINE);
    ASSERT_TRUE(quests);
    ASSERT_FALSE(quests->empty());
    for (const eng::RefPtr<Quest>& quest : *quests) {
        SCOPED_TRACE(quest->getRefID());
        eng::RefPtr<QuestAcceptLayer> panel = QuestAcceptLayer::create(quest.get());
        ASSERT_TRUE(panel);
        scene_->addChild(panel, 1);
        auto* title = panel->getChildByTag<eng::Label>(QuestAcceptLayer::TAG_TITLE);
        auto* summary = panel->getChildByTag<eng::Label>(QuestAcceptLayer::TAG_SUMMARY);
        eng::Node* portrait = panel->getChildByTag(QuestAcceptLayer::TAG_PORTRAIT);
        ASSERT_TRUE(title && summary && portrait);
        for (eng::Node* text : {static_cast<eng::Node*>(title), static_cast<eng::Node*>(summary)}) {
            eng::Rect box = text->getWorldBoundingBox();
            EXPECT_GE(box.getMinX(), kFrameLeft);
            EXPECT_LE(box.getMaxX(), kFrameRight);
        }
        EXPECT_LE(portrait->getWorldBoundingBox().getMaxY(), summary->getWorldBoundingBox().getMinY());
        EXPECT_GT(portrait->getScale(), 0.4f);  // still a figure, not a speck
        scene_->removeChild(panel.get());
    }
}

TEST(QuestAcceptPortrait, KeepsItsSizeWhenThereIsRoomAndShrinksWhenThereIsNot) {
    EXPECT_FLOAT_EQ(QuestAcceptLayer::portraitScale(1500, 700, 870), 0.78f);
    EXPECT_FLOAT_EQ(QuestAcceptLayer::portraitScale(1243, 700, 870), (1243.0f - 8 - 700) / 870);
    EXPECT_FLOAT_EQ(QuestAcceptLayer::portraitScale(650, 700, 870), 0.0f);
    EXPECT_FLOAT_EQ(QuestAcceptLayer::portraitScale(1000, 700, 0), 0.78f);
}

}  // namespace
