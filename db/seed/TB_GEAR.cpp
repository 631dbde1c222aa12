/*
 * Holds wearable gear for the players together with pieces meant for monsters, in one constant
 * table built on first use. Player sets come as three rows, head, shoulder and body, that share a
 * PATH, while artifacts stand alone. USABLE uses the same class bits as the TYPE column of the
 * character table. TAKE separates the two groups: the rows with the mon1 folder have 0 and the
 * others 1.
 */
#include "db/seed/SeedRows.h"

// Every piece of gear. TYPE 0 head, 1 shoulder, 2 body, 3 artifact; TIER 5 is the
// commonest and 3 the rarest; PATH is the picture folder under suit/.
// clang-format off
const SeedTable& seed::TB_GEAR() {
    // Five integers in a row follow NAME partly as look-alikes, so check the order: row 8 reads
    // STAT 2, TYPE 2, TIER 4, USABLE 1. Rings, charms and the Bag have USABLE 0, so a plain class
    // mask test would match nobody for them. Monster pieces are TIER 3 too, so a pick by tier
    // alone would include them; TAKE has to be checked as well.
    static const SeedTable table("TB_GEAR",
        {"ID", "NAME", "STAT", "TYPE", "TIER", "USABLE", "PATH", "TAKE", "ZORDER", "ERASE_DEFAULT"},
        {
            // three Babarian sets (head, shoulder, body)
            {0, "Leather Helm", 0, 0, 5, 1, "baba1", 1, 0, 0},
            {1, "Leather Shoulder", 0, 1, 5, 1, "baba1", 1, 1, 0},
            {2, "Leather Armor", 1, 2, 5, 1, "baba1", 1, 2, 0},
            {3, "Mercenary's Helm", 1, 0, 5, 1, "baba2", 1, 0, 0},
            {4, "Mercenary's Shoulder", 1, 1, 5, 1, "baba2", 1, 1, 0},
            {5, "Mercenary's Armor", 1, 2, 5, 1, "baba2", 1, 2, 0},
            {6, "Slayer's Helm", 1, 0, 4, 1, "baba3", 1, 0, 0},
            {7, "Slayer's Shoulder", 2, 1, 4, 1, "baba3", 1, 1, 0},
            {8, "Slayer's Armor", 2, 2, 4, 1, "baba3", 1, 2, 0},
            // rings
            {9, "Berserker's Ring", 0, 3, 4, 0, "ring1", 1, 0, 0},
            {10, "Magic Ring", 0, 3, 4, 0, "ring2", 1, 0, 0},
            {11, "Health Ring", 0, 3, 4, 0, "ring3", 1, 0, 0},
            {12, "Rich Ring", 0, 3, 4, 0, "ring4", 1, 0, 0},
            {13, "Sanctuary Ring", 0, 3, 3, 0, "ring5", 1, 0, 0},
            {14, "Count's Ring", 0, 3, 3, 0, "ring6", 1, 0, 0},
            {15, "Knight's Ring", 0, 3, 3, 0, "ring7", 1, 0, 0},
            {16, "Servant's Ring", 0, 3, 3, 0, "ring8", 1, 0, 0},
            {17, "Slayer's Ring", 0, 3, 3, 0, "ring9", 1, 0, 0},
            // charms
            {18, "Digg Charm", 0, 3, 5, 0, "charm_digg", 1, 0, 0},
            {19, "Gold Charm", 0, 3, 5, 0, "charm_gold", 1, 0, 0},
            {20, "Fire Charm", 0, 3, 5, 0, "charm_torch", 1, 0, 0},
            {21, "Holy Charm", 0, 3, 5, 0, "charm_water", 1, 0, 0},
            {22, "Key Charm", 0, 3, 5, 0, "charm_key", 1, 0, 0},
            // the Bag
            {23, "Bag", 0, 3, 3, 0, "bag", 1, 0, 0},
            // monster hearts
            {24, "Stone Heart", 3, 2, 3, 8, "mon1", 0, 0, 0},
            {25, "Iron Heart", 5, 2, 3, 8, "mon1", 0, 0, 0},
            // three Assasin sets
            {26, "Leather Mask", 0, 0, 5, 2, "assa1", 1, 0, 0},
            {27, "Leather Hood", 0, 1, 5, 2, "assa1", 1, 2, 1},
            {28, "Leather Suit", 0, 2, 5, 2, "assa1", 1, 1, 0},
            {29, "Mercenary's Mask", 0, 0, 5, 2, "assa2", 1, 0, 0},
            {30, "Mercenary's Shoulder", 1, 1, 5, 2, "assa2", 1, 2, 1},
            {31, "Mercenary's jacket", 0, 2, 5, 2, "assa2", 1, 1, 0},
            {32, "Crow Mask", 1, 0, 4, 2, "assa3", 1, 0, 0},
            {33, "Crow Shoulder", 1, 1, 4, 2, "assa3", 1, 2, 1},
            {34, "Crow jacket", 1, 2, 4, 2, "assa3", 1, 1, 0},
            // three Mage sets
            {35, "Crude Pendant", 0, 0, 5, 4, "mage1", 1, 1, 0},
            {36, "Leather Cloak", 0, 1, 5, 4, "mage1", 1, 2, 0},
            {37, "Leather Robe", 0, 2, 5, 4, "mage1", 1, 0, 0},
            {38, "Luxury felt Pendant", 0, 0, 5, 4, "mage2", 1, 1, 0},
            {39, "Luxury felt Cloak", 0, 1, 5, 4, "mage2", 1, 2, 0},
            {40, "Luxury felt Robe", 0, 2, 5, 4, "mage2", 1, 0, 0},
            {41, "Ancient horn Glasses", 0, 0, 4, 4, "mage3", 1, 0, 1},
            {42, "Ancient horn Cloak", 0, 1, 4, 4, "mage3", 1, 2, 0},
            {43, "Ancient horn Robe", 1, 2, 4, 4, "mage3", 1, 0, 0},
            // monster head pieces
            {50, "Cuo", 0, 0, 3, 0, "mon1", 0, 0, 0},
            {51, "Magic Hat", 0, 0, 3, 0, "mon1", 0, 0, 0},
            // monster defence artifacts, levels 1 to 5
            {100, "몬스터 방어 업1", 2, 3, 3, 0, "mon1", 0, 0, 0},
            {101, "몬스터 방어 업2", 2, 3, 3, 0, "mon1", 0, 0, 0},
            {102, "몬스터 방어 업3", 4, 3, 3, 0, "mon1", 0, 0, 0},
            {103, "몬스터 방어 업4", 6, 3, 3, 0, "mon1", 0, 0, 0},
            {104, "몬스터 방어 업5", 6, 3, 3, 0, "mon1", 0, 0, 0},
            // monster HP artifacts, levels 1 to 5
            {110, "몬스터 체력 업1", 0, 3, 3, 0, "mon1", 0, 0, 0},
            {111, "몬스터 체력 업2", 0, 3, 3, 0, "mon1", 0, 0, 0},
            {112, "몬스터 체력 업3", 0, 3, 3, 0, "mon1", 0, 0, 0},
            {113, "몬스터 체력 업4", 0, 3, 3, 0, "mon1", 0, 0, 0},
            {114, "몬스터 체력 업5", 0, 3, 3, 0, "mon1", 0, 0, 0},
        });
    // ZORDER can't be derived from TYPE: the body piece has 2 in the Babarian sets, 1 in the
    // Assasin sets and 0 in the Mage sets. STAT doesn't give the level of monster artifacts
    // either: defence runs 2, 2, 4, 6, 6, and the five HP rows all have 0 and differ in ID and
    // NAME alone. Names with an apostrophe need no escaping here, since SeedValue writes Slayer's
    // Helm as 'Slayer''s Helm'. In UTF-8 no byte of a Korean letter equals a quote, so that
    // doubling can't split one.
    return table;
}
// clang-format on
