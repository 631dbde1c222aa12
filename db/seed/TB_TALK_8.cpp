/*
 * Delivers the talk of package 8 as a constant table, built when first asked for and reused
 * afterwards. The whole offer plays on the wagon background, and the town picture first appears
 * with the single progress line. From there the rows lead through the fight on the pier to the
 * closing talk, which names the goal of the next package, so the story links the chunks although
 * the code doesn't.
 */
#include "db/seed/SeedRows.h"

// Talk lines, chunk 8: package 8, The last chase (the coast road, Patrol Port).
// clang-format off
const SeedTable& seed::TB_TALK_8() {
    // IDs 290 to 316 are used without a gap, in groups of 14, 1, 5 and 7 rows for TIMING 0, 1, 16
    // and 2. Chunk 9 starts at 320, so only 317, 318 and 319 are free for lines added at the end;
    // a fourth would run into that chunk. Character 350, who speaks in rows 306 and 308, is not
    // linked to talk row 350 in chunk 9: the same number stands in different columns.
    static const SeedTable table("TB_TALK",
        {"ID", "TALK", "CHARACTER_ID", "SEL_POSITION", "BACKGROUND", "SEL_FACE", "PACKAGE_ID", "TIMING"},
        {
            // offered
            {290, "The wagon raced along the coast road through the night. The old wagon owner didn't slow down once.", 6974, 1, "talk/bg_wagon.png", 0, 8, 0},
            {291, "Hold on tight! My horses have never run this fast, and they never will again!", 24, 2, "talk/bg_wagon.png", 0, 8, 0},
            {292, "How far to Patrol Port?", 6914, 0, "talk/bg_wagon.png", 0, 8, 0},
            {293, "By sunrise, if the wheels hold. If they don't, we'll roll the rest of the way.", 24, 2, "talk/bg_wagon.png", 0, 8, 0},
            {294, "Bargle's riders have been seen on the road ahead. Fast ones, on lizard mounts.", 20, 2, "talk/bg_wagon.png", 3, 8, 0},
            {295, "Then we'll just have to be faster.", 6914, 0, "talk/bg_wagon.png", 0, 8, 0},
            {296, "Whoa there! The bridge is out, go around!", 23, 2, "talk/bg_wagon.png", 0, 8, 0},
            {297, "Around? There is no around! Hold on!", 24, 2, "talk/bg_wagon.png", 0, 8, 0},
            {298, "The wagon leapt the broken planks and landed hard on the far side. Somehow, all four wheels held.", 6974, 1, "talk/bg_wagon.png", 0, 8, 0},
            {299, "I'm never riding with you again.", 6914, 0, "talk/bg_wagon.png", 0, 8, 0},
            {300, "That's what everyone says. And they all come back.", 24, 2, "talk/bg_wagon.png", 0, 8, 0},
            {301, "There, the harbour lights! And a black ship, still tied to the pier.", 6914, 0, "talk/bg_wagon.png", 0, 8, 0},
            {302, "He hasn't sailed yet. Drive me to the docks!", 6914, 0, "talk/bg_wagon.png", 0, 8, 0},
            {303, "Hah! Go and get him!", 24, 2, "talk/bg_wagon.png", 0, 8, 0},
            // in progress
            {304, "The black ship is raising its sails. Hurry!", 20, 2, "talk/bg_town.png", 3, 8, 1},
            // in battle: the last room of the stage ending in 4
            {305, "On the pier stood a mage in a robe of black scales, and behind him the black ship was burning.", 6974, 1, "talk/bg_dungeon.png", 0, 8, 16},
            {306, "You're too late. My master never meant to sail. The ship was only bait, for you.", 350, 2, "talk/bg_dungeon.png", 0, 8, 16},
            {307, "Where did he take the Prince?", 6914, 0, "talk/bg_dungeon.png", 0, 8, 16},
            {308, "Back to where it began. To the great worm's nest, where royal blood will wake what sleeps beneath.", 350, 2, "talk/bg_dungeon.png", 0, 8, 16},
            {309, "The Master's will be done!", 112, 2, "talk/bg_dungeon.png", 0, 8, 16},
            // complete, before the reward
            {310, "The mage is beaten and the ship is ashes. Bargle tricked us again.", 6914, 0, "talk/bg_town.png", 0, 8, 2},
            {311, "'Back to where it began'... Skull Cave. The nest of the worm I killed.", 6914, 0, "talk/bg_town.png", 0, 8, 2},
            {312, "The old stories tell of a great serpent-worm that has slept beneath the white cliffs for a thousand years.", 20, 2, "talk/bg_town.png", 3, 8, 2},
            {313, "A serpent-worm. Like the serpent on Bargle's seal.", 6914, 0, "talk/bg_town.png", 0, 8, 2},
            {314, "Far to the north the white cliffs of Skull Cave trembled, and every well in the valley ran dark.", 6974, 1, "talk/bg_town.png", 0, 8, 2},
            {315, "He's waking it. With the Prince's blood.", 6914, 0, "talk/bg_town.png", 0, 8, 2},
            {316, "Then this is the last chase. Go to Skull Cave, adventurer, and bring our Prince home.", 20, 2, "talk/bg_town.png", 3, 8, 2},
        });
    // The static outlives the call, so callers may keep this reference, though not for use in
    // destructors that run after the table's own at program exit.
    return table;
}
// clang-format on
