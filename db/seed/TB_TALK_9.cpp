/*
 * Keeps the dialogue of package 9 and gives callers read-only access to it through one shared
 * table. The conversation starts at the cliffs, moves to the dungeon picture for the fight and
 * returns to the town picture for the ending. Rows are the only place where staging is decided:
 * several characters change position between the groups, while their faces stay the same. There is
 * no logic to run beyond the first construction, so safe edits come down to keeping IDs, timings
 * and column order consistent.
 */
#include "db/seed/SeedRows.h"

// Talk lines, chunk 9: package 9, Rescue the Prince! (Skull Cave).
// clang-format off
const SeedTable& seed::TB_TALK_9() {
    // The 37 rows fill IDs 320 to 356, with TIMING 0 up to 336, 1 up to 338, 16 up to 346 and 2 to
    // the end. Position 1 usually goes with the narrating rows of 6974, but row 341 gives it to
    // character 25, so position 1 must not be taken as a sign of narration; CHARACTER_ID tells
    // them apart. Sides also change after the fight: character 10 moves from 2 in row 325 to 0 in
    // row 351, and character 20 from 2 in row 337 to 0 in row 349, facing character 25 at 2.
    static const SeedTable table("TB_TALK",
        {"ID", "TALK", "CHARACTER_ID", "SEL_POSITION", "BACKGROUND", "SEL_FACE", "PACKAGE_ID", "TIMING"},
        {
            // offered
            {320, "The white cliffs were cracked from top to bottom. From deep inside Skull Cave came a slow, terrible heartbeat.", 6974, 1, "talk/bg_town.png", 0, 9, 0},
            {321, "Adventurer! The whole village felt it! The ground has been shaking since last night.", 16, 0, "talk/bg_town.png", 3, 9, 0},
            {322, "Bargle is inside, with a prisoner. Keep everyone away from the cliffs.", 6914, 0, "talk/bg_town.png", 0, 9, 0},
            {323, "Bargle? The one from the letter? Then the worm you killed...", 16, 0, "talk/bg_town.png", 3, 9, 0},
            {324, "...was only the small one.", 6914, 0, "talk/bg_town.png", 0, 9, 0},
            {325, "There you are! I brought the soldiers, and my old knees nearly fell off on the way.", 10, 2, "talk/bg_town.png", 4, 9, 0},
            {326, "The soldiers spread out along the cliffs. No worm and no traitor would leave that cave unseen.", 6974, 1, "talk/bg_town.png", 0, 9, 0},
            {327, "Listen, student. Whatever is down there, it's bigger than anything I ever fought. Be smart.", 10, 2, "talk/bg_town.png", 4, 9, 0},
            {328, "I'll be smart. And then I'll hit it very hard.", 6914, 0, "talk/bg_town.png", 0, 9, 0},
            {329, "Ha! That's my student.", 10, 2, "talk/bg_town.png", 4, 9, 0},
            {330, "If the Prince is frightened, tell him that his old tutor sent you. He will know.", 20, 2, "talk/bg_town.png", 3, 9, 0},
            {331, "I will.", 6914, 0, "talk/bg_town.png", 0, 9, 0},
            {332, "Captain! The cave mouth is breathing! Hot air, like a furnace!", 22, 2, "talk/bg_town.png", 0, 9, 0},
            {333, "Wish me luck, all of you.", 6914, 0, "talk/bg_town.png", 0, 9, 0},
            {334, "The adventurer lit a torch, looked back once at the old gentleman, and walked into the dark.", 6974, 1, "talk/bg_town.png", 0, 9, 0},
            {335, "Come back! You still owe me a story about the goblin I bit!", 16, 0, "talk/bg_town.png", 3, 9, 0},
            {336, "I'll tell it at the feast.", 6914, 0, "talk/bg_town.png", 0, 9, 0},
            // in progress
            {337, "The heartbeat grows stronger. Is the Prince alive?", 20, 2, "talk/bg_town.png", 3, 9, 1},
            {338, "I'm close. I can hear a boy shouting somewhere below.", 6914, 0, "talk/bg_town.png", 0, 9, 1},
            // in battle: the last room of the stage ending in 4
            {339, "In the deepest hall the Prince sat in an iron cage above a pit, and in the pit something vast was waking.", 6974, 1, "talk/bg_dungeon.png", 0, 9, 16},
            {340, "The adventurer from Moreno. You killed my little pet, took my fortress and turned my pirates. How tiresome.", 892, 2, "talk/bg_dungeon.png", 0, 9, 16},
            {341, "Don't listen to him! He's been talking for three days straight!", 25, 1, "talk/bg_dungeon.png", 3, 9, 16},
            {342, "Hold on, Your Highness. Your old tutor sent me.", 6914, 0, "talk/bg_dungeon.png", 0, 9, 16},
            {343, "Royal blood opens royal doors. With it the great worm obeys me, and through the worm, the whole valley.", 892, 2, "talk/bg_dungeon.png", 0, 9, 16},
            {344, "The only door I'm opening is the door of that cage.", 6914, 0, "talk/bg_dungeon.png", 0, 9, 16},
            {345, "Bargle laughed, and the worm's shadow flowed into him, until his body swelled with scales and coils.", 6974, 1, "talk/bg_dungeon.png", 0, 9, 16},
            {346, "Then come, hero. Open it, if you can!", 892, 2, "talk/bg_dungeon.png", 0, 9, 16},
            // complete, before the reward
            {347, "Bargle is finished. The great worm sank back into the deep, and the Prince is free.", 6914, 0, "talk/bg_town.png", 0, 9, 2},
            {348, "You came all this way, even after I lied to you about who I was.", 25, 2, "talk/bg_town.png", 3, 9, 2},
            {349, "Your Highness! Oh, my boy... forgive me for not knowing you at once.", 20, 0, "talk/bg_town.png", 3, 9, 2},
            {350, "You were the only one who looked twice, old tutor. That's why I stayed close to you.", 25, 2, "talk/bg_town.png", 3, 9, 2},
            {351, "Well, student? How does it feel to be a hero of the realm?", 10, 0, "talk/bg_town.png", 4, 9, 2},
            {352, "Mostly it feels like I need a bath and a steak.", 6914, 0, "talk/bg_town.png", 0, 9, 2},
            {353, "The soldiers cheered. In Moreno Village every well ran clear again by evening.", 6974, 1, "talk/bg_town.png", 0, 9, 2},
            {354, "Now you really have to tell me the whole story! From the beginning!", 16, 0, "talk/bg_town.png", 3, 9, 2},
            {355, "Adventurer, King's Hold owes you everything. Come to the capital with us. My father will want to thank you himself.", 25, 2, "talk/bg_town.png", 3, 9, 2},
            {356, "Lead the way, Your Highness. And this time, nobody gets kidnapped.", 6914, 0, "talk/bg_town.png", 0, 9, 2},
        });
    // Every call returns the same address, so comparing two results by pointer shows the same
    // table, not merely equal content. PACKAGE_ID is 9 in each row and is written out by hand, not
    // derived from the function's name, so a row copied from another chunk keeps its old package
    // until that value is changed too.
    return table;
}
// clang-format on
