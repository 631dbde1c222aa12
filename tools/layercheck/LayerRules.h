#pragma once

#include <string>
#include <vector>

namespace layers {

enum class Layer {
    Engine,    // engine/: uses nothing of the game
    Storage,   // db/ and the loaders: rows in, objects out; never a manager or a screen
    Object,    // game objects, ranked: rules 0, quest and stock items 1, battle 2, world 3
    Manager,   // managers and player actions: below the screens, above storage
    Screen,    // scenes, layers, pop-ups, the application: may use everything
    Outside,   // tests/, tools/: not checked, and no game file uses them
    Unlisted,  // a file the rules do not place: the check fails on it until it is listed
};

struct Place {
    Layer layer = Layer::Unlisted;
    int rank = -1;  // objects only
};

// A break that the tree has today and that is on its way out: the check
// lets it pass while it is there and fails once it is gone, so that the
// entry is removed with it.
struct KnownBreak {
    const char* file;    // "db/DatabaseManagerShop.cpp"
    const char* target;  // the tree file it reaches ("shop/Shop.h")
    const char* why;     // what the break is and what takes it away
};

// The layers of the code base (docs/CODING.md, "Layers") as data: where each
// file belongs, by a closed list (whole folders for engine/, db/, cards/ and
// gear/, file by file elsewhere, so that a new file of a mixed folder fails
// the check until someone says what it is), and which layer may use which.
// Paths are relative to the top of the tree with '/' separators.
class LayerRules {
public:
    static Place classify(const std::string& path);
    // Where the file's folder puts it, without the exception for the headers
    // objects may include (what those headers name is their folder's affair:
    // db/ObjectLoader.h hands out dungeons and stages).
    static Place home(const std::string& path);
    // Why a file of place from may not include one of place to; empty when it may.
    static std::string forbidden(const Place& from, const Place& to);
    // Why a file of place from may not name a class of place to. Objects may
    // name objects of any rank (a hook the upper object fills in takes a
    // pointer to it); the other rules are those of the includes.
    static std::string forbiddenName(const Place& from, const Place& to);
    // What to add for an unlisted file.
    static std::string listAdvice(const std::string& path);
    static const char* layerName(const Place& place);
    static const std::vector<KnownBreak>& knownBreaks();
};

}  // namespace layers
