#pragma once

#include "db/Table.h"

#include <string>

// The common face of the three statement builders (drop, create and insert
// texts). There is one operation per managed table, named like the table and
// in TABLE order; the talk lines come in chunks, so TB_TALK takes the chunk
// index. The lifecycle code never calls the operations directly: it asks
// getQuery for a TABLE value. A builder holds no state and lives for one
// lifecycle step.
class QueryManager {
public:
    virtual ~QueryManager();

    // The text of the operation for the table. The index is handed to
    // TB_TALK(int) only. Value 0 and any value outside 1 to 54 give TB_CARD().
    std::string getQuery(TABLE table, int index);

    virtual std::string TB_CARD() = 0;
    virtual std::string TB_HANDABLE() = 0;
    virtual std::string TB_THROWABLE() = 0;
    virtual std::string TB_GEAR() = 0;
    virtual std::string TB_GEAR_PASSIVE_STAT() = 0;
    virtual std::string TB_GEAR_PASSIVE_STATIC_STAT() = 0;
    virtual std::string TB_GEAR_PASSIVE_SKILLUP() = 0;
    virtual std::string TB_GEAR_PASSIVE_PASS() = 0;
    virtual std::string TB_GEAR_PASSIVE_TRIGGER() = 0;
    virtual std::string TB_GEAR_ACTIVE() = 0;
    virtual std::string TB_GEARPACK() = 0;
    virtual std::string TB_CARDPACK() = 0;
    virtual std::string TB_CHARACTER_BASE() = 0;
    virtual std::string TB_D_EVENT() = 0;
    virtual std::string TB_FIELDMAP() = 0;
    virtual std::string TB_DUNGEON() = 0;
    virtual std::string TB_STAGE_TYPE() = 0;
    virtual std::string TB_STAGE() = 0;
    virtual std::string TB_APPEARMON() = 0;
    virtual std::string TB_INFINITY_APPEARMON() = 0;
    virtual std::string TB_MONSTER_WEAPON() = 0;
    virtual std::string TB_MONSTER_GEAR() = 0;
    virtual std::string TB_QUEST() = 0;
    virtual std::string TB_QUEST_REWARD_CARD() = 0;
    virtual std::string TB_QUEST_REWARD_CARDPACK() = 0;
    virtual std::string TB_QUEST_REWARD_GEAR() = 0;
    virtual std::string TB_QUEST_REWARD_GEARPACK() = 0;
    virtual std::string TB_INFINITY_REWARD_PACKAGE() = 0;
    virtual std::string TB_INFINITY_REWARD_CARD() = 0;
    virtual std::string TB_INFINITY_REWARD_CARDPACK() = 0;
    virtual std::string TB_INFINITY_REWARD_GEAR() = 0;
    virtual std::string TB_INFINITY_REWARD_GEARPACK() = 0;
    virtual std::string TB_DAILY_DUNGEON() = 0;
    virtual std::string TB_TALK_PACKAGE() = 0;
    virtual std::string TB_TALK(int chunk) = 0;
    virtual std::string TB_DAILY_TALK() = 0;
    virtual std::string TB_INVEN_GEARPACK() = 0;
    virtual std::string TB_GEAR_INVENTORY() = 0;
    virtual std::string TB_GEAR_INVENTORY_PASSIVE_STAT() = 0;
    virtual std::string TB_GEAR_INVENTORY_PASSIVE_PASS() = 0;
    virtual std::string TB_GEAR_INVENTORY_ACTIVE() = 0;
    virtual std::string TB_INVEN_CARDPACK() = 0;
    virtual std::string TB_INVENTORY() = 0;
    virtual std::string TB_CHARACTER_PLAYABLE() = 0;
    virtual std::string TB_DECK() = 0;
    virtual std::string TB_STAGE_INFO() = 0;
    virtual std::string TB_QUESTLIST() = 0;
    virtual std::string TB_INFINITY_REWARD_CHECK() = 0;
    virtual std::string TB_QUEST_SLOT() = 0;
    virtual std::string TB_DAILY_SLOT() = 0;
    virtual std::string TB_SHOP() = 0;
    virtual std::string TB_SHOP_CARD_SLOT() = 0;
    virtual std::string TB_SHOP_CARDPACK_SLOT() = 0;
    virtual std::string TB_SHOP_GEAR_SLOT() = 0;
    virtual std::string TB_SHOP_GEARPACK_SLOT() = 0;
};
