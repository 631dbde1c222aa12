/*
 * Writes what a run earns or costs into the save, one transaction per call, and keeps the objects
 * in memory in step with it. settleClear and payRevival change the objects first, then commit, and
 * put the old values back when the commit fails. The two store methods only insert a pack's row;
 * adding the pack to the account is left to the caller.
 */
#include "battle/RunSettlement.h"

#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"
#include "gear/CardPack.h"
#include "gear/GearPack.h"
#include "quests/Quest.h"
#include "world/Dungeon.h"
#include "world/FieldMap.h"
#include "world/Stage.h"

#include "engine/Log.h"
#include "db/SettingsKeys.h"
#include "engine/SettingsStore.h"

int RunSettlement::insertID(DatabaseManager* db, Request kind, const RunEnd& end) {
    return end.drawID ? db->getInsertID(kind, end.drawID) : db->getInsertID(kind);
}

// Without a database or an account nothing is touched, and the result comes back with saved false
// and the dungeon as given.
RunSettlement::Clear RunSettlement::settleClear(DatabaseManager* db, Account* account, Dungeon* dungeon,
                                                Stage* stage, Quest* quest, int gold, CardPack* clearPack,
                                                const RunHistory::Entry* history, const RunEnd& end) {
    Clear result;
    result.dungeon = dungeon;
    if (!db || !account) return result;

    // What the objects were, to put back should the group not hold.
    const bool wasClear = stage && stage->isClear();
    const int oldGold = account->getGold();
    const int oldSelected = dungeon ? dungeon->getSelectedStage() : -1;
    Stage* next = nullptr;
    bool nextWasPlayable = false;
    Quest* completed = nullptr;
    int oldQuestState = 0;

    SaveTransaction group(db, "Stage clear");
    if (end.write) end.write();
    if (stage) {
        stage->setClear(true);
        db->update(stage, STAGE, stage->getID());
    }
    // Stays -1 when the stage or dungeon is missing or the stage is not one of the dungeon's; no
    // next stage is unlocked then.
    int index = -1;
    if (dungeon && stage)
        for (int i = 0; i < dungeon->getStageCount(); ++i)
            if (dungeon->getStage(i) == stage) index = i;
    // With three stages, clearing index 1 unlocks and selects index 2; clearing index 2 gives 3 <
    // 3, which is false, so the quest is looked at instead. A quest is therefore completed only
    // when no next stage was unlocked, even if it targets this stage.
    if (dungeon && index >= 0 && index + 1 < dungeon->getStageCount()) {
        next = dungeon->getStage(index + 1);
        nextWasPlayable = next->isPlayable();
        next->setPlayable(true);
        dungeon->setSelectedStage(index + 1);
        db->update(next, STAGE, next->getID());
    } else if (stage && quest && quest->getTarget() == stage->getRefID() &&
               quest->getState() != Quest::kComplete) {
        completed = quest;
        oldQuestState = quest->getState();
        quest->setState(Quest::kComplete);
        db->update(quest, QUEST, quest->getID());
    }
    account->addGold(gold);
    if (clearPack) {
        // The id has to be set before the insert; the failure path below sets it back to -1.
        clearPack->setID(insertID(db, CARDPACK, end));
        db->insert(clearPack, CARDPACK);
    }
    if (history) RunHistory::record(db, *history);

    // next and completed are set only by the branch that changed them, so exactly what was touched
    // is undone. A new change to an object above needs its old value kept and put back here.
    if (!group.commit()) {
        if (clearPack) clearPack->setID(-1);
        eng::log("Stage clear not saved; the run's result is kept as it was");
        if (stage) stage->setClear(wasClear);
        if (next) next->setPlayable(nextWasPlayable);
        if (dungeon) dungeon->setSelectedStage(oldSelected);
        if (completed) completed->setState(oldQuestState);
        account->setGold(oldGold);
        return result;
    }
    result.saved = true;
    // The pack joins the account's list only past the commit, so a failed group has nothing to
    // take out of it.
    if (clearPack) account->getCardPacks().push_back(eng::refOf(clearPack));
    if (stage) stage->updateContainer();
    result.nextStage = next;
    if (completed && dungeon) {
        // The quest is done: its dungeon leaves the map. A last stage cleared
        // without completing a quest (the daily dungeon) leaves it where it is.
        if (!account->getFieldMaps().empty() && account->getFieldMaps().front())
            account->getFieldMaps().front()->deleteDungeon(dungeon->getID());
        result.dungeon = nullptr;
    }
    if (completed) {
        result.questCompleted = true;
        // Set after the commit, so that a clear that was not kept leaves the flag alone.
        if (completed->getRefID() == kGuideQuest)
            eng::SettingsStore::getInstance().setBoolForKey(SettingsKeys::FIRST_CLEAR, true);
    }
    return result;
}

// A negative price is refused because subtracting it would add diamonds; a price of 0 goes
// through. With 30 diamonds and a price of 50 it returns false before a transaction is opened.
bool RunSettlement::payRevival(DatabaseManager* db, Account* account, int price) {
    if (!db || !account || price < 0 || account->getDiamond() < price) return false;
    const int before = account->getDiamond();
    SaveTransaction pay(db, "Revival");
    account->subDiamond(price);
    if (!pay.commit()) {
        account->setDiamond(before);
        eng::log("Revival not saved: no diamonds taken, no revival");
        return false;
    }
    return true;
}

// The id is drawn inside the same transaction as the insert. The account is not touched, so the
// caller adds the pack to it only after true.
bool RunSettlement::storeCardPack(DatabaseManager* db, CardPack* pack) {
    if (!db || !pack) return false;
    SaveTransaction insert(db, "Card pack reward");
    pack->setID(db->getInsertID(CARDPACK));
    db->insert(pack, CARDPACK);
    return insert.commit();
}

bool RunSettlement::storeGearPack(DatabaseManager* db, GearPack* pack) {
    if (!db || !pack) return false;
    SaveTransaction insert(db, "Gear pack reward");
    pack->setID(db->getInsertID(GEARPACK));
    db->insert(pack, GEARPACK);
    return insert.commit();
}
