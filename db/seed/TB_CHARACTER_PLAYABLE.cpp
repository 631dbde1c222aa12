#include "db/seed/SeedRows.h"

// The starting save: the three playable characters (Babarian, Assasin, Mage),
// each with the id of its base row.
// clang-format off
const SeedTable& seed::TB_CHARACTER_PLAYABLE() {
    static const SeedTable table("TB_CHARACTER_PLAYABLE",
        {"ID", "BASE_ID", "ACCOUNT_ID"},
        {
            {0, 0, "guest"},
            {1, 1, "guest"},
            {2, 2, "guest"},
        });
    return table;
}
// clang-format on
