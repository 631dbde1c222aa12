#include "db/SaveRange.h"

#include "db/RowReader.h"
#include "engine/Log.h"

int SaveRange::clamp(int64_t value, Range range) {
    if (value < range.min) return static_cast<int>(range.min);
    if (value > range.max) return static_cast<int>(range.max);
    return static_cast<int>(value);
}

int SaveRange::sum(int64_t value, int64_t amount, Range range) {
    // Both sides come from ints or from reads held to a range: the sum
    // cannot leave 64 bits.
    return clamp(value + amount, range);
}

int SaveRange::check(int64_t value, Range range, const char* table, const char* name,
                     const std::string& rowName) {
    int held = clamp(value, range);
    if (held != value) {
        eng::log("%s.%s of row %s holds %lld, out of %lld..%lld; read as %d", table, name, rowName.c_str(),
                 static_cast<long long>(value), static_cast<long long>(range.min),
                 static_cast<long long>(range.max), held);
    }
    return held;
}

int SaveRange::read(const RowReader& row, int column, Range range, const char* table, const char* name,
                    const std::string& rowName) {
    return check(row.getInt64(column), range, table, name, rowName);
}

int SaveRange::read(const RowReader& row, int column, Range range, const char* table, const char* name,
                    int64_t rowId) {
    return check(row.getInt64(column), range, table, name, std::to_string(rowId));
}
