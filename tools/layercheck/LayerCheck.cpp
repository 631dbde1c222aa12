/*
 * Holds each file of a source tree to the layer rules in two passes: over its text, by includes
 * and by the class names and singleton calls among its tokens, and then over what the compiler
 * recorded for it. Both passes add to one list, and the second reads what the first put there so
 * as not to report the same target twice. Only then are the known breaks taken out, which also
 * shows the ones that no longer occur. The rules decide what is forbidden, and the code here finds
 * the uses and words the messages.
 */
#include "tools/layercheck/LayerCheck.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace layers {

namespace {

// Drops the extension, so world/Stage.h and world/Stage.cpp compare as the same unit. A dot in a
// directory name does not count: a.b/c is returned whole.
std::string stemOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path
                                                                                   : path.substr(0, dot);
}

bool isSingletonCall(const std::string& name) {
    return name == "getInstance" || name == "peekInstance";
}

// The class a demangled symbol belongs to: "Account" for
// "Account::getInstance()" or "typeinfo for Account"; empty for a free
// function or a symbol of no class.
std::string classOfSymbol(const std::string& symbol) {
    static const char* const kPrefixes[] = {"typeinfo name for ",
                                            "typeinfo for ",
                                            "construction vtable for ",
                                            "vtable for ",
                                            "VTT for ",
                                            "non-virtual thunk to ",
                                            "virtual thunk to ",
                                            "covariant return thunk to ",
                                            "guard variable for "};
    std::string rest = symbol;
    bool whole = false;  // the symbol is the type itself
    for (const char* prefix : kPrefixes) {
        const std::string p(prefix);
        if (rest.compare(0, p.size(), p) == 0) {
            rest = rest.substr(p.size());
            // After these prefixes comes a bare type, so "vtable for Account" gives Account with
            // no "::" needed. The thunk prefixes contain "to" instead and are followed by a
            // method. A guard variable belongs to a function or a member, so it too has to show
            // the "::".
            whole = p.find("for ") != std::string::npos && p != "guard variable for ";
            break;
        }
    }
    // Only the leading name is taken. "Account::save()" gives Account, "main" gives nothing, and a
    // symbol inside a namespace gives the namespace.
    size_t end = 0;
    while (end < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[end])) || rest[end] == '_'))
        ++end;
    if (end == 0) return "";
    if (whole || rest.compare(end, 2, "::") == 0) return rest.substr(0, end);
    return "";
}

}  // namespace

// The tree is held by reference and has to outlive the check, while the list of known breaks is
// owned.
LayerCheck::LayerCheck(const SourceTree& tree, std::vector<KnownBreak> known)
    : tree_(tree), known_(std::move(known)) {}

std::vector<Violation> LayerCheck::run(const std::vector<CompiledUnit>& compiled) const {
    std::vector<Violation> found;
    for (const std::string& path : tree_.paths()) checkFile(path, found);
    // This loop has to follow the one over the text, because checkCompiled looks through found for
    // what has already been reported.
    for (const CompiledUnit& unit : compiled) checkCompiled(unit, found);

    std::vector<bool> seen(known_.size(), false);
    std::vector<Violation> kept;
    for (Violation& v : found) {
        bool known = false;
        for (size_t k = 0; k < known_.size(); ++k) {
            // One known entry covers every break of that file on that target, whatever the line. A
            // violation without a target, such as an unlisted file, can never be excused this way.
            if (v.path == known_[k].file && !v.target.empty() && v.target == known_[k].target) {
                seen[k] = true;
                known = true;
            }
        }
        if (!known) kept.push_back(std::move(v));
    }
    // An entry that matched nothing becomes a violation itself, so the list cannot keep
    // permissions that are no longer used.
    for (size_t k = 0; k < known_.size(); ++k) {
        if (seen[k]) continue;
        kept.push_back({"tools/layercheck/LayerRules.cpp", 0,
                        std::string("the known break of ") + known_[k].file + " on " + known_[k].target +
                            " is gone: remove its entry (" + known_[k].why + ")",
                        ""});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Violation& a, const Violation& b) {
        return a.path != b.path ? a.path < b.path : a.line < b.line;
    });
    return kept;
}

void LayerCheck::checkFile(const std::string& path, std::vector<Violation>& found) const {
    const Place from = LayerRules::classify(path);
    if (from.layer == Layer::Outside) return;
    // A file with no place in the rules gets this single violation, since without a layer there is
    // nothing to hold its includes to.
    if (from.layer == Layer::Unlisted) {
        found.push_back({path, 0, LayerRules::listAdvice(path), ""});
        return;
    }

    for (const SourceTree::Edge& edge : tree_.edges(path)) {
        if (!edge.unfollowed.empty()) {
            // An include through a macro that cannot be followed is accepted in a screen.
            // Elsewhere it is a break, because it could hide a forbidden target.
            if (from.layer != Layer::Screen)
                found.push_back({path, edge.line,
                                 "includes " + edge.written +
                                     ", a macro that stands for no path the check can follow: write the path",
                                 ""});
            continue;
        }
        if (edge.target.empty()) continue;
        const std::string why = LayerRules::forbidden(from, LayerRules::classify(edge.target));
        if (why.empty()) continue;
        // The resolved path is added only when the include spells it differently, so the reader
        // can see which file was meant.
        const std::string shown =
            edge.spelled == edge.target ? edge.written : edge.written + " (" + edge.target + ")";
        found.push_back({path, edge.line, "includes " + shown + ": " + why, edge.target});
    }
    const Place home = LayerRules::home(path);
    // Screens are held to their includes above but not to the names they use.
    if (home.layer == Layer::Screen) return;

    // Names of the tree's classes and singleton calls, one break per line and
    // class. A type of the same name that the file or a header it includes
    // defines (a nested Request, say) is that type and not the tree's class.
    std::set<std::string> local = tree_.scan(path).definedTypes();
    for (const std::string& header : tree_.closure(path))
        for (const std::string& type : tree_.scan(header).definedTypes())
            if (stemOf(header).substr(stemOf(header).rfind('/') + 1) != type) local.insert(type);
    const std::vector<SourceScan::Token>& tokens = tree_.scan(path).tokens();
    // The key of line and class allows one entry for each pair, and the map's order hands them
    // over by line.
    std::map<std::pair<int, std::string>, Violation> named;
    for (size_t k = 0; k < tokens.size(); ++k) {
        const SourceScan::Token& token = tokens[k];
        if (token.kind != SourceScan::Kind::Identifier) continue;
        if (k > 0) {
            const std::string& before = tokens[k - 1].text;
            // A name after a dot or an arrow is a member of some object, even if a class of the
            // tree has the same name.
            if (before == "." || before == "->") continue;
            // A leading "::" with no name or closing bracket before it means the global scope, so
            // ::Account is still checked.
            if (before == "::" && k > 1 &&
                (tokens[k - 2].kind == SourceScan::Kind::Identifier || tokens[k - 2].text == ">"))
                continue;  // a member of something else (eng::Label, Shop::Slot)
        }
        const bool call =
            k + 2 < tokens.size() && tokens[k + 1].text == "::" && isSingletonCall(tokens[k + 2].text);
        if (local.count(token.text)) continue;
        const std::string header = tree_.classHeader(token.text);
        const std::string callText = call ? token.text + "::" + tokens[k + 2].text + "()" : "";
        // A name that belongs to no class of the tree is ordinary and ignored, unless a singleton
        // is called on it. With no header to use, the key takes the name itself.
        if (header.empty()) {
            if (call)
                named[{token.line, token.text}] = {
                    path, token.line,
                    "calls " + callText +
                        ", a singleton of no class the check can place: call it by its class",
                    ""};
            continue;
        }
        // A class's own source may name it freely.
        if (stemOf(header) == stemOf(path)) continue;
        const std::string why = LayerRules::forbiddenName(home, LayerRules::classify(header));
        if (why.empty()) continue;
        const auto key = std::make_pair(token.line, header);
        // A call replaces a plain naming of the same class on that line, and a plain naming never
        // replaces a call. For "Account* a = Account::getInstance();" the one entry left speaks of
        // the call.
        if (call) {
            named[key] = {
                path, token.line,
                "calls " + callText + ": " +
                    (home.layer == Layer::Object
                         ? "game objects are handed what they need (SaveWriter, ObjectLoader, arguments)"
                         : why),
                header};
        } else if (!named.count(key)) {
            named[key] = {path, token.line, "names " + token.text + " (" + header + "): " + why, header};
        }
    }
    for (auto& entry : named) found.push_back(std::move(entry.second));
}

void LayerCheck::checkCompiled(const CompiledUnit& unit, std::vector<Violation>& found) const {
    if (!tree_.has(unit.source)) return;
    const Place from = LayerRules::classify(unit.source);
    if (from.layer == Layer::Outside || from.layer == Layer::Unlisted || from.layer == Layer::Screen) return;

    // Starts with the targets the text pass reported for this file, and grows below so that each
    // further target is told once.
    std::set<std::string> reported;
    for (const Violation& v : found)
        if (v.path == unit.source && !v.target.empty()) reported.insert(v.target);

    const std::set<std::string> reached = tree_.closure(unit.source);
    for (const std::string& read : unit.reads) {
        // The insert comes last on purpose: it records the file and tests for a repeat in one
        // step, and only for files the includes do not reach.
        if (read == unit.source || reached.count(read) || !reported.insert(read).second) continue;
        const std::string why = LayerRules::forbidden(from, LayerRules::classify(read));
        // Such a read is a break even when the layer may use the file, because the text does not
        // show the dependency. The rule only changes the wording.
        found.push_back({unit.source, 0,
                         "the compiler reads \"" + read +
                             "\", which its includes do not reach as the check reads them" +
                             (why.empty() ? ": write the include as a plain path" : ": " + why),
                         read});
    }
    for (const std::string& symbol : unit.symbols) {
        const std::string header = tree_.classHeader(classOfSymbol(symbol));
        if (header.empty() || stemOf(header) == stemOf(unit.source) || reported.count(header)) continue;
        const std::string why = LayerRules::forbidden(from, LayerRules::classify(header));
        if (why.empty()) continue;
        // Recording the header here means that ten symbols of one class give one violation, which
        // names the first of them.
        reported.insert(header);
        found.push_back({unit.source, 0, "the compiled object uses " + symbol + ": " + why, header});
    }
}

// Every violation ends in a line break, so the result is empty exactly when there are none.
std::string LayerCheck::format(const std::vector<Violation>& violations) {
    std::string out;
    for (const Violation& v : violations) {
        out += v.path;
        if (v.line > 0) out.append(":").append(std::to_string(v.line));
        out.append(": ").append(v.message).append("\n");
    }
    return out;
}

}  // namespace layers
