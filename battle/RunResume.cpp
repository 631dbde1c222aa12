/*
 * Decides whether the run kept in the save can be taken up again, and deletes it when it cannot.
 * check loads the record, findPlace turns its ids into the account's own dungeon, stage and quest,
 * and restore rebuilds a run state and puts the record onto it. A failure at either step goes to
 * drop with the reason. The state and catalog that check fills are only a trial and end with the
 * call: a caller told RESUME gets the Place and has to call restore again with a state and catalog
 * of its own.
 */
#include "battle/RunResume.h"

#include "battle/RegionClass.h"
#include "battle/RunPlace.h"
#include "battle/RunStore.h"
#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"
#include "quests/Quest.h"
#include "world/Dungeon.h"
#include "world/FieldMap.h"
#include "world/Stage.h"

#include "engine/Log.h"

namespace {

// The chosen index is tested against the list, so an account with no choice, or with one past the
// end, gives nullptr and restore can refuse with a reason.
RegionClass* selectedAdventurer(Account* account) {
    std::vector<eng::RefPtr<RegionClass>>& regions = account->getRegions();
    int selected = account->getSelectedCharacter();
    if (selected < 0 || selected >= static_cast<int>(regions.size())) return nullptr;
    return regions[static_cast<size_t>(selected)].get();
}

}  // namespace

// A failed commit is only logged: check answers DROPPED either way, and the row then stays for the
// next load to find.
void RunResume::drop(DatabaseManager* db, const std::string& why) {
    SaveTransaction unit(db, "Stored run dropped");
    RunStore::clear(db);
    bool kept = unit.commit();
    eng::log("The stored run was dropped (%s)%s; the cards stay where the save keeps them", why.c_str(),
             kept ? "" : ", but the save kept it");
}

// The account's maps come first, so that a dungeon on the map is returned as that same object and
// changes to it show there. Without an account, or when no map has it, a new one is built from the
// dictionary; the result is empty when there is no such row.
eng::RefPtr<Dungeon> RunResume::dungeonFor(Account* account, int dungeonID) {
    if (account)
        for (const eng::RefPtr<FieldMap>& map : account->getFieldMaps())
            if (Dungeon* shown = map ? map->findDungeon(dungeonID) : nullptr) return eng::refOf(shown);
    eng::RefPtr<Dungeon> built;
    DatabaseManager::getInstance()->forEachRow(
        "select NAME, PATH_IMG, POS_X, POS_Y, HIDDEN from TB_DUNGEON where ID=?", {dungeonID}, "dungeon",
        [&](const RowReader& row) {
            // The callback runs for each row, so this keeps the first one and ignores the rest.
            if (built) return;
            built = Dungeon::createDungeon(
                dungeonID, row.getText(0), row.getText(1),
                eng::Vec2(static_cast<float>(row.getInt(2)), static_cast<float>(row.getInt(3))),
                row.getFlag(4));
        });
    return built;
}

// The stage may be null, because a run can fail before its stage is found: stage 7 of dungeon 12
// then reads "stage 7 (dungeon 12)".
std::string RunResume::describe(const RunRecord& record, const Stage* stage) {
    if (record.place == RunState::TOWER) return "the tower from floor " + std::to_string(record.startFloor);
    return (stage ? stage->getStageName() : std::string("stage ") + std::to_string(record.stageRefID)) +
           " (dungeon " + std::to_string(record.dungeonID) + ")";
}

// The record is copied into out before the first test, so out.record is filled even on false. The
// steps depend on each other: the stage is looked up in the dungeon just found, and the quest is
// tested against that dungeon's id.
bool RunResume::findPlace(Account* account, const RunRecord& record, Place& out, std::string& why) {
    out = Place{};
    out.record = record;
    if (!account || record.account != account->getAccountName()) {
        why = "it is not this account's";
        return false;
    }
    // The tower uses neither dungeon nor quest, so both ids have to be below 0, and the references
    // in out stay empty.
    if (record.place == RunState::TOWER) {
        if (record.questID >= 0 || record.dungeonID >= 0) {
            why = "a tower run names a dungeon or a quest";
            return false;
        }
        return true;
    }
    out.dungeon = dungeonFor(account, record.dungeonID);
    if (!out.dungeon) {
        why = "there is no dungeon " + std::to_string(record.dungeonID);
        return false;
    }
    for (const eng::RefPtr<Stage>& stage : out.dungeon->getStages())
        if (stage && stage->getRefID() == record.stageRefID) out.stage = stage;
    // A stage can match by refID and still have an ID below 0; it is refused like a missing one.
    if (!out.stage || out.stage->getID() < 0) {
        why = "dungeon " + std::to_string(record.dungeonID) + " has no stage " +
              std::to_string(record.stageRefID) + " of the player's";
        return false;
    }
    if (record.questID >= 0) {
        for (const eng::RefPtr<Quest>& quest : account->getQuests())
            if (quest && quest->getID() == record.questID) out.quest = quest;
        // Being in the account's list is not enough: a record with quest 5 and dungeon 12 fails if
        // quest 5 is no longer in progress or leads to dungeon 13.
        if (!out.quest || out.quest->getState() != Quest::kInProgress ||
            out.quest->getDungeon() != record.dungeonID) {
            why = "quest " + std::to_string(record.questID) + " is not one in progress to this dungeon";
            return false;
        }
    }
    return true;
}

bool RunResume::restore(DatabaseManager* db, Account* account, const Place& place, RunState& state,
                        RunCatalog& catalog, std::string& why) {
    RegionClass* adventurer = selectedAdventurer(account);
    if (!adventurer) {
        why = "the account has no adventurer chosen";
        return false;
    }
    // The assignment replaces the whole state, so it has to come before the adventurer and the
    // diamonds are put in. restoreInto comes last because it lays the record over all of these.
    state = place.record.place == RunState::TOWER
                ? RunPlace::ofTower(account->getInfinityRecord(), catalog, db->getConnection())
                : RunPlace::ofStage(place.dungeon.get(), place.stage.get(), catalog, db->getConnection());
    RunPlace::takeAdventurer(state, adventurer);
    state.diamonds = account->getDiamond();
    return place.record.restoreInto(state, catalog, why);
}

RunResume::Verdict RunResume::check(DatabaseManager* db, Account* account, Place& out) {
    RunRecord record;
    std::string why;
    switch (RunStore::load(db, record, why)) {
        case RunStore::NONE:
            return NONE;
        case RunStore::DAMAGED:
            drop(db, why);
            return DROPPED;
        case RunStore::FOUND:
            break;
    }
    RunState state;
    RunCatalog catalog;
    // The order matters: restore reads the dungeon and stage that findPlace puts into out, and the
    // || skips it when findPlace fails. Whichever step fails has set why.
    if (!findPlace(account, record, out, why) || !restore(db, account, out, state, catalog, why)) {
        drop(db, describe(record, out.stage.get()) + ": " + why);
        return DROPPED;
    }
    return RESUME;
}

// Unlike drop, this reports a failed commit to the caller, since the run is then still stored. The
// record's gold is not paid to the account here.
bool RunResume::abandon(DatabaseManager* db, const std::string& why) {
    SaveTransaction unit(db, "Stored run left");
    RunStore::clear(db);
    if (!unit.commit()) {
        eng::log("The stored run could not be left (%s); it stays", why.c_str());
        return false;
    }
    eng::log("The stored run was left as the exit question leaves it, its gold lost (%s)", why.c_str());
    return true;
}
