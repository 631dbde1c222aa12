#include "db/seed/SeedValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string SeedValue::toSql() const {
    switch (kind) {
        case Kind::Integer:
            return std::to_string(integer);
        case Kind::Real:
            return formatReal(real);
        case Kind::Text:
            return quote(getText());
        case Kind::Null:
            break;
    }
    return "NULL";
}

std::string SeedValue::quote(const std::string& value) {
    std::string out;
    out.reserve(value.size() + 2);
    out += '\'';
    for (char c : value) {
        if (c == '\'') {
            out += '\'';
        }
        out += c;
    }
    out += '\'';
    return out;
}

std::string SeedValue::formatReal(double value) {
    // SQL has no literal for these; null is the safe reading.
    if (!std::isfinite(value)) {
        return "NULL";
    }
    char buffer[64];
#if defined(__cpp_lib_to_chars)
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    std::string out(buffer, result.ptr);
#else
    // A library without floating-point to_chars (the browser build's): the
    // shortest %g text that reads back as the same number.
    std::string out;
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        out = buffer;
        if (std::strtod(buffer, nullptr) == value) break;
    }
#endif
    if (out.find_first_of(".e") == std::string::npos) {
        out += ".0";
    }
    return out;
}
