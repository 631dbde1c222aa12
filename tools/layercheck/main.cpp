// layercheck TOP [BUILD]: checks the layer rules (docs/CODING.md, "Layers")
// over every source of the tree under TOP and, given the CMake build tree
// BUILD, over what the compiler read and linked for each of them; prints
// every break as "path:line: message" and exits 1, or prints a summary and
// exits 0.
#include "tools/layercheck/CompilerOutput.h"
#include "tools/layercheck/LayerCheck.h"
#include "tools/layercheck/LayerRules.h"
#include "tools/layercheck/SourceTree.h"

#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

bool isChecked(const std::string& source) {
    const layers::Layer layer = layers::LayerRules::classify(source).layer;
    return layer != layers::Layer::Outside && layer != layers::Layer::Screen &&
           layer != layers::Layer::Unlisted;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: layercheck TOP [BUILD]\n");
        return 2;
    }
    std::error_code error;
    const fs::path top = fs::absolute(argv[1], error).lexically_normal();
    const std::vector<layers::SourceFile> files = layers::SourceTree::read(top.generic_string());
    const layers::SourceTree tree(files, top.generic_string());
    std::vector<layers::CompiledUnit> compiled;
    if (argc == 3) {
        compiled = layers::CompilerOutput::read(top.generic_string(), argv[2], isChecked);
        if (compiled.empty()) {
            std::printf("layercheck: %s holds no dependency output of the game's sources: build it first\n",
                        argv[2]);
            return 1;
        }
    }
    const std::vector<layers::Violation> violations = layers::LayerCheck(tree).run(compiled);
    if (!violations.empty()) {
        std::fputs(layers::LayerCheck::format(violations).c_str(), stdout);
        std::printf("layercheck: %zu break(s) of the layer rules (docs/CODING.md, \"Layers\")\n",
                    violations.size());
        return 1;
    }
    std::printf("layercheck: %zu files follow the layer rules", files.size());
    if (argc == 3) std::printf(", and so do the %zu compiled files below the screens", compiled.size());
    std::printf("\n");
    return 0;
}
