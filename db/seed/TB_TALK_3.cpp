/*
 * Builds the dialogue rows of package 3 for TB_TALK once and hands the same read-only table to
 * each caller. The rows form one conversation in ID order, cut into groups by TIMING: 0 when the
 * package is offered, 1 while it is in progress, 16 in battle and 2 on completion. The data is
 * fixed at build time, so a change to a line of talk takes effect only after a rebuild.
 */
#include "db/seed/SeedRows.h"

// Talk lines, chunk 3: package 3, Traitor Bargle! 2 and Track the treasure (the west road).
// clang-format off
const SeedTable& seed::TB_TALK_3() {
    // Values are matched to the columns by position, so each row needs all eight in this order.
    // Row 103 reads as character 21, position 2, town background, face 3, package 3, timing 0. IDs
    // run from 100 to 121 without a gap and follow the story, but TIMING does not rise with them:
    // the battle rows 114 to 116 carry 16 and stand before the completion rows 117 to 121, which
    // carry 2. Sorting by TIMING would therefore put the ending before the fight.
    static const SeedTable table("TB_TALK",
        {"ID", "TALK", "CHARACTER_ID", "SEL_POSITION", "BACKGROUND", "SEL_FACE", "PACKAGE_ID", "TIMING"},
        {
            // offered
            {100, "Wheel tracks led west from the fortress, and a boy was sitting on a milestone beside them.", 6974, 1, "talk/bg_town.png", 0, 3, 0},
            {101, "Are you following the wagons too? I saw them! Two wagons, in the middle of the night.", 21, 2, "talk/bg_town.png", 3, 3, 0},
            {102, "Two? Where did they go?", 6914, 0, "talk/bg_town.png", 0, 3, 0},
            {103, "They split at the crossroads. One went into Grouta Cave. The other went over Keystone hill, full of chests.", 21, 2, "talk/bg_town.png", 3, 3, 0},
            {104, "Bargle in the cave and the treasure over the hill. He wants us to choose.", 6914, 0, "talk/bg_town.png", 0, 3, 0},
            {105, "I don't choose. I'll take both roads, one after the other.", 6914, 0, "talk/bg_town.png", 0, 3, 0},
            {106, "Can I come? I know the hill paths. I know every rabbit hole on them!", 21, 2, "talk/bg_town.png", 3, 3, 0},
            {107, "Absolutely not, child. Go home to your family.", 20, 2, "talk/bg_town.png", 3, 3, 0},
            {108, "...I don't have a family around here. Never mind.", 21, 2, "talk/bg_town.png", 3, 3, 0},
            {109, "The boy pulled his hood low, but for a moment the old gentleman stared at him as if he had seen a ghost.", 6974, 1, "talk/bg_town.png", 0, 3, 0},
            {110, "Far off, thunder rolled over the hills, and the old gentleman pulled his cloak tighter.", 6974, 1, "talk/bg_town.png", 0, 3, 0},
            {111, "Cave or hill, I'll be back with answers.", 6914, 0, "talk/bg_town.png", 0, 3, 0},
            // in progress
            {112, "Did you catch them? The wagons, I mean. And the man in black?", 21, 2, "talk/bg_town.png", 3, 3, 1},
            {113, "Not yet. But their trail is still warm.", 6914, 0, "talk/bg_town.png", 0, 3, 1},
            // in battle: the last room of the stage ending in 4
            {114, "At the end of the trail, Bargle's guards turned to fight, the stolen chests stacked behind them.", 6974, 1, "talk/bg_dungeon.png", 0, 3, 16},
            {115, "Master's orders! Nobody touches the chests!", 112, 2, "talk/bg_dungeon.png", 0, 3, 16},
            {116, "Those chests belong to the king. Stand aside, or fall down.", 6914, 0, "talk/bg_dungeon.png", 0, 3, 16},
            // complete, before the reward
            {117, "Another of Bargle's guards is down, but there was no Prince. Only a few empty chests.", 6914, 0, "talk/bg_town.png", 0, 3, 2},
            {118, "Empty. Bargle is spending the king's gold as fast as he steals it. But on what?", 6914, 0, "talk/bg_town.png", 0, 3, 2},
            {119, "On soldiers. I heard them say they would meet more men in Blue-cairn City.", 21, 2, "talk/bg_town.png", 3, 3, 2},
            {120, "Blue-cairn City? How do you know all this, kid?", 6914, 0, "talk/bg_town.png", 0, 3, 2},
            {121, "I listen. People forget that small people have ears.", 21, 2, "talk/bg_town.png", 3, 3, 2},
        });
    // The reference stays valid after the return because the table has static storage; a plain
    // local would leave it dangling.
    return table;
}
// clang-format on
