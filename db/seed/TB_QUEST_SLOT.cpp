#include "db/seed/SeedRows.h"

// The starting save: the quest board. The main slot offers the guide quest;
// the side-quest slot and the two wanted slots are empty and due at once.
// clang-format off
const SeedTable& seed::TB_QUEST_SLOT() {
    static const SeedTable table("TB_QUEST_SLOT",
        {"ID", "QUEST_ID", "RELOAD_TIME", "SLOT_TYPE", "ACCOUNT_ID"},
        {
            {0, 19721121, 0, 0, "guest"},
            {1, kNull, 0, 1, "guest"},
            {2, kNull, 0, 2, "guest"},
            {3, kNull, 0, 2, "guest"},
        });
    return table;
}
// clang-format on
