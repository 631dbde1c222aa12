/*
 * Tests the frame-time figures from measurement to pixels, along with the switch that shows them
 * and the separate launch timeline. Frame durations are passed in as plain numbers, so the
 * averages do not depend on the speed of the machine. Only the drawing test needs a scene and a
 * renderer.
 */
#include "support/HeadlessFixture.h"

#include "engine/Director.h"
#include "engine/FrameTimeOverlay.h"
#include "engine/LaunchOptions.h"
#include "engine/LaunchTimeline.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

TEST(FrameTimeOverlayText, ShowsTheFrameTimeToATenthAndTheRateInWholeFrames) {
    struct Case {
        double ms, fps;
        const char* text;
    };
    const Case cases[] = {{4.24, 60.0, "4.2 ms  60 fps"},
                          {16.66, 59.6, "16.7 ms  60 fps"},
                          {31.0, 29.4, "31.0 ms  29 fps"},
                          {0.04, 120.2, "0.0 ms  120 fps"}};
    for (const Case& c : cases) EXPECT_EQ(FrameTimeOverlay::format(c.ms, c.fps), c.text);
}

TEST(FrameTimeOverlayText, AveragesOverAQuarterSecondBeforeItShowsAnything) {
    FrameTimeOverlay overlay;
    // Fourteen frames of 16.67 ms make 233 ms; the fifteenth reaches 250. Seven frames at 2, seven
    // at 6 and one at 4 sum to 60, and 60 / 15 = 4.0 ms.
    for (int i = 0; i < 14; ++i) overlay.frameDone(i % 2 ? 6.0 : 2.0, 1000.0 / 60);
    EXPECT_EQ(overlay.getText(), "");  // 14 frames: not yet a quarter second
    overlay.frameDone(4.0, 1000.0 / 60);
    EXPECT_EQ(overlay.getText(), "4.0 ms  60 fps");
    // Slow frames after that: the next figures are theirs alone.
    for (int i = 0; i < 8; ++i) overlay.frameDone(30.0, 1000.0 / 30);
    // At 33.3 ms each, the eighth frame passes 250 ms and closes a new window. Had the first
    // fifteen stayed in the sum, the mean would be 300 / 23, about 13 ms.
    EXPECT_NEAR(overlay.getAverageWorkMs(), 30.0, 1e-9);
    EXPECT_NEAR(overlay.getFramesPerSecond(), 30.0, 1e-9);
}

TEST(FrameTimeOverlayOption, TheShowFpsSwitchIsReadAndOffByDefault) {
    std::vector<std::string> args = {"kestrelgate", "--show-fps", "--scale", "0.5"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    LaunchOptions o;
    std::string error;
    ASSERT_TRUE(LaunchOptions::parse(static_cast<int>(argv.size()), argv.data(), {}, o, error)) << error;
    EXPECT_TRUE(o.showFps);
    // The same object is filled again from the program name alone, so parse has to clear a switch
    // left on by an earlier call.
    EXPECT_TRUE(LaunchOptions::parse(1, argv.data(), {}, o, error));
    EXPECT_FALSE(o.showFps);
    EXPECT_NE(LaunchOptions::usage({}).find("--show-fps"), std::string::npos);
}

// The figures are drawn over the finished frame, in its top-left corner.
class FrameTimeOverlayDrawing : public HeadlessFixture {};

TEST_F(FrameTimeOverlayDrawing, DrawsInTheTopLeftCornerOnly) {
    runScene(Scene::create());
    stepFrames(1);
    Director::getInstance()->ensureRendered();
    Renderer* renderer = Director::getInstance()->getRenderer();
    ASSERT_TRUE(renderer);
    FrameTimeOverlay overlay;
    // Twenty frames make 333 ms, past the quarter second before which there is no text to draw.
    for (int i = 0; i < 20; ++i) overlay.frameDone(3.0, 1000.0 / 60);
    overlay.draw(*renderer, 1920);
    int lit = 0, litFarAway = 0;
    for (int y = 0; y < 1920; y += 2)
        for (int x = 0; x < 1080; x += 2) {
            // The empty scene is opaque black, so any other value counts as ink from the overlay.
            if (renderer->readPixel(x, y) == 0xff000000u) continue;
            (x < 400 && y < 80 ? lit : litFarAway)++;
        }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(litFarAway, 0);
}

TEST(LaunchTimelineFigures, TheLongestLaunchFrameAndTheFirstFrameTakingInput) {
    LaunchTimeline& timeline = LaunchTimeline::instance();
    // The timeline is one shared instance, so it is cleared here and again at the end.
    timeline.reset();
    const struct {
        double workMs;
        bool settled;
    } frames[] = {{12, false}, {40, false}, {8, false}, {9, true}, {70, true}, {5, true}};
    for (auto& f : frames) timeline.frameShown(f.workMs, f.settled);
    EXPECT_GE(timeline.getFirstFrameMs(), 0.0);
    EXPECT_EQ(timeline.getSettledFrame(), 4u);  // the first settled one, not a later one
    EXPECT_GE(timeline.getSettledMs(), timeline.getFirstFrameMs());
    // The 70 ms frame comes after the first settled one, so it raises the overall maximum but
    // leaves the launch maximum at 40.
    EXPECT_DOUBLE_EQ(timeline.getLongestFrameMs(), 70.0);
    EXPECT_DOUBLE_EQ(timeline.getLongestLaunchFrameMs(), 40.0);
    EXPECT_EQ(timeline.getFrames(), 6u);
    timeline.reset();
}
