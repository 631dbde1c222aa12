#pragma once

#include "db/seed/SeedTable.h"

// The seed rows of the game, one function per table that has any, named like
// the table. Each lives in the file of the same name in this folder, one row
// a line. QueryInsert turns them into the insert statements of the rebuild.
// Tables without seed rows have no function here.
namespace seed {

// ---- dictionary tables (rebuilt at every launch)
const SeedTable& TB_CARD();
const SeedTable& TB_HANDABLE();
const SeedTable& TB_THROWABLE();
const SeedTable& TB_GEAR();
const SeedTable& TB_GEAR_PASSIVE_STAT();
const SeedTable& TB_GEAR_PASSIVE_STATIC_STAT();
const SeedTable& TB_GEAR_PASSIVE_SKILLUP();
const SeedTable& TB_GEAR_PASSIVE_PASS();
const SeedTable& TB_GEAR_PASSIVE_TRIGGER();
const SeedTable& TB_GEAR_ACTIVE();
const SeedTable& TB_GEARPACK();
const SeedTable& TB_CARDPACK();
const SeedTable& TB_CHARACTER_BASE();
const SeedTable& TB_D_EVENT();
const SeedTable& TB_FIELDMAP();
const SeedTable& TB_DUNGEON();
const SeedTable& TB_STAGE_TYPE();
const SeedTable& TB_STAGE();
const SeedTable& TB_APPEARMON();
const SeedTable& TB_INFINITY_APPEARMON();
const SeedTable& TB_MONSTER_WEAPON();
const SeedTable& TB_MONSTER_GEAR();
const SeedTable& TB_QUEST();
const SeedTable& TB_INFINITY_REWARD_PACKAGE();
const SeedTable& TB_INFINITY_REWARD_GEARPACK();
const SeedTable& TB_DAILY_DUNGEON();
const SeedTable& TB_TALK_PACKAGE();

// The talk lines come in chunks, one statement each: chunk k holds one story
// package (0 to 10 the main story, 11 the side quests, 12 the guide quest).
constexpr int kTalkChunkCount = 13;
const SeedTable& TB_TALK_0();
const SeedTable& TB_TALK_1();
const SeedTable& TB_TALK_2();
const SeedTable& TB_TALK_3();
const SeedTable& TB_TALK_4();
const SeedTable& TB_TALK_5();
const SeedTable& TB_TALK_6();
const SeedTable& TB_TALK_7();
const SeedTable& TB_TALK_8();
const SeedTable& TB_TALK_9();
const SeedTable& TB_TALK_10();
const SeedTable& TB_TALK_11();
const SeedTable& TB_TALK_12();
// Chunk k, or null for an index outside 0 to kTalkChunkCount - 1.
const SeedTable* talkChunk(int chunk);

// ---- user tables (the starting save, written on a first run or a reset)
const SeedTable& TB_GEAR_INVENTORY();
const SeedTable& TB_INVENTORY();
const SeedTable& TB_CHARACTER_PLAYABLE();
const SeedTable& TB_QUEST_SLOT();
const SeedTable& TB_DAILY_SLOT();
const SeedTable& TB_SHOP();
const SeedTable& TB_SHOP_CARD_SLOT();
const SeedTable& TB_SHOP_CARDPACK_SLOT();
const SeedTable& TB_SHOP_GEAR_SLOT();
const SeedTable& TB_SHOP_GEARPACK_SLOT();

}  // namespace seed
