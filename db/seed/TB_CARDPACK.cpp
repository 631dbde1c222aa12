#include "db/seed/SeedRows.h"

// Card packs by pack type: 0 weapon, 1 skill, 2 potion, 4 reward (the stages'
// clear reward), 5 all, 6 tool. There is no pack 5003.
// clang-format off
const SeedTable& seed::TB_CARDPACK() {
    static const SeedTable table("TB_CARDPACK",
        {"ID", "TYPE"},
        {
            {5000, 0},
            {5001, 1},
            {5002, 2},
            {5004, 4},
            {5005, 5},
            {5006, 6},
        });
    return table;
}
// clang-format on
