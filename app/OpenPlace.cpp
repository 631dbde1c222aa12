/*
 * Turns the text after --open into a loading scene in two stages. parse() splits the text, finds
 * its entry in the destination table and runs that entry's check, which reads only the text and
 * the built-in seed tables. createLoadingScene() later finds the same entry by name and runs its
 * opening, which for a battle needs the loaded account. The openings read their arguments without
 * checking them again, so they rely on parse() having accepted the place. Between the two stages
 * one requested place waits in file-level variables, and taking it ends the request.
 */
#include "app/OpenPlace.h"

#include "app/LoadingScene.h"
#include "db/Account.h"
#include "db/seed/SeedRows.h"
#include "quests/Quest.h"
#include "town/MainFrame.h"
#include "world/Dungeon.h"
#include "world/FieldMap.h"
#include "world/Stage.h"

#include "engine/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

using Arguments = std::vector<std::string>;

// Accepts one to nine digits and nothing else, so signs, spaces and an empty text are refused. The
// largest value, 999999999, fits a 32-bit int, which keeps atoi from overflowing. Leading zeros
// pass ("007" gives 7), and out stays untouched on a refusal.
bool parseIndex(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    out = std::atoi(text.c_str());
    return true;
}

// Relies on the dungeon's ID being the first column of TB_DUNGEON; an empty row or one that starts
// with another kind of value is passed over.
bool dungeonExists(int dungeonID) {
    for (const SeedTable::Row& row : seed::TB_DUNGEON().getRows())
        if (!row.empty() && row[0].getKind() == SeedValue::Kind::Integer && row[0].getInt() == dungeonID)
            return true;
    return false;
}

// Finds the column by its name, so the order of the columns in TB_STAGE does not matter here. A
// row too short to reach the column, or with no integer in it, is not counted. Without the column
// the count is 0, and checkBattle() then refuses every stage.
int stageCountOf(int dungeonID) {
    const SeedTable& stages = seed::TB_STAGE();
    const std::vector<std::string>& columns = stages.getColumns();
    auto column = std::find(columns.begin(), columns.end(), "DUNGEON_ID");
    if (column == columns.end()) return 0;
    size_t at = static_cast<size_t>(column - columns.begin());
    int count = 0;
    for (const SeedTable::Row& row : stages.getRows())
        if (at < row.size() && row[at].getKind() == SeedValue::Kind::Integer && row[at].getInt() == dungeonID)
            ++count;
    return count;
}

// ---- battle:DUNGEON_ID:STAGE_INDEX ---------------------------------------------------

bool checkBattle(const Arguments& args, std::string& error) {
    int dungeonID = 0, stageIndex = 0;
    // The size is tested first: the short circuit keeps args[0] and args[1] from being read when
    // they are not there.
    if (args.size() != 2 || !parseIndex(args[0], dungeonID) || !parseIndex(args[1], stageIndex)) {
        error = "battle wants battle:DUNGEON_ID:STAGE_INDEX with whole numbers";
        return false;
    }
    if (!dungeonExists(dungeonID)) {
        error = "no dungeon " + args[0];
        return false;
    }
    int count = stageCountOf(dungeonID);
    // parseIndex() gives no negative number, so the upper bound is enough. In a dungeon of 5
    // stages 0 to 4 pass and 5 is refused.
    if (stageIndex >= count) {
        error = "dungeon " + args[0] + " has no stage " + args[1] + " (it has " + std::to_string(count) +
                ", counted from 0)";
        return false;
    }
    return true;
}

// Can still fail after checkBattle() has passed: the check only counted seed rows, while here the
// dungeon and its stage must exist as objects for this account. Both failures are logged and give
// null.
eng::RefPtr<eng::Scene> openBattle(const Arguments& args) {
    int dungeonID = std::atoi(args[0].c_str());
    int stageIndex = std::atoi(args[1].c_str());
    Account* account = Account::getInstance();
    // The dungeon as the map shows it when it is there; otherwise one built
    // from its dictionary row the same way.
    eng::RefPtr<Dungeon> dungeon = RunResume::dungeonFor(account, dungeonID);
    if (!dungeon) {
        eng::log("Open place : dungeon %d could not be built", dungeonID);
        return nullptr;
    }
    Stage* stage = dungeon->getStage(stageIndex);
    if (!stage) {
        eng::log("Open place : dungeon %d has no stage %d", dungeonID, stageIndex);
        return nullptr;
    }
    // The quest that leads there, as when the player follows it from the map.
    Quest* quest = nullptr;
    // The first quest in progress for this dungeon wins. With none the pointer stays null and the
    // battle is opened without a quest.
    for (const eng::RefPtr<Quest>& q : account->getQuests())
        if (q && q->getDungeon() == dungeonID && q->getState() == Quest::kInProgress) {
            quest = q.get();
            break;
        }
    dungeon->setSelectedStage(stageIndex);
    return LoadingScene::createScene(dungeon.get(), stage, quest);
}

// ---- town[:PAGE] ------------------------------------------------------------------

// The town's pages by the names --open takes, with their menu tags.
struct TownPage {
    const char* name;
    int menuTag;
};
const TownPage kTownPages[] = {
    {"shop", MainFrame::TAG_MENU_SHOP},       {"deck", MainFrame::TAG_MENU_SETTING},
    {"setting", MainFrame::TAG_MENU_SETTING}, {"pub", MainFrame::TAG_MENU_PUB},
    {"map", MainFrame::TAG_MENU_MAP},         {"quest", MainFrame::TAG_MENU_QUEST}};

// No argument means the pub. 0 stands for an unknown page and is what checkTown() refuses, so a
// page whose menu tag were 0 could not be opened.
int townMenuOf(const Arguments& args) {
    if (args.empty()) return MainFrame::TAG_MENU_PUB;
    for (const TownPage& page : kTownPages)
        if (args[0] == page.name) return page.menuTag;
    return 0;
}

bool checkTown(const Arguments& args, std::string& error) {
    if (args.size() > 1 || townMenuOf(args) == 0) {
        error = "town wants town or town:PAGE with PAGE one of shop, deck, pub, quest, map";
        return false;
    }
    return true;
}

// The page is not an argument of createScene(), so it is set afterwards on the loading layer,
// which is found by its tag inside the new scene.
eng::RefPtr<eng::Scene> openTown(const Arguments& args) {
    eng::RefPtr<eng::Scene> scene = LoadingScene::createScene(LOADING_MAINFRAME);
    if (!scene) return nullptr;
    if (auto* loading = scene->getChildByTag<LoadingScene>(LoadingScene::TAG_LOADING_LAYER))
        loading->setTownMenu(townMenuOf(args));
    return scene;
}

// ---- tower ---------------------------------------------------------------------------

bool checkTower(const Arguments& args, std::string& error) {
    if (!args.empty()) {
        error = "tower takes no arguments";
        return false;
    }
    return true;
}

eng::RefPtr<eng::Scene> openTower(const Arguments& /*args*/) {
    // A run of the record's block, as "Try!" starts it.
    return LoadingScene::createScene(LOADING_INFINITY);
}

// ---- tutorial ------------------------------------------------------------------------

bool checkTutorial(const Arguments& args, std::string& error) {
    if (!args.empty()) {
        error = "tutorial takes no arguments";
        return false;
    }
    return true;
}

eng::RefPtr<eng::Scene> openTutorial(const Arguments& /*args*/) {
    // The battle tutorial, as the settings panel replays it.
    return LoadingScene::createScene(LOADING_TUTORIAL);
}

// Every place --open knows: its name, its check and its opening.
struct Destination {
    const char* name;
    // Called by parse() before the place is stored. On a refusal it fills error, which parse()
    // appends to the text the user gave.
    bool (*check)(const Arguments& args, std::string& error);
    eng::RefPtr<eng::Scene> (*open)(const Arguments& args);
};

// The one list behind parsing, opening and the error text, so a new entry is known to all three.
// The first matching name wins, and placeNames() keeps this order.
const Destination kDestinations[] = {
    {"battle", &checkBattle, &openBattle},
    {"town", &checkTown, &openTown},
    {"tower", &checkTower, &openTower},
    {"tutorial", &checkTutorial, &openTutorial},
};

const Destination* findDestination(const std::string& name) {
    for (const Destination& d : kDestinations)
        if (name == d.name) return &d;
    return nullptr;
}

// This flag alone says whether requestedPlace_ counts. Taking or clearing the request leaves the
// old place in the variable, but it is not handed out again.
bool requested_ = false;
OpenPlace requestedPlace_;

}  // namespace

std::string OpenPlace::placeNames() {
    std::string names;
    for (const Destination& d : kDestinations) {
        if (!names.empty()) names += ", ";
        names += d.name;
    }
    return names;
}

bool OpenPlace::parse(const std::string& where, OpenPlace& out, std::string& error) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Runs once more than there are colons: "battle:12:0" gives "battle", "12" and "0". Even an
    // empty text gives one empty part, so parts.front() is valid below. "town:" gives an empty
    // argument, which matches no page and is refused.
    while (true) {
        size_t colon = where.find(':', start);
        parts.push_back(where.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    const Destination* destination = findDestination(parts.front());
    if (!destination) {
        error = "--open knows no place '" + where + "' (places: " + placeNames() + ")";
        return false;
    }
    Arguments args(parts.begin() + 1, parts.end());
    std::string reason;
    // For a dungeon 12 with 5 stages, "battle:12:9" ends as "--open battle:12:9: dungeon 12 has no
    // stage 9 (it has 5, counted from 0)".
    if (!destination->check(args, reason)) {
        error = "--open " + where + ": " + reason;
        return false;
    }
    // out is written only after every check has passed, so a refused text leaves the caller's
    // place as it was.
    out.name_ = parts.front();
    out.arguments_ = args;
    return true;
}

void OpenPlace::setRequested(const OpenPlace& place) {
    requestedPlace_ = place;
    requested_ = true;
}

bool OpenPlace::hasRequested() {
    return requested_;
}

// Hands the place out once: a second call returns false and leaves out alone until setRequested()
// is called again.
bool OpenPlace::takeRequested(OpenPlace& out) {
    if (!requested_) return false;
    out = requestedPlace_;
    requested_ = false;
    return true;
}

void OpenPlace::clearRequested() {
    requested_ = false;
}

std::string OpenPlace::getText() const {
    std::string text = name_;
    for (const std::string& a : arguments_) text += ":" + a;
    return text;
}

// For a stored tower run the name alone decides. Otherwise both arguments must match, and a stored
// place without its dungeon or stage matches nothing.
bool OpenPlace::leadsTo(const RunResume::Place& stored) const {
    if (stored.record.place == RunState::TOWER) return name_ == "tower";
    if (name_ != "battle" || arguments_.size() != 2 || !stored.dungeon || !stored.stage) return false;
    if (std::atoi(arguments_[0].c_str()) != stored.record.dungeonID) return false;
    // The command line gives a position in the dungeon while the record keeps the stage's
    // reference ID, so the position is first resolved through the stored dungeon and the two IDs
    // are compared.
    const Stage* stage = stored.dungeon->getStage(std::atoi(arguments_[1].c_str()));
    return stage && stage->getRefID() == stored.record.stageRefID;
}

eng::RefPtr<eng::Scene> OpenPlace::createLoadingScene() const {
    const Destination* destination = findDestination(name_);
    // A place that was not filled by parse() has an empty name, finds no entry and gives no scene.
    if (!destination) return nullptr;
    return destination->open(arguments_);
}
