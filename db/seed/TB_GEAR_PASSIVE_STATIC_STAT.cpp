#include "db/seed/SeedRows.h"

// Fixed stat bonuses of single gear pieces; each row has the id of its gear.
// NAME is the display label the value is appended to.
// clang-format off
const SeedTable& seed::TB_GEAR_PASSIVE_STATIC_STAT() {
    static const SeedTable table("TB_GEAR_PASSIVE_STATIC_STAT",
        {"ID", "NAME", "STAT", "SELECTOR", "GEAR_ID"},
        {
            // rings
            {9, "ATTACK + ", 4, 4, 9},
            {10, "M.ATTACK + ", 4, 5, 10},
            {11, "HP MAX + ", 10, 1, 11},
            // monster defence artifacts
            {100, "DEFENCE + ", 1, 2, 100},
            {101, "DEFENCE + ", 2, 2, 101},
            {102, "DEFENCE + ", 4, 2, 102},
            {103, "DEFENCE + ", 5, 2, 103},
            {104, "DEFENCE + ", 6, 2, 104},
            // monster HP artifacts
            {110, "HP MAX + ", 1, 1, 110},
            {111, "HP MAX + ", 2, 1, 111},
            {112, "HP MAX + ", 4, 1, 112},
            {113, "HP MAX + ", 5, 1, 113},
            {114, "HP MAX + ", 6, 1, 114},
        });
    return table;
}
// clang-format on
