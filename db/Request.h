#pragma once

// The kind of a database row. It selects how DatabaseManager::select turns a
// result row into a game object (which columns, which class), and which save
// table insert, update, delete_row and getInsertID address. The values are
// fixed: other code stores and compares them as numbers.
enum Request {
    MONSTER = 0,
    MONSTER_DEFINE,
    DUNGEON_EVENT,
    DUNGEON_EVENT_DEFINE,
    CARD,
    DECK,
    CARD_DEFINE,
    CARDPACK,
    CARDPACK_DEFINE,
    REGION,
    FIELDMAP,
    DUNGEON,
    STAGE,
    QUEST,
    QUEST_DEFINE,
    TALK,
    GEAR_DEFINE,
    GEAR,
    GEARPACK,
    GEARPACK_DEFINE,
    GEARSKILL_PASSIVE_STAT,
    GEARSKILL_PASSIVE_STAT_DEFINE,
    GEARSKILL_PASSIVE_STATIC_DEFINE,
    GEARSKILL_PASSIVE_PASS,
    GEARSKILL_PASSIVE_PASS_DEFINE,
    GEARSKILL_PASSIVE_SKILL_DEFINE,
    GEARSKILL_PASSIVE_TRIGGER_DEFINE,
    GEARSKILL_ACTIVE,
    GEARSKILL_ACTIVE_DEFINE,
};

constexpr int kRequestCount = GEARSKILL_ACTIVE_DEFINE + 1;

// The label that error logs print for the kind. The game has always printed
// "SATGE" for STAGE, and the passive static kind shares the label of the
// passive stat definition. An empty text for a value outside 0 to 28.
const char* getRequestLabel(int kind);
