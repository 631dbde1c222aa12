#include "db/seed/SeedRows.h"

// The pool of random stat bonuses rolled onto a newly owned gear, by tier.
// SELECTOR: 1 max HP, 2 defence, 3 magic resistance, 4 attack, 5 magic,
// 6 speed, 77 every stat but speed. The ranges grow with the tier.
// clang-format off
const SeedTable& seed::TB_GEAR_PASSIVE_STAT() {
    static const SeedTable table("TB_GEAR_PASSIVE_STAT",
        {"ID", "TIER", "SELECTOR", "STAT_MIN", "STAT_MAX"},
        {
            // tier 5
            {0, 5, 1, 1, 5},
            {1, 5, 2, 1, 1},
            {2, 5, 3, 1, 1},
            {3, 5, 4, 1, 2},
            {4, 5, 5, 1, 2},
            // tier 4
            {10, 4, 1, 5, 8},
            {11, 4, 2, 1, 2},
            {12, 4, 3, 1, 2},
            {13, 4, 4, 2, 3},
            {14, 4, 5, 2, 3},
            // tier 3
            {20, 3, 1, 8, 10},
            {21, 3, 2, 2, 3},
            {22, 3, 3, 2, 3},
            {23, 3, 4, 3, 4},
            {24, 3, 5, 3, 4},
            {25, 3, 6, 1, 1},
            {26, 3, 77, 1, 1},
        });
    return table;
}
// clang-format on
