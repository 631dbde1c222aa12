#include "db/seed/SeedRows.h"

// Active turn skills, ready every 15 turns. TYPE: 0 shuffle the card row,
// 3 damage that ignores defence, 4 heal the wearer.
// clang-format off
const SeedTable& seed::TB_GEAR_ACTIVE() {
    static const SeedTable table("TB_GEAR_ACTIVE",
        {"ID", "NAME", "STAT", "TURN", "TYPE", "GEAR_ID"},
        {
            {0, "Shake", 0, 15, 0, 23},
            {1, "Pierce", 5, 15, 3, 15},
            {2, "Heal", 10, 15, 4, 13},
        });
    return table;
}
// clang-format on
