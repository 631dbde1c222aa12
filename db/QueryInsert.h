#pragma once

#include "db/QueryManager.h"

// Builds the insert statements of the rebuild: for every table with seed rows
// one multi-row statement that fills it (the talk lines in 13 chunks, one per
// index 0 to 12), assembled from the rows under db/seed/. Tables without seed
// rows, and talk chunks past the last, get an empty text, which the lifecycle
// runs as nothing (an empty talk chunk ends its loop).
class QueryInsert : public QueryManager {
public:
    KG_TABLE_OVERRIDES
};
