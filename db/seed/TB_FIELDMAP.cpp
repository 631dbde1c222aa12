#include "db/seed/SeedRows.h"

// The one field map.
// clang-format off
const SeedTable& seed::TB_FIELDMAP() {
    static const SeedTable table("TB_FIELDMAP",
        {"ID", "PATH_IMG", "NAME"},
        {
            {0, "field/season_1/", "둠드 평원"},
        });
    return table;
}
// clang-format on
