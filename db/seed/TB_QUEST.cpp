#include "db/seed/SeedRows.h"

// The quests. TYPE 0 main story (chained by PREV_ID from the guide quest),
// 1 side quest with talk, 2 wanted poster. A quest is complete when its
// STAGE_ID, the last stage of its DUNGEON_ID, is cleared; PACKAGE_ID picks
// its talk lines (quests 11 and 12 share package 3).
//
// The side quests 1000 and 1001 are sent to the side-quest copies 120 and 110
// of Grujia Cave and Garna Cave, which hold their target stages 1004 and 1014:
// the map places 20 and 10 have no stages, so a quest sent there could never
// be finished and would block the side-quest slot for good.
// clang-format off
const SeedTable& seed::TB_QUEST() {
    static const SeedTable table("TB_QUEST",
        {"ID", "TITLE", "SUMMARY", "QUEST_IMG", "PREV_ID", "GOLD", "DUNGEON_ID", "STAGE_ID", "TYPE", "PACKAGE_ID"},
        {
            // the main story
            {0, "Find missing children!", "Children are vanishing from Moreno Village.\nThe goblins of Moreno Cave took them.\nBring every child home.", "character/npc2/3.png", 19721121, 100, 12, 4, 0, 0},
            {1, "Abnormal symptoms", "The wells run bitter and the cattle are\nsick. Find what is poisoning the valley\ndeep in Skull Cave.", "character/npc7/3.png", 0, 100, 19, 44, 0, 1},
            {10, "Traitor Bargle!", "Bargle, the court wizard, has betrayed\nthe crown. Storm Iron-tooth Fortress\nand find the missing Prince.", "character/npc20/3.png", 1, 100, 1000, 104, 0, 2},
            {11, "Traitor Bargle! 2", "Bargle fled west with heavy wagons.\nFollow his trail into Grouta Cave.", "character/npc20/3.png", 10, 100, 1001, 114, 0, 3},
            {12, "Track the treasure", "The stolen royal treasure went over\nKeystone hill. Catch the wagon\nbefore it disappears.", "character/npc21/3.png", 11, 100, 1002, 124, 0, 3},
            {13, "Trap", "An unsigned letter says the Prince is\nheld in Blue-cairn City. It smells\nof a trap, but it cannot be ignored.", "character/npc20/3.png", 12, 100, 1003, 134, 0, 4},
            {14, "Exodus", "Lizardmen have overrun Crash Hold.\nOpen a road for the refugees and\nfind the black wagon's trail.", "character/npc20/3.png", 13, 100, 1004, 144, 0, 5},
            {15, "Defeat the pirates", "Pirates paid in royal gold hold West\nPort. Free the harbour before the\nPrince is carried across the sea.", "character/npc20/3.png", 14, 100, 1005, 154, 0, 6},
            {16, "Attack the fortress", "Bargle hides in his fortress in Britol\nCanyon, guarded by golems. Lead the\nattack and break the gate.", "character/npc20/3.png", 15, 100, 1006, 164, 0, 7},
            {17, "The last chase", "Bargle means to sail from Patrol Port\non the new moon. Reach the harbour\nbefore the black ship leaves.", "character/npc20/3.png", 16, 100, 1007, 174, 0, 8},
            {18, "Rescue the Prince!", "Bargle has gone back to Skull Cave to\nwake the great worm with royal blood.\nSave the Prince and end this.", "character/npc20/3.png", 17, 100, 1008, 184, 0, 9},
            // side quests
            {1000, "Earthworm's intestines", "An old herbalist needs the intestines\nof a giant earthworm from Grujia Cave\nto cure the children's cough.", "character/npc10/", 19721121, 50, 120, 1004, 1, 1000},
            {1001, "Pirates And Monster", "Pirates hide their loot in Garna Cave,\nand something big is feeding on them.\nDeal with both.", "character/npc4/", 19721121, 50, 110, 1014, 1, 1001},
            {1002, "recapture of a herb", "Goblins stole the moonleaf from a herb\ngarden. Take it back from the goblins\nof Grujia Cave.", "character/npc4/", 19721121, 50, 220, 1024, 1, 1002},
            {1003, "Ring of memories", "A widower lost his late wife's ring\nin the Forest of Druids. Find it\namong the lizardmen.", "character/npc4/", 19721121, 50, 103, 1034, 1, 1003},
            {1004, "looted tribute", "Robbers looted the tribute wagon of\nGoja Town. Bring the king's tribute\nback.", "character/npc4/", 19721121, 50, 101, 1044, 1, 1004},
            {1005, "captured crew", "Pirates locked a fishing crew in Garna\nCave. Free them before the next tide.", "character/npc4/", 19721121, 50, 210, 1054, 1, 1005},
            {1007, "lost wooden knife", "A boy lost his wooden knife in Garna\nCave. Bring it back to him.", "character/npc4/", 19721121, 50, 310, 1074, 1, 1007},
            // wanted posters
            {10000, "고블린 수배지", "WANTED: the goblin chief of Goblin\nFortress.", "character/goblin1/", 19721121, 30, 16, 64, 2, kNull},
            {10001, "오크 수배지", "WANTED: the orc that raids the farms of\nWestern Foothill.", "character/orc1/", 19721121, 40, 11, 74, 2, kNull},
            {10002, "어스웜 수배지", "WANTED: the giant earthworm of Wesnia\nCave.", "character/worm1/", 19721121, 30, 8, 34, 2, kNull},
            // the guide quest
            {19721121, "gross slime", "Slimes have crept into the cave under\nthe old quarry. Clear them out and\ncome back to the pub.", "character/npc52/0.png", kNull, 50, 19721121, 19721121, 0, 19721121},
        });
    return table;
}
// clang-format on
