#include "db/seed/SeedRows.h"

// The stages of every dungeon, numbered consecutively within a dungeon, so that
// a stage id modulo 5 is its place in a five-stage dungeon (the last one ends in 4).
// FLOOR is the number of floors (five rooms each); the boss, when there is one,
// waits in the last room; CARDPACK_ID is the first-clear reward (5004, the daily
// dungeons 5001); TYPE_ID picks the background (0 cave, 1 city, 2 field, 4 dungeon).
// clang-format off
const SeedTable& seed::TB_STAGE() {
    static const SeedTable table("TB_STAGE",
        {"ID", "NAME", "FLOOR", "BOSS_ID", "BOSS_LEVEL", "CARDPACK_ID", "TYPE_ID", "DUNGEON_ID"},
        {
            // the guide quest: the slimes under the quarry
            {19721121, "SLIME DUNGEON 1", 1, 131, 0, 5004, 0, 19721121},
            // quest 0, Find missing children!: the goblins of Moreno Cave and their orc
            {0, "Moreno Cave 1", 3, kNull, 0, 5004, 0, 12},
            {1, "Moreno Cave 2", 3, kNull, 0, 5004, 0, 12},
            {2, "Moreno Cave 3", 3, 100, 0, 5004, 0, 12},
            {3, "Moreno Cave 4", 4, kNull, 0, 5004, 0, 12},
            {4, "Moreno Cave 5", 5, 110, 1, 5004, 0, 12},
            // quest 1, Abnormal symptoms: the worms poisoning the valley
            {40, "Skull Cave 1", 3, kNull, 0, 5004, 0, 19},
            {41, "Skull Cave 2", 3, kNull, 0, 5004, 0, 19},
            {42, "Skull Cave 3", 3, 140, 1, 5004, 0, 19},
            {43, "Skull Cave 4", 4, kNull, 0, 5004, 0, 19},
            {44, "Skull Cave 5", 5, 340, 1, 5004, 0, 19},
            // wanted poster 10002: the earthworm
            {32, "Wesnia Cave 1", 3, kNull, 0, 5004, 0, 8},
            {33, "Wesnia Cave 2", 3, kNull, 0, 5004, 0, 8},
            {34, "Wesnia Cave 3", 3, 140, 2, 5004, 0, 8},
            // wanted poster 10000: the goblin chief
            {62, "Goblin Fortress 1", 3, kNull, 0, 5004, 4, 16},
            {63, "Goblin Fortress 2", 3, kNull, 0, 5004, 4, 16},
            {64, "Goblin Fortress 3", 3, 100, 2, 5004, 4, 16},
            // wanted poster 10001: the orc
            {72, "Western Foothill 1", 3, kNull, 0, 5004, 2, 11},
            {73, "Western Foothill 2", 3, kNull, 0, 5004, 2, 11},
            {74, "Western Foothill 3", 3, 110, 2, 5004, 2, 11},
            // side quest 1000: the earthworms of Grujia Cave
            {1002, "Grujia Cave 1", 3, kNull, 0, 5004, 0, 120},
            {1003, "Grujia Cave 2", 3, kNull, 0, 5004, 0, 120},
            {1004, "Grujia Cave 3", 3, 140, 1, 5004, 0, 120},
            // side quest 1001: pirates and the cave beast
            {1012, "Garna Cave 1", 3, kNull, 0, 5004, 0, 110},
            {1013, "Garna Cave 2", 3, kNull, 0, 5004, 0, 110},
            {1014, "Garna Cave 3", 3, 171, 0, 5004, 0, 110},
            // side quest 1002: the goblins who stole the herb
            {1022, "Grujia Cave 1", 3, kNull, 0, 5004, 0, 220},
            {1023, "Grujia Cave 2", 3, kNull, 0, 5004, 0, 220},
            {1024, "Grujia Cave 3", 3, 109, 1, 5004, 0, 220},
            // side quest 1003: the lizardmen of the forest
            {1032, "Forest of Druids 1", 3, kNull, 0, 5004, 2, 103},
            {1033, "Forest of Druids 2", 3, kNull, 0, 5004, 2, 103},
            {1034, "Forest of Druids 3", 3, 121, 1, 5004, 2, 103},
            // side quest 1004: the tribute robbers of Goja Town
            {1042, "Goja Town 1", 3, kNull, 0, 5004, 1, 101},
            {1043, "Goja Town 2", 3, kNull, 0, 5004, 1, 101},
            {1044, "Goja Town 3", 3, 160, 1, 5004, 1, 101},
            // side quest 1005: the pirates holding the crew
            {1052, "Garna Cave 1", 3, kNull, 0, 5004, 0, 210},
            {1053, "Garna Cave 2", 3, kNull, 0, 5004, 0, 210},
            {1054, "Garna Cave 3", 3, 171, 1, 5004, 0, 210},
            // side quest 1007: the slimes that took the wooden knife
            {1072, "Garna Cave 1", 3, kNull, 0, 5004, 0, 310},
            {1073, "Garna Cave 2", 3, kNull, 0, 5004, 0, 310},
            {1074, "Garna Cave 3", 3, 100, 1, 5004, 0, 310},
            // quest 10, Traitor Bargle!: the traitor garrison of Iron-tooth Fortress
            {100, "Iron-tooth Fortress 1", 3, kNull, 0, 5004, 4, 1000},
            {101, "Iron-tooth Fortress 2", 3, kNull, 0, 5004, 4, 1000},
            {102, "Iron-tooth Fortress 3", 3, 30, 1, 5004, 4, 1000},
            {103, "Iron-tooth Fortress 4", 4, kNull, 0, 5004, 4, 1000},
            {104, "Iron-tooth Fortress 5", 5, 32, 1, 5004, 4, 1000},
            // quest 11, Traitor Bargle! 2: Bargle's orcs in Grouta Cave
            {110, "Grouta Cave 1", 3, kNull, 0, 5004, 0, 1001},
            {111, "Grouta Cave 2", 3, kNull, 0, 5004, 0, 1001},
            {112, "Grouta Cave 3", 3, kNull, 0, 5004, 0, 1001},
            {113, "Grouta Cave 4", 4, kNull, 0, 5004, 0, 1001},
            {114, "Grouta Cave 5", 5, 315, 1, 5004, 0, 1001},
            // quest 12, Track the treasure: the riders guarding the treasure wagon
            {120, "Keystone hill 1", 3, kNull, 0, 5004, 2, 1002},
            {121, "Keystone hill 2", 3, kNull, 0, 5004, 2, 1002},
            {122, "Keystone hill 3", 3, 160, 1, 5004, 2, 1002},
            {123, "Keystone hill 4", 4, kNull, 0, 5004, 2, 1002},
            {124, "Keystone hill 5", 5, 260, 1, 5004, 2, 1002},
            // quest 13, Trap: false guards and disguised robbers
            {130, "Blue-cairn City 1", 3, kNull, 0, 5004, 1, 1003},
            {131, "Blue-cairn City 2", 3, kNull, 0, 5004, 1, 1003},
            {132, "Blue-cairn City 3", 3, kNull, 0, 5004, 1, 1003},
            {133, "Blue-cairn City 4", 4, kNull, 0, 5004, 1, 1003},
            {134, "Blue-cairn City 5", 5, 33, 2, 5004, 1, 1003},
            // quest 14, Exodus: the lizardmen in Crash Hold
            {140, "Crash Hold 1", 3, kNull, 0, 5004, 1, 1004},
            {141, "Crash Hold 2", 3, kNull, 0, 5004, 1, 1004},
            {142, "Crash Hold 3", 3, 120, 2, 5004, 1, 1004},
            {143, "Crash Hold 4", 4, kNull, 0, 5004, 1, 1004},
            {144, "Crash Hold 5", 5, 122, 2, 5004, 1, 1004},
            // quest 15, Defeat the pirates: the pirates of West Port
            {150, "West Port 1", 3, kNull, 0, 5004, 2, 1005},
            {151, "West Port 2", 3, kNull, 0, 5004, 2, 1005},
            {152, "West Port 3", 3, kNull, 0, 5004, 2, 1005},
            {153, "West Port 4", 4, kNull, 0, 5004, 2, 1005},
            {154, "West Port 5", 5, 171, 2, 5004, 2, 1005},
            // quest 16, Attack the fortress: Bargle's golems in Britol Canyon
            {160, "Britol Canyon 1", 3, kNull, 0, 5004, 2, 1006},
            {161, "Britol Canyon 2", 3, kNull, 0, 5004, 2, 1006},
            {162, "Britol Canyon 3", 3, 180, 2, 5004, 2, 1006},
            {163, "Britol Canyon 4", 4, kNull, 0, 5004, 2, 1006},
            {164, "Britol Canyon 5", 5, 181, 2, 5004, 2, 1006},
            // quest 17, The last chase: the riders and the Evil Mage at Patrol Port
            {170, "Patrol Port 1", 3, kNull, 0, 5004, 2, 1007},
            {171, "Patrol Port 2", 3, kNull, 0, 5004, 2, 1007},
            {172, "Patrol Port 3", 3, 220, 2, 5004, 2, 1007},
            {173, "Patrol Port 4", 4, kNull, 0, 5004, 2, 1007},
            {174, "Patrol Port 5", 5, 350, 2, 5004, 2, 1007},
            // quest 18, Rescue the Prince!: Bargle in the depths of Skull Cave
            {180, "Skull Cave 1", 3, kNull, 0, 5004, 0, 1008},
            {181, "Skull Cave 2", 3, kNull, 0, 5004, 0, 1008},
            {182, "Skull Cave 3", 3, 340, 2, 5004, 0, 1008},
            {183, "Skull Cave 4", 4, kNull, 0, 5004, 0, 1008},
            {184, "Skull Cave 5", 5, 892, 2, 5004, 0, 1008},
            // daily: golems whose stone hearts wear weapons down
            {190, "GOLEM DUNGEON 1", 3, kNull, 0, 5001, 4, 5000},
            {191, "GOLEM DUNGEON 2", 3, kNull, 0, 5001, 4, 5000},
            {192, "GOLEM DUNGEON 3", 3, 180, 2, 5001, 4, 5000},
            {193, "GOLEM DUNGEON 4", 4, kNull, 0, 5001, 4, 5000},
            {194, "GOLEM DUNGEON 5", 5, 181, 2, 5001, 4, 5000},
            // daily: persistent slimes that regenerate
            {195, "PRESISTENT SLIME DUNGEON 1", 3, kNull, 0, 5001, 4, 5001},
            {196, "PRESISTENT SLIME DUNGEON 2", 3, kNull, 0, 5001, 4, 5001},
            {197, "PRESISTENT SLIME DUNGEON 3", 3, 131, 1, 5001, 4, 5001},
            {198, "PRESISTENT SLIME DUNGEON 4", 4, kNull, 0, 5001, 4, 5001},
            {199, "PRESISTENT SLIME DUNGEON 5", 5, 131, 2, 5001, 4, 5001},
            // daily: trickster goblins that shuffle the deck
            {200, "TRICKSTER GOBLIN DUNGEON 1", 3, kNull, 0, 5001, 4, 5002},
            {201, "TRICKSTER GOBLIN DUNGEON 2", 3, kNull, 0, 5001, 4, 5002},
            {202, "TRICKSTER GOBLIN DUNGEON 3", 3, 109, 1, 5001, 4, 5002},
            {203, "TRICKSTER GOBLIN DUNGEON 4", 4, kNull, 0, 5001, 4, 5002},
            {204, "TRICKSTER GOBLIN DUNGEON 5", 5, 109, 2, 5001, 4, 5002},
        });
    return table;
}
// clang-format on
