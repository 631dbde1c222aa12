#pragma once

#include "db/QueryManager.h"

// Builds the drop text of every managed table: "drop table if exists " and
// the table name. Used by both groups of the table lifecycle.
class QueryDrop : public QueryManager {
public:
    KG_TABLE_OVERRIDES

private:
    static std::string dropText(TABLE table);
};
