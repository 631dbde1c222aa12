#include "tools/layercheck/LayerRules.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace layers {

namespace {

// Object classes of the folders that also hold screens and managers. cards/
// and gear/ hold objects only. A new object class of these folders is added
// here; a new screen needs nothing.
const std::set<std::string> kQuestAndStockObjects = {"quests/Quest", "quests/Talk", "quests/QuestSlot",
                                                     "shop/Slot"};
const std::set<std::string> kBattleObjects = {"battle/BattleEffectHost",
                                              "battle/DungeonClass",
                                              "battle/DungeonEvent",
                                              "battle/Gold",
                                              "battle/Monster",
                                              "battle/RegionClass",
                                              "battle/Shake",
                                              "battle/StatDisplay",
                                              "battle/TurnTicks",
                                              "battle/TowerLadder",
                                              "battle/RunRandom",
                                              "battle/RunCard",
                                              "battle/RunGear",
                                              "battle/RunFighter",
                                              "battle/RunOccupant",
                                              "battle/RunEvent",
                                              "battle/RunCatalog",
                                              "battle/RunState",
                                              "battle/ExchangeResolver",
                                              "battle/DungeonRun",
                                              "battle/RunSnapshot",
                                              "battle/RunPolicy"};
const std::set<std::string> kWorldObjects = {"world/FieldMap", "world/Dungeon", "world/DungeonStageHost",
                                             "world/Stage", "world/DailyDungeon"};

// What an object may include although it sits in a layer or rank it may not
// use: the storage layer's object-facing interfaces and value types, the
// application's screen geometry and sound helpers, and the room occupant's
// interface that the rules answer against.
const std::set<std::string> kObjectFacing = {
    "db/SaveWriter.h",   "db/ObjectLoader.h",   "db/Request.h",         "db/CurrentState.h",
    "app/GameManager.h", "app/SettingOption.h", "battle/DungeonClass.h"};

// Singletons of the storage layer and the managers; objects never call them.
const std::set<std::string> kSingletons = {"DatabaseManager", "Account",          "DatabaseBridge", "Shop",
                                           "QuestManager",    "DailyDungeonSlot", "AdsManager"};

bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The quoted file of an include line ("#include \"x/Y.h\"", spaces allowed
// around the #); "" for any other line.
std::string includedFile(const std::string& line) {
    const size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string::npos || line[hash] != '#') return "";
    const size_t word = line.find_first_not_of(" \t", hash + 1);
    if (word == std::string::npos || line.compare(word, 7, "include") != 0) return "";
    const size_t open = line.find_first_not_of(" \t", word + 7);
    if (open == std::string::npos || line[open] != '"') return "";
    const size_t close = line.find('"', open + 1);
    if (close == std::string::npos || close == open + 1) return "";
    return line.substr(open + 1, close - open - 1);
}

// The singleton whose getInstance a line of code calls ("Name :: getInstance",
// spaces allowed); "" when it calls none of them.
std::string singletonCalled(const std::string& code) {
    static const std::string kCall = "getInstance";
    for (size_t at = code.find(kCall); at != std::string::npos; at = code.find(kCall, at + 1)) {
        const size_t after = at + kCall.size();
        if ((after < code.size() && isWordChar(code[after])) || (at > 0 && isWordChar(code[at - 1])))
            continue;
        size_t i = at;
        while (i > 0 && std::isspace(static_cast<unsigned char>(code[i - 1]))) --i;
        if (i < 2 || code.compare(i - 2, 2, "::") != 0) continue;
        i -= 2;
        while (i > 0 && std::isspace(static_cast<unsigned char>(code[i - 1]))) --i;
        const size_t end = i;
        while (i > 0 && isWordChar(code[i - 1])) --i;
        const std::string name = code.substr(i, end - i);
        if (kSingletons.count(name)) return name;
    }
    return "";
}

const char* kRankNames[] = {"rules (cards/, gear/)", "quest and stock items", "battle objects",
                            "world objects"};

std::string stem(const std::string& path) {
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string folder(const std::string& path) {
    size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The line without its // comment and string literals (a rough cut, enough
// for singleton calls).
std::string code(const std::string& line) {
    std::string out;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"') {
            quoted = true;
            continue;
        }
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
        out += c;
    }
    return out;
}

}  // namespace

Place classify(const std::string& path) {
    const std::string dir = folder(path);
    const std::string name = stem(path);
    if (dir == "engine") return {Layer::Engine, -1};
    if (dir == "db") return {Layer::Storage, -1};
    if (dir == "cards" || dir == "gear") return {Layer::Object, 0};
    if (kQuestAndStockObjects.count(name)) return {Layer::Object, 1};
    if (kBattleObjects.count(name)) return {Layer::Object, 2};
    if (kWorldObjects.count(name)) return {Layer::Object, 3};
    static const std::set<std::string> kGame = {"app",  "battle", "world",    "quests",
                                                "town", "shop",   "tutorial", "ads"};
    if (kGame.count(dir)) return {Layer::Top, -1};
    return {Layer::Other, -1};
}

std::vector<Violation> check(const std::vector<SourceFile>& files) {
    std::vector<Violation> found;
    for (const SourceFile& file : files) {
        const Place from = classify(file.path);
        if (from.layer != Layer::Engine && from.layer != Layer::Object) continue;
        std::istringstream lines(file.text);
        std::string line;
        bool inBlockComment = false;
        for (int number = 1; std::getline(lines, line); ++number) {
            // Skip block comments (a line that opens one without closing it).
            if (inBlockComment) {
                if (line.find("*/") != std::string::npos) inBlockComment = false;
                continue;
            }
            if (line.find("/*") != std::string::npos && line.find("*/") == std::string::npos) {
                inBlockComment = true;
                continue;
            }
            auto report = [&](const std::string& message) { found.push_back({file.path, number, message}); };
            const std::string target = includedFile(line);
            if (!target.empty()) {
                const Place to = classify(target);
                if (from.layer == Layer::Engine) {
                    if (folder(target) != "engine")
                        report("includes \"" + target + "\": the engine uses nothing of the game");
                    continue;
                }
                if (kObjectFacing.count(target)) continue;
                if (to.layer == Layer::Storage) {
                    report(
                        "includes \"" + target +
                        "\": game objects reach the save only through db/SaveWriter.h and db/ObjectLoader.h");
                } else if (to.layer == Layer::Top) {
                    report("includes \"" + target + "\": game objects never include screens or managers");
                } else if (to.layer == Layer::Object && to.rank > from.rank) {
                    report("includes \"" + target + "\": " + kRankNames[from.rank] + " never include " +
                           kRankNames[to.rank] + " (that would close a loop between the folders)");
                }
                continue;
            }
            const std::string plain = code(line);
            const std::string singleton = from.layer == Layer::Object ? singletonCalled(plain) : "";
            if (!singleton.empty()) {
                report("calls " + singleton +
                       "::getInstance(): game objects are handed what they need (SaveWriter, ObjectLoader, "
                       "arguments)");
            }
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Violation& a, const Violation& b) {
        return a.path != b.path ? a.path < b.path : a.line < b.line;
    });
    return found;
}

std::string format(const std::vector<Violation>& violations) {
    std::string out;
    for (const Violation& v : violations)
        out += v.path + ":" + std::to_string(v.line) + ": " + v.message + "\n";
    return out;
}

}  // namespace layers
