#pragma once

#include "db/Table.h"

#include <string>

// The common face of the three statement builders (drop, create and insert
// texts). There is one operation per managed table (db/TableList.h), named
// like the table and in TABLE order; the talk lines come in chunks, so TB_TALK takes the chunk
// index. The lifecycle code never calls the operations directly: it asks
// getQuery for a TABLE value. A builder holds no state and lives for one
// lifecycle step.
// A builder declares every operation with KG_TABLE_OVERRIDES in its class.
#define KG_TABLE_OVERRIDE(name, form, seed) std::string name(KG_TABLE_PARAMS(form)) override;
#define KG_TABLE_OVERRIDES KG_TABLES(KG_TABLE_OVERRIDE)

class QueryManager {
public:
    virtual ~QueryManager();

    // The text of the operation for the table. The index is handed to
    // TB_TALK(int) only. Value 0 and any value outside 1 to 57 give TB_CARD().
    std::string getQuery(TABLE table, int index);

#define KG_TABLE_OPERATION(name, form, seed) virtual std::string name(KG_TABLE_PARAMS(form)) = 0;
    KG_TABLES(KG_TABLE_OPERATION)
#undef KG_TABLE_OPERATION
};
