#include "db/QueryInsert.h"

#include "db/seed/SeedRows.h"

// A table with seed rows gets their statement, one without an empty text.
#define KG_INSERT_PLAIN_SEEDED(name)      \
    std::string QueryInsert::name() {     \
        return seed::name().insertText(); \
    }
#define KG_INSERT_PLAIN_UNSEEDED(name) \
    std::string QueryInsert::name() {  \
        return {};                     \
    }
#define KG_INSERT_CHUNKED_UNSEEDED(name)
#define KG_INSERT(name, form, seed) KG_INSERT_##form##_##seed(name)
KG_TABLES(KG_INSERT)
#undef KG_INSERT
#undef KG_INSERT_PLAIN_SEEDED
#undef KG_INSERT_PLAIN_UNSEEDED
#undef KG_INSERT_CHUNKED_UNSEEDED

// The talk lines, chunk by chunk.
std::string QueryInsert::TB_TALK(int chunk) {
    const SeedTable* table = seed::talkChunk(chunk);
    return table ? table->insertText() : std::string();
}
