#include "db/seed/SeedRows.h"

// Stage types: the background folder of a stage (cave, city, field, forest,
// dungeon). Events 1 and 7 occur only in caves.
// clang-format off
const SeedTable& seed::TB_STAGE_TYPE() {
    static const SeedTable table("TB_STAGE_TYPE",
        {"ID", "NAME", "PATH_IMG"},
        {
            {0, "동굴", "dungeon/type/cave/"},
            {1, "시가지", "dungeon/type/city/"},
            {2, "들판", "dungeon/type/field/"},
            {3, "숲", "dungeon/type/forest/"},
            {4, "지하감옥", "dungeon/type/dungeon/"},
        });
    return table;
}
// clang-format on
