#include "db/seed/SeedRows.h"

// Passives fired by a battle event (TRIGGER 21 meeting an enemy, 22 meeting
// the boss, 35 end of an exchange, 41 being attacked). None applies a status
// effect, so every effect column is 0.
// - powerful initiative, initiative trenchant: take a share of the opponent's
//   current HP (target and sample the opponent's HP, multiply, minus).
// - Super Regeneration: the wearer heals 3 at every turn end.
// - weapon break: wears the attacker's weapons by 1 or 2 when it hits.
// - suffle (7474): shuffles the adventurer's card row; the id selects it.
// clang-format off
const SeedTable& seed::TB_GEAR_PASSIVE_TRIGGER() {
    static const SeedTable table("TB_GEAR_PASSIVE_TRIGGER",
        {"ID", "NAME", "TRIGGER", "NORMAL_STAT", "TARGET_STAT", "TARGET_SELECTOR", "SAMPLE_STAT",
         "SAMPLE_SELECTOR", "STAT_TYPE", "MINUS", "EFFECT_TYPE", "EFFECT_STAT", "TURN", "EFFECT_SELECTOR",
         "EFFECT_SAMPLE", "EFFECT_SAMPLE_SELECTOR", "EFFECT_STAT_TYPE", "GEAR_ID"},
        {
            {0, "powerful initiative", 21, 0.2, 10, 1, 10, 1, 1, 1, 0, 0.0, 0, 0, 0, 0, 0, 17},
            {1, "initiative trenchant", 22, 0.3, 10, 1, 10, 1, 1, 1, 0, 0.0, 0, 0, 0, 0, 0, 16},
            {2, "Super Regeneration", 35, 3.0, 10, 0, 0, 0, 0, 0, 0, 0.0, 0, 0, 0, 0, 0, 50},
            {3, "weapon break", 41, 1.0, 21, 1, 0, 0, 0, 1, 0, 0.0, 0, 0, 0, 0, 0, 24},
            {4, "weapon break", 41, 2.0, 21, 1, 0, 0, 0, 1, 0, 0.0, 0, 0, 0, 0, 0, 25},
            {7474, "suffle", 35, 0.0, 0, 0, 0, 0, 0, 0, 0, 0.0, 0, 0, 0, 0, 0, 51},
        });
    return table;
}
// clang-format on
