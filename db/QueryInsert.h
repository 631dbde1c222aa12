#pragma once

#include "db/QueryManager.h"

// Builds the insert statements of the rebuild: for every table with seed rows
// one multi-row statement that fills it (the talk lines in 13 chunks, one per
// index 0 to 12), assembled from the rows under db/seed/. Tables without seed
// rows, and talk chunks past the last, get an empty text, which the lifecycle
// runs as nothing (an empty talk chunk ends its loop).
class QueryInsert : public QueryManager {
public:
    std::string TB_CARD() override;
    std::string TB_HANDABLE() override;
    std::string TB_THROWABLE() override;
    std::string TB_GEAR() override;
    std::string TB_GEAR_PASSIVE_STAT() override;
    std::string TB_GEAR_PASSIVE_STATIC_STAT() override;
    std::string TB_GEAR_PASSIVE_SKILLUP() override;
    std::string TB_GEAR_PASSIVE_PASS() override;
    std::string TB_GEAR_PASSIVE_TRIGGER() override;
    std::string TB_GEAR_ACTIVE() override;
    std::string TB_GEARPACK() override;
    std::string TB_CARDPACK() override;
    std::string TB_CHARACTER_BASE() override;
    std::string TB_D_EVENT() override;
    std::string TB_FIELDMAP() override;
    std::string TB_DUNGEON() override;
    std::string TB_STAGE_TYPE() override;
    std::string TB_STAGE() override;
    std::string TB_APPEARMON() override;
    std::string TB_INFINITY_APPEARMON() override;
    std::string TB_MONSTER_WEAPON() override;
    std::string TB_MONSTER_GEAR() override;
    std::string TB_QUEST() override;
    std::string TB_QUEST_REWARD_CARD() override;
    std::string TB_QUEST_REWARD_CARDPACK() override;
    std::string TB_QUEST_REWARD_GEAR() override;
    std::string TB_QUEST_REWARD_GEARPACK() override;
    std::string TB_INFINITY_REWARD_PACKAGE() override;
    std::string TB_INFINITY_REWARD_CARD() override;
    std::string TB_INFINITY_REWARD_CARDPACK() override;
    std::string TB_INFINITY_REWARD_GEAR() override;
    std::string TB_INFINITY_REWARD_GEARPACK() override;
    std::string TB_DAILY_DUNGEON() override;
    std::string TB_TALK_PACKAGE() override;
    std::string TB_TALK(int chunk) override;
    std::string TB_DAILY_TALK() override;
    std::string TB_INVEN_GEARPACK() override;
    std::string TB_GEAR_INVENTORY() override;
    std::string TB_GEAR_INVENTORY_PASSIVE_STAT() override;
    std::string TB_GEAR_INVENTORY_PASSIVE_PASS() override;
    std::string TB_GEAR_INVENTORY_ACTIVE() override;
    std::string TB_INVEN_CARDPACK() override;
    std::string TB_INVENTORY() override;
    std::string TB_CHARACTER_PLAYABLE() override;
    std::string TB_DECK() override;
    std::string TB_STAGE_INFO() override;
    std::string TB_QUESTLIST() override;
    std::string TB_INFINITY_REWARD_CHECK() override;
    std::string TB_QUEST_SLOT() override;
    std::string TB_DAILY_SLOT() override;
    std::string TB_SHOP() override;
    std::string TB_SHOP_CARD_SLOT() override;
    std::string TB_SHOP_CARDPACK_SLOT() override;
    std::string TB_SHOP_GEAR_SLOT() override;
    std::string TB_SHOP_GEARPACK_SLOT() override;
};
