#pragma once

#include <gtest/gtest.h>

#include "engine/HeadlessBackend.h"
#include "engine/Node.h"
#include "engine/Scene.h"

#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {
class Application;
}

// The headless test bench every scene test starts from: a fresh temporary
// data directory, a fixed seed (1234) and clock (2026-12-22 12:00:00), the
// generated resources as the resource root, a 1080x1920 portrait frame and
// design, captured log lines, and helpers to step simulated time, touch the
// screen in design coordinates, find nodes by tag path and save screenshots.
class HeadlessFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Override to change the frame before SetUp runs.
    virtual eng::Size frameSize() const { return eng::Size(1080, 1920); }
    // Override to load pictures from somewhere else (engine tests use their own).
    virtual std::string resourceRoot() const;

    eng::HeadlessBackend& backend() { return *backend_; }
    // Tears the headless backend (and the director) down, for a test that
    // runs the game through another backend in the same data directory.
    void releaseBackend() { backend_.reset(); }
    const std::string& dataDir() const { return dataDir_; }

    // Runs the scene at once (it enters in the next frame's order of things).
    eng::Scene* runScene(const eng::RefPtr<eng::Scene>& scene);
    bool launch(eng::Application& app);

    void step(double seconds) { backend_->stepSeconds(seconds); }
    void stepFrames(int frames) { backend_->stepFrames(frames); }
    void tap(float x, float y) { backend_->tap(eng::Vec2(x, y)); }
    void drag(float x1, float y1, float x2, float y2, double seconds = 0.3) {
        backend_->drag(eng::Vec2(x1, y1), eng::Vec2(x2, y2), seconds);
    }
    void back() { backend_->back(); }
    // Taps the middle of the node, wherever it sits on screen.
    void tapNode(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        eng::Rect box = node->getWorldBoundingBox();
        tap(box.getMidX(), box.getMidY());
    }

    // Follows child tags from the running scene: {69746974, 20000}.
    eng::Node* findByTagPath(std::initializer_list<int> tags) const;
    static int runningActions(const eng::Node* node);
    // Writes build/tests/screenshots/<name>.png and returns the path ("" on failure).
    std::string screenshot(const std::string& name);

    std::vector<std::string> logLines() const;  // a copy: the worker thread logs too
    bool logContains(const std::string& text) const;
    std::vector<std::string> logLinesStartingWith(const std::string& prefix) const;
    void clearLog();

private:
    std::unique_ptr<eng::HeadlessBackend> backend_;
    std::string dataDir_;
    struct LogBuffer {
        std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<LogBuffer> log_ = std::make_shared<LogBuffer>();
    int logHandle_ = 0;
};
