#pragma once

#include "db/TableList.h"
#include "db/seed/SeedTable.h"

// The seed rows of the game, one function per table that has any, named like
// the table. Each lives in the file of the same name in this folder, one row
// a line. QueryInsert turns them into the insert statements of the rebuild.
// Tables without seed rows have no function here.
namespace seed {

// One function for every table listed as SEEDED in db/TableList.h.
#define KG_SEED_FUNCTION_SEEDED(name) const SeedTable& name();
#define KG_SEED_FUNCTION_UNSEEDED(name)
#define KG_SEED_FUNCTION(name, form, seed) KG_SEED_FUNCTION_##seed(name)
KG_TABLES(KG_SEED_FUNCTION)
#undef KG_SEED_FUNCTION
#undef KG_SEED_FUNCTION_SEEDED
#undef KG_SEED_FUNCTION_UNSEEDED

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

}  // namespace seed
