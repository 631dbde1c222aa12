/*
 * Supplies the dialogue of package 19721121 as eleven rows, built on the first call and returned
 * from then on. It is a plain exchange between speaker 52 on the right and the player on the left,
 * with no narrator, no battle lines and one background throughout.
 */
#include "db/seed/SeedRows.h"

// Talk lines, chunk 12: package 19721121, gross slime (the guide quest, the pub).
// clang-format off
const SeedTable& seed::TB_TALK_12() {
    // Line and package numbers are both far above those of the other chunks shown, and both must
    // be written in full in every row. Timing 0 covers 100000 to 100005, timing 1 only 100006, and
    // timing 2 the last four.
    static const SeedTable table("TB_TALK",
        {"ID", "TALK", "CHARACTER_ID", "SEL_POSITION", "BACKGROUND", "SEL_FACE", "PACKAGE_ID", "TIMING"},
        {
            // offered
            {100000, "Welcome to the pub! The old barbarian told me you'd be coming. Your first job is already waiting.", 52, 2, "talk/bg_pub.png", 0, 19721121, 0},
            {100001, "A job already? I've only just laced my boots.", 6914, 0, "talk/bg_pub.png", 0, 19721121, 0},
            {100002, "Slimes have crept into the cave under the old quarry. They spoil the water and frighten the children.", 52, 2, "talk/bg_pub.png", 0, 19721121, 0},
            {100003, "They're slow and stupid, but there are lots of them. A big one sits at the back, growing fatter every day.", 52, 2, "talk/bg_pub.png", 0, 19721121, 0},
            {100004, "Gross. Fine, I'll clear them out. Where is this cave?", 6914, 0, "talk/bg_pub.png", 0, 19721121, 0},
            {100005, "Add the quest to your map and the way will be marked. Come back to me when the cave is clean!", 52, 2, "talk/bg_pub.png", 0, 19721121, 0},
            // in progress
            {100006, "I hope you get the good news soon!", 52, 2, "talk/bg_pub.png", 0, 19721121, 1},
            // complete, before the reward
            {100007, "The cave is clean. The big one nearly swallowed my boot, though.", 6914, 0, "talk/bg_pub.png", 0, 19721121, 2},
            {100008, "Ha! You smell like it, too. Well done, truly. The whole street will drink clean water again.", 52, 2, "talk/bg_pub.png", 0, 19721121, 2},
            {100009, "Is that all the work this town has?", 6914, 0, "talk/bg_pub.png", 0, 19721121, 2},
            {100010, "Oh, not at all. The Village Chief of Moreno has been asking for help. Take your reward, then check the quest board!", 52, 2, "talk/bg_pub.png", 0, 19721121, 2},
        });
    // None of the speakers without a base row appears here, so no reply depends on a line that is
    // left out.
    return table;
}
// clang-format on
