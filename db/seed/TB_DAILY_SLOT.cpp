#include "db/seed/SeedRows.h"

// The starting save: no daily dungeon drawn yet, and a date that no day
// matches, so the first check draws one.
// clang-format off
const SeedTable& seed::TB_DAILY_SLOT() {
    static const SeedTable table("TB_DAILY_SLOT",
        {"ID", "DUNGEON_ID", "YEAR", "MONTH", "DAY"},
        {
            {0, kNull, 0, 0, 0},
        });
    return table;
}
// clang-format on
