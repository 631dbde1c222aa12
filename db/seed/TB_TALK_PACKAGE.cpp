#include "db/seed/SeedRows.h"

// Talk packages: the main story (0-9), the side quests (1000-1007) and the
// guide quest. Package 10, the epilogue, has lines but no quest and no row.
// clang-format off
const SeedTable& seed::TB_TALK_PACKAGE() {
    static const SeedTable table("TB_TALK_PACKAGE",
        {"ID"},
        {
            {0},
            {1},
            {2},
            {3},
            {4},
            {5},
            {6},
            {7},
            {8},
            {9},
            {1000},
            {1001},
            {1002},
            {1003},
            {1004},
            {1005},
            {1006},
            {1007},
            {19721121},
        });
    return table;
}
// clang-format on
