/*
 * Holds the harbour dialogue of package 6 and returns it as a read-only table that lives until the
 * program ends. The talk goes through four stages, marked by TIMING, and the offer is split over
 * two scenes, first the town and then the pub. Speakers are given by number alone, and narration
 * is an ordinary row spoken by character 6974 at position 1, so no separate row type is needed for
 * it. Nothing is passed in, so the content doesn't depend on the caller or on the state of the
 * game.
 */
#include "db/seed/SeedRows.h"

// Talk lines, chunk 6: package 6, Defeat the pirates (West Port).
// clang-format off
const SeedTable& seed::TB_TALK_6() {
    // The 31 rows use IDs 200 to 230 without a gap, split into 16, 2, 5 and 8 rows for TIMING 0,
    // 1, 16 and 2. The background changes inside the first group: rows 200 to 208 show the town
    // and 209 to 215 the pub, so a line inserted near that border needs the picture of its own
    // side. ID and CHARACTER_ID are separate number ranges: character 170, who speaks in rows 226
    // and 228, has nothing to do with talk row 170 in chunk 5.
    static const SeedTable table("TB_TALK",
        {"ID", "TALK", "CHARACTER_ID", "SEL_POSITION", "BACKGROUND", "SEL_FACE", "PACKAGE_ID", "TIMING"},
        {
            // offered
            {200, "West Port smelled of salt, tar and fear. Black sails filled the harbour, and no honest ship dared to leave.", 6974, 1, "talk/bg_town.png", 0, 6, 0},
            {201, "Pirates. They took the docks a week ago. They say a gentleman in black pays them in royal gold.", 13, 2, "talk/bg_town.png", 0, 6, 0},
            {202, "Royal gold. So that's where the treasury went.", 6914, 0, "talk/bg_town.png", 0, 6, 0},
            {203, "If the pirates carry the Prince across the sea, we'll never see him again.", 6914, 0, "talk/bg_town.png", 0, 6, 0},
            {204, "The pirate captain held court in the old customs hall, and nobody who went in came out with his purse.", 6974, 1, "talk/bg_town.png", 0, 6, 0},
            {205, "I'm not going in for a purse.", 6914, 0, "talk/bg_town.png", 0, 6, 0},
            {206, "Oi! Landlubbers! The harbour's closed by order of the captain!", 22, 2, "talk/bg_town.png", 0, 6, 0},
            {207, "The harbour guard fled. Looks like I'm the only blade in West Port that still serves the crown.", 6914, 0, "talk/bg_town.png", 0, 6, 0},
            {208, "Then I'll take back the docks one pier at a time.", 6914, 0, "talk/bg_town.png", 0, 6, 0},
            {209, "If you're fighting the pirates, take this. I found it on a drunk one: a map of the docks.", 18, 2, "talk/bg_pub.png", 0, 6, 0},
            {210, "Thanks. Why are you helping me?", 6914, 0, "talk/bg_pub.png", 0, 6, 0},
            {211, "They drank for a week and never paid a single coin. That's reason enough.", 18, 2, "talk/bg_pub.png", 0, 6, 0},
            {212, "The map showed three piers, a warehouse and a customs hall marked with a skull.", 6974, 1, "talk/bg_pub.png", 0, 6, 0},
            {213, "Go. I will watch the ships. If any black sail leaves the harbour, I will see it.", 20, 2, "talk/bg_pub.png", 3, 6, 0},
            {214, "If one does, it'll be missing its captain.", 6914, 0, "talk/bg_pub.png", 0, 6, 0},
            {215, "The adventurer folded the map, checked the blade one last time and walked down to the docks.", 6974, 1, "talk/bg_pub.png", 0, 6, 0},
            // in progress
            {216, "No ship has left yet. The pirates seem to be waiting for something. Or someone.", 20, 2, "talk/bg_town.png", 3, 6, 1},
            {217, "Let them wait. I'm coming for them.", 6914, 0, "talk/bg_town.png", 0, 6, 1},
            // in battle: the last room of the stage ending in 4
            {218, "In the customs hall, the pirate captain sat on a throne of stolen chests, counting coins.", 6974, 1, "talk/bg_dungeon.png", 0, 6, 16},
            {219, "So you're the one who keeps breaking Bargle's toys. He said you might come.", 171, 2, "talk/bg_dungeon.png", 0, 6, 16},
            {220, "Where is the boy that Bargle brought here?", 6914, 0, "talk/bg_dungeon.png", 0, 6, 16},
            {221, "Gone by land. The old snake ran out of gold, so we wouldn't sail for him. Pity for you, you're still here.", 171, 2, "talk/bg_dungeon.png", 0, 6, 16},
            {222, "Pity for you. I'm still here too.", 6914, 0, "talk/bg_dungeon.png", 0, 6, 16},
            // complete, before the reward
            {223, "The captain is down and the docks are free. But the Prince never boarded a ship.", 6914, 0, "talk/bg_town.png", 0, 6, 2},
            {224, "Thank the old kings. Then he is still on this side of the sea.", 20, 2, "talk/bg_town.png", 3, 6, 2},
            {225, "The honest ships raised their sails again, and the whole harbour cheered.", 6974, 1, "talk/bg_town.png", 0, 6, 2},
            {226, "Mercy! I'll tell you everything. Bargle went up into Britol Canyon. He has a fortress there, with stone giants to guard it.", 170, 2, "talk/bg_town.png", 0, 6, 2},
            {227, "Stone giants?", 6914, 0, "talk/bg_town.png", 0, 6, 2},
            {228, "Golems. He made them himself out of the canyon rock. They don't sleep and they don't feel pain.", 170, 2, "talk/bg_town.png", 0, 6, 2},
            {229, "The old gentleman's face went grey. A fortress guarded by golems, in a canyon with only one road in.", 6974, 1, "talk/bg_town.png", 0, 6, 2},
            {230, "We will need more than luck for this. Rest, adventurer. Tomorrow we march on Britol Canyon.", 20, 2, "talk/bg_town.png", 3, 6, 2},
        });
    // The first call pays for building all the rows, and later calls cost little more than a check
    // that the static exists. Because the object is made on demand, a caller running during the
    // start-up of another source file still gets a complete table, which a namespace-scope object
    // would not guarantee.
    return table;
}
// clang-format on
