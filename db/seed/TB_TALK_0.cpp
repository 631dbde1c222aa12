/*
 * Supplies the dialogue of package 0 as fixed rows of the talk table. The first call builds the
 * table and later calls return the same one, so the order in which chunks are asked for does not
 * matter. Each row stands on its own: it repeats its package, background and portrait instead of
 * taking them from the row before. The package and timing together tell which conversation a line
 * belongs to, and the IDs rise in the order the conversation is written. Other chunks use the same
 * table name and the same eight columns, so a change of layout has to be made in all of them.
 */
#include "db/seed/SeedRows.h"

// Talk lines, chunk 0: package 0, Find missing children! (Moreno Village, the inn).
// Each line: the text, the speaker (6914 the player, 6974 the narrator), where the
// portrait stands (0 left, 1 centre, 2 right), the background, the portrait number,
// the package and when the line is shown (0 offered, 1 in progress, 2 complete;
// 16 in battle, on reaching the last room of the quest's final stage). Speakers
// 22, 23, 111, 112 and 150 have no base row, so their lines are never shown.
// clang-format off
const SeedTable& seed::TB_TALK_0() {
    static const SeedTable table("TB_TALK",
        {"ID", "TALK", "CHARACTER_ID", "SEL_POSITION", "BACKGROUND", "SEL_FACE", "PACKAGE_ID", "TIMING"},
        {
            // offered
            {0, "Did you find your granddaughter, Chief?", 12, 0, "talk/bg_pub.png", 3, 0, 0},
            {1, "Not yet. She went to pick berries by the cave yesterday, and she hasn't come home.", 11, 2, "talk/bg_pub.png", 3, 0, 0},
            {2, "My little boy is gone too, and the miller's twins. Four children in three days!", 12, 0, "talk/bg_pub.png", 3, 0, 0},
            {3, "The men had searched the forest road all night. They found only small footprints, and bigger ones beside them.", 6974, 1, "talk/bg_pub.png", 0, 0, 0},
            {4, "The hunters won't go near Moreno Cave anymore. They say something moves in there at night.", 22, 2, "talk/bg_pub.png", 0, 0, 0},
            {5, "At that moment, a person came into the village inn.", 6974, 1, "talk/bg_pub.png", 0, 0, 0},
            {6, "Excuse me. The pub in town said Moreno Village needed a hand.", 6914, 0, "talk/bg_pub.png", 0, 0, 0},
            {7, "An adventurer! The spirits have heard us. Please, come and sit.", 11, 2, "talk/bg_pub.png", 3, 0, 0},
            {8, "You look like you haven't slept. What happened here?", 6914, 0, "talk/bg_pub.png", 0, 0, 0},
            {9, "Our children are vanishing, one every night. My granddaughter is one of them.", 11, 2, "talk/bg_pub.png", 3, 0, 0},
            {10, "Vanishing? Wolves? Bandits?", 6914, 0, "talk/bg_pub.png", 0, 0, 0},
            {11, "Goblins. I saw them by the old well with sacks on their backs. Sacks that moved.", 13, 2, "talk/bg_pub.png", 0, 0, 0},
            {12, "Goblins, this close to a village? That isn't normal.", 6914, 0, "talk/bg_pub.png", 0, 0, 0},
            {13, "The Chief's hands trembled as he unrolled an old map of the valley.", 6974, 1, "talk/bg_pub.png", 0, 0, 0},
            {14, "Their den is Moreno Cave, east of the village. Five tunnels deep, and darker with every one.", 11, 2, "talk/bg_pub.png", 3, 0, 0},
            {15, "Then I'll go through all five.", 6914, 0, "talk/bg_pub.png", 0, 0, 0},
            {16, "Alone? The goblins have an orc with them. A huge brute with a club like a tree trunk.", 11, 2, "talk/bg_pub.png", 3, 0, 0},
            {17, "I've met worse. Well... I've heard of worse.", 6914, 0, "talk/bg_pub.png", 0, 0, 0},
            {18, "I can sell you torches for the cave, traveller. Half price, for the children's sake.", 23, 2, "talk/bg_pub.png", 0, 0, 0},
            {19, "Please bring them back. My son is only six.", 12, 0, "talk/bg_pub.png", 3, 0, 0},
            {20, "I will. What does your granddaughter look like, Chief?", 6914, 0, "talk/bg_pub.png", 0, 0, 0},
            {21, "A red hood, a basket, and a temper. She'll be the one shouting at the goblins.", 11, 2, "talk/bg_pub.png", 3, 0, 0},
            {22, "Ha. I'll listen for the shouting.", 6914, 0, "talk/bg_pub.png", 0, 0, 0},
            {23, "The villagers packed bread and a lantern for the stranger, though they had little to spare.", 6974, 1, "talk/bg_pub.png", 0, 0, 0},
            {24, "Bring them home, adventurer. Moreno Village will never forget it.", 11, 2, "talk/bg_pub.png", 3, 0, 0},
            {25, "Keep the fire lit. We'll be back before you know it.", 6914, 0, "talk/bg_pub.png", 0, 0, 0},
            // in progress
            {26, "Any sign of the children? Every hour feels like a year.", 11, 2, "talk/bg_pub.png", 3, 0, 1},
            {27, "The goblins keep them deep inside the cave. I'm going back in.", 6914, 0, "talk/bg_pub.png", 0, 0, 1},
            {28, "Tell the mothers to keep their doors locked tonight.", 6914, 0, "talk/bg_pub.png", 0, 0, 1},
            // in battle: the last room of the stage ending in 4
            {29, "Behind a wall of crates, the orc stood guard over a cage of frightened children.", 6974, 1, "talk/bg_dungeon.png", 0, 0, 16},
            {30, "Hey! Over here! Get us out of this stinking cage!", 16, 2, "talk/bg_dungeon.png", 3, 0, 16},
            {31, "A red hood and a temper. You must be the Chief's granddaughter.", 6914, 0, "talk/bg_dungeon.png", 0, 0, 16},
            {32, "Grrr! Master wants the children. You not take them!", 110, 2, "talk/bg_dungeon.png", 0, 0, 16},
            {33, "Your master can come and ask me himself. Step aside!", 6914, 0, "talk/bg_dungeon.png", 0, 0, 16},
            {34, "Grraagh! Smash the human!", 111, 2, "talk/bg_dungeon.png", 0, 0, 16},
            // complete, before the reward
            {35, "You did it! Every one of them, safe and whole!", 11, 2, "talk/bg_pub.png", 3, 0, 2},
            {36, "My boy! Oh, my boy... Thank you, thank you.", 12, 0, "talk/bg_pub.png", 3, 0, 2},
            {37, "Grandpa, I told you I'd be fine. Mostly fine.", 16, 2, "talk/bg_pub.png", 3, 0, 2},
            {38, "She bit a goblin. Twice. I saw it.", 6914, 0, "talk/bg_pub.png", 0, 0, 2},
            {39, "That's my girl. Adventurer, you have our thanks, and this purse is yours.", 11, 2, "talk/bg_pub.png", 3, 0, 2},
            {40, "That night Moreno Village lit every lamp it had, and for once nobody was afraid of the dark.", 6974, 1, "talk/bg_pub.png", 0, 0, 2},
            {41, "Chief, that orc spoke of a master who wanted the children. Goblins don't plan that far ahead.", 6914, 0, "talk/bg_pub.png", 0, 0, 2},
            {42, "A master? Then this isn't over... Rest tonight. We will talk tomorrow.", 11, 2, "talk/bg_pub.png", 3, 0, 2},
            {43, "I'll be here.", 6914, 0, "talk/bg_pub.png", 0, 0, 2},
        });
    return table;
}
// clang-format on
