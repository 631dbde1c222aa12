#include "db/seed/SeedRows.h"

// The infinity tower blocks (of five floors) that pay a reward.
// clang-format off
const SeedTable& seed::TB_INFINITY_REWARD_PACKAGE() {
    static const SeedTable table("TB_INFINITY_REWARD_PACKAGE",
        {"FLOOR"},
        {
            {1},
            {2},
            {3},
            {4},
        });
    return table;
}
// clang-format on
