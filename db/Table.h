#pragma once

// Numbers every table the statement builders manage: the dictionary tables
// (static game data, rebuilt at every launch) come first, 0 to 35, then the
// user tables that hold the save, 36 to 54. The enumerators carry the table
// names, and the numbers are the order in which the lifecycle walks them.
// TB_ACCOUNT belongs to neither group and has no number here.
enum TABLE {
    // cards
    TB_CARD = 0,
    TB_HANDABLE,
    TB_THROWABLE,
    // gear and gear skills
    TB_GEAR,
    TB_GEAR_PASSIVE_STAT,
    TB_GEAR_PASSIVE_STATIC_STAT,
    TB_GEAR_PASSIVE_SKILLUP,
    TB_GEAR_PASSIVE_PASS,
    TB_GEAR_PASSIVE_TRIGGER,
    TB_GEAR_ACTIVE,
    // packs
    TB_GEARPACK,
    TB_CARDPACK,
    // characters, monsters, dungeon events
    TB_CHARACTER_BASE,
    TB_D_EVENT,
    // world
    TB_FIELDMAP,
    TB_DUNGEON,
    TB_STAGE_TYPE,
    TB_STAGE,
    // monster placement and equipment
    TB_APPEARMON,
    TB_INFINITY_APPEARMON,
    TB_MONSTER_WEAPON,
    TB_MONSTER_GEAR,
    // quests
    TB_QUEST,
    TB_QUEST_REWARD_CARD,
    TB_QUEST_REWARD_CARDPACK,
    TB_QUEST_REWARD_GEAR,
    TB_QUEST_REWARD_GEARPACK,
    // infinity tower rewards
    TB_INFINITY_REWARD_PACKAGE,
    TB_INFINITY_REWARD_CARD,
    TB_INFINITY_REWARD_CARDPACK,
    TB_INFINITY_REWARD_GEAR,
    TB_INFINITY_REWARD_GEARPACK,
    // daily dungeons and talk
    TB_DAILY_DUNGEON,
    TB_TALK_PACKAGE,
    TB_TALK,
    TB_DAILY_TALK,
    // user tables (the save)
    TB_INVEN_GEARPACK,
    TB_GEAR_INVENTORY,
    TB_GEAR_INVENTORY_PASSIVE_STAT,
    TB_GEAR_INVENTORY_PASSIVE_PASS,
    TB_GEAR_INVENTORY_ACTIVE,
    TB_INVEN_CARDPACK,
    TB_INVENTORY,
    TB_CHARACTER_PLAYABLE,
    TB_DECK,
    TB_STAGE_INFO,
    TB_QUESTLIST,
    TB_INFINITY_REWARD_CHECK,
    TB_QUEST_SLOT,
    TB_DAILY_SLOT,
    TB_SHOP,
    TB_SHOP_CARD_SLOT,
    TB_SHOP_CARDPACK_SLOT,
    TB_SHOP_GEAR_SLOT,
    TB_SHOP_GEARPACK_SLOT,
};

// Bounds of the two groups, for the loops of the table lifecycle.
constexpr int kFirstDictionaryTable = TB_CARD;
constexpr int kLastDictionaryTable = TB_DAILY_TALK;
constexpr int kFirstUserTable = TB_INVEN_GEARPACK;
constexpr int kLastUserTable = TB_SHOP_GEARPACK_SLOT;
constexpr int kTableCount = TB_SHOP_GEARPACK_SLOT + 1;

// The table's name as SQL spells it ("TB_CARD"); an empty text for a value
// outside 0 to 54.
const char* getTableName(int table);
