#include "db/QueryInsert.h"

#include "db/seed/SeedRows.h"

// ---- dictionary tables

std::string QueryInsert::TB_CARD() {
    return seed::TB_CARD().insertText();
}

std::string QueryInsert::TB_HANDABLE() {
    return seed::TB_HANDABLE().insertText();
}

std::string QueryInsert::TB_THROWABLE() {
    return seed::TB_THROWABLE().insertText();
}

std::string QueryInsert::TB_GEAR() {
    return seed::TB_GEAR().insertText();
}

std::string QueryInsert::TB_GEAR_PASSIVE_STAT() {
    return seed::TB_GEAR_PASSIVE_STAT().insertText();
}

std::string QueryInsert::TB_GEAR_PASSIVE_STATIC_STAT() {
    return seed::TB_GEAR_PASSIVE_STATIC_STAT().insertText();
}

std::string QueryInsert::TB_GEAR_PASSIVE_SKILLUP() {
    return seed::TB_GEAR_PASSIVE_SKILLUP().insertText();
}

std::string QueryInsert::TB_GEAR_PASSIVE_PASS() {
    return seed::TB_GEAR_PASSIVE_PASS().insertText();
}

std::string QueryInsert::TB_GEAR_PASSIVE_TRIGGER() {
    return seed::TB_GEAR_PASSIVE_TRIGGER().insertText();
}

std::string QueryInsert::TB_GEAR_ACTIVE() {
    return seed::TB_GEAR_ACTIVE().insertText();
}

std::string QueryInsert::TB_GEARPACK() {
    return seed::TB_GEARPACK().insertText();
}

std::string QueryInsert::TB_CARDPACK() {
    return seed::TB_CARDPACK().insertText();
}

std::string QueryInsert::TB_CHARACTER_BASE() {
    return seed::TB_CHARACTER_BASE().insertText();
}

std::string QueryInsert::TB_D_EVENT() {
    return seed::TB_D_EVENT().insertText();
}

std::string QueryInsert::TB_FIELDMAP() {
    return seed::TB_FIELDMAP().insertText();
}

std::string QueryInsert::TB_DUNGEON() {
    return seed::TB_DUNGEON().insertText();
}

std::string QueryInsert::TB_STAGE_TYPE() {
    return seed::TB_STAGE_TYPE().insertText();
}

std::string QueryInsert::TB_STAGE() {
    return seed::TB_STAGE().insertText();
}

std::string QueryInsert::TB_APPEARMON() {
    return seed::TB_APPEARMON().insertText();
}

std::string QueryInsert::TB_INFINITY_APPEARMON() {
    return seed::TB_INFINITY_APPEARMON().insertText();
}

std::string QueryInsert::TB_MONSTER_WEAPON() {
    return seed::TB_MONSTER_WEAPON().insertText();
}

std::string QueryInsert::TB_MONSTER_GEAR() {
    return seed::TB_MONSTER_GEAR().insertText();
}

std::string QueryInsert::TB_QUEST() {
    return seed::TB_QUEST().insertText();
}

std::string QueryInsert::TB_QUEST_REWARD_CARD() {
    return {};
}

std::string QueryInsert::TB_QUEST_REWARD_CARDPACK() {
    return {};
}

std::string QueryInsert::TB_QUEST_REWARD_GEAR() {
    return {};
}

std::string QueryInsert::TB_QUEST_REWARD_GEARPACK() {
    return {};
}

std::string QueryInsert::TB_INFINITY_REWARD_PACKAGE() {
    return seed::TB_INFINITY_REWARD_PACKAGE().insertText();
}

std::string QueryInsert::TB_INFINITY_REWARD_CARD() {
    return {};
}

std::string QueryInsert::TB_INFINITY_REWARD_CARDPACK() {
    return {};
}

std::string QueryInsert::TB_INFINITY_REWARD_GEAR() {
    return {};
}

std::string QueryInsert::TB_INFINITY_REWARD_GEARPACK() {
    return seed::TB_INFINITY_REWARD_GEARPACK().insertText();
}

std::string QueryInsert::TB_DAILY_DUNGEON() {
    return seed::TB_DAILY_DUNGEON().insertText();
}

std::string QueryInsert::TB_TALK_PACKAGE() {
    return seed::TB_TALK_PACKAGE().insertText();
}

std::string QueryInsert::TB_TALK(int chunk) {
    const SeedTable* table = seed::talkChunk(chunk);
    return table ? table->insertText() : std::string();
}

std::string QueryInsert::TB_DAILY_TALK() {
    return {};
}

// ---- user tables: the starting save

std::string QueryInsert::TB_INVEN_GEARPACK() {
    return {};
}

std::string QueryInsert::TB_GEAR_INVENTORY() {
    return seed::TB_GEAR_INVENTORY().insertText();
}

std::string QueryInsert::TB_GEAR_INVENTORY_PASSIVE_STAT() {
    return {};
}

std::string QueryInsert::TB_GEAR_INVENTORY_PASSIVE_PASS() {
    return {};
}

std::string QueryInsert::TB_GEAR_INVENTORY_ACTIVE() {
    return {};
}

std::string QueryInsert::TB_INVEN_CARDPACK() {
    return {};
}

std::string QueryInsert::TB_INVENTORY() {
    return seed::TB_INVENTORY().insertText();
}

std::string QueryInsert::TB_CHARACTER_PLAYABLE() {
    return seed::TB_CHARACTER_PLAYABLE().insertText();
}

std::string QueryInsert::TB_DECK() {
    return {};
}

std::string QueryInsert::TB_STAGE_INFO() {
    return {};
}

std::string QueryInsert::TB_QUESTLIST() {
    return {};
}

std::string QueryInsert::TB_INFINITY_REWARD_CHECK() {
    return {};
}

std::string QueryInsert::TB_QUEST_SLOT() {
    return seed::TB_QUEST_SLOT().insertText();
}

std::string QueryInsert::TB_DAILY_SLOT() {
    return seed::TB_DAILY_SLOT().insertText();
}

std::string QueryInsert::TB_SHOP() {
    return seed::TB_SHOP().insertText();
}

std::string QueryInsert::TB_SHOP_CARD_SLOT() {
    return seed::TB_SHOP_CARD_SLOT().insertText();
}

std::string QueryInsert::TB_SHOP_CARDPACK_SLOT() {
    return seed::TB_SHOP_CARDPACK_SLOT().insertText();
}

std::string QueryInsert::TB_SHOP_GEAR_SLOT() {
    return seed::TB_SHOP_GEAR_SLOT().insertText();
}

std::string QueryInsert::TB_SHOP_GEARPACK_SLOT() {
    return seed::TB_SHOP_GEARPACK_SLOT().insertText();
}
