/*
 * Maps weekdays to three recurring dungeons, whose DUNGEON_ID values 5000 to 5002 are rows of the
 * dungeon table. A dungeon open on several days has its title, summary and path repeated in each
 * row, so a text change must be made in all of them.
 */
#include "db/seed/SeedRows.h"

// One daily dungeon per weekday (DAY 0 is Sunday). SUMMARY is the rule shown
// on the quest screen's daily tab, two lines.
// clang-format off
const SeedTable& seed::TB_DAILY_DUNGEON() {
    // ID is not the weekday: row 0 is for DAY 5. The days 0 to 6 each occur once, which a new or
    // moved row must preserve.
    static const SeedTable table("TB_DAILY_DUNGEON",
        {"ID", "TITLE", "SUMMARY", "PATH", "DUNGEON_ID", "DAY"},
        {
            {0, "GOLEM DUNGEON", "every time a blow hits\nThe durability of the weapons is declining.", "daily_dungeon/golem_dungeon/", 5000, 5},
            {1, "GOLEM DUNGEON", "every time a blow hits\nThe durability of the weapons is declining.", "daily_dungeon/golem_dungeon/", 5000, 6},
            {2, "PRESISTENT SLIME DUNGEON", "Monsters recover 10 times each time.\nYou have to kill him with one blow.", "daily_dungeon/slime_dungeon/", 5001, 2},
            {3, "PRESISTENT SLIME DUNGEON", "Monsters recover 10 times each time.\nYou have to kill him with one blow.", "daily_dungeon/slime_dungeon/", 5001, 3},
            {4, "TRICKSTER GOBLIN DUNGEON", "Every Time a monster strikes,\nShuffle the deck.", "daily_dungeon/goblin_dungeon/", 5002, 0},
            {5, "TRICKSTER GOBLIN DUNGEON", "Every Time a monster strikes,\nShuffle the deck.", "daily_dungeon/goblin_dungeon/", 5002, 1},
            {6, "TRICKSTER GOBLIN DUNGEON", "Every Time a monster strikes,\nShuffle the deck.", "daily_dungeon/goblin_dungeon/", 5002, 4},
        });
    return table;
}
// clang-format on
