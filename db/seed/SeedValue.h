#pragma once

#include <string>

// One value of a seed row: an integer, a real, a text or the SQL null. The
// rows of the seed tables are written as brace lists of these, so a row reads
// like the row it becomes ({1000, "War-hammer ", 7.0, kNull}); the value
// turns itself into its SQL literal, quoting texts and doubling any single
// quote inside them, so no content text can change the statement around it.
class SeedValue {
public:
    enum class Kind { Null, Integer, Real, Text };
    struct NullTag {};

    // Implicit on purpose: rows are written as plain brace lists of values.
    // cppcheck-suppress noExplicitConstructor
    SeedValue(NullTag);  // NOLINT(google-explicit-constructor)
    // cppcheck-suppress noExplicitConstructor
    SeedValue(int value);  // NOLINT(google-explicit-constructor)
    // cppcheck-suppress noExplicitConstructor
    SeedValue(double value);  // NOLINT(google-explicit-constructor)
    // A null pointer reads as the SQL null.
    // cppcheck-suppress noExplicitConstructor
    SeedValue(const char* value);  // NOLINT(google-explicit-constructor)

    Kind getKind() const { return kind; }
    int getInt() const { return integer; }
    double getReal() const { return real; }
    const std::string& getText() const { return text; }
    bool isNull() const { return kind == Kind::Null; }

    // The literal as it stands in an insert statement: 12, 7.0, 'it''s', NULL.
    std::string toSql() const;

    // A text as an SQL string literal, quotes doubled.
    static std::string quote(const std::string& text);
    // A real in its shortest exact form, always with a decimal point (7.0, 0.05).
    static std::string formatReal(double value);

private:
    Kind kind;
    int integer = 0;
    double real = 0.0;
    std::string text;
};

// The SQL null in seed rows.
inline constexpr SeedValue::NullTag kNull{};
