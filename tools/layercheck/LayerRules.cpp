#include "tools/layercheck/LayerRules.h"

#include <map>
#include <set>

namespace layers {

namespace {

// The files of the folders that hold more than one layer, by the name of
// their file pair. A new file of these folders is added to the group it
// belongs to; until then the check fails on it. engine/, db/, cards/ and
// gear/ are placed whole (below).
struct Group {
    const char* folder;
    Layer layer;
    int rank;
    std::vector<const char*> names;
};

const std::vector<Group>& groups() {
    // One name a line, so that a new file is one line in its group.
    // clang-format off
    static const std::vector<Group> kGroups = {
        // app/: the screen geometry and the sound and vibration options are
        // what objects may use of the application (they use only the engine).
        {"app", Layer::Object, 0, {
            "GameManager",
            "SettingOption",
        }},
        // The simulator plays runs with no screen: a command below the screens
        // over the run model, its catalog loader and a save built from the seed.
        {"app", Layer::Manager, -1, {
            "BuildInfo",
            "SimulationReport",
            "Simulator",
        }},
        {"app", Layer::Storage, -1, {
            "SimulationSave",
        }},
        {"app", Layer::Screen, -1, {
            "AnimationSpeed",
            "BackgroundMusicProtocol",
            "ContactSheet",
            "Gallery",
            "GameApplication",
            "LoadingScene",
            "OpenPlace",
            "PopupLayer",
            "RunHistoryLayer",
            "SaveNoticePresenter",
            "SettingLayer",
            "main",
        }},
        {"ads", Layer::Manager, -1, {
            "AdsManager",
        }},
        // battle/: the occupants, the adventurer and the dungeon run's model
        // are objects; the ends of a run in the save are player actions; the
        // scene and what draws on it are screens.
        {"battle", Layer::Object, 2, {
            "BattleEffectHost",
            "CardUse",
            "DungeonClass",
            "DungeonEvent",
            "DragRule",
            "DungeonRun",
            "ExchangeResolver",
            "Gold",
            "Monster",
            "RegionClass",
            "RunCard",
            "RunCatalog",
            "RunEvent",
            "RunFighter",
            "RunGear",
            "RunOccupant",
            "RunPolicy",
            "RunRandom",
            "RunRecord",
            "RunSnapshot",
            "RunSolo",
            "RunState",
            "Shake",
            "ShownCharacter",
            "StatDisplay",
            "TowerLadder",
            "TurnTicks",
        }},
        {"battle", Layer::Storage, -1, {
            "RunCatalogLoader",
            "RunStore",
        }},
        {"battle", Layer::Manager, -1, {
            "RunHistory",
            "RunPlace",
            "RunResume",
            "RunSettlement",
            "TowerRecord",
        }},
        {"battle", Layer::Screen, -1, {
            "ActiveSkillUse",
            "DeckListLayer",
            "GameOverLayer",
            "GameScene",
            "GameSceneMoves",
            "GameSceneRooms",
            "GameSceneTouch",
            "InfinityTower",
            "RevivalLayer",
            "RewardPickup",
            "RunView",
            "UnsavedEndPanel",
        }},
        {"world", Layer::Object, 3, {
            "DailyDungeon",
            "Dungeon",
            "DungeonStageHost",
            "FieldMap",
            "Stage",
        }},
        {"world", Layer::Manager, -1, {
            "DailyDungeonSlot",
        }},
        {"world", Layer::Screen, -1, {
            "InfinityLayer",
            "MapLayer",
        }},
        {"quests", Layer::Object, 1, {
            "Quest",
            "QuestSlot",
            "Talk",
        }},
        {"quests", Layer::Manager, -1, {
            "QuestManager",
        }},
        {"quests", Layer::Screen, -1, {
            "QuestAcceptLayer",
            "QuestLayer",
            "TalkLayer",
            "TutorialHost",
            "TypeWriting",
        }},
        {"shop", Layer::Object, 1, {
            "Slot",
        }},
        {"shop", Layer::Manager, -1, {
            "DiamondTrade",
            "Shop",
            "ShopPurchase",
        }},
        {"shop", Layer::Screen, -1, {
            "ShopBill",
            "ShopLayer",
        }},
        // town/: the player actions of the town sit below its pages.
        {"town", Layer::Manager, -1, {
            "AutoDeck",
            "DeckMove",
            "GearDisassembly",
            "GearMove",
            "PackOpening",
            "SkillLevelUp",
            "ToolStackMove",
        }},
        {"town", Layer::Screen, -1, {
            "CharacterLayer",
            "DeckDrag",
            "DeckSettingPage",
            "DeckTotals",
            "DetailLayer",
            "DetailPicker",
            "DetailSprite",
            "DetailText",
            "DisassemblyLayer",
            "EmptyPage",
            "GearLayer",
            "LevelUpLayer",
            "MainFrame",
            "PackRewardLayer",
            "PackTableLayer",
            "PubPage",
            "SkillLayer",
            "TextWrap",
            "TownTutorial",
        }},
        {"tutorial", Layer::Object, 1, {
            "TutorialTalk",
        }},
        {"tutorial", Layer::Screen, -1, {
            "BattleGuide",
            "BattleTutorial",
            "GuidePage",
            "PathGuide",
            "TalkGuide",
        }},
    };
    // clang-format on
    return kGroups;
}

// Headers that objects of every rank may include although their folder sits
// higher: the save's object-facing interfaces and value types, and the room
// occupant's interface that the rules answer against. They are checked as
// rules themselves, so nothing reaches an object through them.
const std::set<std::string> kObjectFacing = {"db/SaveWriter.h", "db/ObjectLoader.h", "db/Request.h",
                                             "db/CurrentState.h", "battle/DungeonClass.h"};

const char* const kRankNames[] = {"rules (cards/, gear/)", "quest and stock items", "battle objects",
                                  "world objects"};

std::string folderOf(const std::string& path) {
    const size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string stemOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path
                                                                                   : path.substr(0, dot);
}

const std::map<std::string, Place>& listed() {
    static const std::map<std::string, Place> kListed = [] {
        std::map<std::string, Place> out;
        for (const Group& group : groups())
            for (const char* name : group.names)
                out[std::string(group.folder) + "/" + name] = Place{group.layer, group.rank};
        return out;
    }();
    return kListed;
}

bool isMixedFolder(const std::string& folder) {
    for (const Group& group : groups())
        if (folder == group.folder) return true;
    return false;
}

}  // namespace

Place LayerRules::classify(const std::string& path) {
    if (kObjectFacing.count(path)) return {Layer::Object, 0};
    return home(path);
}

Place LayerRules::home(const std::string& path) {
    const std::string folder = folderOf(path);
    if (folder == "tests" || folder == "tools") return {Layer::Outside, -1};
    if (folder == "engine") return {Layer::Engine, -1};
    if (folder == "db") return {Layer::Storage, -1};
    if (folder == "cards" || folder == "gear") return {Layer::Object, 0};
    const auto it = listed().find(stemOf(path));
    return it == listed().end() ? Place{Layer::Unlisted, -1} : it->second;
}

std::string LayerRules::forbidden(const Place& from, const Place& to) {
    if (from.layer == Layer::Outside || from.layer == Layer::Unlisted || to.layer == Layer::Unlisted)
        return "";
    if (to.layer == Layer::Outside) return "game code never uses tests or tools";
    switch (from.layer) {
        case Layer::Engine:
            return to.layer == Layer::Engine ? "" : "the engine uses nothing of the game";
        case Layer::Object:
            switch (to.layer) {
                case Layer::Engine:
                    return "";
                case Layer::Object:
                    if (to.rank <= from.rank) return "";
                    return std::string(kRankNames[from.rank]) + " never use " + kRankNames[to.rank] +
                           " (that would close a loop between the folders)";
                case Layer::Storage:
                    return "game objects reach the save only through db/SaveWriter.h and db/ObjectLoader.h";
                default:
                    return "game objects never use screens or managers";
            }
        case Layer::Storage:
            if (to.layer == Layer::Manager) return "storage hands rows to the managers and never calls them";
            if (to.layer == Layer::Screen) return "storage never reaches a screen";
            return "";
        case Layer::Manager:
            if (to.layer == Layer::Screen)
                return "managers and player actions sit below the screens: they return an outcome and never "
                       "reach a screen";
            return "";
        default:
            return "";
    }
}

std::string LayerRules::forbiddenName(const Place& from, const Place& to) {
    if (from.layer == Layer::Object && to.layer == Layer::Object) return "";
    return forbidden(from, to);
}

std::string LayerRules::listAdvice(const std::string& path) {
    const std::string folder = folderOf(path);
    if (!isMixedFolder(folder))
        return "is in a folder the layer rules do not know: add the folder to "
               "tools/layercheck/LayerRules.cpp";
    return "is not in the layer list: add \"" +
           path.substr(folder.size() + 1, stemOf(path).size() - folder.size() - 1) + "\" to a " + folder +
           "/ group of tools/layercheck/LayerRules.cpp (an object, storage, a manager or player action, or a "
           "screen)";
}

const char* LayerRules::layerName(const Place& place) {
    switch (place.layer) {
        case Layer::Engine:
            return "the engine";
        case Layer::Storage:
            return "storage";
        case Layer::Object:
            return place.rank >= 0 && place.rank < 4 ? kRankNames[place.rank] : "game objects";
        case Layer::Manager:
            return "managers and player actions";
        case Layer::Screen:
            return "screens";
        case Layer::Outside:
            return "tests and tools";
        default:
            return "unlisted files";
    }
}

const std::vector<KnownBreak>& LayerRules::knownBreaks() {
    // None today. An entry names the file, the tree file it reaches and
    // what the break is, e.g.
    //   {"db/DatabaseManagerShop.cpp", "shop/Shop.h", "selectShop restocks the shop inside the load"},
    static const std::vector<KnownBreak> kBreaks = {};
    return kBreaks;
}

}  // namespace layers
