#include "db/seed/SeedRows.h"

// The starting save: each character wears its first set (head, shoulder,
// body), and one Mercenary's Shoulder lies in the bag (EQUIP_CHARACTER null).
// clang-format off
const SeedTable& seed::TB_GEAR_INVENTORY() {
    static const SeedTable table("TB_GEAR_INVENTORY",
        {"ID", "GEAR_ID", "EQUIP_CHARACTER", "ACCOUNT_ID"},
        {
            {0, 0, 0, "guest"},
            {1, 1, 0, "guest"},
            {2, 2, 0, "guest"},
            {3, 4, kNull, "guest"},
            {4, 26, 1, "guest"},
            {5, 27, 1, "guest"},
            {6, 28, 1, "guest"},
            {7, 35, 2, "guest"},
            {8, 36, 2, "guest"},
            {9, 37, 2, "guest"},
        });
    return table;
}
// clang-format on
