/*
 * Holds the card rows as one constant table, built on the first call and handed out by reference.
 * The ids are laid out in blocks: the thousands digit equals TYPE, and within the held cards and
 * skills the class weapons and skills start at 0, 50 and 100 for masks 1, 2 and 4. Other data
 * points at these ids, for instance the dungeon events name tools 3000 to 3003 in THROWABLE_ID, so
 * an id can't be renumbered here alone.
 */
#include "db/seed/SeedRows.h"

// Every card of the game. TYPE is the card type (1 held, 2 skill, 3 tool, 4 food),
// USING_CLASS the class mask, TAKE 1 for cards the player can be handed.
// The name of card 1000 keeps its trailing space.
// clang-format off
const SeedTable& seed::TB_CARD() {
    // Values match the column list by position, and the three trailing integers would compile in
    // any order, so a swap goes unnoticed. USING_CLASS adds up class bits: 1, 2 and 4 are the
    // first three classes, and 1023 is 1 + 2 + 4 and so on up to 512, all ten. The mask alone
    // doesn't tell who gets a card: the crude wand has 1023 like the Torch, and TAKE 0 is what
    // sets it apart. NAME is no key either, as 1001 and 1008 are both Wood-club.
    static const SeedTable table("TB_CARD",
        {"ID", "NAME", "PATH_IMG", "TYPE", "USING_CLASS", "TAKE"},
        {
            // Babarian weapons and the Shield
            {1000, "War-hammer ", "gear/war_hammer.png", 1, 1, 1},
            {1001, "Wood-club", "gear/wood_club.png", 1, 1, 1},
            {1002, "Machete", "gear/machete.png", 1, 1, 1},
            {1003, "Shield", "gear/shield.png", 1, 1, 1},
            {1004, "Hand-axe", "gear/hand_axe.png", 1, 1, 1},
            {1005, "Scimitar", "gear/scimitar.png", 1, 1, 1},
            // monster clubs of rising strength (monsters only, TAKE 0)
            {1006, "crude Wood-club", "gear/wood_club.png", 1, 1023, 0},
            {1007, "little crude Wood-club", "gear/wood_club.png", 1, 1023, 0},
            {1008, "Wood-club", "gear/wood_club.png", 1, 1023, 0},
            {1009, "very strong Wood-club", "gear/wood_club.png", 1, 1023, 0},
            {1010, "very very strong Wood-club", "gear/wood_club.png", 1, 1023, 0},
            {1011, "very very very strong Wood-club", "gear/wood_club.png", 1, 1023, 0},
            // Assasin weapons
            {1050, "Kunai", "gear/kunai.png", 1, 2, 1},
            {1051, "claw", "gear/claw.png", 1, 2, 1},
            {1052, "Jamadhar", "gear/jamadhar.png", 1, 2, 1},
            {1053, "Dagger", "gear/dagger.png", 1, 2, 1},
            {1054, "Karambit", "gear/karambit.png", 1, 2, 1},
            // Mage wands
            {1100, "Wood wand", "gear/wood_wand.png", 1, 4, 1},
            {1101, "Bird wand", "gear/bird_wand.png", 1, 4, 1},
            {1102, "Ruby wand", "gear/ruby_wand.png", 1, 4, 1},
            {1103, "Magic wand", "gear/magic_wand.png", 1, 4, 1},
            {1104, "Grell wand", "gear/grell_wand.png", 1, 4, 1},
            {1105, "Wise wand", "gear/wise_wand.png", 1, 4, 1},
            // the monster wand
            {1106, "crude wand", "gear/wood_wand.png", 1, 1023, 0},
            // Babarian skills
            {2000, "Powerful Blow", "skill/critical.png", 2, 1, 1},
            {2001, "Soul cutter", "skill/soulcutter.png", 2, 1, 1},
            {2002, "Ironskin", "skill/ironskin.png", 2, 1, 1},
            {2003, "Bone break", "skill/bonebreak.png", 2, 1, 1},
            {2004, "Weapon break", "skill/wpbreak.png", 2, 1, 1},
            {2005, "War shout", "skill/warshout.png", 2, 1, 1},
            // Assasin skills
            {2050, "First aid", "skill/first_aid.png", 2, 2, 1},
            {2051, "Assassinate", "skill/assassinate.png", 2, 2, 1},
            {2052, "Disarm", "skill/disarm.png", 2, 2, 1},
            {2053, "Fatal Attack", "skill/fatal_attack.png", 2, 2, 1},
            {2054, "Poisoning", "skill/poisoning.png", 2, 2, 1},
            {2055, "Ambush", "skill/ambush.png", 2, 2, 1},
            // Mage skills (there is no 2100)
            {2101, "Magic shield", "skill/magic_shield.png", 2, 4, 1},
            {2102, "Slip", "skill/slip.png", 2, 4, 1},
            {2103, "Thunderbolt", "skill/thunderbolt.png", 2, 4, 1},
            {2104, "Bottle grenade", "skill/bottle_grenade.png", 2, 4, 1},
            {2105, "Magic Missile", "skill/magic_missile.png", 2, 4, 1},
            // tools
            {3000, "Digg", "tool/digg.png", 3, 1023, 1},
            {3001, "Torch", "tool/torch.png", 3, 1023, 1},
            {3002, "Key", "tool/key.png", 3, 1023, 1},
            {3003, "Holy water", "tool/holy_water.png", 3, 1023, 1},
            // food
            {4000, "Beer", "food/beer.png", 4, 1023, 1},
            {4001, "Steak", "food/steak.png", 4, 1023, 1},
            {4002, "Apple", "food/apple.png", 4, 1023, 1},
            {4003, "Big potion", "food/big_potion.png", 4, 1023, 1},
            {4004, "Potion", "food/potion.png", 4, 1023, 1},
        });
    // The static local is initialized once, even if several threads make the first call together,
    // and lives until the program ends, so callers may keep the reference.
    return table;
}
// clang-format on
