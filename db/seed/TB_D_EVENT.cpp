#include "db/seed/SeedRows.h"

// Dungeon events. TYPE: 0 drops a hand card, 1 obstacle, 2 trap, 3 heal,
// 4 treasure. THROWABLE_ID is the tool card that deals with the event;
// STAGE_TYPE_ID limits an event to one stage type (0 cave), null: any.
// clang-format off
const SeedTable& seed::TB_D_EVENT() {
    static const SeedTable table("TB_D_EVENT",
        {"ID", "NAME", "TYPE", "STAT", "THROWABLE_ID", "STAGE_TYPE_ID"},
        {
            {0, "Sink hole", 0, 0, kNull, kNull},
            {1, "Blocked entrance", 1, 1, 3000, 0},
            {2, "Wolf Trap", 2, 5, kNull, kNull},
            {3, "Pocket", 4, 1, kNull, kNull},
            {4, "Locked Chest", 4, 2, 3002, kNull},
            {5, "Holy Grail", 3, 2, 3003, kNull},
            {6, "Broken jar", 4, 1, kNull, kNull},
            {7, "Giant spider web", 1, 1, 3001, 0},
        });
    return table;
}
// clang-format on
