#include "db/seed/SeedRows.h"

// The starting save: three empty slots of the shop's gear shelf, filled by the first restock.
// clang-format off
const SeedTable& seed::TB_SHOP_GEAR_SLOT() {
    static const SeedTable table("TB_SHOP_GEAR_SLOT",
        {"ID", "GEAR_ID", "QUANTITY", "COST", "SHOP_ID"},
        {
            {0, kNull, 0, 0, 0},
            {1, kNull, 0, 0, 0},
            {2, kNull, 0, 0, 0},
        });
    return table;
}
// clang-format on
