#include "db/seed/SeedRows.h"

// The gear a monster of a level wears (head, body, up to three artifacts).
// GATCHA is the chance that the monster drops the piece.
// clang-format off
const SeedTable& seed::TB_MONSTER_GEAR() {
    static const SeedTable table("TB_MONSTER_GEAR",
        {"BASE_ID", "LEVEL", "GEAR_ID", "GATCHA"},
        {
            // goblins and orcs: HP artifacts from level 1, defence artifacts from level 3
            {100, 1, 110, 0.0},
            {100, 2, 111, 0.0},
            {100, 3, 112, 0.0},
            {100, 3, 100, 0.0},
            {100, 4, 113, 0.0},
            {100, 4, 100, 0.0},
            {100, 5, 114, 0.0},
            {100, 5, 101, 0.0},
            {100, 6, 114, 0.0},
            {100, 6, 102, 0.0},
            {101, 1, 110, 0.0},
            {101, 2, 111, 0.0},
            {101, 3, 112, 0.0},
            {101, 3, 100, 0.0},
            {101, 4, 113, 0.0},
            {101, 4, 100, 0.0},
            {101, 5, 114, 0.0},
            {101, 5, 101, 0.0},
            {101, 6, 114, 0.0},
            {101, 6, 102, 0.0},
            {110, 1, 110, 0.0},
            {110, 2, 111, 0.0},
            {110, 3, 112, 0.0},
            {110, 3, 100, 0.0},
            {110, 4, 113, 0.0},
            {110, 4, 100, 0.0},
            {110, 5, 114, 0.0},
            {110, 5, 101, 0.0},
            {110, 6, 114, 0.0},
            {110, 6, 102, 0.0},
            // golems: stone and iron hearts that wear down the weapons that strike them
            {180, 0, 24, 0.0},
            {180, 1, 24, 0.0},
            {180, 2, 24, 0.0},
            {180, 2, 110, 0.0},
            {180, 3, 25, 0.0},
            {180, 3, 111, 0.0},
            {180, 4, 25, 0.0},
            {180, 4, 112, 0.0},
            {181, 1, 25, 0.0},
            {181, 2, 25, 0.0},
            {181, 2, 112, 0.0},
            // slimes: rings they may drop; id 1006 is no gear (a card id) and never loads
            {130, 1, 1006, 0.05},
            {130, 2, 1006, 0.05},
            {130, 3, 11, 0.05},
            {130, 4, 11, 0.05},
            {130, 5, 103, 0.05},
            {131, 0, 1006, 0.05},
            {131, 1, 11, 0.05},
            {131, 2, 11, 0.05},
            {131, 3, 103, 0.05},
            {131, 3, 1006, 0.05},
            // the persistent slime regenerates (Cuo, Super Regeneration)
            {131, 1, 50, 0.0},
            {131, 2, 50, 0.0},
            {131, 3, 50, 0.0},
            // the trickster goblin's hat shuffles the deck at every turn end
            {109, 0, 51, 0.0},
            {109, 1, 51, 0.0},
            {109, 2, 51, 0.0},
            {109, 3, 51, 0.0},
            // earthworms
            {140, 2, 111, 0.0},
            {140, 3, 112, 0.0},
            {140, 4, 113, 0.0},
            {140, 4, 100, 0.0},
            {140, 5, 114, 0.0},
            {140, 5, 101, 0.0},
            // lizardmen
            {120, 2, 111, 0.0},
            {120, 3, 112, 0.0},
            {120, 4, 113, 0.0},
            {121, 2, 111, 0.0},
            {121, 3, 112, 0.0},
            {122, 1, 110, 0.0},
            {122, 2, 111, 0.0},
            {122, 3, 112, 0.0},
            // the Evil Mage
            {350, 1, 111, 0.0},
            {350, 2, 113, 0.0},
            {350, 2, 100, 0.0},
            // Bargle: the great worm's regeneration, an iron heart and an HP artifact
            {892, 2, 50, 0.0},
            {892, 2, 25, 0.0},
            {892, 2, 113, 0.0},
            // the magic earthworm of the last dungeon
            {340, 2, 50, 0.0},
        });
    return table;
}
// clang-format on
