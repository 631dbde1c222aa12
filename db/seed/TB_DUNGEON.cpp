/*
 * Builds the dungeon rows once, on the first call, and hands the same read-only table to every
 * later caller. A place can stand in several rows: the quest rows mostly repeat the name, image
 * folder and position of a map place under an id of their own, so Garna Cave is 10, 110, 210 and
 * 310 at (110, 1487). Nothing in the code ties these copies together, so moving or renaming a
 * place means editing each of them. Every row has FIELD_ID 0, the id of the one row in
 * TB_FIELDMAP.
 */
#include "db/seed/SeedRows.h"

// Every dungeon marker of field map 0.
// clang-format off
const SeedTable& seed::TB_DUNGEON() {
    // A row is matched to the columns by position alone, so each needs seven values in this order;
    // swapping POS_X and POS_Y would still give a well-formed row and pass findMisshapenRow. Texts
    // are written unescaped, because toSql doubles the quotes: row 0 becomes (0, 'King''s Hold',
    // 'dungeon/city_kings/', 228, 306, 0, 0). They must stay string literals, since a SeedValue
    // keeps just the pointer and the table outlives this call.
    static const SeedTable table("TB_DUNGEON",
        {"ID", "NAME", "PATH_IMG", "POS_X", "POS_Y", "HIDDEN", "FIELD_ID"},
        {
            // places of the field map; 8, 11, 12, 16 and 19 have stages
            {0, "King's Hold", "dungeon/city_kings/", 228, 306, 0, 0},
            {1, "Goja Town", "dungeon/town_goja/", 238, 881, 0, 0},
            {2, "Iron-tooth Fortress", "dungeon/tower_iron/", 721, 508, 0, 0},
            {3, "Forest of Druids", "dungeon/forest_druid/", 454, 450, 0, 0},
            {4, "Grouta Cave", "dungeon/cave_grouta/", 587, 626, 0, 0},
            {5, "Dragon Cave", "dungeon/cave_dragon/", 576, 1566, 0, 0},
            {6, "Bavarian Borough", "dungeon/town_baba/", 99, 764, 0, 0},
            {7, "Britol Canyon", "dungeon/canyon_britol/", 201, 604, 0, 0},
            {8, "Wesnia Cave", "dungeon/cave_wesnia/", 156, 1235, 0, 0},
            {9, "Moreno Village", "dungeon/town_moreno/", 883, 827, 0, 0},
            {10, "Garna Cave", "dungeon/cave_garna/", 110, 1487, 0, 0},
            {11, "Western Foothill", "dungeon/hill_west/", 206, 1054, 0, 0},
            {12, "Moreno Cave", "dungeon/cave_moreno/", 671, 776, 0, 0},
            {14, "Ghost Town", "dungeon/town_ghost/", 937, 1060, 0, 0},
            {15, "West Port", "dungeon/port_west/", 182, 1638, 0, 0},
            {16, "Goblin Fortress", "dungeon/fortress_goblin/", 330, 1358, 0, 0},
            {17, "Crash Hold", "dungeon/city_crash/", 430, 1049, 0, 0},
            {18, "Green-eagle City", "dungeon/city_green/", 707, 965, 0, 0},
            {19, "Skull Cave", "dungeon/cave_skull/", 821, 1244, 0, 0},
            {20, "Grujia Cave", "dungeon/cave_grujia/", 585, 1389, 0, 0},
            {21, "Patrol Port", "dungeon/port_patrol/", 553, 1195, 0, 0},
            {22, "Great Wall", "dungeon/fortress_big_out/", 994, 1510, 0, 0},
            {23, "Blue-cairn City", "dungeon/city_blue/", 429, 724, 0, 0},
            // side-quest dungeons (a map place's name and position)
            {101, "Goja Town", "dungeon/town_goja/", 238, 881, 0, 0},
            {103, "Forest of Druids", "dungeon/forest_druid/", 454, 450, 0, 0},
            {110, "Garna Cave", "dungeon/cave_garna/", 110, 1487, 0, 0},
            {120, "Grujia Cave", "dungeon/cave_grujia/", 585, 1389, 0, 0},
            {210, "Garna Cave", "dungeon/cave_garna/", 110, 1487, 0, 0},
            {220, "Grujia Cave", "dungeon/cave_grujia/", 585, 1389, 0, 0},
            {310, "Garna Cave", "dungeon/cave_garna/", 110, 1487, 0, 0},
            // the infinity tower entry
            {999, "Tower of Ordeal", "dungeon/tower_infinity/", 920, 540, 0, 0},
            // main-quest dungeons
            {1000, "Iron-tooth Fortress", "dungeon/tower_iron/", 721, 508, 0, 0},
            {1001, "Grouta Cave", "dungeon/cave_grouta/", 587, 626, 0, 0},
            {1002, "Keystone hill", "dungeon/hill_west/", 420, 1150, 0, 0},  // clear of Western Foothill (11)
            {1003, "Blue-cairn City", "dungeon/city_blue/", 429, 724, 0, 0},
            {1004, "Crash Hold", "dungeon/city_crash/", 430, 1049, 0, 0},
            {1005, "West Port", "dungeon/port_west/", 182, 1638, 0, 0},
            {1006, "Britol Canyon", "dungeon/canyon_britol/", 201, 604, 0, 0},
            {1007, "Patrol Port", "dungeon/port_patrol/", 553, 1195, 0, 0},
            {1008, "Skull Cave", "dungeon/cave_skull/", 821, 1244, 0, 0},
            // daily dungeons
            {5000, "GOLEM DUNGEON", "dungeon/daily_dungeon/", 862, 1703, 0, 0},
            {5001, "PRESISTENT SLIME DUNGEON", "dungeon/daily_dungeon/", 862, 1703, 0, 0},
            {5002, "TRICKSTER GOBLIN DUNGEON", "dungeon/daily_dungeon/", 862, 1703, 0, 0},
            // the guide quest's dungeon
            {19721121, "SLIME DUNGEON", "dungeon/cave_grouta/", 671, 776, 0, 0},
        });
    // The reference stays valid after the return because the table is a static local, which lives
    // until the program exits; without static it would dangle.
    return table;
}
// clang-format on
