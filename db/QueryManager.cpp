#include "db/QueryManager.h"

QueryManager::~QueryManager() = default;

std::string QueryManager::getQuery(TABLE table, int index) {
    // The enumerators are qualified: inside the class the bare names are the
    // table operations.
    // clang-format off
    switch (static_cast<int>(table)) {
        case ::TB_HANDABLE: return TB_HANDABLE();
        case ::TB_THROWABLE: return TB_THROWABLE();
        case ::TB_GEAR: return TB_GEAR();
        case ::TB_GEAR_PASSIVE_STAT: return TB_GEAR_PASSIVE_STAT();
        case ::TB_GEAR_PASSIVE_STATIC_STAT: return TB_GEAR_PASSIVE_STATIC_STAT();
        case ::TB_GEAR_PASSIVE_SKILLUP: return TB_GEAR_PASSIVE_SKILLUP();
        case ::TB_GEAR_PASSIVE_PASS: return TB_GEAR_PASSIVE_PASS();
        case ::TB_GEAR_PASSIVE_TRIGGER: return TB_GEAR_PASSIVE_TRIGGER();
        case ::TB_GEAR_ACTIVE: return TB_GEAR_ACTIVE();
        case ::TB_GEARPACK: return TB_GEARPACK();
        case ::TB_CARDPACK: return TB_CARDPACK();
        case ::TB_CHARACTER_BASE: return TB_CHARACTER_BASE();
        case ::TB_D_EVENT: return TB_D_EVENT();
        case ::TB_FIELDMAP: return TB_FIELDMAP();
        case ::TB_DUNGEON: return TB_DUNGEON();
        case ::TB_STAGE_TYPE: return TB_STAGE_TYPE();
        case ::TB_STAGE: return TB_STAGE();
        case ::TB_APPEARMON: return TB_APPEARMON();
        case ::TB_INFINITY_APPEARMON: return TB_INFINITY_APPEARMON();
        case ::TB_MONSTER_WEAPON: return TB_MONSTER_WEAPON();
        case ::TB_MONSTER_GEAR: return TB_MONSTER_GEAR();
        case ::TB_QUEST: return TB_QUEST();
        case ::TB_QUEST_REWARD_CARD: return TB_QUEST_REWARD_CARD();
        case ::TB_QUEST_REWARD_CARDPACK: return TB_QUEST_REWARD_CARDPACK();
        case ::TB_QUEST_REWARD_GEAR: return TB_QUEST_REWARD_GEAR();
        case ::TB_QUEST_REWARD_GEARPACK: return TB_QUEST_REWARD_GEARPACK();
        case ::TB_INFINITY_REWARD_PACKAGE: return TB_INFINITY_REWARD_PACKAGE();
        case ::TB_INFINITY_REWARD_CARD: return TB_INFINITY_REWARD_CARD();
        case ::TB_INFINITY_REWARD_CARDPACK: return TB_INFINITY_REWARD_CARDPACK();
        case ::TB_INFINITY_REWARD_GEAR: return TB_INFINITY_REWARD_GEAR();
        case ::TB_INFINITY_REWARD_GEARPACK: return TB_INFINITY_REWARD_GEARPACK();
        case ::TB_DAILY_DUNGEON: return TB_DAILY_DUNGEON();
        case ::TB_TALK_PACKAGE: return TB_TALK_PACKAGE();
        case ::TB_TALK: return TB_TALK(index);
        case ::TB_DAILY_TALK: return TB_DAILY_TALK();
        case ::TB_INVEN_GEARPACK: return TB_INVEN_GEARPACK();
        case ::TB_GEAR_INVENTORY: return TB_GEAR_INVENTORY();
        case ::TB_GEAR_INVENTORY_PASSIVE_STAT: return TB_GEAR_INVENTORY_PASSIVE_STAT();
        case ::TB_GEAR_INVENTORY_PASSIVE_PASS: return TB_GEAR_INVENTORY_PASSIVE_PASS();
        case ::TB_GEAR_INVENTORY_ACTIVE: return TB_GEAR_INVENTORY_ACTIVE();
        case ::TB_INVEN_CARDPACK: return TB_INVEN_CARDPACK();
        case ::TB_INVENTORY: return TB_INVENTORY();
        case ::TB_CHARACTER_PLAYABLE: return TB_CHARACTER_PLAYABLE();
        case ::TB_DECK: return TB_DECK();
        case ::TB_STAGE_INFO: return TB_STAGE_INFO();
        case ::TB_QUESTLIST: return TB_QUESTLIST();
        case ::TB_INFINITY_REWARD_CHECK: return TB_INFINITY_REWARD_CHECK();
        case ::TB_QUEST_SLOT: return TB_QUEST_SLOT();
        case ::TB_DAILY_SLOT: return TB_DAILY_SLOT();
        case ::TB_SHOP: return TB_SHOP();
        case ::TB_SHOP_CARD_SLOT: return TB_SHOP_CARD_SLOT();
        case ::TB_SHOP_CARDPACK_SLOT: return TB_SHOP_CARDPACK_SLOT();
        case ::TB_SHOP_GEAR_SLOT: return TB_SHOP_GEAR_SLOT();
        case ::TB_SHOP_GEARPACK_SLOT: return TB_SHOP_GEARPACK_SLOT();
        default: return TB_CARD();
    }
    // clang-format on
}
