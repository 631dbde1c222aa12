/*
 * Supplies one chunk of the TB_TALK table: 27 lines of dialogue, IDs 70 to 96, written as literal
 * rows under one column list. The rows are grouped by the last column, TIMING: 0 while the quest
 * is offered, 1 while it is in progress, 16 in battle and 2 on completion. Within each group the
 * IDs rise by one in the order the conversation reads. Every row carries PACKAGE_ID 2, which has
 * its own row in TB_TALK_PACKAGE.
 */
#include "db/seed/SeedRows.h"

// Talk lines, chunk 2: package 2, Traitor Bargle! (the pub of the capital).
// clang-format off
const SeedTable& seed::TB_TALK_2() {
    // Values are matched to the columns by position, so each row needs all eight in this order.
    // For example, row 71 reads as character 20 at position 2, in front of the pub, with face 3,
    // package 2 and timing 0. Character 6914 stands at position 0 throughout, the narration of
    // 6974 at position 1 and everyone else at position 2. A line inserted in the middle needs an
    // ID of its own, and the IDs on both sides are taken.
    static const SeedTable table("TB_TALK",
        {"ID", "TALK", "CHARACTER_ID", "SEL_POSITION", "BACKGROUND", "SEL_FACE", "PACKAGE_ID", "TIMING"},
        {
            // offered
            {70, "The letter led to the pub of the capital, where an old gentleman had been waiting in a corner for days.", 6974, 1, "talk/bg_pub.png", 0, 2, 0},
            {71, "You carry a letter with the serpent seal. May I see it? Please, quietly.", 20, 2, "talk/bg_pub.png", 3, 2, 0},
            {72, "You know this seal?", 6914, 0, "talk/bg_pub.png", 0, 2, 0},
            {73, "Too well. Bargle was the court wizard of King's Hold. He sealed his letters with the serpent.", 20, 2, "talk/bg_pub.png", 3, 2, 0},
            {74, "A month ago he vanished. That same night the royal treasury was emptied... and the young Prince was taken.", 20, 2, "talk/bg_pub.png", 3, 2, 0},
            {75, "The Prince? Nobody in the valley has heard a word about that.", 6914, 0, "talk/bg_pub.png", 0, 2, 0},
            {76, "Nor must they. If our neighbours learn the heir is gone, war will follow. I am his tutor. I have searched alone.", 20, 2, "talk/bg_pub.png", 3, 2, 0},
            {77, "More ale over here!", 22, 2, "talk/bg_pub.png", 0, 2, 0},
            {78, "Bargle took children from Moreno to feed a worm. What does he want with the Prince?", 6914, 0, "talk/bg_pub.png", 0, 2, 0},
            {79, "Royal blood opens royal doors. I fear he wants the crown itself.", 20, 2, "talk/bg_pub.png", 3, 2, 0},
            {80, "His men hold Iron-tooth Fortress on the southern road. Soldiers who betrayed their oaths.", 20, 2, "talk/bg_pub.png", 3, 2, 0},
            {81, "Then I'll start there.", 6914, 0, "talk/bg_pub.png", 0, 2, 0},
            {82, "And if Bargle himself is inside, I'll keep well away from his spells.", 6914, 0, "talk/bg_pub.png", 0, 2, 0},
            {83, "Fortress? Traitors? I heard nothing. I only pour the drinks.", 17, 2, "talk/bg_pub.png", 0, 2, 0},
            {84, "Good. Keep pouring, and keep quiet.", 6914, 0, "talk/bg_pub.png", 0, 2, 0},
            {85, "Go, and may the old kings watch over you.", 20, 2, "talk/bg_pub.png", 3, 2, 0},
            // in progress
            {86, "Has Iron-tooth Fortress fallen? Every day the Prince is in greater danger.", 20, 2, "talk/bg_pub.png", 3, 2, 1},
            {87, "Not yet. The traitors fight like men with nothing left to lose.", 6914, 0, "talk/bg_pub.png", 0, 2, 1},
            // in battle: the last room of the stage ending in 4
            {88, "Halt! No one passes the gate of Master Bargle.", 32, 2, "talk/bg_dungeon.png", 0, 2, 16},
            {89, "You wear the king's armour and serve a traitor. Where is the Prince?", 6914, 0, "talk/bg_dungeon.png", 0, 2, 16},
            {90, "Gone, long before you came. The Master left us here to hold you. Only to hold you.", 32, 2, "talk/bg_dungeon.png", 0, 2, 16},
            {91, "The armoured soldier lowered his visor and raised his blade.", 6974, 1, "talk/bg_dungeon.png", 0, 2, 16},
            // complete, before the reward
            {92, "The fortress is ours. But Bargle was gone, and the Prince with him.", 6914, 0, "talk/bg_pub.png", 0, 2, 2},
            {93, "Then he fled before the first stone fell. He is a coward, but a clever one.", 20, 2, "talk/bg_pub.png", 3, 2, 2},
            {94, "Please... I'll talk. The Master went west, to Grouta Cave. He took wagons. Heavy ones.", 30, 2, "talk/bg_pub.png", 0, 2, 2},
            {95, "Wagons heavy with the king's gold, I bet. And maybe the Prince among the chests.", 6914, 0, "talk/bg_pub.png", 0, 2, 2},
            {96, "I'll follow the wheel tracks.", 6914, 0, "talk/bg_pub.png", 0, 2, 2},
        });
    // The table is a function-local static, built on the first call and kept until the program
    // ends, so the reference stays valid and later calls cost nothing.
    return table;
}
// clang-format on
