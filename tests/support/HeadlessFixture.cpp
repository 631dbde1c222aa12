/*
 * Builds and takes down the ground each scene test stands on. Set-up starts the libraries if need
 * be, points the engine's global state at a new directory, hooks the log and only then makes the
 * backend that the launch and screenshot helpers use. Log lines go from the listener into a locked
 * buffer, and the log queries work on copies of it. Tear-down undoes the hooks and deletes the
 * directory.
 */
#include "support/HeadlessFixture.h"

#include "db/SaveRefusals.h"

#include "engine/ExitStatus.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FrameView.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/ResourceStats.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Vibrator.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace {

// Shared by every fixture in the process, so the libraries start with the first test and stay up
// between tests.
std::once_flag g_librariesStarted;

}  // namespace

std::string HeadlessFixture::resourceRoot() const {
    return KG_TEST_RES_DIR;
}

void HeadlessFixture::SetUp() {
    std::call_once(g_librariesStarted, [] {
        eng::Runtime::startLibraries();
        eng::AudioEngine::open(true);
    });
    eng::ExitStatus::reset();
    // A writable array, because mkdtemp replaces the six X's in place.
    char pattern[] = "/tmp/kestrelgate-test-XXXXXX";
    char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    // The closing slash lets tests append a bare name, as in dataDir() + "buy.txt".
    dataDir_ = std::string(made) + "/";
    eng::FileUtils::setWritablePath(dataDir_);
    eng::FileUtils::setResourceRoot(resourceRoot());
    eng::Random::seed(1234);
    std::tm start{};
    eng::Clock::parse("2026-12-22 12:00:00", start);
    eng::Clock::setFixedStart(start);
    eng::SettingsStore::getInstance().reload();
    eng::ResourceStats::reset();
    // Refusals of an earlier test (or of its set-up) would pop up over this one.
    SaveRefusals::reset();
    eng::AudioEngine::resetCounters();
    eng::Vibrator::clearHistory();

    // The listener holds its own shared pointer to the buffer, not the fixture, so the buffer
    // lives as long as either does.
    auto buffer = log_;
    logHandle_ = eng::Log::addListener([buffer](const std::string& line) {
        std::lock_guard<std::mutex> lock(buffer->mutex);
        buffer->lines.push_back(line);
    });
    // Only the variable's presence counts: KG_TEST_LOG=0 turns the echo on too.
    eng::Log::setEchoToStderr(std::getenv("KG_TEST_LOG") != nullptr);

    eng::Director::reset();
    backend_ = std::make_unique<eng::HeadlessBackend>(frameSize());
    // Frame and design share one size, so the scale is 1 and touch coordinates equal frame pixels.
    eng::Director::getInstance()->getView()->setDesignResolutionSize(frameSize().width, frameSize().height,
                                                                     eng::ResolutionPolicy::SHOW_ALL);
    eng::Director::getInstance()->setAnimationInterval(1.0 / 60.0);
}

void HeadlessFixture::TearDown() {
    backend_.reset();
    eng::Log::removeListener(logHandle_);
    eng::Log::setEchoToStderr(true);
    eng::SettingsStore::getInstance().reload();
    std::error_code ec;
    // The path is empty when set-up failed to make the directory. With the error code, a failed
    // delete does not throw.
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

eng::Scene* HeadlessFixture::runScene(const eng::RefPtr<eng::Scene>& scene) {
    eng::Director::getInstance()->runWithScene(scene);
    return eng::Director::getInstance()->getRunningScene();
}

bool HeadlessFixture::launch(eng::Application& app) {
    return backend_->launch(app);
}

// An empty path gives the running scene itself; a missing tag at any depth gives null.
eng::Node* HeadlessFixture::findByTagPath(std::initializer_list<int> tags) const {
    eng::Node* node = eng::Director::getInstance()->getRunningScene();
    for (int tag : tags) {
        if (!node) return nullptr;
        node = node->getChildByTag(tag);
    }
    return node;
}

int HeadlessFixture::runningActions(const eng::Node* node) {
    return node ? node->getNumberOfRunningActions() : 0;
}

std::string HeadlessFixture::screenshot(const std::string& name) {
    std::filesystem::create_directories("screenshots");
    std::string path = (std::filesystem::current_path() / "screenshots" / (name + ".png")).string();
    return backend_->saveScreenshot(path) ? path : "";
}

std::vector<std::string> HeadlessFixture::logLines() const {
    std::lock_guard<std::mutex> lock(log_->mutex);
    return log_->lines;
}

void HeadlessFixture::clearLog() {
    std::lock_guard<std::mutex> lock(log_->mutex);
    log_->lines.clear();
}

bool HeadlessFixture::logContains(const std::string& text) const {
    for (auto& line : logLines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// rfind from position 0 can match only at the line's start; an empty prefix matches every line.
std::vector<std::string> HeadlessFixture::logLinesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& line : logLines())
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}
