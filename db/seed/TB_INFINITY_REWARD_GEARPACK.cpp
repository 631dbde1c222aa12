#include "db/seed/SeedRows.h"

// The infinity tower's rewards: gear packs per block.
// clang-format off
const SeedTable& seed::TB_INFINITY_REWARD_GEARPACK() {
    static const SeedTable table("TB_INFINITY_REWARD_GEARPACK",
        {"FLOOR", "GEARPACK_ID", "COUNT"},
        {
            {1, 0, 1},
            {2, 0, 1},
            {3, 0, 2},
            {4, 1, 1},
        });
    return table;
}
// clang-format on
