#include "db/QueryDrop.h"

std::string QueryDrop::dropText(TABLE table) {
    return std::string("drop table if exists ") + getTableName(table);
}

// clang-format off
std::string QueryDrop::TB_CARD() { return dropText(::TB_CARD); }
std::string QueryDrop::TB_HANDABLE() { return dropText(::TB_HANDABLE); }
std::string QueryDrop::TB_THROWABLE() { return dropText(::TB_THROWABLE); }
std::string QueryDrop::TB_GEAR() { return dropText(::TB_GEAR); }
std::string QueryDrop::TB_GEAR_PASSIVE_STAT() { return dropText(::TB_GEAR_PASSIVE_STAT); }
std::string QueryDrop::TB_GEAR_PASSIVE_STATIC_STAT() { return dropText(::TB_GEAR_PASSIVE_STATIC_STAT); }
std::string QueryDrop::TB_GEAR_PASSIVE_SKILLUP() { return dropText(::TB_GEAR_PASSIVE_SKILLUP); }
std::string QueryDrop::TB_GEAR_PASSIVE_PASS() { return dropText(::TB_GEAR_PASSIVE_PASS); }
std::string QueryDrop::TB_GEAR_PASSIVE_TRIGGER() { return dropText(::TB_GEAR_PASSIVE_TRIGGER); }
std::string QueryDrop::TB_GEAR_ACTIVE() { return dropText(::TB_GEAR_ACTIVE); }
std::string QueryDrop::TB_GEARPACK() { return dropText(::TB_GEARPACK); }
std::string QueryDrop::TB_CARDPACK() { return dropText(::TB_CARDPACK); }
std::string QueryDrop::TB_CHARACTER_BASE() { return dropText(::TB_CHARACTER_BASE); }
std::string QueryDrop::TB_D_EVENT() { return dropText(::TB_D_EVENT); }
std::string QueryDrop::TB_FIELDMAP() { return dropText(::TB_FIELDMAP); }
std::string QueryDrop::TB_DUNGEON() { return dropText(::TB_DUNGEON); }
std::string QueryDrop::TB_STAGE_TYPE() { return dropText(::TB_STAGE_TYPE); }
std::string QueryDrop::TB_STAGE() { return dropText(::TB_STAGE); }
std::string QueryDrop::TB_APPEARMON() { return dropText(::TB_APPEARMON); }
std::string QueryDrop::TB_INFINITY_APPEARMON() { return dropText(::TB_INFINITY_APPEARMON); }
std::string QueryDrop::TB_MONSTER_WEAPON() { return dropText(::TB_MONSTER_WEAPON); }
std::string QueryDrop::TB_MONSTER_GEAR() { return dropText(::TB_MONSTER_GEAR); }
std::string QueryDrop::TB_QUEST() { return dropText(::TB_QUEST); }
std::string QueryDrop::TB_QUEST_REWARD_CARD() { return dropText(::TB_QUEST_REWARD_CARD); }
std::string QueryDrop::TB_QUEST_REWARD_CARDPACK() { return dropText(::TB_QUEST_REWARD_CARDPACK); }
std::string QueryDrop::TB_QUEST_REWARD_GEAR() { return dropText(::TB_QUEST_REWARD_GEAR); }
std::string QueryDrop::TB_QUEST_REWARD_GEARPACK() { return dropText(::TB_QUEST_REWARD_GEARPACK); }
std::string QueryDrop::TB_INFINITY_REWARD_PACKAGE() { return dropText(::TB_INFINITY_REWARD_PACKAGE); }
std::string QueryDrop::TB_INFINITY_REWARD_CARD() { return dropText(::TB_INFINITY_REWARD_CARD); }
std::string QueryDrop::TB_INFINITY_REWARD_CARDPACK() { return dropText(::TB_INFINITY_REWARD_CARDPACK); }
std::string QueryDrop::TB_INFINITY_REWARD_GEAR() { return dropText(::TB_INFINITY_REWARD_GEAR); }
std::string QueryDrop::TB_INFINITY_REWARD_GEARPACK() { return dropText(::TB_INFINITY_REWARD_GEARPACK); }
std::string QueryDrop::TB_DAILY_DUNGEON() { return dropText(::TB_DAILY_DUNGEON); }
std::string QueryDrop::TB_TALK_PACKAGE() { return dropText(::TB_TALK_PACKAGE); }
std::string QueryDrop::TB_TALK(int) { return dropText(::TB_TALK); }
std::string QueryDrop::TB_DAILY_TALK() { return dropText(::TB_DAILY_TALK); }
std::string QueryDrop::TB_INVEN_GEARPACK() { return dropText(::TB_INVEN_GEARPACK); }
std::string QueryDrop::TB_GEAR_INVENTORY() { return dropText(::TB_GEAR_INVENTORY); }
std::string QueryDrop::TB_GEAR_INVENTORY_PASSIVE_STAT() { return dropText(::TB_GEAR_INVENTORY_PASSIVE_STAT); }
std::string QueryDrop::TB_GEAR_INVENTORY_PASSIVE_PASS() { return dropText(::TB_GEAR_INVENTORY_PASSIVE_PASS); }
std::string QueryDrop::TB_GEAR_INVENTORY_ACTIVE() { return dropText(::TB_GEAR_INVENTORY_ACTIVE); }
std::string QueryDrop::TB_INVEN_CARDPACK() { return dropText(::TB_INVEN_CARDPACK); }
std::string QueryDrop::TB_INVENTORY() { return dropText(::TB_INVENTORY); }
std::string QueryDrop::TB_CHARACTER_PLAYABLE() { return dropText(::TB_CHARACTER_PLAYABLE); }
std::string QueryDrop::TB_DECK() { return dropText(::TB_DECK); }
std::string QueryDrop::TB_STAGE_INFO() { return dropText(::TB_STAGE_INFO); }
std::string QueryDrop::TB_QUESTLIST() { return dropText(::TB_QUESTLIST); }
std::string QueryDrop::TB_INFINITY_REWARD_CHECK() { return dropText(::TB_INFINITY_REWARD_CHECK); }
std::string QueryDrop::TB_QUEST_SLOT() { return dropText(::TB_QUEST_SLOT); }
std::string QueryDrop::TB_DAILY_SLOT() { return dropText(::TB_DAILY_SLOT); }
std::string QueryDrop::TB_SHOP() { return dropText(::TB_SHOP); }
std::string QueryDrop::TB_SHOP_CARD_SLOT() { return dropText(::TB_SHOP_CARD_SLOT); }
std::string QueryDrop::TB_SHOP_CARDPACK_SLOT() { return dropText(::TB_SHOP_CARDPACK_SLOT); }
std::string QueryDrop::TB_SHOP_GEAR_SLOT() { return dropText(::TB_SHOP_GEAR_SLOT); }
std::string QueryDrop::TB_SHOP_GEARPACK_SLOT() { return dropText(::TB_SHOP_GEARPACK_SLOT); }
// clang-format on
