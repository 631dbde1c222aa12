// ./bench script: playing scripted input. N taps at one instant (each pressed
// over by the next on the one scripted finger, then released) should cost in
// proportion to N; the figures show the cost per tap at growing N.
#include "tools/bench/BenchClock.h"
#include "tools/bench/BenchRegistry.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessBackend.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ScriptPlayer.h"
#include "engine/TouchListener.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

double playTaps(int taps) {
    std::string text;
    for (int i = 0; i < taps; ++i) text += "at 0.5 tap 540 960\n";
    text += "at 1 quit\n";
    eng::InputScript script;
    std::string error;
    eng::InputScript::parseText(text, script, error);
    eng::ScriptPlayer player(std::move(script));
    auto start = BenchClock::Clock::now();
    double interval = eng::Director::getInstance()->getAnimationInterval();
    for (int frame = 1; !player.isQuitRequested(); ++frame) {
        player.beforeFrame(frame * interval);
        eng::Director::getInstance()->drawFrame(static_cast<float>(interval));
        player.afterFrame(frame * interval);
    }
    return BenchClock::msSince(start);
}

}  // namespace

KG_BENCHMARK(script, "scripted input: many taps at one instant, cost per tap as the count grows") {
    eng::Runtime::startLibraries();
    eng::Log::setEchoToStderr(false);
    eng::FileUtils::setResourceRoot(KG_BENCH_RES_DIR);
    {
        eng::HeadlessBackend backend(eng::Size(1080, 1920));
        eng::RefPtr<eng::Scene> scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        // A few listeners that claim every touch, as a screen's buttons would.
        for (int i = 0; i < 20; ++i) {
            auto node = eng::Node::create();
            scene->addChild(node, i);
            auto listener = eng::TouchListener::create();
            listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
            eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
                listener, node.get());
        }
        eng::Director::getInstance()->drawFrame(1.0f / 60);
        for (int taps : {10000, 100000, 400000}) {
            double ms = playTaps(taps);
            std::printf("%7d taps at one instant: %8.1f ms, %.2f us a tap\n", taps, ms, ms * 1000.0 / taps);
        }
    }
    eng::Runtime::stopLibraries();
}
