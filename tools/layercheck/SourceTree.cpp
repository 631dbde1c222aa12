/*
 * Builds the include graph of a source tree and answers questions about it. Both constructors scan
 * the files and then call connect, which turns their includes into edges and indexes the headers
 * by class name. A plain include is resolved by resolvePath and locate; one written as a macro
 * goes through followMacro, which gathers the macros the file can see and expands the operand
 * first. An include that leads to no file of the tree keeps an empty target, which the walks over
 * the graph skip.
 */
#include "tools/layercheck/SourceTree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace layers {

namespace {

using Macros = std::map<std::string, std::vector<SourceScan::Token>>;

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A file at the top has the parent "", which locate reads as the top of the tree.
std::string parentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Replaces object-like macros in depth. The names being replaced are held in active, and a name
// met again inside its own replacement is passed through, so A defined as B and B as A ends. The
// size limit bounds the recursion on long chains.
void expand(const std::vector<SourceScan::Token>& in, const Macros& macros, std::set<std::string>& active,
            std::vector<SourceScan::Token>& out) {
    for (const SourceScan::Token& token : in) {
        const auto it = token.kind == SourceScan::Kind::Identifier ? macros.find(token.text) : macros.end();
        if (it == macros.end() || active.count(token.text) || active.size() > 64) {
            out.push_back(token);
            continue;
        }
        active.insert(token.text);
        expand(it->second, macros, active, out);
        // Removed once its replacement is done, so the same macro can expand again further along
        // the line.
        active.erase(token.text);
    }
}

}  // namespace

SourceTree::SourceTree(const std::vector<SourceFile>& files, const std::string& top)
    : top_(top.empty() ? std::string() : normalise(top)) {
    // A top of "/" is treated like no top at all, so absolute paths then resolve to nothing.
    if (top_ == "/") top_.clear();
    for (const SourceFile& file : files)
        files_[file.path].scan = std::make_shared<const SourceScan>(file.text);
    connect();
}

// A copy of base with one file replaced or added. The other files keep their scans and are not
// read again, but the edges are rebuilt for the whole tree: a new file can become the target of an
// include elsewhere, and a changed macro can redirect one.
SourceTree::SourceTree(const SourceTree& base, const SourceFile& changed)
    : files_(base.files_), top_(base.top_) {
    files_[changed.path].scan = std::make_shared<const SourceScan>(changed.text);
    connect();
}

std::vector<SourceFile> SourceTree::read(const std::string& top) {
    namespace fs = std::filesystem;
    static const std::set<std::string> kExtensions = {".h",   ".hh",  ".hpp", ".hxx", ".c",   ".cc",
                                                      ".cpp", ".cxx", ".inc", ".inl", ".ipp", ".tcc"};
    std::vector<SourceFile> files;
    std::error_code error;
    // With an error code in place of exceptions, a top that cannot be opened yields the end
    // iterator and so an empty list.
    fs::recursive_directory_iterator it(top, error), end;
    for (; it != end; it.increment(error)) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        if (it->is_directory(error)) {
            // Build trees: the ignored build folders at the top (build/,
            // build-*/, out/) and any folder CMake configured.
            const bool buildFolder =
                it.depth() == 0 && (name == "build" || name == "out" || name.rfind("build-", 0) == 0);
            // The name "build" counts at depth 0 alone, so a deeper folder of that name is still
            // read unless it holds a CMakeCache.txt.
            if ((!name.empty() && name[0] == '.') || name == "node_modules" || buildFolder ||
                fs::exists(path / "CMakeCache.txt", error))
                it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(error) || !kExtensions.count(path.extension().string())) continue;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        // Relative to the top and with '/' on every platform, the form in which locate looks files
        // up.
        files.push_back({fs::relative(path, top).generic_string(), text.str()});
    }
    return files;
}

void SourceTree::connect() {
    // Starts from nothing, because the copying constructor brings along the edges and the index of
    // its base.
    classHeaders_.clear();
    for (auto& [path, file] : files_) {
        file.edges.clear();
        if (!endsWith(path, ".h")) continue;
        const size_t slash = path.rfind('/');
        // Cuts folder and ".h": for "battle/RunGear.h" the slash is at 6 and the length 16, so 7
        // characters from position 7 give "RunGear". Without a slash npos wraps around and the
        // length comes out as size - 2. Of two headers with the same name the one visited last
        // wins.
        classHeaders_[path.substr(slash == std::string::npos ? 0 : slash + 1, path.size() - slash - 3)] =
            path;
    }
    // The plain includes first: following a macro reads the headers they reach.
    for (auto& [path, file] : files_) {
        for (const SourceScan::Include& include : file.scan->includes()) {
            if (include.path.empty()) continue;
            Edge edge;
            edge.line = include.line;
            edge.written = include.angled ? "<" + include.path + ">" : "\"" + include.path + "\"";
            edge.spelled = include.path;
            edge.target = resolvePath(path, include.path, include.angled);
            file.edges.push_back(edge);
        }
    }
    for (auto& [path, file] : files_) {
        for (const SourceScan::Include& include : file.scan->includes())
            if (include.path.empty()) file.edges.push_back(followMacro(path, include));
        // The macro includes were appended behind the plain ones; sorting by line restores the
        // order of the source.
        std::stable_sort(file.edges.begin(), file.edges.end(),
                         [](const Edge& a, const Edge& b) { return a.line < b.line; });
    }
}

std::vector<std::string> SourceTree::paths() const {
    std::vector<std::string> out;
    out.reserve(files_.size());
    for (const auto& entry : files_) out.push_back(entry.first);
    return out;
}

// The files reached from path through any number of includes. path itself is left out even when an
// include loop leads back to it, and a file is queued just the first time it is reached, so loops
// end. An unknown path gives an empty set.
std::set<std::string> SourceTree::closure(const std::string& path) const {
    std::set<std::string> reached;
    if (!has(path)) return reached;
    std::vector<std::string> pending = {path};
    while (!pending.empty()) {
        const std::string next = pending.back();
        pending.pop_back();
        for (const Edge& edge : edges(next)) {
            if (edge.target.empty() || edge.target == path || !reached.insert(edge.target).second) continue;
            pending.push_back(edge.target);
        }
    }
    return reached;
}

std::string SourceTree::classHeader(const std::string& name) const {
    const auto it = classHeaders_.find(name);
    return it == classHeaders_.end() ? std::string() : it->second;
}

// Resolves "." and ".." and drops doubled slashes by text alone, without asking the file system:
// "battle/../db/./Request.h" becomes "db/Request.h". An empty result for a relative path tells
// locate that it climbs above its start.
std::string SourceTree::normalise(const std::string& path) {
    const bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return "";
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

// Gives the path of the file within the tree, or an empty string when the tree has no such file.
// written must not be empty, which resolvePath checks before calling.
std::string SourceTree::locate(const std::string& directory, const std::string& written) const {
    std::string joined = written;
    if (written[0] != '/') {
        joined = directory.empty() ? written : directory + "/" + written;
        const std::string inside = normalise(joined);
        if (!inside.empty()) return has(inside) ? inside : std::string();
        if (top_.empty()) return "";
        // With top_ "/src/game" and directory "db", "../../game/db/A.h" becomes
        // "/src/game/db/../../game/db/A.h", which normalises to "/src/game/db/A.h" and is looked
        // up as "db/A.h".
        joined = top_ + "/" + joined;  // it climbs out of the tree: it may come back in
    }
    const std::string absolute = normalise(joined);
    // Compared with the slash included, so that "/src/game2/A.h" does not pass for a file below
    // "/src/game".
    if (top_.empty() || absolute.compare(0, top_.size() + 1, top_ + "/") != 0) return "";
    const std::string inside = absolute.substr(top_.size() + 1);
    return has(inside) ? inside : std::string();
}

std::string SourceTree::resolvePath(const std::string& from, const std::string& written, bool angled) const {
    if (written.empty()) return "";
    // A quoted path is tried beside the including file first and then from the top; an angled one
    // from the top only.
    if (!angled) {
        const std::string beside = locate(parentOf(from), written);
        if (!beside.empty()) return beside;
    }
    return locate("", written);
}

void SourceTree::visibleMacros(const std::string& path, std::set<std::string>& seen, Macros& macros) const {
    if (!seen.insert(path).second) return;
    // emplace keeps the entry already there, so a file's own definition wins over one from a
    // header it includes. The seen set above ends include loops.
    for (const auto& macro : scan(path).macros()) macros.emplace(macro.first, macro.second);
    for (const Edge& edge : edges(path))
        if (!edge.target.empty()) visibleMacros(edge.target, seen, macros);
}

SourceTree::Edge SourceTree::followMacro(const std::string& from, const SourceScan::Include& include) const {
    Edge edge;
    edge.line = include.line;
    for (const SourceScan::Token& token : include.macro) edge.written += token.text;
    Macros macros;
    std::set<std::string> seen;
    visibleMacros(from, seen, macros);
    std::vector<SourceScan::Token> expanded;
    std::set<std::string> active;
    expand(include.macro, macros, active, expanded);
    std::string path;
    bool angled = false;
    // Two shapes count as a path: one plain string literal, or tokens between "<" and ">". A
    // prefixed literal such as L"a.h" fails the test on its first character.
    if (expanded.size() == 1 && expanded[0].kind == SourceScan::Kind::Literal &&
        expanded[0].text.size() >= 2 && expanded[0].text.front() == '"' && expanded[0].text.back() == '"') {
        path = expanded[0].text.substr(1, expanded[0].text.size() - 2);
    } else if (expanded.size() >= 3 && expanded.front().text == "<" && expanded.back().text == ">") {
        angled = true;
        // The scan split the path into tokens, so db, /, Request, . and h are joined again to
        // "db/Request.h".
        for (size_t i = 1; i + 1 < expanded.size(); ++i) path += expanded[i].text;
    }
    if (path.empty()) {
        // No path came out, for instance because the macro is unknown or function-like. The edge
        // then carries its own text in unfollowed and is returned before a target is looked up.
        edge.unfollowed = edge.written;
        return edge;
    }
    // Shows both spellings, as in: HEADER, that is "db/Request.h".
    edge.written += angled ? ", that is <" + path + ">" : ", that is \"" + path + "\"";
    edge.spelled = path;
    edge.target = resolvePath(from, path, angled);
    return edge;
}

}  // namespace layers
