#include "db/seed/SeedRows.h"

// The cards a monster of a level holds: the first goes to its left hand, the
// second to its right. Level 0 monsters fight bare-handed. GATCHA is the chance
// that the monster drops the card.
// clang-format off
const SeedTable& seed::TB_MONSTER_WEAPON() {
    static const SeedTable table("TB_MONSTER_WEAPON",
        {"BASE_ID", "LEVEL", "CARD_ID", "GATCHA"},
        {
            // Amored Goblin: clubs, and at higher levels a second weapon that it may drop
            {100, 1, 1006, 0.0},
            {100, 2, 1007, 0.0},
            {100, 3, 1007, 0.0},
            {100, 3, 1001, 0.2},
            {100, 4, 1008, 0.0},
            {100, 4, 1002, 0.2},
            {100, 5, 1009, 0.0},
            {100, 5, 1002, 0.2},
            {100, 6, 1010, 0.0},
            {100, 6, 1004, 0.2},
            // Goblin Archer
            {101, 1, 1006, 0.0},
            {101, 2, 1007, 0.0},
            {101, 3, 1008, 0.0},
            {101, 4, 1009, 0.0},
            {101, 5, 1010, 0.0},
            {101, 6, 1011, 0.0},
            // Orc
            {110, 1, 1007, 0.0},
            {110, 2, 1008, 0.0},
            {110, 3, 1009, 0.0},
            {110, 4, 1010, 0.0},
            {110, 5, 1011, 0.0},
            {110, 6, 1011, 0.0},
            // lizardmen
            {120, 1, 1006, 0.0},
            {120, 2, 1007, 0.0},
            {120, 3, 1008, 0.0},
            {120, 4, 1009, 0.0},
            {121, 1, 1007, 0.0},
            {121, 2, 1008, 0.0},
            {121, 3, 1009, 0.0},
            {122, 1, 1008, 0.0},
            {122, 2, 1009, 0.0},
            {122, 3, 1010, 0.0},
            // Bargle's soldiers and robbers (the armoured soldier fights with his own blade)
            {30, 1, 1006, 0.0},
            {31, 1, 1006, 0.0},
            {33, 1, 1007, 0.0},
            {33, 2, 1008, 0.0},
            // pirates
            {170, 1, 1007, 0.0},
            {170, 2, 1008, 0.0},
            {171, 1, 1008, 0.0},
            {171, 2, 1009, 0.0},
            // riders and fast lizardmen
            {160, 1, 1007, 0.0},
            {200, 1, 1006, 0.0},
            {200, 2, 1007, 0.0},
            {220, 2, 1007, 0.0},
            {221, 1, 1007, 0.0},
            {221, 2, 1008, 0.0},
            // casters carry the crude wand
            {350, 1, 1106, 0.0},
            {350, 2, 1106, 0.0},
            {315, 1, 1106, 0.0},
            {320, 1, 1106, 0.0},
            {310, 1, 1106, 0.0},
            // Bargle
            {892, 2, 1010, 0.0},
        });
    return table;
}
// clang-format on
