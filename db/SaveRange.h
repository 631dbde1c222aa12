#pragma once

#include <climits>
#include <cstdint>
#include <string>

class RowReader;

// The ranges the numbers of the save are held to. Every count, currency,
// price, level and time the game reads back from the save is read at full
// width (64 bits: SQLite keeps whatever integer was written, an edited save
// too) and checked against its column's range; a value outside is clamped,
// with one log line naming the table, the column and the row, instead of
// being cut to 32 bits (9223372036854775807 gold read as -1). Sums that land
// in a column (a cart's total, a reward, a trade) are made at full width and
// capped at the column's maximum, so no currency wraps or goes below zero.
class SaveRange {
public:
    struct Range {
        int64_t min;
        int64_t max;
    };
    // Gold, diamonds and dust, and the account's counters and records.
    static constexpr Range kCurrency{0, INT_MAX};
    // A price in gold; below 0 a shelf item is not for sale at all.
    static constexpr Range kPrice{0, INT_MAX};
    // Copies of a card, uses of a tool, a shelf's quantity.
    static constexpr Range kCount{0, 1000000};
    // A card's level: beyond it a level-up costs more gold than there is.
    static constexpr Range kLevel{0, 9999};
    // The shop's and the quest board's clock (day of month x 86400 + seconds
    // of the day) with the longest wait added.
    static constexpr Range kClock{0, 40 * 86400};
    // An index or an id the game stores (the selected adventurer).
    static constexpr Range kIndex{0, INT_MAX};

    // The column read at full width, held to the range; a value outside is
    // logged ("TB_ACCOUNT.GOLD of row guest holds ...") and clamped.
    static int read(const RowReader& row, int column, Range range, const char* table, const char* name,
                    const std::string& rowName);
    static int read(const RowReader& row, int column, Range range, const char* table, const char* name,
                    int64_t rowId);
    // A value held to the range, with the same log line when it is outside.
    static int check(int64_t value, Range range, const char* table, const char* name,
                     const std::string& rowName);

    // value + amount at full width, held to the range.
    static int sum(int64_t value, int64_t amount, Range range);
    static int clamp(int64_t value, Range range);
};
