#pragma once

#include "db/QueryManager.h"

// Builds the create text of every managed table, and of TB_ACCOUNT. The texts
// are part of the file format: SQLite keeps each one in sqlite_master as it
// was written, so they stay letter for letter as existing files have them,
// odd spellings included. The talk table has one create text whatever the
// chunk index.
class QueryCreate : public QueryManager {
public:
    KG_TABLE_OVERRIDES

    // The account table is created only by the save reset, never by the
    // lifecycle of the two groups.
    static std::string TB_ACCOUNT();
};
