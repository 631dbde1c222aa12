/*
 * Builds source trees, runs the layer check over them and compares the messages with the text
 * expected. One helper lays a snippet over the real tree, the other makes a small tree in memory
 * under the root /top; both hand back the violations that LayerCheck::run() finds.
 * LayerCheck::format() turns these into text, one line for each, so an empty string means that the
 * tree passes. The other tests go straight to what the check rests on: how includes resolve, which
 * layer a path belongs to and how compiler output is parsed. The real tree is shared and stays as
 * it was read, so no case sees the text of another.
 */
#include <gtest/gtest.h>

#include "tools/layercheck/CompilerOutput.h"
#include "tools/layercheck/LayerCheck.h"
#include "tools/layercheck/LayerRules.h"
#include "tools/layercheck/SourceTree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The layer check's own test: each edge the layering removed and each way of
// hiding one from a reading of the text, put back into the real tree, makes
// the check fail naming the file, the line and what it reaches; what the
// layers allow passes.

namespace {

// The real tree, read once.
const layers::SourceTree& realTree() {
    // A local static is built on the first call and kept until the program ends, so the many cases
    // below do not read the whole source folder again. The second argument is the root, which an
    // include written as an absolute path is measured against.
    static const layers::SourceTree tree(layers::SourceTree::read(KG_SOURCE_DIR), KG_SOURCE_DIR);
    return tree;
}

// Takes a path relative to the source root and reads the file from disk. A file that cannot be
// opened gives an empty string and no error, so checkWith() asks the tree for the path first.
std::string textOf(const std::string& path) {
    std::ifstream in(std::filesystem::path(KG_SOURCE_DIR) / path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The real tree with text put in after the first line of path (or path
// added with text when the tree has no such file).
std::vector<layers::Violation> checkWith(const std::string& path, const std::string& text) {
    std::string changed = text;
    if (realTree().has(path)) {
        changed = textOf(path);
        const size_t end = changed.find('\n');
        changed.insert(end == std::string::npos ? changed.size() : end + 1, text + "\n");
    }
    // The new tree takes the shared one as its base and this one file in its changed form. A break
    // is therefore judged against all the real headers and classes around it.
    const layers::SourceTree tree(realTree(), {path, changed});
    return layers::LayerCheck(tree).run();
}

// Checks a tree made only of the files given, so a test can state every header that matters.
// Without compiled units, only the text of the files is judged.
std::vector<layers::Violation> checkFiles(const std::vector<layers::SourceFile>& files,
                                          const std::vector<layers::CompiledUnit>& compiled = {}) {
    const layers::SourceTree tree(files, "/top");
    // The empty list says that no break is known beforehand. None in these files is excused, and
    // none is reported as gone.
    return layers::LayerCheck(tree, {}).run(compiled);
}

// Each row puts one break into one file and must get its message. The rows cover both directions
// of a rule: what is written (an include, a call, a name) and how it is disguised (macros,
// comments, spliced lines, raw strings). A new rule or a new way of writing an include needs a row
// here.
TEST(LayerCheckTest, EveryBreakPutBackFails) {
    // This has to hold before the rows mean anything. They count all messages of the tree, so one
    // break already in it would add to every count. ASSERT ends the test here instead of letting
    // each row fail for the same reason.
    ASSERT_EQ(layers::LayerCheck::format(layers::LayerCheck(realTree()).run()), "") << "the tree as it is";
    // The root differs from one machine to the next, so the absolute form of the include is put
    // together here and used in both the text and the expected message of its row.
    const std::string absolute = std::string(KG_SOURCE_DIR) + "/db/Account.h";
    // The count stands last and has a default, so a row can leave it out when its break gives a
    // single message.
    struct Case {
        // Relative to the source root. The last rows name files that have no place in the layers,
        // to show that a new file is refused until it is listed.
        std::string file;
        std::string text;
        std::string expected;  // the start of a message
        size_t count = 1;      // how many messages the break gives
    } cases[] = {
        // Objects reaching into the save.
        {"cards/Character.cpp", "#include \"db/DatabaseManager.h\"",
         "cards/Character.cpp:2: includes \"db/DatabaseManager.h\": game objects reach the save only"},
        {"gear/Gear.cpp", "#include \"db/Account.h\"", "gear/Gear.cpp:2: includes \"db/Account.h\""},
        {"gear/GearPack.cpp", "int n = Account::getInstance()->getPackOpenCount();",
         "gear/GearPack.cpp:2: calls Account::getInstance(): game objects are handed what they need"},
        {"gear/CardPack.cpp", "auto c = DatabaseManager::getInstance()->getRandomCardSelect(1);",
         "gear/CardPack.cpp:2: calls DatabaseManager::getInstance()"},
        {"battle/Monster.cpp", "#include \"db/DatabaseManager.h\"", "battle/Monster.cpp:2: includes \"db/"},
        {"battle/DungeonEvent.cpp", "auto* db = DatabaseManager::getInstance();",
         "battle/DungeonEvent.cpp:2: calls DatabaseManager::getInstance()"},
        {"battle/RegionClass.cpp", "#include \"db/Account.h\"", "battle/RegionClass.cpp:2: includes \"db/"},
        {"world/Dungeon.cpp", "#include \"db/DatabaseManager.h\"", "world/Dungeon.cpp:2: includes \"db/"},
        {"world/Stage.cpp", "  #  include \"db/Account.h\"", "world/Stage.cpp:2: includes \"db/Account.h\""},
        {"gear/Gear.cpp", "int n = eng_ok(Shop :: getInstance ()->x());",
         "gear/Gear.cpp:2: calls Shop::getInstance()"},
        {"gear/Gear.cpp", "QuestManager* board = nullptr;",
         "gear/Gear.cpp:2: names QuestManager (quests/QuestManager.h): game objects never use screens or "
         "managers"},
        // The includes hidden from a reading of quoted paths.
        {"cards/Card.cpp", "#include <db/Account.h>",
         "cards/Card.cpp:2: includes <db/Account.h>: game objects reach the save only"},
        {"cards/Card.cpp", "#include \"engine/../db/DatabaseManager.h\"",
         "cards/Card.cpp:2: includes \"engine/../db/DatabaseManager.h\" (db/DatabaseManager.h): game "
         "objects"},
        {"cards/Card.cpp", "#include \"../db/Account.h\"",
         "cards/Card.cpp:2: includes \"../db/Account.h\" (db/Account.h)"},
        {"cards/Card.cpp", "#include \"" + absolute + "\"",
         "cards/Card.cpp:2: includes \"" + absolute + "\" (db/Account.h)"},
        {"cards/Card.cpp", "#define KG_SAVE_HEADER \"db/Account.h\"\n#include KG_SAVE_HEADER",
         "cards/Card.cpp:3: includes KG_SAVE_HEADER, that is \"db/Account.h\": game objects reach the save"},
        {"cards/Card.cpp",
         "#define KG_SAVE_DIR <db/Account.h>\n#define KG_SAVE KG_SAVE_DIR\n#include KG_SAVE",
         "cards/Card.cpp:4: includes KG_SAVE, that is <db/Account.h>", 2},
        {"cards/Card.cpp", "#define KG_TEXT(x) #x\n#include KG_TEXT(db/Account.h)",
         "cards/Card.cpp:3: includes KG_TEXT(db/Account.h), a macro that stands for no path the check can "
         "follow"},
        {"cards/Card.cpp", "/* the save */ # /* here */ include \"db/Account.h\"",
         "cards/Card.cpp:2: includes \"db/Account.h\""},
        {"cards/Card.cpp", "#inc\\\nlude \"db/Account.h\"", "cards/Card.cpp:2: includes \"db/Account.h\""},
        // Singletons hidden by line breaks, comments, splices and literals.
        {"cards/Card.cpp", "int n = Account::\n    getInstance()->getGold();",
         "cards/Card.cpp:2: calls Account::getInstance()"},
        {"cards/Card.cpp", "int n = Account\n    ::getInstance()->getGold();",
         "cards/Card.cpp:2: calls Account::getInstance()"},
        {"cards/Card.cpp", "int n = Account:: /* the save */ getInstance()->getGold();",
         "cards/Card.cpp:2: calls Account::getInstance()"},
        {"cards/Card.cpp", "int n = Acc\\\nount::getIn\\\nstance()->getGold();",
         "cards/Card.cpp:2: calls Account::getInstance()"},
        {"cards/Card.cpp", "int n = 1'000 + Account::peekInstance()->getGold();",
         "cards/Card.cpp:2: calls Account::peekInstance()"},
        {"cards/Card.cpp", "const char* s = R\"(\")\"; int n = Account::getInstance()->getGold();",
         "cards/Card.cpp:2: calls Account::getInstance()"},
        {"cards/Card.cpp", "#define KG_SAVE Account::getInstance()", "cards/Card.cpp:2: calls Account::"},
        {"cards/Card.cpp", "using Save = DatabaseManager;",
         "cards/Card.cpp:2: names DatabaseManager (db/DatabaseManager.h): game objects reach the save only"},
        {"cards/Card.cpp", "int n = Saves::getInstance()->count();",
         "cards/Card.cpp:2: calls Saves::getInstance(), a singleton of no class the check can place"},
        // A manager reached through a header objects may include.
        {"app/GameManager.h", "#include \"db/DatabaseManager.h\"",
         "app/GameManager.h:2: includes \"db/DatabaseManager.h\": game objects reach the save only"},
        {"db/SaveWriter.h", "#include \"db/Account.h\"", "db/SaveWriter.h:2: includes \"db/Account.h\""},
        {"battle/DungeonClass.h", "#include \"battle/Monster.h\"",
         "battle/DungeonClass.h:2: includes \"battle/Monster.h\": rules (cards/, gear/) never use battle "
         "objects"},
        {"app/SettingOption.h", "class MainFrame;",
         "app/SettingOption.h:2: names MainFrame (town/MainFrame.h)"},
        // Rules reaching up into battle, and new loops between the object folders.
        {"cards/Card.cpp", "#include \"battle/DungeonEvent.h\"",
         "cards/Card.cpp:2: includes \"battle/DungeonEvent.h\": rules (cards/, gear/) never use battle "
         "objects"},
        {"gear/PassiveTrigger.cpp", "#include \"battle/RegionClass.h\"",
         "gear/PassiveTrigger.cpp:2: includes"},
        {"gear/CardPack.cpp", "#include \"battle/Gold.h\"",
         "gear/CardPack.cpp:2: includes \"battle/Gold.h\""},
        {"battle/Monster.cpp", "#include \"world/Stage.h\"",
         "battle/Monster.cpp:2: includes \"world/Stage.h\": battle objects never use world objects"},
        {"quests/Quest.cpp", "#include \"world/Dungeon.h\"",
         "quests/Quest.cpp:2: includes \"world/Dungeon.h\""},
        {"gear/SkillActive.h", "class GameScene;",
         "gear/SkillActive.h:2: names GameScene (battle/GameScene.h): game objects never use screens"},
        // Objects including screens and managers.
        {"battle/RegionClass.cpp", "#include \"town/MainFrame.h\"",
         "battle/RegionClass.cpp:2: includes \"town/MainFrame.h\": game objects never use screens"},
        {"world/Dungeon.cpp", "#include \"world/MapLayer.h\"",
         "world/Dungeon.cpp:2: includes \"world/MapLayer.h\""},
        {"cards/Card.cpp", "#include \"quests/QuestManager.h\"",
         "cards/Card.cpp:2: includes \"quests/QuestManager"},
        {"battle/CardUse.cpp", "#include \"db/DatabaseManager.h\"", "battle/CardUse.cpp:2: includes \"db/"},
        // Storage and managers reaching up.
        {"db/DatabaseManagerGear.cpp", "#include \"town/MainFrame.h\"",
         "db/DatabaseManagerGear.cpp:2: includes \"town/MainFrame.h\": storage never reaches a screen"},
        {"db/Account.cpp", "auto* s = Shop::getInstance();",
         "db/Account.cpp:2: calls Shop::getInstance(): storage hands rows to the managers"},
        {"battle/RunSettlement.cpp", "#include \"battle/GameScene.h\"",
         "battle/RunSettlement.cpp:2: includes \"battle/GameScene.h\": managers and player actions sit below "
         "the screens"},
        {"battle/TowerRecord.h", "class MainFrame;", "battle/TowerRecord.h:2: names MainFrame"},
        {"quests/QuestManager.h", "class QuestLayer;", "quests/QuestManager.h:2: names QuestLayer"},
        {"battle/RunCatalogLoader.cpp", "#include \"shop/Shop.h\"",
         "battle/RunCatalogLoader.cpp:2: includes \"shop/Shop.h\": storage hands rows"},
        // The engine including or naming a game header.
        {"engine/Node.cpp", "#include \"cards/Card.h\"",
         "engine/Node.cpp:2: includes \"cards/Card.h\": the engine uses nothing of the game"},
        {"engine/Node.cpp", "#include <cards/Card.h>", "engine/Node.cpp:2: includes <cards/Card.h>"},
        {"engine/Node.cpp", "class Account; Account* theAccount = nullptr;",
         "engine/Node.cpp:2: names Account (db/Account.h): the engine uses nothing of the game"},
        // Game code using the tests.
        {"battle/Monster.cpp", "#include \"tests/support/RecordingWriter.h\"",
         "battle/Monster.cpp:2: includes \"tests/support/RecordingWriter.h\": game code never uses tests"},
        // Files the rules do not place.
        {"battle/RunLoot.cpp", "#include \"battle/RunLoot.h\"",
         "battle/RunLoot.cpp: is not in the layer list: add \"RunLoot\" to a battle/ group of "
         "tools/layercheck/LayerRules.cpp"},
        {"town/UnplacedPage.h", "#pragma once",
         "town/UnplacedPage.h: is not in the layer list: add \"UnplacedPage\""},
        {"loot/Loot.cpp", "int x;", "loot/Loot.cpp: is in a folder the layer rules do not know"},
    };
    for (const Case& c : cases) {
        const std::vector<layers::Violation> found = checkWith(c.file, c.text);
        const std::string text = layers::LayerCheck::format(found);
        // The exact count catches a break that is reported twice or brings other messages along.
        // The KG_SAVE row expects two, and only one of them has to match its expected text.
        ASSERT_EQ(found.size(), c.count) << c.file << " with " << c.text << "\n" << text;
        // The newline put before both strings ties the match to the start of a line.
        // "db/Account.cpp:2: calls" is then found as the first or a later message, but not in the
        // middle of another one. The rest of the message is left free, so rows can stop where the
        // rule is clear.
        EXPECT_NE(("\n" + text).find("\n" + c.expected), std::string::npos) << text;
    }
}

// The counterpart of the breaks above: a check that reports too much would fail here. Each file
// holds something close to a break that has to pass.
TEST(LayerCheckTest, WhatTheLayersAllowPasses) {
    // Some of these files test how the text is read. In world/Stage.cpp the quote inside '\"' and
    // the mark inside 0x1'f must not open a literal, and the raw string must end at its own )x"
    // and not at the first quote. db/SaveWriter.h passes although it declares Account, which is
    // storage.
    const std::vector<layers::SourceFile> files = {
        {"db/Account.h", "class Account {};\n"},
        {"db/Request.h", "enum Request {};\n"},
        {"db/SaveWriter.h", "#include \"db/Request.h\"\nclass Account;\nclass SaveWriter {};\n"},
        {"db/DatabaseManager.h", "#include \"db/SaveWriter.h\"\nclass DatabaseManager {};\n"},
        {"shop/Shop.h", "#include \"shop/Slot.h\"\nclass Shop {};\n"},
        {"shop/Slot.h", "class Slot {};\n"},
        {"town/MainFrame.h", "class MainFrame {};\n"},
        {"world/Stage.h", "class Stage {};\n"},
        {"battle/Monster.h", "#include \"cards/Card.h\"\nclass Monster {};\n"},
        {"cards/Card.h", "#include \"engine/Node.h\"\nclass Card {};\n"},
        {"engine/Node.h", "namespace eng { class Node {}; }\n"},
        {"engine/Director.h", "namespace eng { class Director {}; }\n"},
        {"engine/TextureCache.h",
         "namespace eng {\nclass TextureCache {\n    struct Request {};\n    Request* next;\n};\n}\n"},
        // Objects: the save writer, lower ranks, the engine's singletons,
        // higher ranks named through a pointer (a hook), members of other
        // classes that share a name with a class of the tree.
        {"cards/Card.cpp",
         "#include \"cards/Card.h\"\n#include \"db/SaveWriter.h\"\n#include <vector>\n#include \"SDL.h\"\n"
         "class Stage;\nvoid hook(Monster* m);\n"
         "auto* d = eng::Director::getInstance();\nint k = Kind::Shop + card.Account + p->Shop;\n"},
        {"battle/Monster.cpp", "#include \"Monster.h\"\n#include \"../cards/Card.h\"\n"},
        // Comments and texts that name a singleton are no calls.
        {"world/Stage.cpp",
         "// not DatabaseManager::getInstance() here\nlog(\"Account::getInstance\");\n"
         "/* a block\n   Account::getInstance()\n*/\nconst char* r = R\"x(Shop::getInstance())x\";\n"
         "char q = '\"'; int n = 0x1'f;\n"},
        // A type of its own that shares a class's name.
        {"engine/TextureCache.cpp", "#include \"engine/TextureCache.h\"\nRequest* first;\n"},
        // Storage uses objects, managers use storage, screens use everything.
        {"db/DatabaseManager.cpp",
         "#include \"db/DatabaseManager.h\"\n#include \"battle/Monster.h\"\n#include \"world/Stage.h\"\n"},
        {"shop/Shop.cpp", "#include \"shop/Shop.h\"\n#include \"db/DatabaseManager.h\"\nAccount* a;\n"},
        {"town/MainFrame.cpp",
         "#include \"town/MainFrame.h\"\n#include \"shop/Shop.h\"\nShop::getInstance();\n"},
        // Tests and tools are not checked.
        {"tests/cards/CardTest.cpp", "#include \"db/DatabaseManager.h\"\n"},
    };
    // Comparing with an empty string, and not just counting, prints the unwanted messages when the
    // test fails.
    EXPECT_EQ(layers::LayerCheck::format(checkFiles(files)), "");
}

TEST(LayerCheckTest, IncludesResolveAsTheCompilerFindsThem) {
    const layers::SourceTree tree(
        {
            {"cards/Card.h", ""},
            {"cards/Card.cpp",
             "#include \"Card.h\"\n#include <Card.h>\n#include \"db/Account.h\"\n#include "
             "\"../db/Account.h\"\n"
             "#include \"/top/db/Account.h\"\n#include \"../../top/db/Account.h\"\n#include <vector>\n"
             "#include \"db/Missing.h\"\n#include KG_DB\n#include KG_NONE\n"},
            {"cards/Macros.h", "#define KG_DB KG_DB_PATH\n#define KG_DB_PATH \"db/Account.h\"\n"},
            {"cards/Use.cpp", "#include \"cards/Macros.h\"\n#include KG_DB\n"},
            {"db/Account.h", ""},
            {"Card.h", ""},
        },
        "/top");
    struct Case {
        std::string file;
        int line;
        std::string target;  // "" outside the tree
    } cases[] = {
        {"cards/Card.cpp", 1, "cards/Card.h"},  // beside the file first
        {"cards/Card.cpp", 2, "Card.h"},        // angled: the include path only
        {"cards/Card.cpp", 3, "db/Account.h"},
        {"cards/Card.cpp", 4, "db/Account.h"},
        {"cards/Card.cpp", 5, "db/Account.h"},
        {"cards/Card.cpp", 6, "db/Account.h"},
        {"cards/Card.cpp", 7, ""},
        {"cards/Card.cpp", 8, ""},
        {"cards/Card.cpp", 9, ""},             // no KG_DB in this file or its headers
        {"cards/Use.cpp", 2, "db/Account.h"},  // the macro of a header, through another macro
    };
    for (const Case& c : cases) {
        // Starts as null to keep two results apart: no edge for the line at all, which fails, and
        // an edge with an empty target, which is right for <vector> or a missing header.
        const layers::SourceTree::Edge* edge = nullptr;
        // The pointer is used after the loop, so edges() has to give a reference or a view into
        // the tree and not a fresh copy.
        for (const layers::SourceTree::Edge& e : tree.edges(c.file))
            if (e.line == c.line) edge = &e;
        ASSERT_NE(edge, nullptr) << c.file << ":" << c.line;
        EXPECT_EQ(edge->target, c.target) << c.file << ":" << c.line << " " << edge->written;
    }
    // The "." is dropped, the first ".." takes away x and the second takes away engine, which
    // leaves db/A.h.
    EXPECT_EQ(layers::SourceTree::normalise("engine/./x/../../db/A.h"), "db/A.h");
    // The first ".." uses up engine and the second would climb above the root. Such a path gives
    // an empty string, the same answer as for a target outside the tree.
    EXPECT_EQ(layers::SourceTree::normalise("engine/../../A.h"), "");
    // The closure holds what the file reaches through its includes but not the file itself.
    // db/Account.h gets in only if KG_DB is followed through KG_DB_PATH, both defined in the
    // header.
    EXPECT_EQ(tree.closure("cards/Use.cpp"), (std::set<std::string>{"cards/Macros.h", "db/Account.h"}));
}

TEST(LayerCheckTest, FilesArePlacedByAClosedList) {
    struct Case {
        const char* path;
        // Unlisted and Outside are not the same: an unlisted file is reported by the check, while
        // one that is outside, such as a test or a tool, is left alone.
        layers::Layer layer;
        // Orders the object files among themselves; other layers have -1. An object may include
        // its own rank or a lower one: battle/Monster.h (2) may include cards/Card.h (0), but
        // battle/Monster.cpp (2) may not include world/Stage.h (3).
        int rank;
    } cases[] = {
        {"engine/Node.h", layers::Layer::Engine, -1},
        {"db/Account.cpp", layers::Layer::Storage, -1},
        {"db/seed/TB_CARD.cpp", layers::Layer::Storage, -1},
        {"db/SaveWriter.h", layers::Layer::Object, 0},
        {"db/SaveWriter.cpp", layers::Layer::Storage, -1},
        {"cards/CardFace.cpp", layers::Layer::Object, 0},
        {"gear/GearRollOdds.h", layers::Layer::Object, 0},
        {"app/GameManager.h", layers::Layer::Object, 0},
        {"app/SettingOption.cpp", layers::Layer::Object, 0},
        {"battle/DungeonClass.h", layers::Layer::Object, 0},
        {"battle/DungeonClass.cpp", layers::Layer::Object, 2},
        {"quests/Quest.h", layers::Layer::Object, 1},
        {"shop/Slot.cpp", layers::Layer::Object, 1},
        {"battle/Monster.cpp", layers::Layer::Object, 2},
        {"battle/CardUse.cpp", layers::Layer::Object, 2},
        {"world/Stage.h", layers::Layer::Object, 3},
        {"battle/RunSettlement.cpp", layers::Layer::Manager, -1},
        {"battle/TowerRecord.h", layers::Layer::Manager, -1},
        {"battle/RunCatalogLoader.cpp", layers::Layer::Storage, -1},
        {"world/DailyDungeonSlot.cpp", layers::Layer::Manager, -1},
        {"quests/QuestManager.h", layers::Layer::Manager, -1},
        {"shop/Shop.h", layers::Layer::Manager, -1},
        {"ads/AdsManager.cpp", layers::Layer::Manager, -1},
        {"battle/ActiveSkillUse.cpp", layers::Layer::Screen, -1},
        {"battle/RewardPickup.h", layers::Layer::Screen, -1},
        {"battle/GameScene.cpp", layers::Layer::Screen, -1},
        {"town/DeckSettingPage.cpp", layers::Layer::Screen, -1},
        {"town/DeckMove.cpp", layers::Layer::Manager, -1},
        {"tutorial/PathGuide.h", layers::Layer::Screen, -1},
        {"battle/Unheard.cpp", layers::Layer::Unlisted, -1},
        {"newfolder/Thing.h", layers::Layer::Unlisted, -1},
        {"main.cpp", layers::Layer::Unlisted, -1},
        {"tests/db/AccountTest.cpp", layers::Layer::Outside, -1},
        {"tools/bench/DbBench.cpp", layers::Layer::Outside, -1},
    };
    for (const Case& c : cases) {
        const layers::Place place = layers::LayerRules::classify(c.path);
        EXPECT_EQ(place.layer, c.layer) << c.path;
        EXPECT_EQ(place.rank, c.rank) << c.path;
    }
}

// The text is only one source of evidence. A compiled unit adds the files that the compiler opened
// and the symbols that the object file needs, which shows an edge even when the text hides it.
TEST(LayerCheckTest, WhatTheCompilerReadAndLinkedIsHeldToTheRules) {
    // By its text, cards/Card.cpp reaches nothing but cards/Card.h, so whatever else a unit lists
    // for it comes from the compiler. db/Statement.h is in this tree and breaks a rule;
    // cards/Generated.h is not, and its message asks only for a plain include.
    const std::vector<layers::SourceFile> files = {
        {"cards/Card.cpp", "#include \"cards/Card.h\"\n"},
        {"cards/Card.h", ""},
        {"db/Account.h", "class Account {};\n"},
        {"db/Statement.h", "class Statement {};\n"},
        {"shop/Shop.h", "class Shop {};\n"},
        {"town/MainFrame.cpp", ""},
    };
    struct Case {
        // Holds the source, then the files read, then the symbols used. The source may stand in
        // its own list of files, as in the first row, without being reported.
        layers::CompiledUnit unit;
        std::string expected;  // "" when it passes
    } cases[] = {
        {{"cards/Card.cpp", {"cards/Card.cpp", "cards/Card.h"}, {"eng::Node::create()", "typeinfo for Card"}},
         ""},
        {{"cards/Card.cpp", {"cards/Card.h", "db/Statement.h"}, {}},
         "cards/Card.cpp: the compiler reads \"db/Statement.h\", which its includes do not reach as the "
         "check "
         "reads them: game objects reach the save only"},
        {{"cards/Card.cpp", {"cards/Card.h", "cards/Generated.h"}, {}},
         "cards/Card.cpp: the compiler reads \"cards/Generated.h\", which its includes do not reach as the "
         "check reads them: write the include as a plain path"},
        {{"cards/Card.cpp", {}, {"Account::getInstance()"}},
         "cards/Card.cpp: the compiled object uses Account::getInstance(): game objects reach the save only"},
        {{"cards/Card.cpp", {}, {"typeinfo for Shop"}},
         "cards/Card.cpp: the compiled object uses typeinfo for Shop"},
        // Screens may use everything.
        {{"town/MainFrame.cpp", {"db/Account.h"}, {"Account::getInstance()"}}, ""},
    };
    for (const Case& c : cases) {
        const std::string text = layers::LayerCheck::format(checkFiles(files, {c.unit}));
        // A unit may have no symbols, so the first one is taken only when it is there.
        const std::string where = c.unit.source + " " + (c.unit.symbols.empty() ? "" : c.unit.symbols[0]);
        // This case needs its own comparison: every string starts with an empty one, so the prefix
        // test below would pass whatever was reported.
        if (c.expected.empty()) {
            EXPECT_EQ(text, "") << where;
            continue;
        }
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the text begins with the expected message.
        EXPECT_EQ(text.rfind(c.expected, 0), 0u) << where << "\n" << text;
        // Each message ends with a newline, so a single newline means a single message.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << where << "\n" << text;
    }

    // A break the text shows is not told twice.
    std::vector<layers::SourceFile> withInclude = files;
    // Here the include is in plain sight, and the unit repeats it as a file read and as a symbol
    // used. All three lead to db/Account.h.
    withInclude.push_back({"cards/Hidden.cpp", "#include \"db/Account.h\"\n"});
    // The whole output is compared, so a second message from the unit would fail. It also fixes
    // the full wording of the rule, which the rows above cut short.
    EXPECT_EQ(layers::LayerCheck::format(checkFiles(
                  withInclude, {{"cards/Hidden.cpp", {"db/Account.h"}, {"Account::getInstance()"}}})),
              "cards/Hidden.cpp:1: includes \"db/Account.h\": game objects reach the save only through "
              "db/SaveWriter.h and db/ObjectLoader.h\n");
}

TEST(LayerCheckTest, CompilerOutputIsRead) {
    // A make rule as the compiler writes it: the object before the colon, then the files, with a
    // backslash at the end of a continued line and before a space inside a name.
    const std::string depfile =
        "CMakeFiles/kg_game.dir/cards/Card.cpp.o: \\\n /top/cards/Card.cpp /usr/include/stdc-predef.h \\\n"
        "  /top/cards/Card.h ../top/db/With\\ Space.h /top/engine/../db/Account.h\n";
    EXPECT_EQ(
        layers::CompilerOutput::parseDependencies(depfile, "/top", "/build"),
        (std::vector<std::string>{"cards/Card.cpp", "cards/Card.h", "db/With Space.h", "db/Account.h"}));
    // Each line starts with the object file, then an address if there is one, a type letter and
    // the name. U marks a symbol the object needs from elsewhere, T one that it defines itself.
    const std::string nm =
        "CMakeFiles/kg_game.dir/cards/Card.cpp.o:                 U Account::getInstance()\n"
        "CMakeFiles/kg_game.dir/cards/Card.cpp.o:                 U memcpy\n"
        "CMakeFiles/kg_game.dir/gear/Gear.cpp.o:                 U typeinfo for Character\n"
        "CMakeFiles/kg_game.dir/gear/Gear.cpp.o:0000000000000000 T Gear::create()\n";
    const std::map<std::string, std::vector<std::string>> symbols = layers::CompilerOutput::parseSymbols(nm);
    // Names without a class, such as memcpy, are kept: the parser sorts by object file and does
    // not judge. The name is everything after the letter, so "typeinfo for Character" keeps its
    // spaces.
    EXPECT_EQ(symbols.at("CMakeFiles/kg_game.dir/cards/Card.cpp.o"),
              (std::vector<std::string>{"Account::getInstance()", "memcpy"}));
    // Gear::create() is missing because the object defines it. Only what an object takes from
    // others can be a break.
    EXPECT_EQ(symbols.at("CMakeFiles/kg_game.dir/gear/Gear.cpp.o"),
              (std::vector<std::string>{"typeinfo for Character"}));
}

// A known break is an exception with a reason, and the list may not outlive what it excuses. The
// same entry is tried on three trees: with the break, without it, and with a second break beside
// it.
TEST(LayerCheckTest, AKnownBreakPassesWhileItLastsAndFailsOnceGone) {
    // An entry names the file, what it reaches and the reason. It has no line number, so moving
    // the include within the file does not upset it.
    const std::vector<layers::KnownBreak> known = {
        {"db/Load.cpp", "shop/Shop.h", "the load restocks the shop"}};
    // The include and the call are two uses of the same header, and the one entry covers both.
    const std::vector<layers::SourceFile> withBreak = {
        {"db/Load.cpp", "#include \"shop/Shop.h\"\nShop::getInstance()->restock();\n"}, {"shop/Shop.h", ""}};
    const layers::SourceTree broken(withBreak, "/top");
    EXPECT_EQ(layers::LayerCheck::format(layers::LayerCheck(broken, known).run()), "");

    // Both files are still there and only the use is gone, so the message below comes from the
    // entry having nothing left to excuse.
    const layers::SourceTree mended({{"db/Load.cpp", ""}, {"shop/Shop.h", ""}}, "/top");
    // The message starts with the file that holds the list, since that is where the change is
    // needed, and repeats the reason so the entry can be found.
    EXPECT_EQ(
        layers::LayerCheck::format(layers::LayerCheck(mended, known).run()),
        "tools/layercheck/LayerRules.cpp: the known break of db/Load.cpp on shop/Shop.h is gone: remove "
        "its entry (the load restocks the shop)\n");

    // Another break of the same file is not covered by the entry.
    const layers::SourceTree more(
        {{"db/Load.cpp", "#include \"shop/Shop.h\"\n#include \"town/MainFrame.h\"\n"},
         {"shop/Shop.h", ""},
         {"town/MainFrame.h", ""}},
        "/top");
    EXPECT_EQ(layers::LayerCheck::format(layers::LayerCheck(more, known).run()),
              "db/Load.cpp:2: includes \"town/MainFrame.h\": storage never reaches a screen\n");
}

}  // namespace
