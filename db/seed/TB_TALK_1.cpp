/*
 * Supplies the dialogue of package 1 as seventeen rows with IDs 50 to 66, built once on the first
 * call. The scene stays in the town except for the three battle lines, which name the dungeon
 * background themselves. Numbering starts at 50 although chunk 0 stops at 43, so an ID cannot be
 * worked out from a count of rows.
 */
#include "db/seed/SeedRows.h"

// Talk lines, chunk 1: package 1, Abnormal symptoms (Moreno Village).
// clang-format off
const SeedTable& seed::TB_TALK_1() {
    static const SeedTable table("TB_TALK",
        {"ID", "TALK", "CHARACTER_ID", "SEL_POSITION", "BACKGROUND", "SEL_FACE", "PACKAGE_ID", "TIMING"},
        {
            // offered
            {50, "Adventurer! I didn't tell Grandpa everything. In the cave, the goblins talked to a man in a black robe.", 16, 2, "talk/bg_town.png", 3, 1, 0},
            {51, "A man? What did he say?", 6914, 0, "talk/bg_town.png", 0, 1, 0},
            {52, "He said the children were 'for the worm', and that the worm sleeps in Skull Cave.", 16, 2, "talk/bg_town.png", 3, 1, 0},
            {53, "Since that day the wells of the valley had turned bitter, and the cattle coughed black dust.", 6974, 1, "talk/bg_town.png", 0, 1, 0},
            {54, "Half the herds were sick, and the old women called it the rot of the deep earth.", 6974, 1, "talk/bg_town.png", 0, 1, 0},
            {55, "Skull Cave... north of here, where the cliffs are white?", 6914, 0, "talk/bg_town.png", 0, 1, 0},
            {56, "That's the one. Nobody goes there. Well, nobody comes back from there.", 16, 2, "talk/bg_town.png", 3, 1, 0},
            {57, "Then I'll be the first. Keep your hood on and stay out of caves for a while.", 6914, 0, "talk/bg_town.png", 0, 1, 0},
            {58, "Only if you bring back proof of what's making everyone sick!", 16, 2, "talk/bg_town.png", 3, 1, 0},
            // in progress
            {59, "The wells are getting worse. Did you find the worm?", 16, 2, "talk/bg_town.png", 3, 1, 1},
            // in battle: the last room of the stage ending in 4
            {60, "The cave floor heaved. A worm as thick as a wagon rose from the dark, glowing with stolen magic.", 6974, 1, "talk/bg_dungeon.png", 0, 1, 16},
            {61, "Ssssshhhhrrrrk...", 150, 2, "talk/bg_dungeon.png", 0, 1, 16},
            {62, "So you're what's poisoning the valley. Time to dig you out!", 6914, 0, "talk/bg_dungeon.png", 0, 1, 16},
            // complete, before the reward
            {63, "The worm is dead. This was buried in its nest: a letter, sealed with a crown and a serpent.", 6914, 0, "talk/bg_town.png", 0, 1, 2},
            {64, "A crown? That's the seal of King's Hold! Why would the king's people feed children to a worm?", 16, 2, "talk/bg_town.png", 3, 1, 2},
            {65, "The letter was signed with a single name: Bargle.", 6974, 1, "talk/bg_town.png", 0, 1, 2},
            {66, "I'll take it to the capital. Someone there must know who Bargle is.", 6914, 0, "talk/bg_town.png", 0, 1, 2},
        });
    return table;
}
// clang-format on
