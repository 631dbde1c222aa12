#pragma once

#include "engine/Node.h"
#include "engine/Vec2.h"

#include <functional>

// The flight of one pickup of a cleared room (a gold piece or a pack): it
// appears flipped over where the room was, turns face up while it fades in,
// and then flies off the bottom of the screen along a curve into the
// counters. The plan (where it starts, its tilt, where it goes) is drawn
// once and kept, so the numbers can be checked without the animation.
class RewardPickup {
public:
    static constexpr float kAppearSeconds = 0.8f;
    static constexpr float kFlightSeconds = 1.0f;

    struct Flight {
        eng::Vec2 start;  // (int(width * e / (n + 1)), room centre y)
        int angle = 0;    // the tilt it settles on, -5 to 5 degrees
        int targetX = 0;  // where it leaves the screen, 266 to 823
        float turn = 0;   // +180, or -180 when the target lies left of the start
    };

    // Pickup e of n (1-based) over a screen of the width.
    static Flight plan(float width, float roomCentreY, int e, int n);
    // Places the piece and runs its flight; landed runs when it arrives,
    // just before the piece removes itself.
    static void run(eng::Node* piece, const Flight& flight, std::function<void()> landed);
    // Seconds from the start of the flight to its landing.
    static float landingSeconds() { return kAppearSeconds + kFlightSeconds; }
};
