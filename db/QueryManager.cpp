#include "db/QueryManager.h"

QueryManager::~QueryManager() = default;

std::string QueryManager::getQuery(TABLE table, int index) {
    // The enumerators are qualified: inside the class the bare names are the
    // table operations.
#define KG_TABLE_ARGS_PLAIN()
#define KG_TABLE_ARGS_CHUNKED() index
#define KG_TABLE_CASE(name, form, seed) \
    case ::name:                        \
        return name(KG_TABLE_ARGS_##form());
    switch (static_cast<int>(table)) {
        KG_TABLES(KG_TABLE_CASE)
        default:
            return TB_CARD();
    }
#undef KG_TABLE_CASE
#undef KG_TABLE_ARGS_PLAIN
#undef KG_TABLE_ARGS_CHUNKED
}
