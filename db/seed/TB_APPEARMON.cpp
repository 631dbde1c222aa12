#include "db/seed/SeedRows.h"

// Which monsters appear in a stage, and at which level (the level picks their
// weapons and gear). One to three kinds per stage.
// clang-format off
const SeedTable& seed::TB_APPEARMON() {
    static const SeedTable table("TB_APPEARMON",
        {"STAGE_ID", "BASE_ID", "LEVEL"},
        {
            // the guide quest: the slimes under the quarry
            {19721121, 130, 0},
            // quest 0, Find missing children!: the goblins of Moreno Cave and their orc
            {0, 130, 0},
            {1, 100, 0},
            {2, 101, 0},
            {3, 101, 0},
            {3, 130, 0},
            {4, 100, 1},
            {4, 101, 1},
            // quest 1, Abnormal symptoms: the worms poisoning the valley
            {40, 130, 1},
            {41, 140, 0},
            {42, 131, 0},
            {43, 330, 0},
            {44, 140, 1},
            {44, 330, 1},
            // wanted poster 10002: the earthworm
            {32, 130, 0},
            {33, 140, 0},
            {34, 140, 1},
            {34, 131, 0},
            // wanted poster 10000: the goblin chief
            {62, 100, 0},
            {63, 101, 1},
            {64, 100, 1},
            {64, 109, 0},
            // wanted poster 10001: the orc
            {72, 100, 1},
            {73, 110, 0},
            {74, 110, 1},
            {74, 101, 1},
            // side quest 1000: the earthworms of Grujia Cave
            {1002, 130, 1},
            {1003, 140, 0},
            {1004, 140, 1},
            {1004, 131, 1},
            // side quest 1001: pirates and the cave beast
            {1012, 170, 0},
            {1013, 140, 0},
            {1014, 170, 1},
            {1014, 140, 1},
            // side quest 1002: the goblins who stole the herb
            {1022, 100, 1},
            {1023, 101, 1},
            {1024, 109, 0},
            {1024, 100, 1},
            // side quest 1003: the lizardmen of the forest
            {1032, 120, 0},
            {1033, 130, 1},
            {1034, 120, 1},
            {1034, 330, 0},
            // side quest 1004: the tribute robbers of Goja Town
            {1042, 33, 0},
            {1043, 100, 1},
            {1044, 33, 1},
            {1044, 101, 1},
            // side quest 1005: the pirates holding the crew
            {1052, 170, 0},
            {1053, 101, 1},
            {1054, 170, 1},
            {1054, 130, 2},
            // side quest 1007: the slimes that took the wooden knife
            {1072, 130, 1},
            {1073, 100, 1},
            {1074, 131, 1},
            {1074, 101, 1},
            // quest 10, Traitor Bargle!: the traitor garrison of Iron-tooth Fortress
            {100, 30, 0},
            {101, 110, 1},
            {102, 31, 0},
            {103, 300, 0},
            {104, 31, 1},
            {104, 110, 1},
            // quest 11, Traitor Bargle! 2: Bargle's orcs in Grouta Cave
            {110, 310, 0},
            {111, 110, 1},
            {112, 131, 1},
            {113, 315, 0},
            {114, 110, 2},
            {114, 310, 1},
            // quest 12, Track the treasure: the riders guarding the treasure wagon
            {120, 101, 2},
            {121, 160, 0},
            {122, 200, 0},
            {123, 201, 0},
            {124, 160, 1},
            {124, 200, 1},
            // quest 13, Trap: false guards and disguised robbers
            {130, 33, 1},
            {131, 30, 1},
            {132, 300, 1},
            {133, 31, 1},
            {134, 33, 2},
            {134, 32, 1},
            // quest 14, Exodus: the lizardmen in Crash Hold
            {140, 120, 1},
            {141, 121, 0},
            {142, 320, 0},
            {143, 121, 1},
            {144, 122, 1},
            {144, 320, 1},
            // quest 15, Defeat the pirates: the pirates of West Port
            {150, 170, 1},
            {151, 201, 1},
            {152, 221, 0},
            {153, 170, 2},
            {154, 170, 2},
            {154, 221, 1},
            // quest 16, Attack the fortress: Bargle's golems in Britol Canyon
            {160, 180, 1},
            {161, 260, 0},
            {162, 200, 2},
            {163, 180, 2},
            {164, 180, 3},
            {164, 260, 1},
            // quest 17, The last chase: the riders and the Evil Mage at Patrol Port
            {170, 220, 1},
            {171, 221, 1},
            {172, 171, 1},
            {173, 320, 2},
            {174, 221, 2},
            {174, 350, 0},
            // quest 18, Rescue the Prince!: Bargle in the depths of Skull Cave
            {180, 330, 2},
            {181, 340, 1},
            {182, 122, 3},
            {183, 315, 2},
            {184, 350, 1},
            {184, 340, 2},
            // daily: golems whose stone hearts wear weapons down
            {190, 180, 1},
            {191, 180, 2},
            {192, 181, 1},
            {193, 180, 3},
            {194, 181, 2},
            {194, 180, 3},
            // daily: persistent slimes that regenerate
            {195, 131, 1},
            {196, 330, 1},
            {197, 131, 2},
            {198, 330, 2},
            {199, 131, 3},
            {199, 330, 3},
            // daily: trickster goblins that shuffle the deck
            {200, 109, 1},
            {201, 100, 2},
            {202, 109, 2},
            {203, 101, 2},
            {204, 109, 3},
            {204, 201, 1},
            // earlier stages of dungeons that once had five stages, and of the cut side
            // quest 1006; these stage ids have no TB_STAGE row and are never reached
            {30, 130, 0},
            {31, 140, 0},
            {60, 100, 0},
            {61, 101, 0},
            {70, 100, 0},
            {71, 110, 0},
            {1000, 130, 0},
            {1001, 140, 0},
            {1010, 130, 0},
            {1011, 170, 0},
            {1020, 100, 0},
            {1021, 101, 0},
            {1030, 120, 0},
            {1031, 130, 0},
            {1040, 33, 0},
            {1041, 100, 0},
            {1050, 170, 0},
            {1051, 101, 0},
            {1070, 130, 0},
            {1071, 100, 0},
            {1063, 130, 1},
            {1064, 131, 1},
        });
    return table;
}
// clang-format on
