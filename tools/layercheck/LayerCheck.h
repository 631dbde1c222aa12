#pragma once

#include "tools/layercheck/LayerRules.h"
#include "tools/layercheck/SourceTree.h"

#include <string>
#include <vector>

namespace layers {

struct Violation {
    std::string path;
    int line = 0;  // 0: the file as a whole
    std::string message;
    std::string target;  // the tree file the break reaches, when it reaches one
};

// What the compiler made of one source file: the tree files it read (its
// dependency output) and the symbols its object takes from elsewhere
// (demangled), both relative to the top of the tree.
struct CompiledUnit {
    std::string source;
    std::vector<std::string> reads;
    std::vector<std::string> symbols;
};

// The layer check over a tree: every file is placed by the rules (an
// unplaced one fails), and every include, every name of a class of the tree
// and every singleton call of a file that is not a screen is held against
// what its layer may use. Where the compiler's output is at hand, each
// compiled file is held to it as well: a tree file the compiler read that the
// includes do not reach, or a symbol of a class its layer may not use, fails
// the check, so what the text hides from the reading the build still shows.
class LayerCheck {
public:
    explicit LayerCheck(const SourceTree& tree, std::vector<KnownBreak> known = LayerRules::knownBreaks());

    // Every break in path and line order; the known breaks that occur are
    // left out, and each one that no longer occurs is a break of its own.
    std::vector<Violation> run(const std::vector<CompiledUnit>& compiled = {}) const;

    // "path:line: message" lines ("path: message" for the file as a whole).
    static std::string format(const std::vector<Violation>& violations);

private:
    void checkFile(const std::string& path, std::vector<Violation>& found) const;
    void checkCompiled(const CompiledUnit& unit, std::vector<Violation>& found) const;

    const SourceTree& tree_;
    std::vector<KnownBreak> known_;
};

}  // namespace layers
