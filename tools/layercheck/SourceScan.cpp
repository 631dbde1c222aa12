/*
 * Breaks a source text into tokens, includes, macros and the names of the types it defines,
 * without compiling it. The constructor joins spliced lines and notes the line each remaining
 * character came from, and lex then makes one pass over the result. Within that pass one shared
 * position i moves through the text: the small lambdas each start at i and leave it behind what
 * they read. Type names are picked out last, from the finished token list, so they also turn up in
 * macro bodies.
 */
#include "tools/layercheck/SourceScan.h"

#include <cctype>

namespace layers {

namespace {

// Bytes from 0x80 up count as letters, so a UTF-8 name stays one token. The cast to unsigned char
// is needed because isalpha is undefined for a negative char.
bool isIdentifierStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalpha(u) || c == '_' || u >= 0x80;
}

bool isIdentifierChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || u >= 0x80;
}

// Compares the whole word, so a name that merely ends in R, such as FOOR, does not open a raw
// string.
bool isRawPrefix(const std::string& word) {
    return word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR";
}

bool isEncodingPrefix(const std::string& word) {
    return word == "u8" || word == "u" || word == "U" || word == "L";
}

}  // namespace

SourceScan::SourceScan(const std::string& text) {
    // A backslash at the end of a line joins it to the next one (blanks
    // between the two are tolerated, as the compiler does with a warning).
    std::string chars;
    // Runs parallel to chars: lines[k] is the original line of chars[k]. lex relies on the two
    // having the same length.
    std::vector<int> lines;
    chars.reserve(text.size());
    lines.reserve(text.size());
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            size_t j = i + 1;
            while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\r')) ++j;
            if (j < text.size() && text[j] == '\n') {
                // The loop's own ++i then steps over the newline, so neither the backslash nor the
                // newline is copied, yet the line is counted. With "ab", a backslash and "cd" on
                // the next line, chars is "abcd" and lines is 1, 1, 2, 2.
                i = j;
                ++line;
                continue;
            }
        }
        chars += c;
        lines.push_back(line);
        // Counted after the push, so a newline belongs to the line it ends.
        if (c == '\n') ++line;
    }
    lex(chars, lines);
}

void SourceScan::lex(const std::string& c, const std::vector<int>& lines) {
    const size_t n = c.size();
    size_t i = 0;
    // Looking past the end gives '\0', which matches none of the characters tested for, so
    // lookahead needs no bounds check.
    auto at = [&](size_t k) { return k < n ? c[k] : '\0'; };

    // Blanks and comments up to the next token or newline; a block comment
    // is one blank however many lines it spans.
    auto skipBlanks = [&] {
        while (i < n) {
            const char ch = c[i];
            if (ch == ' ' || ch == '\t' || ch == '\f' || ch == '\v' || ch == '\r') {
                ++i;
            } else if (ch == '/' && at(i + 1) == '/') {
                while (i < n && c[i] != '\n') ++i;
            } else if (ch == '/' && at(i + 1) == '*') {
                const size_t close = c.find("*/", i + 2);
                i = close == std::string::npos ? n : close + 2;
            } else {
                break;
            }
        }
    };

    // The token at i (neither blank, comment nor newline).
    auto readToken = [&] {
        Token token;
        token.line = lines[i];
        const size_t start = i;
        // Reads from the opening quote at i to its partner. An escape is skipped as two
        // characters, so \" does not close the text. A newline ends the literal too, which keeps a
        // lone apostrophe, as in the words of an #error line, from swallowing the lines below.
        auto quoted = [&](char close) {
            ++i;
            while (i < n && c[i] != close && c[i] != '\n') i += c[i] == '\\' ? 2 : 1;
            if (i < n && c[i] == close) ++i;
        };
        const char ch = c[i];
        if (isIdentifierStart(ch)) {
            while (i < n && isIdentifierChar(c[i])) ++i;
            const std::string word = c.substr(start, i - start);
            token.kind = Kind::Identifier;
            if (isRawPrefix(word) && at(i) == '"') {
                // A raw string ends only at ")" plus its own delimiter plus a quote: R"x(a)" b)x"
                // closes at )x" and not at the first )". Escapes mean nothing in it and it may
                // span lines; the token keeps the line it starts on. Without an end it takes the
                // rest of the text.
                const size_t open = c.find('(', i + 1);
                std::string close = ")";
                if (open != std::string::npos) close.append(c, i + 1, open - i - 1).append("\"");
                const size_t end = open == std::string::npos ? std::string::npos : c.find(close, open + 1);
                i = end == std::string::npos ? n : end + close.size();
                token.kind = Kind::Literal;
            } else if (isEncodingPrefix(word) && (at(i) == '"' || at(i) == '\'')) {
                quoted(c[i]);
                token.kind = Kind::Literal;
            }
        } else if (std::isdigit(static_cast<unsigned char>(ch)) ||
                   (ch == '.' && std::isdigit(static_cast<unsigned char>(at(i + 1))))) {
            ++i;
            while (i < n) {
                const char d = c[i];
                const char before = c[i - 1];
                // A sign belongs to the number after an exponent letter, so 1e+5 is one token
                // while 1+5 is three.
                if ((d == '+' || d == '-') &&
                    (before == 'e' || before == 'E' || before == 'p' || before == 'P')) {
                    ++i;
                } else if (isIdentifierChar(d) || d == '.') {
                    ++i;
                } else if (d == '\'' && isIdentifierChar(at(i + 1))) {
                    // Passes the quote and the digit after it, as in 1'000; otherwise the quote
                    // would open a character literal.
                    i += 2;  // a digit separator
                } else {
                    break;
                }
            }
            token.kind = Kind::Number;
        } else if (ch == '"' || ch == '\'') {
            quoted(ch);
            token.kind = Kind::Literal;
        } else {
            const char next = at(i + 1);
            // Just these three pairs stay whole; other operators come out one character at a time,
            // so "<<" is two tokens. The type search below needs "::" whole to tell it from the
            // ":" before a base.
            const bool pair =
                (ch == ':' && next == ':') || (ch == '-' && next == '>') || (ch == '#' && next == '#');
            i += pair ? 2 : 1;
            token.kind = Kind::Punctuator;
        }
        token.text = c.substr(start, i - start);
        return token;
    };

    // The tokens left on the directive's line.
    auto restOfLine = [&] {
        // Stops in front of the newline without consuming it, so that the main loop sees it and
        // sets lineStart again.
        std::vector<Token> out;
        for (;;) {
            skipBlanks();
            if (i >= n || c[i] == '\n') break;
            out.push_back(readToken());
        }
        return out;
    };

    auto directive = [&] {
        const int line = lines[i];
        ++i;  // the '#'
        skipBlanks();
        std::string name;
        if (i < n && isIdentifierStart(c[i])) {
            const size_t start = i;
            while (i < n && isIdentifierChar(c[i])) ++i;
            name = c.substr(start, i - start);
        }
        if (name == "include" || name == "include_next" || name == "import") {
            skipBlanks();
            Include include;
            include.line = line;
            if (i < n && (c[i] == '"' || c[i] == '<')) {
                const char close = c[i] == '"' ? '"' : '>';
                include.angled = close == '>';
                // The path is copied as it stands and not read as tokens, since a "//" or a
                // backslash in it is neither comment nor escape.
                const size_t start = ++i;
                while (i < n && c[i] != close && c[i] != '\n') ++i;
                include.path = c.substr(start, i - start);
                if (i < n && c[i] == close) ++i;
                restOfLine();
            } else {
                // An operand such as HEADER is kept as tokens, for SourceTree to expand once the
                // macros of the other files are known.
                include.macro = restOfLine();
            }
            if (!include.path.empty() || !include.macro.empty()) includes_.push_back(include);
        } else if (name == "define") {
            skipBlanks();
            if (i < n && isIdentifierStart(c[i])) {
                const size_t start = i;
                while (i < n && isIdentifierChar(c[i])) ++i;
                const std::string macro = c.substr(start, i - start);
                // The parenthesis must touch the name: "#define A(x)" takes an argument, while
                // "#define A (1)" is object-like with the body ( 1 ). It has to be tested before
                // restOfLine moves i.
                const bool functionLike = at(i) == '(';
                std::vector<Token> body = restOfLine();
                // Copied before the body is moved into macros_ below. For a function-like macro
                // the body begins with its parameter list.
                tokens_.insert(tokens_.end(), body.begin(), body.end());
                if (functionLike)
                    functionMacros_.insert(macro);
                else
                    macros_[macro] = std::move(body);
            }
        } else {
            // Conditions are not evaluated, so the code and includes of both branches of an #if
            // are kept.
            restOfLine();
        }
    };

    bool lineStart = true;  // nothing but blanks and comments since the last newline
    while (i < n) {
        skipBlanks();
        if (i >= n) break;
        if (c[i] == '\n') {
            ++i;
            lineStart = true;
            continue;
        }
        if (lineStart && c[i] == '#') {
            directive();
            continue;
        }
        lineStart = false;
        tokens_.push_back(readToken());
    }

    // The bound makes k + 1 and k + 2 valid; "enum class" moves the name one further, hence the
    // extra check on name + 1 below.
    for (size_t k = 0; k + 2 < tokens_.size(); ++k) {
        const std::string& word = tokens_[k].text;
        if (word == "using" && tokens_[k + 1].kind == Kind::Identifier && tokens_[k + 2].text == "=") {
            definedTypes_.insert(tokens_[k + 1].text);
            continue;
        }
        if (word != "class" && word != "struct" && word != "union" && word != "enum") continue;
        size_t name = k + 1;
        if (word == "enum" && (tokens_[name].text == "class" || tokens_[name].text == "struct")) ++name;
        if (name + 1 >= tokens_.size() || tokens_[name].kind != Kind::Identifier) continue;
        const std::string& next = tokens_[name + 1].text;
        // A body, a base or "final" must follow the name directly. "class Shop;" and "template
        // <class T>" therefore define nothing, and neither does "struct A::B {" count for A.
        if (next == "{" || next == ":" || next == "final") definedTypes_.insert(tokens_[name].text);
    }
}

}  // namespace layers
