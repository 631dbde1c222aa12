/*
 * Adds line breaks by counting bytes, so a multi-byte character counts more than once; a word or
 * piece longer than the limit is never split.
 */
#include "town/TextWrap.h"

std::string automaticNewLineString(const std::string& separator, const std::string& text, int width) {
    std::string result;
    // An empty separator would match without advancing and loop forever, so the text stays whole.
    if (separator.empty()) {
        if (static_cast<int>(text.size()) >= width) result += "\n";
        return result + text;
    }
    int count = 0;
    std::string::size_type start = 0;
    for (std::string::size_type p = text.find(separator, start); p != std::string::npos;
         p = text.find(separator, start)) {
        const std::string word = text.substr(start, p - start);
        count += static_cast<int>(word.size()) + 1;
        // With width 10, "aaaa bbbb cc" counts 5, then 10, which breaks before "bbbb" and restarts
        // at 4.
        if (count >= width) {
            result += "\n";
            count = static_cast<int>(word.size());
        }
        result += word;
        result += " ";
        start = p + separator.size();
    }
    const std::string last = text.substr(start);
    if (count + static_cast<int>(last.size()) >= width) result += "\n";
    result += last;
    return result;
}

std::string wrapPieces(const std::vector<std::string>& pieces, int limit) {
    std::string result;
    int running = 0;
    for (const std::string& piece : pieces) {
        running += static_cast<int>(piece.size());
        // Sizes 6, 3, 4 with limit 10 run 6, 9, 13, so the third piece starts a line.
        if (running >= limit) {
            result += "\n";
            running = static_cast<int>(piece.size());
        }
        result += piece;
    }
    return result;
}
