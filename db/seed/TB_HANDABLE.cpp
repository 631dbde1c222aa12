#include "db/seed/SeedRows.h"

// The held part of every weapon, shield, wand, tool and food card; skills have none.
// clang-format off
const SeedTable& seed::TB_HANDABLE() {
    static const SeedTable table("TB_HANDABLE",
        {"ID", "PHY", "MGC", "TYPE", "HANDED"},
        {
            // weapons and the Shield (TYPE 1)
            {1000, 7, 0, 0, 0},
            {1001, 5, 0, 0, 0},
            {1002, 6, 0, 0, 0},
            {1003, 3, 0, 1, 0},
            {1004, 7, 0, 0, 0},
            {1005, 6, 0, 0, 0},
            // monster clubs
            {1006, 2, 0, 0, 0},
            {1007, 4, 0, 0, 0},
            {1008, 6, 0, 0, 0},
            {1009, 8, 0, 0, 0},
            {1010, 10, 0, 0, 0},
            {1011, 12, 0, 0, 0},
            // Assasin weapons
            {1050, 5, 0, 0, 0},
            {1051, 5, 0, 0, 0},
            {1052, 6, 0, 0, 0},
            {1053, 6, 0, 0, 0},
            {1054, 7, 0, 0, 0},
            // wands
            {1100, 0, 5, 0, 1},
            {1101, 0, 5, 0, 1},
            {1102, 0, 6, 0, 1},
            {1103, 0, 6, 0, 1},
            {1104, 1, 6, 0, 1},
            {1105, 0, 7, 0, 1},
            {1106, 0, 2, 0, 0},
            // tools (TYPE 3)
            {3000, 3, 0, 3, 0},
            {3001, 0, 2, 3, 0},
            {3002, 0, 0, 3, 0},
            {3003, 0, 0, 3, 0},
            // food (TYPE 2)
            {4000, 10, 0, 2, 0},
            {4001, 10, 0, 2, 0},
            {4002, 10, 0, 2, 0},
            {4003, 15, 0, 2, 0},
            {4004, 10, 0, 2, 0},
        });
    return table;
}
// clang-format on
