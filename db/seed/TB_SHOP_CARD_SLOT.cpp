#include "db/seed/SeedRows.h"

// The starting save: three empty slots of the shop's card shelf, filled by the first restock.
// clang-format off
const SeedTable& seed::TB_SHOP_CARD_SLOT() {
    static const SeedTable table("TB_SHOP_CARD_SLOT",
        {"ID", "CARD_ID", "QUANTITY", "COST", "SHOP_ID"},
        {
            {0, kNull, 0, 0, 0},
            {1, kNull, 0, 0, 0},
            {2, kNull, 0, 0, 0},
        });
    return table;
}
// clang-format on
