#include "db/seed/SeedRows.h"

// The starting save: the shop, due to restock both sides at once.
// clang-format off
const SeedTable& seed::TB_SHOP() {
    static const SeedTable table("TB_SHOP",
        {"ID", "RELOAD_TIME_CARD", "RELOAD_TIME_GEAR", "ACCOUNT_ID"},
        {
            {0, 0, 0, "guest"},
        });
    return table;
}
// clang-format on
