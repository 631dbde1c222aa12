/*
 * Provides the lines spoken around package 5, from the offer on the crowded road to the ending
 * that points to West Port. The rows are held in one constant table that is filled on first use
 * and then returned by reference. Each row carries its own speaker, picture and timing, so a line
 * can be understood without the row before it, while the ID order keeps the conversation together.
 */
#include "db/seed/SeedRows.h"

// Talk lines, chunk 5: package 5, Exodus (the road to Crash Hold).
// clang-format off
const SeedTable& seed::TB_TALK_5() {
    // IDs 170 to 192 are used without a gap. The groups differ much in size: 12 rows have TIMING
    // 0, a single row, 182, has TIMING 1, then come 4 battle rows with 16 and 6 closing rows with
    // 2. Removing row 182 would leave the package with no talk at all while it is in progress.
    // SEL_FACE is 3 only in rows 177 and 191, both spoken by character 20; the other speakers here
    // use 0.
    static const SeedTable table("TB_TALK",
        {"ID", "TALK", "CHARACTER_ID", "SEL_POSITION", "BACKGROUND", "SEL_FACE", "PACKAGE_ID", "TIMING"},
        {
            // offered
            {170, "The road to Crash Hold was crowded with people walking the other way, carrying everything they owned.", 6974, 1, "talk/bg_town.png", 0, 5, 0},
            {171, "Turn back, young one! The lizardmen came out of the swamp two nights ago. The Hold is lost.", 19, 2, "talk/bg_town.png", 0, 5, 0},
            {172, "Lizardmen, this far from the swamps? Did a wagon pass through before they came?", 6914, 0, "talk/bg_town.png", 0, 5, 0},
            {173, "A black wagon with a boy in chains. The next night the swamp folk poured over our walls.", 19, 2, "talk/bg_town.png", 0, 5, 0},
            {174, "Bargle opened the way for them, to cover his tracks. And these people pay for it.", 6914, 0, "talk/bg_town.png", 0, 5, 0},
            {175, "My brother is still inside! He went back for our goat!", 15, 0, "talk/bg_town.png", 0, 5, 0},
            {176, "Then I'm going in. I'll clear a road out for everyone who is still trapped.", 6914, 0, "talk/bg_town.png", 0, 5, 0},
            {177, "I will lead these people to the old mill. Find the Prince's trail, and bring the stragglers out.", 20, 2, "talk/bg_town.png", 3, 5, 0},
            {178, "Move along! Keep moving, don't stop on the bridge!", 23, 2, "talk/bg_town.png", 0, 5, 0},
            {179, "Is anyone in charge of the Hold's defence?", 6914, 0, "talk/bg_town.png", 0, 5, 0},
            {180, "There was. He fell fighting the biggest of them, the one with the spiked crest.", 19, 2, "talk/bg_town.png", 0, 5, 0},
            {181, "Then I'll finish his fight.", 6914, 0, "talk/bg_town.png", 0, 5, 0},
            // in progress
            {182, "Have you seen my brother? He has a goat. A very loud goat.", 15, 0, "talk/bg_town.png", 0, 5, 1},
            // in battle: the last room of the stage ending in 4
            {183, "In the ruined square, a lizardman warrior with a spiked crest guarded the last gate out of the Hold.", 6974, 1, "talk/bg_dungeon.png", 0, 5, 16},
            {184, "Sssss... The man in black promised us this town. Leave, warm-blood.", 122, 2, "talk/bg_dungeon.png", 0, 5, 16},
            {185, "He promised you something that wasn't his to give.", 6914, 0, "talk/bg_dungeon.png", 0, 5, 16},
            {186, "Behind the warrior, a boy and a very loud goat were hiding in a cart.", 6974, 1, "talk/bg_dungeon.png", 0, 5, 16},
            // complete, before the reward
            {187, "My brother! And the goat! You found them both!", 15, 0, "talk/bg_town.png", 0, 5, 2},
            {188, "The lizards were scared of the goat. Honestly.", 14, 2, "talk/bg_town.png", 0, 5, 2},
            {189, "I believe it. Everyone is out now, and the road is open.", 6914, 0, "talk/bg_town.png", 0, 5, 2},
            {190, "The refugees say the black wagon went on toward the sea, to West Port.", 6914, 0, "talk/bg_town.png", 0, 5, 2},
            {191, "If Bargle gets him onto a ship, we will never find him.", 20, 2, "talk/bg_town.png", 3, 5, 2},
            {192, "Then we'll reach West Port before the tide turns.", 6914, 0, "talk/bg_town.png", 0, 5, 2},
        });
    // Callers get a const reference, so the shared rows can't be changed through it. If building
    // the table throws, the static counts as not initialised and the next call tries again.
    return table;
}
// clang-format on
