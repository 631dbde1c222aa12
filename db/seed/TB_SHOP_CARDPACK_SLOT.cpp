#include "db/seed/SeedRows.h"

// The starting save: one empty slot of the shop's card pack shelf, filled by the first restock.
// clang-format off
const SeedTable& seed::TB_SHOP_CARDPACK_SLOT() {
    static const SeedTable table("TB_SHOP_CARDPACK_SLOT",
        {"ID", "CARDPACK_ID", "QUANTITY", "COST", "SHOP_ID"},
        {
            {0, kNull, 0, 0, 0},
        });
    return table;
}
// clang-format on
