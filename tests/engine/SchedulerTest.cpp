/*
 * Pins down in which frame timers, queued functions, actions and scene changes take effect. The
 * fixture runs a scene with one node, and the tests step frames by hand and compare recorded frame
 * numbers or call orders. The common rule is that a timer does not fire in the frame that set it
 * up, even with a zero delay. Later tests cover pausing, cross-fades, a stopped frame loop and a
 * timer removed while its callback owns another node.
 */
#include "engine/EngineFixture.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/TouchListener.h"

#include <string>
#include <thread>
#include <vector>

using namespace eng;

namespace {

class Timing : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene(Scene::create());
        node = Node::create();
        scene->addChild(node);
    }
    uint64_t frame() const { return Director::getInstance()->getFrameIndex(); }
    std::vector<std::string> life;  // outlives the scenes, which exit at tear-down
    Scene* scene = nullptr;
    RefPtr<Node> node;
};

// Records scene lifecycle calls.
class WatchedScene : public Scene {
public:
    explicit WatchedScene(std::vector<std::string>* log, std::string name)
        : log_(log), name_(std::move(name)) {}
    // Enter is logged after the base call and exit before it, so both entries are written between
    // the base class's enter and exit work.
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(name_ + " enter");
    }
    void onExit() override {
        log_->push_back(name_ + " exit");
        Scene::onExit();
    }

private:
    // Borrowed, not owned: onExit still writes through it, so the vector has to outlive the scene.
    std::vector<std::string>* log_;
    std::string name_;
};

}  // namespace

TEST_F(Timing, ZeroDelayOneShotRunsOnTheNextFrameOnlyOnce) {
    std::vector<uint64_t> ran;
    uint64_t scheduledIn = 0;
    // The delay of 0.05 s is three frames at 60 a second, so the one-shot is scheduled from inside
    // frame 3 and is due in frame 4. The later frames show that it does not repeat.
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                         scheduledIn = frame();
                                         node->scheduleOnce([&](float) { ran.push_back(frame()); }, 0.0f,
                                                            "once");
                                     })));
    stepFrames(3);
    EXPECT_EQ(scheduledIn, 3u);
    EXPECT_TRUE(ran.empty());
    stepFrames(3);
    EXPECT_EQ(ran, std::vector<uint64_t>{scheduledIn + 1});
}

TEST_F(Timing, OneShotScheduledFromATouchInTheFrameStillWaitsAFrame) {
    std::vector<uint64_t> ran;
    uint64_t touchedAt = 0;
    auto l = TouchListener::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        // The counter still holds the previous frame's number here, so one is added to name the
        // frame the touch belongs to. The zero-delay timer then runs one frame after that.
        touchedAt = frame() + 1;  // input is delivered before the frame it belongs to runs
        node->scheduleOnce([&](float) { ran.push_back(frame()); }, 0.0f, "from touch");
        return false;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, -1);
    tap(5, 5);
    stepFrames(2);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], touchedAt + 1);
}

TEST_F(Timing, IntervalTimerFiresOnceASecondUntilUnscheduled) {
    std::vector<uint64_t> fired;
    uint64_t start = 0;
    // Scheduling from inside an action gives a definite start frame to count from. The 3.1 s are
    // about 186 frames, enough for the firings at 60, 120 and 180 but well short of a fourth at
    // 240.
    node->runAction(CallFunc::create([&] {
        start = frame();
        node->schedule([&](float) { fired.push_back(frame() - start); }, 1.0f, "clock");
    }));
    step(3.1);
    EXPECT_EQ(fired, (std::vector<uint64_t>{60, 120, 180}));
    node->unschedule("clock");
    step(2.0);
    EXPECT_EQ(fired.size(), 3u);
}

TEST_F(Timing, MainThreadQueueRunsAtTheEndOfTheFrameAfterTimers) {
    std::vector<std::string> order;
    node->scheduleOnce([&](float) { order.push_back("timer"); }, 0.0f, "t");  // due in the frame after next
    stepFrames(1);
    EXPECT_TRUE(order.empty());
    std::thread worker([&] {
        Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [&] { order.push_back("queued"); });
    });
    // Joining before the next frame guarantees that the function is already queued, and lets this
    // thread read the vector without a race.
    worker.join();
    EXPECT_TRUE(order.empty());  // nothing runs on the worker's thread
    stepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "queued"}));
    stepFrames(1);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(Timing, TimersOfAPausedNodeWaitAndCleanupStopsThem) {
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.0f, "every frame");
    stepFrames(3);
    EXPECT_EQ(ticks, 2);  // not in the frame it was set up in
    node->pause();
    stepFrames(3);
    EXPECT_EQ(ticks, 2);
    node->resume();
    stepFrames(1);
    EXPECT_EQ(ticks, 3);
    // The fixture's own reference keeps the node alive, so it is the removal from the parent that
    // stops the timer, not the node's destruction.
    node->removeFromParent();
    stepFrames(3);
    EXPECT_EQ(ticks, 3);
}

TEST_F(Timing, CrossFadeKeepsTheOldSceneUntilItEndsAndBlocksInput) {
    RefPtr<Scene> first(new WatchedScene(&life, "first"));
    first->init();
    RefPtr<Scene> second(new WatchedScene(&life, "second"));
    second->init();
    runScene(first);
    stepFrames(1);
    Director::getInstance()->replaceSceneWithCrossFade(second, 1.0f);
    stepFrames(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), second.get());
    EXPECT_TRUE(Director::getInstance()->isInTransition());
    EXPECT_FALSE(Director::getInstance()->getEventDispatcher()->isEnabled());
    // Both scenes are entered and neither has exited: the old one stays alive under the fade,
    // although the director already reports the new one as running.
    EXPECT_EQ(life, (std::vector<std::string>{"first enter", "second enter"}));
    // One frame of the fade has already run, so another full second is enough to finish it. Only
    // then does the old scene exit and input come back.
    step(1.0);
    EXPECT_FALSE(Director::getInstance()->isInTransition());
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(life.back(), "first exit");
}

TEST_F(Timing, ReplacingAtOnceSwapsInTheSameFrame) {
    auto next = Scene::create();
    Director::getInstance()->replaceScene(next);
    // The replacement is only requested here; the swap happens when the next frame runs, which
    // also takes the old scene's node out of the running state.
    EXPECT_NE(Director::getInstance()->getRunningScene(), next.get());
    stepFrames(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next.get());
    EXPECT_FALSE(node->isRunning());
}

TEST_F(Timing, StoppedFrameLoopRunsNothingUntilStarted) {
    // Moving 60 units in one second makes half a second worth 30. Had the stopped half second been
    // counted, the node would end at 60 instead.
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    Director::getInstance()->stopAnimation();
    step(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    Director::getInstance()->startAnimation();
    step(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
}

TEST_F(Timing, ATimerWhoseCallbackHoldsTheLastReferenceToANodeWithTimersIsRemovedSafely) {
    // Unscheduling the outer timer destroys its callback, which lets go of the
    // inner node; that node's destructor unschedules its own timers while the
    // outer one is being taken off the list.
    int innerFired = 0;
    {
        RefPtr<Node> inner = Node::create();
        Node* raw = inner.get();
        raw->schedule([&](float) { ++innerFired; }, 0.5f, "inner a");
        raw->schedule([&](float) { ++innerFired; }, 0.5f, "inner b");
        // The capture copies the reference, so once this block closes the callback is the inner
        // node's only owner. Its 1 s interval is longer than the 0.6 s stepped next, so the outer
        // timer is still waiting when it is unscheduled.
        node->schedule([held = inner](float) {}, 1.0f, "outer");
    }
    step(0.6);
    EXPECT_EQ(innerFired, 0);  // a node outside the scene is not running
    node->unschedule("outer");
    int laterFired = 0;
    node->schedule([&](float) { ++laterFired; }, 0.1f, "later");
    step(0.5);
    EXPECT_EQ(innerFired, 0);
    EXPECT_GT(laterFired, 0);  // the scheduler still works after the nested removal
}
