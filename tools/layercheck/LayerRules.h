#pragma once

#include <string>
#include <vector>

// The layer rules of the code base as a check over include lines and
// singleton calls (docs/CODING.md, "Layers"). Paths are relative to the top
// of the tree with '/' separators ("battle/Monster.cpp").
namespace layers {

enum class Layer {
    Engine,   // engine/: uses nothing of the game
    Storage,  // db/: the database manager, the account, the loaders
    Object,   // game objects, ranked: rules 0, quest and stock items 1, battle 2, world 3
    Top,      // screens, layers, managers, the application: may use everything
    Other,    // tools/, tests/: not checked
};

struct Place {
    Layer layer = Layer::Other;
    int rank = -1;  // objects only
};

struct SourceFile {
    std::string path;
    std::string text;
};

struct Violation {
    std::string path;
    int line = 0;
    std::string message;
};

// Where a file belongs: by folder, and for battle/, world/, quests/ and
// shop/ by the list of object classes (every other file there is a screen
// or a manager, so new screens need no entry).
Place classify(const std::string& path);

// Every break of the rules in the files, in file and line order.
std::vector<Violation> check(const std::vector<SourceFile>& files);

// "path:line: message" lines.
std::string format(const std::vector<Violation>& violations);

}  // namespace layers
