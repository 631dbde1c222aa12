/*
 * Supplies the dialogue of package 10 as 36 rows, IDs 360 to 395, built on the first call and kept
 * afterwards. The offered part is by far the longest, with 22 lines, and changes its place on the
 * way. The battle part is split over three timings, 14, 17 and 11, where chunks 0, 1 and 2 use 16.
 * Rows are grouped by the course of the story, so the timing numbers do not rise down the table:
 * they run 0, 1, 14, 17, 11, 2.
 */
#include "db/seed/SeedRows.h"

// Talk lines, chunk 10: package 10, the epilogue, the feast at King's Hold (no quest plays it yet).
// clang-format off
const SeedTable& seed::TB_TALK_10() {
    static const SeedTable table("TB_TALK",
        {"ID", "TALK", "CHARACTER_ID", "SEL_POSITION", "BACKGROUND", "SEL_FACE", "PACKAGE_ID", "TIMING"},
        {
            // offered
            {360, "King's Hold had not seen such a feast in a hundred years. Lanterns hung from every window of the capital.", 6974, 1, "talk/bg_town.png", 0, 10, 0},
            {361, "Long live the Prince!", 22, 2, "talk/bg_town.png", 0, 10, 0},
            {362, "Long live the adventurer!", 23, 2, "talk/bg_town.png", 0, 10, 0},
            {363, "They're cheering louder for you than for me. I think I'm a little jealous.", 25, 2, "talk/bg_town.png", 3, 10, 0},
            {364, "Don't be. Tomorrow they'll forget me, and you'll still be their prince.", 6914, 0, "talk/bg_town.png", 0, 10, 0},
            {365, "Nobody will forget. The royal scribes are already writing it all down, every chapter.", 20, 2, "talk/bg_town.png", 3, 10, 0},
            {366, "Every chapter? Even the part where I rode with the wagon owner?", 6914, 0, "talk/bg_town.png", 0, 10, 0},
            {367, "Especially that part! I was on the bridge. I saw the wagon fly!", 23, 2, "talk/bg_town.png", 0, 10, 0},
            {368, "I'm telling everyone I trained you. Nobody believes me.", 10, 0, "talk/bg_town.png", 4, 10, 0},
            {369, "Nobody believes me either.", 6914, 0, "talk/bg_town.png", 0, 10, 0},
            {370, "Three cheers for the old barbarian!", 22, 2, "talk/bg_town.png", 0, 10, 0},
            {371, "Late at night, when the feast was over, the old gentleman found the adventurer alone on the city wall.", 6974, 1, "talk/bg_town.png", 0, 10, 0},
            {372, "You could stay, you know. The crown needs people it can trust.", 20, 2, "talk/bg_town.png", 3, 10, 0},
            {373, "The crown has you. I'm better at caves than at courts.", 6914, 0, "talk/bg_town.png", 0, 10, 0},
            {374, "I thought you might say that. Then take this at least: the old royal map of the valley.", 20, 2, "talk/bg_town.png", 3, 10, 0},
            {375, "The map showed places no adventurer had marked before: the Great Wall in the east, and beyond it, the Dragon Cave.", 6974, 1, "talk/bg_town.png", 0, 10, 0},
            {376, "A Dragon Cave? There are no dragons.", 6914, 0, "talk/bg_town.png", 0, 10, 0},
            {377, "Bargle thought there were no great worms, either. And he was the cleverest man I ever knew.", 20, 2, "talk/bg_town.png", 3, 10, 0},
            {378, "Guards! Change of the watch on the east wall!", 23, 2, "talk/bg_town.png", 0, 10, 0},
            {379, "Then I know where I'm going next.", 6914, 0, "talk/bg_town.png", 0, 10, 0},
            {380, "And when you come back, the first round is on the house!", 52, 2, "talk/bg_pub.png", 0, 10, 0},
            {381, "And so the adventurer's first tale came to an end. But the valley is wide, and the road goes on.", 6974, 1, "talk/bg_pub.png", 0, 10, 0},
            // in progress
            {382, "The Great Wall is a long way off. Take care of yourself on the road.", 20, 2, "talk/bg_town.png", 3, 10, 1},
            {383, "I always do. Mostly.", 6914, 0, "talk/bg_town.png", 0, 10, 1},
            // in battle (a moment the battle never asks for)
            {384, "On the Great Wall, the wind carried the smell of smoke from the east.", 6974, 1, "talk/bg_dungeon.png", 0, 10, 14},
            {385, "Grrr... Humans on the wall! Tell the chieftain!", 112, 2, "talk/bg_dungeon.png", 0, 10, 14},
            {386, "Orcs on the Great Wall? Somebody has been busy while we were feasting.", 6914, 0, "talk/bg_dungeon.png", 0, 10, 14},
            // in battle (a moment the battle never asks for)
            {387, "Who dares to climb my wall?", 111, 2, "talk/bg_dungeon.png", 0, 10, 17},
            {388, "Just an adventurer with a map. Move along.", 6914, 0, "talk/bg_dungeon.png", 0, 10, 17},
            // in battle (a moment the battle never asks for)
            {389, "Rrrroooaaarrr...", 150, 2, "talk/bg_dungeon.png", 0, 10, 11},
            // complete, before the reward
            {390, "The wall is quiet again, but the orcs came from the east, from the direction of the Dragon Cave.", 6914, 0, "talk/bg_town.png", 0, 10, 2},
            {391, "Then the story isn't over. I'm glad. I want to hear the next chapter.", 25, 2, "talk/bg_town.png", 3, 10, 2},
            {392, "Student, next time take me with you. My knees are fine now. Mostly.", 10, 0, "talk/bg_town.png", 4, 10, 2},
            {393, "Deal.", 6914, 0, "talk/bg_town.png", 0, 10, 2},
            {394, "And me! I can bite goblins AND orcs!", 16, 0, "talk/bg_town.png", 3, 10, 2},
            {395, "Far to the east, on the edge of the map, something very large opened one golden eye.", 6974, 1, "talk/bg_town.png", 0, 10, 2},
        });
    return table;
}
// clang-format on
