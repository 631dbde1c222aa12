#pragma once

#include "tools/layercheck/LayerCheck.h"

#include <map>
#include <string>
#include <vector>

namespace layers {

// What a CMake build tree says the compiler made of the sources: each
// object's dependency file (written by the compiler with -MD beside the
// object, "CMakeFiles/TARGET.dir/PATH.o.d") lists the files it read, and nm
// lists the symbols the object takes from elsewhere. A unit whose source or
// any file it read is newer than its dependency file is left out: it has
// not been built since it changed.
class CompilerOutput {
public:
    // The units of the build's objects whose sources pass the filter.
    static std::vector<CompiledUnit> read(const std::string& top, const std::string& build,
                                          bool (*wanted)(const std::string& source));

    // The tree files (relative to top) a dependency file lists; relative
    // entries are taken from base, the directory the compiler ran in.
    static std::vector<std::string> parseDependencies(const std::string& text, const std::string& top,
                                                      const std::string& base);
    // "nm -A -C -u" output by object file: "OBJECT: U SYMBOL" lines.
    static std::map<std::string, std::vector<std::string>> parseSymbols(const std::string& text);
};

}  // namespace layers
