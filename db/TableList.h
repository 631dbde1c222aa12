#pragma once

// The one list of the tables the statement builders manage, in the order the
// table lifecycle walks them: the dictionary tables (static game data,
// rebuilt at every launch), then the user tables that hold the save.
// TB_ACCOUNT belongs to neither group and is not listed. Everything that
// names every table follows from this list: the TABLE enumeration and the
// table names (db/Table.h), the builders' operations and getQuery's dispatch
// (db/QueryManager.h), the drop texts (db/QueryDrop.cpp), the insert texts of
// the tables without seed rows (db/QueryInsert.cpp) and the seed functions
// (db/seed/SeedRows.h). Adding a table is a line here and its create text in
// db/QueryCreate.cpp (and its rows under db/seed/ when it has any).
//
// Each entry is X(name, form, seed): form PLAIN, or CHUNKED for the talk
// lines whose operation takes a chunk index; seed SEEDED when db/seed/ holds
// rows for it, else UNSEEDED (a chunked table's texts are written by hand).

#define KG_DICTIONARY_TABLES(X)                     \
    /* cards */                                     \
    X(TB_CARD, PLAIN, SEEDED)                       \
    X(TB_HANDABLE, PLAIN, SEEDED)                   \
    X(TB_THROWABLE, PLAIN, SEEDED)                  \
    /* gear and gear skills */                      \
    X(TB_GEAR, PLAIN, SEEDED)                       \
    X(TB_GEAR_PASSIVE_STAT, PLAIN, SEEDED)          \
    X(TB_GEAR_PASSIVE_STATIC_STAT, PLAIN, SEEDED)   \
    X(TB_GEAR_PASSIVE_SKILLUP, PLAIN, SEEDED)       \
    X(TB_GEAR_PASSIVE_PASS, PLAIN, SEEDED)          \
    X(TB_GEAR_PASSIVE_TRIGGER, PLAIN, SEEDED)       \
    X(TB_GEAR_ACTIVE, PLAIN, SEEDED)                \
    /* packs */                                     \
    X(TB_GEARPACK, PLAIN, SEEDED)                   \
    X(TB_CARDPACK, PLAIN, SEEDED)                   \
    /* characters, monsters, dungeon events */      \
    X(TB_CHARACTER_BASE, PLAIN, SEEDED)             \
    X(TB_D_EVENT, PLAIN, SEEDED)                    \
    /* world */                                     \
    X(TB_FIELDMAP, PLAIN, SEEDED)                   \
    X(TB_DUNGEON, PLAIN, SEEDED)                    \
    X(TB_STAGE_TYPE, PLAIN, SEEDED)                 \
    X(TB_STAGE, PLAIN, SEEDED)                      \
    /* monster placement and equipment */           \
    X(TB_APPEARMON, PLAIN, SEEDED)                  \
    X(TB_INFINITY_APPEARMON, PLAIN, SEEDED)         \
    X(TB_MONSTER_WEAPON, PLAIN, SEEDED)             \
    X(TB_MONSTER_GEAR, PLAIN, SEEDED)               \
    /* quests */                                    \
    X(TB_QUEST, PLAIN, SEEDED)                      \
    X(TB_QUEST_REWARD_CARD, PLAIN, UNSEEDED)        \
    X(TB_QUEST_REWARD_CARDPACK, PLAIN, UNSEEDED)    \
    X(TB_QUEST_REWARD_GEAR, PLAIN, UNSEEDED)        \
    X(TB_QUEST_REWARD_GEARPACK, PLAIN, UNSEEDED)    \
    /* infinity tower rewards */                    \
    X(TB_INFINITY_REWARD_PACKAGE, PLAIN, SEEDED)    \
    X(TB_INFINITY_REWARD_CARD, PLAIN, UNSEEDED)     \
    X(TB_INFINITY_REWARD_CARDPACK, PLAIN, UNSEEDED) \
    X(TB_INFINITY_REWARD_GEAR, PLAIN, UNSEEDED)     \
    X(TB_INFINITY_REWARD_GEARPACK, PLAIN, SEEDED)   \
    /* daily dungeons and talk */                   \
    X(TB_DAILY_DUNGEON, PLAIN, SEEDED)              \
    X(TB_TALK_PACKAGE, PLAIN, SEEDED)               \
    X(TB_TALK, CHUNKED, UNSEEDED)                   \
    X(TB_DAILY_TALK, PLAIN, UNSEEDED)

#define KG_USER_TABLES(X)                              \
    X(TB_INVEN_GEARPACK, PLAIN, UNSEEDED)              \
    X(TB_GEAR_INVENTORY, PLAIN, SEEDED)                \
    X(TB_GEAR_INVENTORY_PASSIVE_STAT, PLAIN, UNSEEDED) \
    X(TB_GEAR_INVENTORY_PASSIVE_PASS, PLAIN, UNSEEDED) \
    X(TB_GEAR_INVENTORY_ACTIVE, PLAIN, UNSEEDED)       \
    X(TB_INVEN_CARDPACK, PLAIN, UNSEEDED)              \
    X(TB_INVENTORY, PLAIN, SEEDED)                     \
    X(TB_CHARACTER_PLAYABLE, PLAIN, SEEDED)            \
    X(TB_DECK, PLAIN, UNSEEDED)                        \
    X(TB_STAGE_INFO, PLAIN, UNSEEDED)                  \
    X(TB_QUESTLIST, PLAIN, UNSEEDED)                   \
    X(TB_INFINITY_REWARD_CHECK, PLAIN, UNSEEDED)       \
    X(TB_QUEST_SLOT, PLAIN, SEEDED)                    \
    X(TB_DAILY_SLOT, PLAIN, SEEDED)                    \
    X(TB_SHOP, PLAIN, SEEDED)                          \
    X(TB_SHOP_CARD_SLOT, PLAIN, SEEDED)                \
    X(TB_SHOP_CARDPACK_SLOT, PLAIN, SEEDED)            \
    X(TB_SHOP_GEAR_SLOT, PLAIN, SEEDED)                \
    X(TB_SHOP_GEARPACK_SLOT, PLAIN, SEEDED)            \
    /* the record of finished runs */                  \
    X(TB_RUN_HISTORY, PLAIN, UNSEEDED)                 \
    X(TB_RUN_TOTAL, PLAIN, UNSEEDED)                   \
    /* the run in progress */                          \
    X(TB_RUN, PLAIN, UNSEEDED)

#define KG_TABLES(X) KG_DICTIONARY_TABLES(X) KG_USER_TABLES(X)

// The parameter list of a table's builder operation, by its form.
#define KG_TABLE_PARAMS_PLAIN()
#define KG_TABLE_PARAMS_CHUNKED() int chunk
#define KG_TABLE_PARAMS(form) KG_TABLE_PARAMS_##form()
