#pragma once

#include "db/TableList.h"

// Numbers every table the statement builders manage (db/TableList.h): the
// dictionary tables (static game data, rebuilt at every launch) come first,
// 0 to 35, then the user tables that hold the save, 36 to 57. The
// enumerators carry the table names, and the numbers are the order in which
// the lifecycle walks them. TB_ACCOUNT belongs to neither group and has no
// number here.
#define KG_TABLE_ENUMERATOR(name, form, seed) name,
enum TABLE { KG_TABLES(KG_TABLE_ENUMERATOR) };
#undef KG_TABLE_ENUMERATOR

// Bounds of the two groups, for the loops of the table lifecycle.
#define KG_TABLE_ONE(name, form, seed) +1
constexpr int kFirstDictionaryTable = 0;
constexpr int kFirstUserTable = 0 KG_DICTIONARY_TABLES(KG_TABLE_ONE);
constexpr int kLastDictionaryTable = kFirstUserTable - 1;
constexpr int kTableCount = kFirstUserTable KG_USER_TABLES(KG_TABLE_ONE);
constexpr int kLastUserTable = kTableCount - 1;
#undef KG_TABLE_ONE
static_assert(kLastDictionaryTable == TB_DAILY_TALK && kLastUserTable == TB_RUN);

// The table's name as SQL spells it ("TB_CARD"); an empty text for a value
// outside 0 to 57.
const char* getTableName(int table);
