#pragma once

// The player's animation speed: 1x or 2x, kept in the settings store under
// "Setting_Animation_Speed". It speeds up every timed action of the screens
// (walking into a room, dealing, blows, pickups, the typing of talks) through
// the engine's action clock, and nothing else: the rules of a run, the save,
// the once-a-second timers and the clocks of the shop and the quests do not
// see it, so a run plays the same at either speed. Main thread only.
class AnimationSpeed {
public:
    static constexpr const char* KEY_SPEED = "Setting_Animation_Speed";
    static constexpr int SPEED_MIN = 1;
    static constexpr int SPEED_MAX = 2;

    // The stored speed (1 when none is stored; a stored value out of range
    // is logged and read as the nearest speed).
    static int get();
    // Stores the speed (clamped to 1..2) and hands it to the engine at once.
    static void set(int speed);
    // The next speed of the setting's button: 1 -> 2 -> 1.
    static int next(int speed);
    // Hands the stored speed to the engine (at launch).
    static void apply();
    // The button's text: "Speed 1x" or "Speed 2x".
    static const char* label(int speed);
};
