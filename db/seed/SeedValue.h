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
    constexpr SeedValue(NullTag) : kind(Kind::Null) {}  // NOLINT(google-explicit-constructor)
    // cppcheck-suppress noExplicitConstructor
    constexpr SeedValue(int value)
        : kind(Kind::Integer), integer(value) {}  // NOLINT(google-explicit-constructor)
    // cppcheck-suppress noExplicitConstructor
    constexpr SeedValue(double value)
        : kind(Kind::Real), real(value) {}  // NOLINT(google-explicit-constructor)
    // A null pointer reads as the SQL null. Texts are string literals of the
    // seed files, so the value only points at them; keeping the values plain
    // lets the compiler lay the big tables out as static data.
    // cppcheck-suppress noExplicitConstructor
    constexpr SeedValue(const char* value)  // NOLINT(google-explicit-constructor)
        : kind(value ? Kind::Text : Kind::Null), text(value) {}

    Kind getKind() const { return kind; }
    int getInt() const { return integer; }
    double getReal() const { return real; }
    std::string getText() const { return text ? std::string(text) : std::string(); }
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
    const char* text = nullptr;
};

// The SQL null in seed rows.
inline constexpr SeedValue::NullTag kNull{};
