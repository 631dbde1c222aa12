#include "db/seed/SeedRows.h"

// The charms' pass skills: every 5 turns the charm overcomes one kind of
// dungeon event (TARGET_ID) without its usual cost.
// clang-format off
const SeedTable& seed::TB_GEAR_PASSIVE_PASS() {
    static const SeedTable table("TB_GEAR_PASSIVE_PASS",
        {"ID", "NAME", "TARGET_ID", "TURN", "GEAR_ID"},
        {
            {0, "DIGG KIT", 1, 5, 18},
            {1, "KEY KIT", 4, 5, 22},
            {2, "TORCH KIT", 7, 5, 20},
            {3, "HOLY KIT", 5, 5, 21},
        });
    return table;
}
// clang-format on
