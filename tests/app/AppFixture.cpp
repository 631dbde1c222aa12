/*
 * Launches the game on the headless engine and tells what is on screen by searching the running
 * scene. A battle is found by type, the town and the loading layer by tag; arrivedAt turns these
 * lookups into a loading mode, which runUntilDestination polls frame by frame. The other helpers
 * read the save through the game's own connection and search the captured log.
 */
#include "app/AppFixture.h"

#include "support/GameSingletons.h"
#include "support/QueryHelpers.h"

#include "db/DatabaseManager.h"
#include "engine/Director.h"

void AppFixture::SetUp() {
    HeadlessFixture::SetUp();
    dropGameSingletons();
}

void AppFixture::TearDown() {
    // The director goes first (a loading scene joins its worker as it goes),
    // then the singletons that still point into the data directory.
    HeadlessFixture::TearDown();
    app_.reset();
    dropGameSingletons();
}

bool AppFixture::launchApp() {
    // Kept in a member because the application must stay alive while later frames are stepped.
    app_ = std::make_unique<GameApplication>();
    return launch(*app_);
}

GameScene* AppFixture::battle() const {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    // Looks at direct children only. The tower and the tutorial match the cast too, which tower()
    // and battleTutorial() build on.
    for (const eng::RefPtr<eng::Node>& child : scene->getChildren())
        if (auto* run = dynamic_cast<GameScene*>(child.get())) return run;
    return nullptr;
}

MainFrame* AppFixture::town() const {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag<MainFrame>(MainFrame::TAG) : nullptr;
}

InfinityTower* AppFixture::tower() const {
    return dynamic_cast<InfinityTower*>(battle());
}

BattleTutorial* AppFixture::battleTutorial() const {
    return dynamic_cast<BattleTutorial*>(battle());
}

int AppFixture::arrivedAt() const {
    // The special battles are asked first: battle() finds them as well, and would report them as
    // LOADING_GAMESCENE.
    if (battleTutorial()) return LOADING_TUTORIAL;
    if (tower()) return LOADING_INFINITY;
    if (battle()) return LOADING_GAMESCENE;
    if (town()) return LOADING_MAINFRAME;
    return -1;
}

LoadingScene* AppFixture::loadingLayer() const {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag<LoadingScene>(LoadingScene::TAG_LOADING_LAYER) : nullptr;
}

bool AppFixture::runUntilDestination(double seconds) {
    // Counts 60 frames to the second, so the default 20 seconds allow 1200. Arrival is tested
    // before a step, and once more after the loop for the last frame.
    int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        if (arrivedAt() >= 0 && !eng::Director::getInstance()->isInTransition()) return true;
        stepFrames(1);
    }
    return arrivedAt() >= 0 && !eng::Director::getInstance()->isInTransition();
}

void AppFixture::tapNode(const eng::Node* node) {
    ASSERT_NE(node, nullptr);
    eng::Rect box = node->getWorldBoundingBox();
    tap(box.getMidX(), box.getMidY());
}

int AppFixture::queryInt(const std::string& sql, int missing) {
    return testdb::queryInt(DatabaseManager::getInstance()->getConnection(), sql, missing);
}

std::vector<std::string> AppFixture::linesWith(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> out;
    for (auto& line : logLines())
        for (auto& prefix : prefixes)
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line);
                // A line that starts with two of the prefixes is still taken once.
                break;
            }
    return out;
}

int AppFixture::lineIndex(const std::string& text, int from) const {
    std::vector<std::string> lines = logLines();
    // A negative start counts as 0, and one past the end gives -1.
    for (size_t i = static_cast<size_t>(std::max(0, from)); i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}
