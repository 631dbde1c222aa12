/*
 * Feeds pairs of path and text to the layer checker and compares what it returns with the expected
 * outcome. The first test reads real files from the source tree, confirms that each passes, then
 * adds one forbidden line in memory and expects exactly one message. The second passes invented
 * snippets that must give no message at all. The third asks only for the layer and rank of a path.
 * No file on disk is changed, and the tests share no state.
 */
#include <gtest/gtest.h>

#include "tools/layercheck/LayerRules.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The layer check's own test: each edge the layering removed, put back into
// the real file, makes the check fail naming the file and the include; the
// edges the layers allow pass.

namespace {

// The path is taken relative to KG_SOURCE_DIR. A file that cannot be opened gives an empty text,
// not an error; an added line would then be the first of the text and miss the expected line
// number 2.
std::string readSource(const std::string& path) {
    std::ifstream in(std::filesystem::path(KG_SOURCE_DIR) / path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file as it is in the tree with one line put back after its own header.
std::vector<layers::SourceFile> withLine(const std::string& path, const std::string& line) {
    std::string text = readSource(path);
    size_t end = text.find('\n');
    text.insert(end == std::string::npos ? text.size() : end + 1, line + "\n");
    return {{path, text}};
}

TEST(LayerCheckTest, EveryRemovedEdgePutBackFails) {
    // One forbidden line and the file it is put into. The path serves twice: to read the file and
    // to tell the checker where the text belongs.
    struct Case {
        const char* file;
        // Written without a newline, since withLine adds it.
        const char* line;
        const char* expected;  // the start of the one message
    } cases[] = {
        // Objects reaching into the save.
        {"cards/Character.cpp", "#include \"db/DatabaseManager.h\"",
         "cards/Character.cpp:2: includes \"db/DatabaseManager.h\": game objects reach the save only"},
        {"gear/Gear.cpp", "#include \"db/Account.h\"", "gear/Gear.cpp:2: includes \"db/Account.h\""},
        {"gear/GearPack.cpp", "int n = Account::getInstance()->getPackOpenCount();",
         "gear/GearPack.cpp:2: calls Account::getInstance()"},
        {"gear/CardPack.cpp", "auto c = DatabaseManager::getInstance()->getRandomCardSelect(1);",
         "gear/CardPack.cpp:2: calls DatabaseManager::getInstance()"},
        {"battle/Monster.cpp", "#include \"db/DatabaseManager.h\"", "battle/Monster.cpp:2: includes \"db/"},
        {"battle/DungeonEvent.cpp", "auto* db = DatabaseManager::getInstance();",
         "battle/DungeonEvent.cpp:2: calls DatabaseManager::getInstance()"},
        {"battle/RegionClass.cpp", "#include \"db/Account.h\"", "battle/RegionClass.cpp:2: includes \"db/"},
        {"world/Dungeon.cpp", "#include \"db/DatabaseManager.h\"", "world/Dungeon.cpp:2: includes \"db/"},
        {"world/FieldMap.cpp", "#include \"db/DatabaseManager.h\"", "world/FieldMap.cpp:2: includes \"db/"},
        {"world/Stage.cpp", "#include \"db/Account.h\"", "world/Stage.cpp:2: includes \"db/"},
        // The same, written with spaces.
        {"world/Stage.cpp", "  #  include \"db/Account.h\"", "world/Stage.cpp:2: includes \"db/Account.h\""},
        {"gear/Gear.cpp", "int n = eng_ok(Shop :: getInstance ()->x());",
         "gear/Gear.cpp:2: calls Shop::getInstance()"},
        // Rules reaching up into battle.
        {"cards/Card.cpp", "#include \"battle/DungeonEvent.h\"",
         "cards/Card.cpp:2: includes \"battle/DungeonEvent.h\": rules (cards/, gear/) never include battle "
         "objects"},
        {"gear/PassiveTrigger.cpp", "#include \"battle/RegionClass.h\"",
         "gear/PassiveTrigger.cpp:2: includes \"battle/RegionClass.h\": rules"},
        {"gear/PassivePass.cpp", "#include \"battle/DungeonEvent.h\"",
         "gear/PassivePass.cpp:2: includes \"battle/DungeonEvent.h\": rules"},
        {"gear/CardPack.cpp", "#include \"battle/Gold.h\"",
         "gear/CardPack.cpp:2: includes \"battle/Gold.h\""},
        // A new loop between the object folders.
        {"battle/Monster.cpp", "#include \"world/Stage.h\"",
         "battle/Monster.cpp:2: includes \"world/Stage.h\": battle objects never include world objects"},
        {"quests/Quest.cpp", "#include \"world/Dungeon.h\"",
         "quests/Quest.cpp:2: includes \"world/Dungeon.h\""},
        // Objects including screens and managers.
        {"battle/RegionClass.cpp", "#include \"town/MainFrame.h\"",
         "battle/RegionClass.cpp:2: includes \"town/MainFrame.h\": game objects never include screens"},
        {"world/Dungeon.cpp", "#include \"world/MapLayer.h\"",
         "world/Dungeon.cpp:2: includes \"world/MapLayer.h\""},
        {"cards/Card.cpp", "#include \"quests/QuestManager.h\"",
         "cards/Card.cpp:2: includes \"quests/QuestManager"},
        // The engine including a game header.
        {"engine/Node.cpp", "#include \"cards/Card.h\"",
         "engine/Node.cpp:2: includes \"cards/Card.h\": the engine uses nothing of the game"},
    };
    for (const Case& c : cases) {
        // The untouched file must be without violations, so that the one found below can only come
        // from the added line. The assertion ends the whole test at the first file that fails.
        ASSERT_TRUE(layers::check({{c.file, readSource(c.file)}}).empty())
            << c.file << " breaks the rules as it is";
        std::vector<layers::Violation> found = layers::check(withLine(c.file, c.line));
        // No violation means the rule missed the line; two mean that one line is reported twice.
        ASSERT_EQ(found.size(), 1u) << c.file << " with " << c.line << "\n" << layers::format(found);
        // A backward search from position 0 can match only at the start, so this is a prefix test.
        // An expected text may therefore stop early and leave the rest of the message open.
        EXPECT_EQ(layers::format(found).rfind(c.expected, 0), 0u) << layers::format(found);
    }
}

// The snippets are made up and the paths are only labels: nothing is read from disk, so a path
// here need not exist in the tree.
TEST(LayerCheckTest, WhatTheLayersAllowPasses) {
    const std::vector<layers::SourceFile> files = {
        // Objects: the save writer, the loader, value headers, lower ranks,
        // the occupant interface, the screen geometry.
        {"cards/Card.cpp", "#include \"battle/DungeonClass.h\"\n#include \"db/Request.h\"\n"},
        {"gear/Gear.cpp", "#include \"db/ObjectLoader.h\"\n#include \"cards/Card.h\"\n"},
        {"battle/RegionClass.cpp",
         "#include \"db/SaveWriter.h\"\n#include \"db/CurrentState.h\"\n#include \"app/GameManager.h\"\n"
         "#include \"gear/Gear.h\"\n"},
        {"world/Stage.cpp", "#include \"battle/Monster.h\"\n#include \"quests/Quest.h\"\n"},
        // Other names that end or start like a singleton's are not one.
        {"gear/GearPack.cpp",
         "MyAccount::getInstance();\nAccount::getInstanceCount();\nShopping::getInstance();\n"},
        // Comments and texts that name a singleton are no calls.
        {"world/Dungeon.cpp",
         "// not DatabaseManager::getInstance() here\nlog(\"Account::getInstance\");\n"
         "/* a block\n   Account::getInstance()\n*/\n"},
        // Storage and the top layer may use everything; tests and tools are not checked.
        {"db/DatabaseManagerGear.cpp", "#include \"battle/Gold.h\"\n#include \"world/Dungeon.h\"\n"},
        {"world/MapLayer.cpp", "#include \"db/DatabaseManager.h\"\nAccount::getInstance();\n"},
        {"battle/GameScene.cpp", "#include \"db/Account.h\"\nDatabaseManager::getInstance();\n"},
        {"shop/Shop.cpp", "#include \"db/DatabaseBridge.h\"\n"},
        {"tests/cards/CardTest.cpp", "#include \"db/DatabaseManager.h\"\n"},
        {"engine/Node.cpp", "#include \"engine/Ref.h\"\n#include <vector>\n"},
    };
    // Comparing the formatted text with "", rather than asking for an empty list, makes a failure
    // print the violations themselves.
    EXPECT_EQ(layers::format(layers::check(files)), "");
}

TEST(LayerCheckTest, FilesAreClassifiedByFolderAndObjectList) {
    // The place a path must be given. Files of one folder can fall into different layers:
    // battle/Monster.cpp is an object, battle/GameScene.cpp belongs to the top.
    struct Case {
        const char* path;
        layers::Layer layer;
        // Orders the objects from cards and gear at 0 to world at 3; -1 stands for files that are
        // not objects. It fits the includes tested above: world/Stage.cpp (3) may include
        // battle/Monster.h (2), while battle/Monster.cpp may not include world/Stage.h.
        int rank;
    } cases[] = {
        {"engine/Node.h", layers::Layer::Engine, -1},
        {"db/Account.cpp", layers::Layer::Storage, -1},
        {"cards/CardFace.cpp", layers::Layer::Object, 0},
        {"gear/GearRollOdds.h", layers::Layer::Object, 0},
        {"quests/Quest.h", layers::Layer::Object, 1},
        {"shop/Slot.cpp", layers::Layer::Object, 1},
        {"battle/Monster.cpp", layers::Layer::Object, 2},
        {"world/Stage.h", layers::Layer::Object, 3},
        {"battle/GameScene.cpp", layers::Layer::Top, -1},
        {"battle/RevivalLayer.h", layers::Layer::Top, -1},
        {"world/DailyDungeonSlot.cpp", layers::Layer::Top, -1},
        {"quests/QuestManager.h", layers::Layer::Top, -1},
        {"shop/Shop.h", layers::Layer::Top, -1},
        {"app/GameManager.h", layers::Layer::Top, -1},
        {"tutorial/PathGuide.cpp", layers::Layer::Top, -1},
        {"tests/db/AccountTest.cpp", layers::Layer::Other, -1},
        {"tools/bench/DbBench.cpp", layers::Layer::Other, -1},
    };
    for (const Case& c : cases) {
        layers::Place place = layers::classify(c.path);
        // Expectations, not assertions, so a wrong row is reported with its path and the remaining
        // rows are still tried.
        EXPECT_EQ(place.layer, c.layer) << c.path;
        EXPECT_EQ(place.rank, c.rank) << c.path;
    }
}

}  // namespace
