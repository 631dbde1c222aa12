#pragma once

#include "engine/HeadlessBackend.h"
#include "engine/Vec2.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace eng {
class Node;
}

// A seeded player that taps, drags and presses back at random over whatever
// the running scene shows, leaning towards the things on screen (the middle
// of a visible picture or button) so that it wanders through the screens the
// way a curious player would. It never confirms leaving the game. It watches
// for a screen that no longer changes however it is touched. Its own
// generator drives it, so the game's random draws stay those of the seed.
class RandomPlayer {
public:
    RandomPlayer(eng::HeadlessBackend& backend, uint64_t seed);

    // Plays for `seconds` of simulated time.
    void play(double seconds);

    // The longest stretch, in simulated seconds, over which the screen did
    // not change at all while being played.
    double getLongestStill() const { return longestStill_; }
    // The layers on screen when a stretch first stood still for a minute ("" if none did).
    const std::string& getStillScene() const { return stillScene_; }
    // Whether the game ended under the player (it never confirms leaving, so
    // this is a fault); play() stops then.
    bool hasEnded() const { return ended_; }
    // What the player did, by kind, for the report.
    int getTaps() const { return taps_; }
    int getDrags() const { return drags_; }
    int getBacks() const { return backs_; }
    // The kinds of screen it reached (the class names of the running layers).
    const std::vector<std::string>& getScreensSeen() const { return screens_; }

    // A fingerprint of what the running scene shows: which nodes are visible
    // and where, their pictures and texts. Equal fingerprints: nothing moved.
    static uint64_t fingerprint(const eng::Node* scene);

private:
    void act();
    eng::Vec2 somewhereInteresting();
    eng::Vec2 anywhere();
    void noteScreen();
    bool exitQuestionOpen() const;
    void describeStill();

    eng::HeadlessBackend& backend_;
    std::mt19937_64 rng_;
    double stillFor_ = 0;
    double longestStill_ = 0;
    uint64_t lastPrint_ = 0;
    int taps_ = 0;
    int drags_ = 0;
    int backs_ = 0;
    std::vector<std::string> screens_;
    std::string stillScene_;
    bool ended_ = false;
};
