#include "db/seed/SeedRows.h"

// Skill-up passives for the Babarian skills, by 1 (ids 0-5) and by 2 (6-11).
// No gear carries one yet (GEAR_ID is null on every row).
// clang-format off
const SeedTable& seed::TB_GEAR_PASSIVE_SKILLUP() {
    static const SeedTable table("TB_GEAR_PASSIVE_SKILLUP",
        {"ID", "NAME", "STAT", "SKILL_ID", "GEAR_ID"},
        {
            {0, "Powerful Blow", 1, 2000, kNull},
            {1, "Soul cutter", 1, 2001, kNull},
            {2, "Ironskin", 1, 2002, kNull},
            {3, "Bone break", 1, 2003, kNull},
            {4, "Weapon break", 1, 2004, kNull},
            {5, "War shout", 1, 2005, kNull},
            {6, "Powerful Blow", 2, 2000, kNull},
            {7, "Soul cutter", 2, 2001, kNull},
            {8, "Ironskin", 2, 2002, kNull},
            {9, "Bone break", 2, 2003, kNull},
            {10, "Weapon break", 2, 2004, kNull},
            {11, "War shout", 2, 2005, kNull},
        });
    return table;
}
// clang-format on
