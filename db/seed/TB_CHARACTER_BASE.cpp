/*
 * Supplies one shared stat table for playable classes, people and monsters, so a single id space
 * covers them all. The playable characters refer to rows 0 to 2 through BASE_ID, and the stage
 * monster rows use the same kind of reference: stage 104 with bases 31 and 110 brings a soldier
 * and an Orc. Removing or renumbering a row therefore means changing those tables too. The table
 * is built on the first call and the same object is returned afterwards.
 */
#include "db/seed/SeedRows.h"

// Base stats of player characters, townspeople, soldiers and monsters alike.
// clang-format off
const SeedTable& seed::TB_CHARACTER_BASE() {
    // For the ten classes TYPE is 1 shifted left by the id: Mage, id 2, has 4 and Adventure, id 9,
    // has 512. Further down the bit is reused and no longer identifies a row, as the Orc carries 1
    // like the Babarian. Slimes, worms and pirates have 0, which shares no bit with any card mask,
    // not even 1023. NAME and PATH_IMG repeat as well: 30 and 31 are both soldier with different
    // stats, and Young Boy and Prince share a picture folder, so look rows up by ID.
    static const SeedTable table("TB_CHARACTER_BASE",
        {"ID", "NAME", "ATK", "MGC", "HP", "DEF", "MRG", "SPD", "GOLD_TIER", "TYPE", "PATH_IMG"},
        {
            // the ten classes; TYPE is the class bit
            {0, "Babarian", 5, 0, 30, 0, 0, 3, 0, 1, "character/baba/"},
            {1, "Assasin", 4, 0, 20, 0, 0, 8, 0, 2, "character/assa/"},
            {2, "Mage", 0, 4, 25, 0, 0, 4, 0, 4, "character/mage/"},
            {3, "Warrior", 5, 0, 27, 0, 0, 5, 0, 8, "character/warrior/"},
            {4, "Druid", 4, 0, 27, 0, 0, 4, 0, 16, "character/druid/"},
            {5, "Monk", 6, 0, 27, 0, 0, 6, 0, 32, "character/monk/"},
            {6, "Cleric", 5, 0, 30, 0, 0, 3, 0, 64, "character/cleric/"},
            {7, "Archer", 4, 0, 25, 0, 0, 6, 0, 128, "character/archer/"},
            {8, "Soccery", 0, 4, 25, 0, 0, 4, 0, 256, "character/soccery/"},
            {9, "Adventure", 4, 0, 27, 0, 0, 5, 0, 512, "character/adventure/"},
            // townspeople and story characters
            {10, "Babarian oldman", 6, 0, 25, 0, 0, 3, 0, 1, "character/npc1/"},
            {11, "Village Chief", 2, 0, 15, 0, 0, 3, 0, 32, "character/npc2/"},
            {12, "Female Villager", 1, 0, 15, 0, 0, 2, 0, 16, "character/npc3/"},
            {13, "Male Villager", 3, 0, 20, 0, 0, 3, 0, 128, "character/npc4/"},
            {14, "Boy Villager", 2, 0, 15, 0, 0, 2, 0, 2, "character/npc5/"},
            {15, "Girl Villager", 1, 0, 15, 0, 0, 2, 0, 64, "character/npc6/"},
            {16, "Granddaughter", 3, 0, 20, 0, 0, 4, 0, 32, "character/npc7/"},
            {17, "Pub owner", 3, 0, 15, 0, 0, 3, 0, 4, "character/npc8/"},
            {18, "Pub clerk", 1, 0, 15, 0, 0, 3, 0, 16, "character/npc9/"},
            {19, "Oldwomen Villager", 0, 6, 25, 0, 0, 2, 0, 256, "character/npc10/"},
            {20, "Old Gentleman", 0, 6, 25, 0, 0, 2, 0, 256, "character/npc20/"},
            {21, "Young Boy", 0, 6, 25, 0, 0, 2, 0, 256, "character/npc21/"},
            {24, "Wagon owner", 0, 6, 25, 0, 0, 2, 7, 256, "character/npc24/"},
            {25, "Prince", 0, 6, 25, 0, 0, 2, 0, 256, "character/npc21/"},
            // soldiers
            {30, "soldier", 10, 0, 23, 0, 0, 4, 4, 256, "character/soldier1/"},
            {31, "soldier", 12, 0, 25, 2, 0, 4, 5, 256, "character/soldier1/"},
            {32, "Amored soldier", 17, 0, 20, 5, 0, 2, 5, 256, "character/soldier1/"},
            {33, "Disguise robber", 7, 0, 20, 0, 0, 4, 4, 256, "character/soldier1/"},
            // the pub guide
            {52, "Pub Guide", 2, 1, 12, 0, 20, 5, 9, 512, "character/npc52/"},
            // monsters
            {100, "Amored Goblin", 6, 0, 14, 2, 0, 4, 2, 8, "character/goblin1/"},
            {101, "Goblin Archer", 7, 0, 14, 0, 0, 6, 2, 128, "character/goblin2/"},
            {109, "Trickster Goblin", 7, 0, 14, 0, 0, 2, 4, 8, "character/goblin3/"},
            {110, "Orc", 8, 0, 18, 3, 0, 3, 2, 1, "character/orc1/"},
            {120, "Lizardman", 9, 0, 45, 0, 0, 5, 4, 8, "character/lizard1/"},
            {121, "Spike Lizardman", 11, 0, 45, 0, 0, 5, 5, 8, "character/lizard2/"},
            {122, "Lizardman Warrior", 11, 0, 45, 0, 0, 5, 6, 8, "character/lizard2/"},
            {130, "Slime", 5, 0, 13, 0, 0, 1, 1, 0, "character/slime1/"},
            {131, "Presistent Slime", 3, 0, 20, 0, 0, 1, 3, 0, "character/slime2/"},
            {140, "Earthworm", 8, 0, 30, 0, 0, 1, 3, 0, "character/worm1/"},
            {160, "Armored Rider", 8, 0, 17, 0, 0, 7, 5, 8, "character/ridesoldier/"},
            {170, "Pirate", 8, 0, 30, 0, 0, 1, 4, 0, "character/pirate1/"},
            {171, "Pirate Boss", 8, 0, 30, 0, 0, 1, 6, 0, "character/pirate2/"},
            {180, "Golem", 10, 0, 30, 0, 0, 1, 4, 8, "character/golem1/"},
            {181, "Big Golem", 15, 0, 50, 0, 0, 2, 6, 8, "character/golem2/"},
            // fast variants
            {200, "Fast Amored Goblin", 9, 0, 8, 2, 0, 7, 4, 8, "character/goblin1/"},
            {201, "Fast Goblin Archer", 11, 0, 6, 0, 0, 7, 4, 128, "character/goblin1/"},
            {220, "Fast Lizardman", 13, 0, 15, 0, 0, 7, 6, 8, "character/lizard1/"},
            {221, "Fast Spike Lizardman", 15, 0, 12, 0, 0, 7, 7, 8, "character/lizard2/"},
            {260, "Fast Rider", 15, 0, 12, 0, 0, 7, 5, 8, "character/ridesoldier/"},
            // magic variants and the Evil Mage
            {300, "Magic Goblin", 0, 8, 14, 10, 0, 4, 4, 8, "character/goblin1/"},
            {310, "Magic Orc", 0, 8, 18, 15, 0, 3, 5, 1, "character/orc2/"},
            {315, "Orc Mage", 0, 8, 18, 15, 0, 3, 5, 1, "character/orc2/"},
            {320, "Magic Lizardman", 0, 10, 30, 20, 0, 5, 5, 8, "character/lizard1/"},
            {330, "Magic Slime", 0, 7, 13, 15, 0, 1, 4, 0, "character/slime1/"},
            {340, "Magic Earthworm", 0, 9, 20, 20, 0, 1, 6, 0, "character/worm1/"},
            {350, "Evil Mage", 8, 0, 30, 0, 0, 1, 6, 0, "character/worm1/"},
            // story boss
            {892, "Bargle", 8, 0, 30, 0, 0, 1, 6, 0, "character/worm1/"},
            // the player as a talk speaker, and the narrator (no picture)
            {6914, "Player", 100, 100, 1, 1, 1, 1, 0, 0, "chchch"},
            {6974, "Master L", 1, 1, 100, 100, 100, 100, 0, 0, ""},
        });
    // Variant ids are built from the plain monster's id. Fast ones add 100: Goblin Archer 101 has
    // ATK 7, HP 14 and SPD 6, while 201 has 11, 6 and 7, trading health for attack and speed.
    // Magic ones add 200 and move the attack from ATK to MGC: Orc 110 has 8 and 0, Magic Orc 310
    // has 0 and 8. The pattern has exceptions, since 315 repeats the stats of 310 under another
    // name and 350 has no plain row at 150, so don't compute ids from it blindly.
    return table;
}
// clang-format on
