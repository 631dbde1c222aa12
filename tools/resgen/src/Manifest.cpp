/*
 * Reads the manifest line by line. load feeds parseLine, which either stores a bundle or expands
 * the name pattern and adds one entry per resulting name, with the picked group values put into
 * its settings. Bundles are looked up while parsing, so they have to stand above the lines that
 * use them. The first bad line ends the load with error set; after the last line, earlier
 * duplicates of a name are dropped.
 */
#include "Manifest.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// A body with .. and no comma is a range with both ends included: 0..3 gives 0, 1, 2, 3, while
// 3..0 gives nothing. Numbers come out unpadded, so 08..10 gives 8, 9, 10. Anything else is split
// at commas.
std::vector<std::string> groupValues(const std::string& body) {
    std::vector<std::string> values;
    auto dots = body.find("..");
    if (dots != std::string::npos && body.find(',') == std::string::npos) {
        int from = std::atoi(body.substr(0, dots).c_str());
        int to = std::atoi(body.substr(dots + 2).c_str());
        for (int i = from; i <= to; ++i) {
            values.push_back(std::to_string(i));
        }
        return values;
    }
    std::string item;
    std::istringstream in(body);
    while (std::getline(in, item, ',')) {
        values.push_back(item);
    }
    return values;
}

// With picks red and 7, icon=$1-$2 becomes icon=red-7. A number beyond the picks vanishes, and a $
// without a digit from 1 to 9 stays. Only one digit is read, so $12 means the first pick followed
// by a 2.
std::string substitute(const std::string& text, const std::vector<std::string>& picks) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            size_t k = static_cast<size_t>(text[i + 1] - '1');
            out += k < picks.size() ? picks[k] : std::string();
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<std::string>>> Manifest::expand(const std::string& pattern) {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    auto open = pattern.find('{');
    if (open == std::string::npos) {
        out.push_back({pattern, {}});
        return out;
    }
    auto close = pattern.find('}', open);
    // An unclosed brace is no group: the pattern is kept as a literal name.
    if (close == std::string::npos) {
        out.push_back({pattern, {}});
        return out;
    }
    std::string head = pattern.substr(0, open);
    std::string tail = pattern.substr(close + 1);
    for (const auto& value : groupValues(pattern.substr(open + 1, close - open - 1))) {
        // The recursion handles the groups further right, and this group's value goes in front, so
        // picks follow the groups from left to right. x{a,b}_{0..1} gives xa_0, xa_1, xb_0, xb_1,
        // the second with picks a and 1. A group without values leaves no names at all.
        for (auto& rest : expand(tail)) {
            std::vector<std::string> picks{value};
            picks.insert(picks.end(), rest.second.begin(), rest.second.end());
            out.push_back({head + value + rest.first, picks});
        }
    }
    return out;
}

bool Manifest::parseLine(const std::string& raw, int lineNumber) {
    std::string line = raw.substr(0, raw.find('#'));
    std::istringstream in(line);
    std::string pattern, painter, size;
    if (!(in >> pattern)) {
        return true;
    }
    if (pattern == "@bundle") {
        std::string name, word;
        in >> name;
        // A second line for the same bundle adds to it instead of replacing it.
        auto& bundle = bundles[name];
        while (in >> word) {
            bundle.push_back(word);
        }
        return true;
    }
    if (!(in >> painter >> size)) {
        error = "line " + std::to_string(lineNumber) + ": expected NAME PAINTER SIZE";
        return false;
    }
    int w = 0, h = 0;
    if (size != "-") {
        auto x = size.find('x');
        if (x == std::string::npos) {
            error = "line " + std::to_string(lineNumber) + ": bad size " + size;
            return false;
        }
        w = std::atoi(size.substr(0, x).c_str());
        h = std::atoi(size.substr(x + 1).c_str());
    }
    std::vector<std::string> settings;
    std::string word;
    while (in >> word) {
        settings.push_back(word);
    }
    for (auto& [name, picks] : expand(pattern)) {
        ManifestEntry e;
        e.name = name;
        e.painter = painter;
        e.width = w;
        e.height = h;
        std::vector<std::string> extra;
        for (const auto& setting : settings) {
            std::string s = substitute(setting, picks);
            // Tested after the substitution, so +$1 can choose a bundle by group value.
            if (!s.empty() && s[0] == '+') {
                auto b = bundles.find(s.substr(1));
                if (b == bundles.end()) {
                    error = "line " + std::to_string(lineNumber) + ": no bundle " + s.substr(1);
                    return false;
                }
                extra.insert(extra.end(), b->second.begin(), b->second.end());
                continue;
            }
            auto eq = s.find('=');
            std::string key = eq == std::string::npos ? s : s.substr(0, eq);
            // A bare word counts as 1, so blur means blur=1. Among the entry's own settings the
            // last of two equal keys wins.
            e.args[key] = eq == std::string::npos ? "1" : s.substr(eq + 1);
        }
        // Bundles are applied last, and emplace leaves existing keys alone: that is how own
        // settings win, and the first of several bundles over later ones. Bundle text is not
        // substituted.
        for (const auto& s : extra) {
            auto eq = s.find('=');
            std::string key = eq == std::string::npos ? s : s.substr(0, eq);
            e.args.emplace(key, eq == std::string::npos ? "1" : s.substr(eq + 1));
        }
        entries.push_back(e);
    }
    return true;
}

bool Manifest::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        if (!parseLine(line, ++n)) {
            return false;
        }
    }
    // A later line for the same name replaces an earlier one, so a general
    // rule can be followed by a special case.
    std::vector<ManifestEntry> unique;
    std::set<std::string> seen;
    // Going backwards meets the last entry of each name first, and only that insert succeeds.
    // Names a, b, a leave a, b in unique, and the second reversal gives b, a.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (seen.insert(it->name).second) {
            unique.push_back(*it);
        }
    }
    entries.assign(unique.rbegin(), unique.rend());
    return true;
}
