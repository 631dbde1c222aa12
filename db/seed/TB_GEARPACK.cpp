#include "db/seed/SeedRows.h"

// Gear packs: the id fixes how many pieces a pack holds (0: one, 1: three, 2: five).
// clang-format off
const SeedTable& seed::TB_GEARPACK() {
    static const SeedTable table("TB_GEARPACK",
        {"ID"},
        {
            {0},
            {1},
            {2},
        });
    return table;
}
// clang-format on
