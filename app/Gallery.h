#pragma once

#include "engine/Node.h"
#include "engine/RefPtr.h"

#include <functional>
#include <string>
#include <vector>

// The picture gallery of the game's collectibles, for checking the faces by
// eye: `--gallery DIR` renders, headless, every card of TB_CARD in each of
// its faces, every gear of TB_GEAR in its panels and worn picture, every
// monster, dungeon event and adventurer in battle, one PNG file each, plus
// "index.png" with all of them in a grid. The dictionary is
// built from the game's own seed data in a scratch directory, so the player's
// save is never touched. Other kinds of pictures join through a section: a
// function that appends named, ready-built nodes.
class Gallery {
public:
    struct Entry {
        std::string name;  // the file name without ".png"
        eng::RefPtr<eng::Node> node;
    };
    using Section = std::function<void(std::vector<Entry>& out)>;

    // Renders every section into dir (created if absent). Returns 0 on
    // success, 1 when the dictionary could not be built or a file not written.
    static int write(const std::string& dir);

    // The sections in the order they are drawn; the cards and the gear come first.
    static std::vector<Section> sections();

    static void addCards(std::vector<Entry>& out);
    static void addGear(std::vector<Entry>& out);
    // Every monster of TB_CHARACTER_BASE at level 0 with its weapons and
    // gear, in its room (the cave background) and as the thumbnail.
    static void addMonsters(std::vector<Entry>& out);
    // Every dungeon event of TB_D_EVENT in its room.
    static void addEvents(std::vector<Entry>& out);
    // Each playable adventurer in its first suit: the town figure and the
    // battle panel of the cave.
    static void addAdventurers(std::vector<Entry>& out);

    // Draws the node alone on the gallery's background into a PNG file as
    // large as the node's bounds plus a margin.
    static bool renderToFile(eng::Node* node, const std::string& path);
    // Draws the nodes in a grid of equal cells, each scaled to fit, with its name.
    static bool renderIndex(const std::vector<Entry>& entries, const std::string& path);
};
