// Typing a label out letter by letter.
#include "support/HeadlessFixture.h"

#include "engine/Label.h"
#include "engine/Scene.h"
#include "quests/TypeWriting.h"

#include <utility>

// Checks the typing action first as plain arithmetic, from letter count and progress to letters
// shown, and then on a real label in a running scene. A partly typed label reports how many
// letters are visible, and -1 once it is shown whole, whether the action ran out or was stopped.
// Part letters are cut off: 7 letters at 0.99 make 6.93, so 6 show.
TEST(TypeWritingRule, LettersShownTable) {
    const std::vector<std::pair<std::pair<int, float>, int>> cases = {
        {{60, 0.0f}, 0}, {{60, 0.5f}, 30}, {{60, 1.0f}, 60}, {{7, 0.99f}, 6}, {{7, 1.0f}, 7}, {{0, 1.0f}, 0},
    };
    for (const auto& [in, shown] : cases)
        EXPECT_EQ(TypeWriting::lettersShown(in.first, in.second), shown) << in.first << " " << in.second;
}

class TypeWritingTest : public HeadlessFixture {};

TEST_F(TypeWritingTest, SixtyLettersInTwoSecondsInOrder) {
    auto scene = eng::Scene::create();
    runScene(scene);
    std::string text(60, 'a');
    auto label = eng::Label::createWithTTF(text, "fonts/thin.otf", 48);
    scene->addChild(label);
    ASSERT_EQ(label->getLetterCount(), 60);
    // The duration is the letter count over 30 letters a second, here 2 s, so one second in half
    // the text is out.
    label->runAction(TypeWriting::create(60 / 30.0f));
    stepFrames(1);
    EXPECT_GE(label->getVisibleLetterCount(), 0);
    EXPECT_LE(label->getVisibleLetterCount(), 1);
    step(1.0);
    EXPECT_NEAR(label->getVisibleLetterCount(), 30, 1);
    step(1.0);
    EXPECT_EQ(label->getVisibleLetterCount(), -1);  // everything shown
    EXPECT_EQ(runningActions(label.get()), 0);
}

TEST_F(TypeWritingTest, StoppingShowsTheWholeLineAndOtherNodesAreRefused) {
    auto scene = eng::Scene::create();
    runScene(scene);
    auto label = eng::Label::createWithTTF("héllo wörld", "fonts/thin.otf", 48);
    scene->addChild(label);
    // Letters are counted, not bytes: é and ö take two bytes each in UTF-8.
    EXPECT_EQ(label->getLetterCount(), 11);
    label->runAction(TypeWriting::create(10.0f));
    step(1.0);
    // 11 letters over 10 s give 1.1 after one second, cut to 1.
    EXPECT_EQ(label->getVisibleLetterCount(), 1);
    label->stopAllActions();
    EXPECT_EQ(label->getVisibleLetterCount(), -1);

    auto node = eng::Node::create();
    scene->addChild(node);
    node->runAction(TypeWriting::create(1.0f));
    stepFrames(1);
    EXPECT_TRUE(logContains("TypeWriting can only be used on a Label"));
    // Typing can't run backwards, so reverse() gives null and logs why.
    EXPECT_FALSE(TypeWriting::create(1.0f)->reverse());
    EXPECT_TRUE(logContains("TypeWriting doesn't support the 'reverse' method"));
}
