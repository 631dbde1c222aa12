/*
 * Exercises the engine's actions through a live scene: each test starts actions on a node,
 * advances the clock by seconds or by single frames, then reads back the node's properties, the
 * callbacks made and the count of actions still running. The frame numbers expected here work out
 * at sixty frames to the second, so 0.1 s is six frames. Most tests use the fixture's node and add
 * others to the same scene when actions must run side by side.
 */
#include "engine/EngineFixture.h"

#include "engine/ActionManager.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

#include <cmath>
#include <string>
#include <vector>

using namespace eng;

namespace {

class Actions : public EngineFixture {
protected:
    // The node has to be a child of the running scene, because actions on a node outside it do not
    // advance.
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene(Scene::create());
        node = Node::create();
        scene->addChild(node);
    }
    // A plain pointer that holds no reference of its own, unlike the node below.
    Scene* scene = nullptr;
    RefPtr<Node> node;
};

// A node that counts its own destruction, to see removal really frees it.
class Mortal : public Node {
public:
    explicit Mortal(int* deaths) : deaths_(deaths) {}
    ~Mortal() override { ++*deaths_; }

private:
    // Points at a counter owned by the test, which must outlive the node because the destructor
    // writes through it.
    int* deaths_;
};

}  // namespace

TEST_F(Actions, FadeOfPointThreeSecondsEndsOnItsEighteenthFrame) {
    node->setOpacity(0);
    node->runAction(FadeIn::create(0.3f));
    // Seventeen frames are about 0.283 s, just short of the 0.3 s fade; the eighteenth must both
    // reach full opacity and retire the action.
    stepFrames(17);
    EXPECT_LT(node->getOpacity(), 255);
    EXPECT_EQ(runningActions(node.get()), 1);
    stepFrames(1);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(runningActions(node.get()), 0);
}

TEST_F(Actions, IntervalActionsReachExactEndValues) {
    // The start is away from the origin so that an absolute move can be told from a relative one,
    // which would end at (120, 240).
    node->setPosition(10, 20);
    node->runAction(MoveTo::create(0.5f, Vec2(110, 220)));
    auto other = Node::create();
    scene->addChild(other);
    // Starting from a scale of 2 shows that ScaleBy multiplies: 2.0 times 1.5 gives 3.0.
    other->setScale(2.0f);
    other->runAction(Spawn::create(ScaleBy::create(0.25f, 1.5f), RotateBy::create(0.25f, Vec3(0, 90, 30)),
                                   TintTo::create(0.25f, 10, 20, 30)));
    step(0.5);
    EXPECT_EQ(node->getPosition(), Vec2(110, 220));
    EXPECT_FLOAT_EQ(other->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(other->getRotationY(), 90.0f);
    EXPECT_FLOAT_EQ(other->getRotation(), 30.0f);
    EXPECT_EQ(other->getColor(), Color3B(10, 20, 30));
}

TEST_F(Actions, EasingReshapesProgress) {
    struct Case {
        const char* name;
        RefPtr<ActionInterval> action;
        // Ease in raises progress to the rate, 0.5 squared being 0.25; ease out uses the inverse,
        // the square root of 0.5, or about 70.7; ease in-out is symmetric and crosses the middle
        // at 50.
        float expectedAtHalf;  // x after half the time, moving 0 -> 100
    };
    std::vector<Case> cases = {
        {"linear", MoveTo::create(1.0f, Vec2(100, 0)), 50.0f},
        {"ease in 2", EaseIn::create(MoveTo::create(1.0f, Vec2(100, 0)), 2.0f), 25.0f},
        {"ease out 2", EaseOut::create(MoveTo::create(1.0f, Vec2(100, 0)), 2.0f), 100.0f * std::sqrt(0.5f)},
        {"ease in-out 3", EaseInOut::create(MoveTo::create(1.0f, Vec2(100, 0)), 3.0f), 50.0f},
    };
    std::vector<RefPtr<Node>> nodes;
    for (auto& c : cases) {
        auto n = Node::create();
        scene->addChild(n);
        n->runAction(c.action);
        nodes.push_back(n);
    }
    // In-out easing gives 50 at half time whatever its rate, so this node is read at a quarter
    // instead: half of (2 x 0.25) cubed is 0.0625, or x = 6.25.
    auto quarter = Node::create();
    scene->addChild(quarter);
    quarter->runAction(EaseInOut::create(MoveTo::create(1.0f, Vec2(100, 0)), 3.0f));
    step(0.25);
    EXPECT_NEAR(quarter->getPositionX(), 100.0f * 0.5f * std::pow(0.5f, 3.0f), 0.01f);
    step(0.25);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(nodes[i]->getPositionX(), cases[i].expectedAtHalf, 0.01f) << cases[i].name;
    step(0.5);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_FLOAT_EQ(nodes[i]->getPositionX(), 100.0f) << cases[i].name;
}

TEST_F(Actions, SequenceRunsCallbacksInTheFrameTheirTurnComes) {
    std::vector<std::string> calls;
    // Taken before the action starts, so the first frame stepped counts as 1.
    uint64_t start = Director::getInstance()->getFrameIndex();
    auto frame = [&] { return std::to_string(Director::getInstance()->getFrameIndex() - start); };
    node->runAction(Sequence::create(
        CallFunc::create([&] { calls.push_back("first@" + frame()); }), DelayTime::create(0.1f),
        CallFunc::create([&] { calls.push_back("after delay@" + frame()); }), FadeOut::create(0.2f),
        CallFunc::create([&] { calls.push_back("after fade@" + frame()); })));
    step(1.0);
    // Instant actions use up no time: the delay starts counting in frame 1 and ends in frame 6,
    // and the fade's twelve frames end in frame 18, each callback sharing the frame in which its
    // predecessor ends.
    EXPECT_EQ(calls, (std::vector<std::string>{"first@1", "after delay@6", "after fade@18"}));
    EXPECT_EQ(runningActions(node.get()), 0);
}

TEST_F(Actions, SpawnRunsSideBySideAndLastsAsLongAsItsLongest) {
    std::vector<std::string> calls;
    node->runAction(Sequence::create(
        Spawn::create(
            MoveBy::create(0.2f, Vec2(50, 0)),
            Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { calls.push_back("inner"); }))),
        CallFunc::create([&] { calls.push_back("after spawn"); })));
    // Six frames are 0.1 s: the inner delay is over while the move is halfway, at 25 of 50, so the
    // outer callback must still wait.
    stepFrames(6);
    EXPECT_EQ(calls, std::vector<std::string>{"inner"});
    EXPECT_FLOAT_EQ(node->getPositionX(), 25.0f);
    stepFrames(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"inner", "after spawn"}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
}

TEST_F(Actions, RepeatAndRepeatForeverKeepTheirRhythm) {
    int ticks = 0;
    node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++ticks; })), 3));
    auto spinner = Node::create();
    scene->addChild(spinner);
    spinner->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.0f)));
    // The three repeats take only 0.75 s; the remaining time would expose a fourth tick. The
    // spinner turns 2.5 times, and its angle is expected to add up to 900 without wrapping at 360.
    step(2.5);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(runningActions(node.get()), 0);
    EXPECT_NEAR(spinner->getRotation(), 900.0f, 0.01f);
    EXPECT_EQ(runningActions(spinner.get()), 1);
    spinner->stopAllActions();
    step(0.5);
    EXPECT_NEAR(spinner->getRotation(), 900.0f, 0.01f);
}

TEST_F(Actions, BlinkRestoresVisibilityAndShowHideAreInstant) {
    node->runAction(Sequence::create(Hide::create(), DelayTime::create(0.1f), Show::create()));
    stepFrames(1);
    EXPECT_FALSE(node->isVisible());
    stepFrames(6);
    EXPECT_TRUE(node->isVisible());
    node->runAction(Blink::create(0.5f, 5));
    // Five blinks in 0.5 s last six frames each, so frame 2 falls in the dark first three.
    stepFrames(2);
    EXPECT_FALSE(node->isVisible());  // first half of each blink is dark
    step(0.5);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(Actions, RemoveSelfInsideSequenceFreesTheNodeAndEndsTheSequence) {
    int deaths = 0;
    bool ranAfter = false;
    {
        // The local reference ends with this block, so removal from the scene can release the node
        // and the death count can show it.
        RefPtr<Node> doomed(new Mortal(&deaths));
        scene->addChild(doomed);
        doomed->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                           CallFunc::create([&] { ranAfter = true; })));
    }
    stepFrames(5);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    stepFrames(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_FALSE(ranAfter);  // clean-up stopped what came after
    stepFrames(5);
    // Asks the manager for its total, since the freed node can no longer be queried.
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0);
}

TEST_F(Actions, CountAndStopByTag) {
    auto a = MoveBy::create(1.0f, Vec2(10, 0));
    a->setTag(7);
    auto b = FadeOut::create(1.0f);
    b->setTag(7);
    auto c = RotateBy::create(1.0f, 10);
    c->setTag(8);
    node->runAction(a);
    node->runAction(b);
    node->runAction(c);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(7), 2);
    EXPECT_EQ(node->getActionByTag(8), c.get());
    node->stopActionByTag(7);
    // Stopping by tag ends one of the two matching actions; the call for all of them is needed to
    // clear the rest, leaving only the one tagged 8.
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(7), 1);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

TEST_F(Actions, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
    auto loose = Node::create();
    loose->runAction(MoveBy::create(0.1f, Vec2(100, 0)));
    // Twice the move's duration passes, so any progress outside the scene would show in the
    // position.
    step(0.2);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0.0f);
    scene->addChild(loose);
    step(0.2);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 100.0f);
}

// The game defines its own interval actions (a shake, a typing effect).
TEST_F(Actions, GameCodeCanDefineItsOwnIntervalAction) {
    class Wobble : public ActionInterval {
    public:
        explicit Wobble(float d) : ActionInterval(d) {}
        // A clone carries over the duration alone, not the target or any progress.
        RefPtr<Action> clone() const override { return RefPtr<Action>(new Wobble(duration_)); }
        void update(float t) override {
            // Progress of 1 sets x to exactly 0; the sine alone would leave the node about 4.6 off
            // its place.
            if (target_) target_->setPositionX(t < 1.0f ? 5.0f * std::sin(t * 20.0f) : 0.0f);
        }
    };
    node->runAction(RefPtr<Action>(new Wobble(0.2f)));
    // Three of twelve frames give t = 0.25, where 5 sin(5) is about -4.8, well away from zero.
    stepFrames(3);
    EXPECT_NE(node->getPositionX(), 0.0f);
    stepFrames(9);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_EQ(runningActions(node.get()), 0);
}

// The player's animation speed: at twice the speed a 0.3 s fade ends on its
// ninth frame and a delayed call comes at half its delay; timers of the
// scheduler keep the frame clock. A scale of 0 or below is read as 1.
TEST_F(Actions, TheTimeScaleRunsEveryActionFasterAndLeavesTimersAlone) {
    ActionManager* actions = Director::getInstance()->getActionManager();
    actions->setTimeScale(2.0f);
    node->setOpacity(0);
    node->runAction(FadeIn::create(0.3f));
    int called = 0, timer = 0;
    auto other = Node::create();
    scene->addChild(other);
    other->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([&] { ++called; })));
    other->scheduleOnce([&](float) { ++timer; }, 0.55f, "timer");
    stepFrames(8);
    EXPECT_LT(node->getOpacity(), 255);
    stepFrames(1);
    EXPECT_EQ(node->getOpacity(), 255);
    stepFrames(20);  // 29 frames: the delay of 1 s is over at this speed, the timer's 0.55 s is not
    EXPECT_EQ(called, 0);
    stepFrames(1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(timer, 0);
    // The timer's 0.55 s are 33 unscaled frames; these steps reach frame 34. Had the scale applied
    // to it, it would have fired near frame 17.
    stepFrames(4);
    EXPECT_EQ(timer, 1);
    // The scale is still 2 when 0 is set, so reading 1 shows that a bad value replaces the old
    // scale rather than being ignored.
    for (float bad : {0.0f, -2.0f}) {
        actions->setTimeScale(bad);
        EXPECT_EQ(actions->getTimeScale(), 1.0f);
    }
}
