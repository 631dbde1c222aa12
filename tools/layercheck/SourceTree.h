#pragma once

#include "tools/layercheck/SourceScan.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace layers {

// A source file by its path from the top of the tree ("battle/Monster.cpp",
// '/' separators) and its text.
struct SourceFile {
    std::string path;
    std::string text;
};

// The tree's sources and the include graph between them as the compiler
// builds it: a quoted include is looked for beside the file that includes it
// and then on the include path, an angled one on the include path only; the
// path is normalised ("engine/../db/X.h" is "db/X.h", an absolute path into
// the tree is the tree file), and an include written as a macro is followed
// through the object-like macros the file and the headers it includes
// define. The game's include path is the top of the tree alone (CMakeLists.txt).
class SourceTree {
public:
    struct Edge {
        int line = 0;
        std::string written;     // as the file spells it: "x", <x>, or the macro and what it stands for
        std::string spelled;     // the path between the quotes or brackets
        std::string target;      // the tree file it reaches; empty for a file outside the tree
        std::string unfollowed;  // the macro, when it stands for no path the check can read
    };

    // top: where the tree stands on disk, to recognise absolute includes and
    // ones that climb out of the tree and back in; empty when unknown.
    explicit SourceTree(const std::vector<SourceFile>& files, const std::string& top = "");
    // The tree with one file changed or added (the others are not read again).
    SourceTree(const SourceTree& base, const SourceFile& changed);

    // Every source under top but those of build trees (build/, build-*/ and
    // out/ at the top, and any folder holding CMakeCache.txt), hidden
    // folders and installed npm packages.
    static std::vector<SourceFile> read(const std::string& top);

    bool has(const std::string& path) const { return files_.count(path) > 0; }
    std::vector<std::string> paths() const;
    const SourceScan& scan(const std::string& path) const { return *files_.at(path).scan; }
    const std::vector<Edge>& edges(const std::string& path) const { return files_.at(path).edges; }
    // Every tree file the path reaches through its includes, itself left out.
    std::set<std::string> closure(const std::string& path) const;
    // The header that declares a class named after its file pair ("Account" ->
    // "db/Account.h"); empty when no header of the tree has the name.
    std::string classHeader(const std::string& name) const;

    // "a/./b/../c" -> "a/c"; "" when the path climbs above where it starts.
    static std::string normalise(const std::string& path);

private:
    struct File {
        std::shared_ptr<const SourceScan> scan;
        std::vector<Edge> edges;
    };

    void connect();

    std::string locate(const std::string& directory, const std::string& written) const;
    std::string resolvePath(const std::string& from, const std::string& written, bool angled) const;
    void visibleMacros(const std::string& path, std::set<std::string>& seen,
                       std::map<std::string, std::vector<SourceScan::Token>>& macros) const;
    Edge followMacro(const std::string& from, const SourceScan::Include& include) const;

    std::map<std::string, File> files_;
    std::map<std::string, std::string> classHeaders_;
    std::string top_;
};

}  // namespace layers
