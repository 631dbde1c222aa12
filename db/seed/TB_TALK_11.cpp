#include "db/seed/SeedRows.h"

// Talk lines, chunk 11: the side quests, packages 1000 to 1007 (1006 has no quest yet).
// clang-format off
const SeedTable& seed::TB_TALK_11() {
    // The rows go under the name TB_TALK, without the number in the function's name. Values are
    // matched to columns by position, so a new value must keep the header's order. Ids climb in
    // blocks of ten per package, starting at 1000 + 10 * (PACKAGE_ID - 1000): package 1004 starts
    // at 1040 and uses up to 1048, while package 1007 fills 1070 to 1079 and has no id left in its
    // block. SEL_POSITION follows the speaker: 6914 and 14 use 0, the narration of 6974 uses 1 and
    // the other characters use 2. SEL_FACE is 0 throughout.
    static const SeedTable table("TB_TALK",
        {"ID", "TALK", "CHARACTER_ID", "SEL_POSITION", "BACKGROUND", "SEL_FACE", "PACKAGE_ID", "TIMING"},
        {
            // package 1000, Earthworm's intestines
            // offered
            {1000, "You look strong, dearie. Would you fetch an old woman some earthworm guts?", 19, 2, "talk/bg_town.png", 0, 1000, 0},
            {1001, "...Guts? What for?", 6914, 0, "talk/bg_town.png", 0, 1000, 0},
            {1002, "Medicine! The intestines of the giant earthworms cure the cough the children caught this winter.", 19, 2, "talk/bg_town.png", 0, 1000, 0},
            {1003, "The worms live in Grujia Cave. Big as barrels, and they bite. Bring me one good intestine.", 19, 2, "talk/bg_town.png", 0, 1000, 0},
            {1004, "One earthworm intestine. I can't believe I'm saying this. I'll be back.", 6914, 0, "talk/bg_town.png", 0, 1000, 0},
            // in progress
            {1005, "Still no intestine? The children are coughing, dearie.", 19, 2, "talk/bg_town.png", 0, 1000, 1},
            // complete, before the reward
            {1006, "Here's your intestine. Please don't make me carry it any further.", 6914, 0, "talk/bg_town.png", 0, 1000, 2},
            {1007, "The old woman sniffed it happily and dropped it into a bubbling pot. The whole street smelled of it for days.", 6974, 1, "talk/bg_town.png", 0, 1000, 2},
            {1008, "Perfect, and still fresh! The children will be well by next week. Here, for your trouble.", 19, 2, "talk/bg_town.png", 0, 1000, 2},
            // package 1001, Pirates And Monster
            // offered
            {1010, "Adventurer, a word? Pirates have been rowing into Garna Cave at night to hide their loot.", 13, 2, "talk/bg_town.png", 0, 1001, 0},
            {1011, "Pirates hiding treasure in a cave. Sounds like their problem.", 6914, 0, "talk/bg_town.png", 0, 1001, 0},
            {1012, "It's everyone's problem. Something big lives in that cave too, and it's getting fat on pirates. Soon it'll want more.", 13, 2, "talk/bg_town.png", 0, 1001, 0},
            {1013, "Pirates and a monster, then. Fine, I'll deal with both.", 6914, 0, "talk/bg_town.png", 0, 1001, 0},
            {1014, "And half of that pirate gold belongs to the fishermen they robbed. Don't forget it!", 23, 2, "talk/bg_town.png", 0, 1001, 0},
            // in progress
            {1015, "The pirates still row in every night. Be careful down there.", 13, 2, "talk/bg_town.png", 0, 1001, 1},
            // complete, before the reward
            {1016, "The pirate captain and the cave beast are both finished. The fishermen can have their nets back.", 6914, 0, "talk/bg_town.png", 0, 1001, 2},
            {1017, "The whole coast will sleep better tonight. Thank you, truly.", 13, 2, "talk/bg_town.png", 0, 1001, 2},
            // package 1002, recapture of a herb
            // offered
            {1020, "Those goblins robbed my herb garden! They took the moonleaf, the only plant that keeps the fever away.", 13, 2, "talk/bg_town.png", 0, 1002, 0},
            {1021, "Goblins eat herbs?", 6914, 0, "talk/bg_town.png", 0, 1002, 0},
            {1022, "They don't eat it, they sell it! A sly one in a funny hat leads them. Please, get it back from Grujia Cave.", 13, 2, "talk/bg_town.png", 0, 1002, 0},
            {1023, "A goblin in a hat. I'll find him.", 6914, 0, "talk/bg_town.png", 0, 1002, 0},
            // in progress
            {1024, "Somewhere in Grujia Cave, a goblin was giggling over a basket of silver leaves.", 6974, 1, "talk/bg_dungeon.png", 0, 1002, 1},
            // complete, before the reward
            {1025, "Here's your moonleaf. The goblin in the hat won't be selling anything for a while.", 6914, 0, "talk/bg_town.png", 0, 1002, 2},
            {1026, "Not one leaf missing! You've saved half the valley from the autumn fever.", 13, 2, "talk/bg_town.png", 0, 1002, 2},
            {1027, "Could you spare a little of that moonleaf? My wife has a fever.", 22, 2, "talk/bg_town.png", 0, 1002, 2},
            // package 1003, Ring of memories
            // offered
            {1030, "I was walking in the Forest of Druids, to the place where my wife and I first met.", 13, 2, "talk/bg_town.png", 0, 1003, 0},
            {1031, "Lizardmen came out of the trees. I ran, and I dropped her ring. It's all I had left of her.", 13, 2, "talk/bg_town.png", 0, 1003, 0},
            {1032, "I'm sorry. I'll look for it. What does it look like?", 6914, 0, "talk/bg_town.png", 0, 1003, 0},
            {1033, "Plain silver with a little blue stone. Nothing a thief would want. Only me.", 13, 2, "talk/bg_town.png", 0, 1003, 0},
            // in progress
            {1034, "The forest was quiet and green, and somewhere among its roots lay a small silver ring.", 6974, 1, "talk/bg_town.png", 0, 1003, 1},
            // complete, before the reward
            {1035, "A lizardman wore it on a string around his neck. Here. Plain silver, little blue stone.", 6914, 0, "talk/bg_town.png", 0, 1003, 2},
            {1036, "That's it... that's her ring. Thank you. I can't say more than that.", 13, 2, "talk/bg_town.png", 0, 1003, 2},
            {1037, "The man held the ring for a long time before he put it on his little finger.", 6974, 1, "talk/bg_town.png", 0, 1003, 2},
            // package 1004, looted tribute
            // offered
            {1040, "Adventurer! The tribute wagon from Goja Town was looted on the road. A whole year of taxes for the king!", 13, 2, "talk/bg_town.png", 0, 1004, 0},
            {1041, "Who took it?", 6914, 0, "talk/bg_town.png", 0, 1004, 0},
            {1042, "Robbers dressed as soldiers, led by a rider in heavy armour. They're holed up in the old quarter of Goja Town.", 13, 2, "talk/bg_town.png", 0, 1004, 0},
            {1043, "Robbers dressed as soldiers. Clever, and rotten. I'll get the tribute back.", 6914, 0, "talk/bg_town.png", 0, 1004, 0},
            {1044, "If the king doesn't get his tribute, he'll send real soldiers. Please hurry!", 23, 2, "talk/bg_town.png", 0, 1004, 0},
            // in progress
            {1045, "The robbers are still in the old quarter. The mayor is tearing his hair out.", 13, 2, "talk/bg_town.png", 0, 1004, 1},
            // complete, before the reward
            {1046, "The tribute is back on its wagon. Every coin of it, I counted.", 6914, 0, "talk/bg_town.png", 0, 1004, 2},
            {1047, "Goja Town thanks you. The mayor wanted to give you a medal, but we melted it down for your reward.", 13, 2, "talk/bg_town.png", 0, 1004, 2},
            {1048, "Gold is better than medals anyway.", 6914, 0, "talk/bg_town.png", 0, 1004, 2},
            // package 1005, captured crew
            // offered
            {1050, "Pirates took my brother's fishing boat, and his whole crew with it. Five men, locked up in Garna Cave.", 13, 2, "talk/bg_town.png", 0, 1005, 0},
            {1051, "Why would pirates keep fishermen?", 6914, 0, "talk/bg_town.png", 0, 1005, 0},
            {1052, "To row their boats, or to sell them far away. Please, get them out before the next tide.", 13, 2, "talk/bg_town.png", 0, 1005, 0},
            {1053, "Before the next tide. Understood.", 6914, 0, "talk/bg_town.png", 0, 1005, 0},
            // in progress
            {1054, "The tide is turning. Have you found them?", 13, 2, "talk/bg_town.png", 0, 1005, 1},
            // complete, before the reward
            {1055, "Five tired fishermen came blinking out of the cave into the sunlight.", 6974, 1, "talk/bg_town.png", 0, 1005, 2},
            {1056, "All five of them, safe. Your brother says the pirates' food was terrible.", 6914, 0, "talk/bg_town.png", 0, 1005, 2},
            {1057, "Ha! That sounds like him. Thank you, adventurer. Come and eat with us any time.", 13, 2, "talk/bg_town.png", 0, 1005, 2},
            // package 1006, The music box (no quest plays it yet)
            // offered
            {1060, "My music box fell down the old well, and now something sings down there at night.", 15, 2, "talk/bg_town.png", 0, 1006, 0},
            {1061, "Something sings down a well?", 6914, 0, "talk/bg_town.png", 0, 1006, 0},
            {1062, "Only the song from my music box. But the voice isn't mine, and it isn't nice.", 15, 2, "talk/bg_town.png", 0, 1006, 0},
            {1063, "I'll go down and have a look.", 6914, 0, "talk/bg_town.png", 0, 1006, 0},
            // in progress
            {1064, "La... la... laaa...", 150, 2, "talk/bg_dungeon.png", 0, 1006, 1},
            // complete, before the reward
            {1065, "Here's your music box. Whatever was singing won't bother you again.", 6914, 0, "talk/bg_town.png", 0, 1006, 2},
            {1066, "It still plays! Thank you, thank you!", 15, 2, "talk/bg_town.png", 0, 1006, 2},
            {1067, "That night the little girl fell asleep to her music box, and nothing else sang in the village.", 6974, 1, "talk/bg_town.png", 0, 1006, 2},
            // package 1007, lost wooden knife
            // offered
            {1070, "My son went into Garna Cave playing adventurer. He came back crying, without his wooden knife.", 13, 2, "talk/bg_town.png", 0, 1007, 0},
            {1071, "Grandpa carved it for me! A slime chased me and I dropped it...", 14, 0, "talk/bg_town.png", 0, 1007, 0},
            {1072, "A slime chased you? Did you fight back?", 6914, 0, "talk/bg_town.png", 0, 1007, 0},
            {1073, "I hit it with the knife! It just wobbled. Then it got angry.", 14, 0, "talk/bg_town.png", 0, 1007, 0},
            {1074, "Slimes do that. I'll bring your knife back. Promise me you'll stay out of caves.", 6914, 0, "talk/bg_town.png", 0, 1007, 0},
            {1075, "Until I'm big. Then I'll be an adventurer like you.", 14, 0, "talk/bg_town.png", 0, 1007, 0},
            // in progress
            {1076, "My son asks every hour if you've found it. Every single hour.", 13, 2, "talk/bg_town.png", 0, 1007, 1},
            // complete, before the reward
            {1077, "One wooden knife, slightly slimy. It's a good blade. It survived a whole cave.", 6914, 0, "talk/bg_town.png", 0, 1007, 2},
            {1078, "My knife! Thank you! When I'm big, I'll save someone's knife too!", 14, 0, "talk/bg_town.png", 0, 1007, 2},
            {1079, "The boy ran off to show the knife to every child in the village, twice.", 6974, 1, "talk/bg_town.png", 0, 1007, 2},
        });
    // The reference stays valid after the function returns because the table is static and lives
    // until the program ends; with an ordinary local it would dangle. The table is constructed
    // when control first reaches its declaration, and since C++11 the language makes other threads
    // calling at that moment wait until it is finished. If construction throws, the table counts
    // as not yet built and the next call tries again. Later calls skip the row list and return the
    // same object, and being const it cannot be edited by callers through this reference.
    return table;
}
// clang-format on
