#pragma once

#include "support/HeadlessFixture.h"

#include "app/GameApplication.h"
#include "app/LoadingScene.h"
#include "battle/InfinityTower.h"
#include "tutorial/BattleTutorial.h"
#include "town/MainFrame.h"

#include <memory>
#include <string>
#include <vector>

// The headless bench of the application shell: every singleton of the game
// starts afresh in the test's own data directory, and helpers launch the
// application, run until a destination scene is on screen, tap a button and
// read the save.
class AppFixture : public HeadlessFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    bool launchApp();
    // Steps frame by frame until a destination scene (the town, a battle,
    // the tower or the tutorial) runs and any cross-fade has ended; false after `seconds`
    // without one.
    bool runUntilDestination(double seconds = 20.0);
    // The destination on screen, -1 while none is.
    int arrivedAt() const;
    GameScene* battle() const;               // any battle scene's layer (run, tower, tutorial), or null
    InfinityTower* tower() const;            // the infinity tower's run, or null
    BattleTutorial* battleTutorial() const;  // the battle tutorial, or null
    MainFrame* town() const;                 // the town's frame, or null
    LoadingScene* loadingLayer() const;

    // Taps the centre of the node, wherever it sits.
    void tapNode(const eng::Node* node);

    // One integer of the save, or `missing` when the query yields no row.
    int queryInt(const std::string& sql, int missing = -999);

    // The log lines that start with one of the prefixes, in order.
    std::vector<std::string> linesWith(const std::vector<std::string>& prefixes) const;
    // Index of the first line containing `text` at or after `from`, or -1.
    int lineIndex(const std::string& text, int from = 0) const;

    std::unique_ptr<GameApplication> app_;
};
