/*
 * Runs a shake on a node resting at (300, 400) in a headless scene and checks where the node is
 * while the action runs and after it ends. The fixture builds the scene and node afresh for each
 * test, which then starts an action and advances time by frames or seconds. The cases cover a
 * shake that finishes, is stopped early, is followed by another action or is copied, and its use
 * of the shared random stream.
 */
#include "support/HeadlessFixture.h"

#include "battle/Shake.h"

#include "engine/ActionManager.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

#include <cmath>
#include <vector>

namespace {

class ShakeTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        scene_ = eng::Scene::create();
        node_ = eng::Node::create();
        node_->setPosition(300, 400);
        scene_->addChild(node_);
        runScene(scene_);
        stepFrames(1);
    }
    eng::RefPtr<eng::Scene> scene_;
    eng::RefPtr<eng::Node> node_;
};

TEST_F(ShakeTest, JittersWithinTheStrengthsAndEndsExactlyWhereItStarted) {
    node_->runAction(Shake::actionWithDuration(0.4f, 50.0f, 20.0f));
    bool moved = false;
    for (int frame = 0; frame < 30; ++frame) {
        stepFrames(1);
        const eng::Vec2 p = node_->getPosition();
        EXPECT_LE(std::fabs(p.x - 300), 50.0f);
        EXPECT_LE(std::fabs(p.y - 400), 20.0f);
        if (p.x != 300 || p.y != 400) moved = true;
        // Thirty frames is only a ceiling; a shake still running after them fails the count check
        // below.
        if (node_->getNumberOfRunningActions() == 0) break;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
    EXPECT_EQ(node_->getPosition().x, 300.0f);
    EXPECT_EQ(node_->getPosition().y, 400.0f);
}

TEST_F(ShakeTest, ZeroStrengthLeavesTheNodeStill) {
    node_->runAction(Shake::actionWithDuration(0.4f, 0.0f));
    // No early exit, so the frames after the shake has ended are checked too.
    for (int frame = 0; frame < 30; ++frame) {
        stepFrames(1);
        EXPECT_EQ(node_->getPosition().x, 300.0f);
        EXPECT_EQ(node_->getPosition().y, 400.0f);
    }
}

TEST_F(ShakeTest, StoppedEarlyTheNodeGoesBack) {
    node_->runAction(Shake::actionWithDuration(5.0f, 30.0f));
    // Only 0.2 of 5 seconds have passed, so stopping has to restore the position, not the shake's
    // last frame.
    step(0.2);
    node_->stopAllActions();
    EXPECT_EQ(node_->getPosition().x, 300.0f);
    EXPECT_EQ(node_->getPosition().y, 400.0f);
}

TEST_F(ShakeTest, InsideASequenceTheNextActionStartsFromTheRestingPlace) {
    // The two actions take 0.5 s in all, within the 0.6 s stepped. A leftover offset of 12 would
    // end the move at 322 instead of 310.
    node_->runAction(eng::Sequence::create(Shake::actionWithDuration(0.4f, 40.0f),
                                           eng::MoveBy::create(0.1f, eng::Vec2(10, 0))));
    step(0.6);
    EXPECT_FLOAT_EQ(node_->getPosition().x, 310.0f);
    EXPECT_FLOAT_EQ(node_->getPosition().y, 400.0f);
}

TEST_F(ShakeTest, ReverseAndCloneKeepDurationAndStrengths) {
    eng::RefPtr<Shake> shake = Shake::actionWithDuration(0.4f, 50.0f, 20.0f);
    eng::RefPtr<Shake> reversed = shake->reverse();
    eng::RefPtr<Shake> cloned = shake->clone().cast<Shake>();
    ASSERT_TRUE(cloned);
    for (Shake* s : {reversed.get(), cloned.get()}) {
        EXPECT_NE(s, shake.get());
        EXPECT_FLOAT_EQ(s->getDuration(), 0.4f);
        EXPECT_FLOAT_EQ(s->getStrengthX(), 50.0f);
        EXPECT_FLOAT_EQ(s->getStrengthY(), 20.0f);
    }
}

}  // namespace

// However many frames a shake lasts (the animation speed), it takes one draw
// of the game's stream: what the rules draw next is the same.
TEST_F(ShakeTest, AShakeTakesOneDrawOfTheGameStreamWhateverItsLength) {
    std::vector<int> after;
    for (float speed : {1.0f, 2.0f, 4.0f}) {
        // Reseeding gives each speed the same stream, so the number drawn afterwards differs if
        // the shake's draws vary with its frame count.
        eng::Random::seed(11);
        eng::Director::getInstance()->getActionManager()->setTimeScale(speed);
        node_->runAction(Shake::actionWithDuration(0.4f, 50));
        stepFrames(30);
        after.push_back(eng::Random::randomInt(0, 1000000));
    }
    // The action manager is shared through the director, so normal speed is put back.
    eng::Director::getInstance()->getActionManager()->setTimeScale(1.0f);
    EXPECT_EQ(after[0], after[1]);
    EXPECT_EQ(after[0], after[2]);
}
