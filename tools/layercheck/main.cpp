// layercheck TOP: checks the layer rules (docs/CODING.md, "Layers") over the
// game's and the engine's sources under TOP; prints every break as
// "path:line: message" and exits 1, or prints a summary and exits 0.
#include "tools/layercheck/LayerRules.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: layercheck TOP\n");
        return 2;
    }
    const std::filesystem::path top(argv[1]);
    std::vector<layers::SourceFile> files;
    for (const char* dir : {"engine", "app", "db", "cards", "gear", "battle", "world", "quests", "town",
                            "shop", "tutorial", "ads"}) {
        if (!std::filesystem::is_directory(top / dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(top / dir)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            files.push_back({std::filesystem::relative(entry.path(), top).generic_string(), text.str()});
        }
    }
    const std::vector<layers::Violation> violations = layers::check(files);
    if (!violations.empty()) {
        std::fputs(layers::format(violations).c_str(), stdout);
        std::printf("layercheck: %zu break(s) of the layer rules (docs/CODING.md, \"Layers\")\n",
                    violations.size());
        return 1;
    }
    std::printf("layercheck: %zu files follow the layer rules\n", files.size());
    return 0;
}
