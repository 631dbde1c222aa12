/*
 * Gives out the talk seed one numbered chunk at a time, running the chosen chunk's function only
 * when asked, and null for a number out of range.
 */
#include "db/seed/SeedRows.h"

const SeedTable* seed::talkChunk(int chunk) {
    using Chunk = const SeedTable& (*)();
    // Position is the chunk number, so order matters: index 10 has to reach TB_TALK_10. Naming the
    // functions here does not run them. More entries than kTalkChunkCount would not compile, while
    // fewer would leave null pointers at the end that the range check lets through.
    static const Chunk chunks[kTalkChunkCount] = {
        TB_TALK_0, TB_TALK_1, TB_TALK_2, TB_TALK_3,  TB_TALK_4,  TB_TALK_5,  TB_TALK_6,
        TB_TALK_7, TB_TALK_8, TB_TALK_9, TB_TALK_10, TB_TALK_11, TB_TALK_12,
    };
    if (chunk < 0 || chunk >= kTalkChunkCount) {
        return nullptr;
    }
    return &chunks[chunk]();
}
