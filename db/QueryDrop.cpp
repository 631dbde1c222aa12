/*
 * Generates one drop method per managed table from KG_TABLES, all routed through dropText.
 */
#include "db/QueryDrop.h"

std::string QueryDrop::dropText(TABLE table) {
    return std::string("drop table if exists ") + getTableName(table);
}

// The leading :: selects the TABLE enumerator; inside the class the bare name is the method.
#define KG_DROP_PLAIN(name)         \
    std::string QueryDrop::name() { \
        return dropText(::name);    \
    }
#define KG_DROP_CHUNKED(name)          \
    std::string QueryDrop::name(int) { \
        return dropText(::name);       \
    }
#define KG_DROP(name, form, seed) KG_DROP_##form(name)
KG_TABLES(KG_DROP)
#undef KG_DROP
#undef KG_DROP_PLAIN
#undef KG_DROP_CHUNKED
