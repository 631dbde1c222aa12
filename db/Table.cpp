/*
 * Expands the table list into names in enumerator order, so a table's number indexes its name.
 */
#include "db/Table.h"

namespace {

#define KG_TABLE_NAME(name, form, seed) #name,
const char* const kTableNames[kTableCount] = {KG_TABLES(KG_TABLE_NAME)};
#undef KG_TABLE_NAME

}  // namespace

const char* getTableName(int table) {
    if (table < 0 || table >= kTableCount) return "";
    return kTableNames[table];
}
