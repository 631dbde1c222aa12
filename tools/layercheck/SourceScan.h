#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace layers {

// One source file read the way the compiler's first phases read it: spliced
// lines joined, comments dropped, string and character literals kept whole,
// so that a name split over two lines, or with a comment between its parts,
// is the same run of tokens as when it is written on one line, and a name
// inside a comment or a text is no name at all. What it yields: the code's
// tokens with the line each starts on, every #include (a quoted or angled
// path, or the tokens of a macro that stands for one) and the macros the file
// defines, so that an include through a macro can be followed.
class SourceScan {
public:
    enum class Kind { Identifier, Number, Literal, Punctuator };

    struct Token {
        Kind kind = Kind::Punctuator;
        std::string text;
        int line = 0;
    };

    struct Include {
        int line = 0;
        std::string path;          // between the quotes or brackets; empty when written as a macro
        bool angled = false;       // <path>
        std::vector<Token> macro;  // the operand when it is no path
    };

    explicit SourceScan(const std::string& text);

    // The code's tokens, the bodies of #define lines included (a macro that
    // names a class names it where it is defined); other directives are left out.
    const std::vector<Token>& tokens() const { return tokens_; }
    const std::vector<Include>& includes() const { return includes_; }
    // Object-like macros and their replacement (the last definition wins).
    const std::map<std::string, std::vector<Token>>& macros() const { return macros_; }
    // Names of function-like macros.
    const std::set<std::string>& functionMacros() const { return functionMacros_; }
    // Types the file defines (class, struct, union or enum with a body or a
    // base, and using aliases), nested ones included.
    const std::set<std::string>& definedTypes() const { return definedTypes_; }

private:
    void lex(const std::string& chars, const std::vector<int>& lines);

    std::vector<Token> tokens_;
    std::vector<Include> includes_;
    std::map<std::string, std::vector<Token>> macros_;
    std::set<std::string> functionMacros_;
    std::set<std::string> definedTypes_;
};

}  // namespace layers
