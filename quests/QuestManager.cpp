/*
 * Keeps the town's quest slots filled and carries each quest from offer to reward. A check with
 * the quest clock's time finds a due slot, loadingQuest draws a random quest that follows the
 * player's story progress, and the slot is written back to the database. Accepting a quest puts
 * the slot's own object into the account's list, so slot and account share it from then on. Paying
 * or giving up a quest empties its slot and sets the time of the next draw. These three actions
 * write inside a SaveTransaction and return false with memory as it was when the commit fails.
 */
#include "quests/QuestManager.h"

#include "db/Account.h"
#include "db/AccountNotice.h"
#include "db/DatabaseBridge.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "db/SettingsKeys.h"
#include "engine/SettingsStore.h"
#include "world/Dungeon.h"
#include "world/FieldMap.h"

#include <algorithm>
#include <utility>

QuestManager* QuestManager::instance_ = nullptr;

// Creates the manager on first use. instance_ is set before the rows are read, so a nested call
// while they load gets this same object. The constructor has already made all the slots; the
// stored rows then replace them by index.
QuestManager* QuestManager::getInstance() {
    if (!instance_) {
        instance_ = new QuestManager();
        // The stored slots as they are; draws come later, on the board's clock.
        std::vector<std::optional<QuestSlot>> stored =
            DatabaseManager::getInstance()->selectQuestManager(kSlotCount);
        for (int index = 0; index < kSlotCount && index < static_cast<int>(stored.size()); ++index)
            if (stored[static_cast<size_t>(index)])
                instance_->replaceSlot(index, std::move(*stored[static_cast<size_t>(index)]));
    }
    return instance_;
}

void QuestManager::destroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

// The last argument is the slot's type: slot 0 gets 0, slot 1 gets 1 and the later ones 2, so both
// wanted slots draw from the same kind of quest.
QuestManager::QuestManager() {
    // A slot whose row is missing still exists: empty, due at once.
    for (int index = 0; index < kSlotCount; ++index)
        slots_.emplace_back(index, nullptr, 0, std::min(index, 2));
}

// Seconds counted with the day of the month: the 3rd at 01:02:03 gives 3 * 86400 + 3600 + 120 + 3
// = 262923. Slot times are on this same scale, so they can't be mixed with Unix time.
int QuestManager::questClock(const std::tm& local) {
    return local.tm_mday * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

int QuestManager::now() {
    return questClock(eng::Clock::now());
}

bool QuestManager::checkReloadMainQuest(int now) {
    return checkReload(kMainSlot, now);
}
bool QuestManager::checkReloadTalkQuest(int now) {
    return checkReload(kTalkSlot, now);
}
bool QuestManager::checkReloadSubQuest_1(int now) {
    return checkReload(kWantedSlot1, now);
}
bool QuestManager::checkReloadSubQuest_2(int now) {
    return checkReload(kWantedSlot2, now);
}

// Slots are checked in rising order, so a wanted quest drawn for the first poster is already in
// its slot when the second poster's draw excludes it.
void QuestManager::checkReloadAllQuest(int now) {
    for (int index = 0; index < kSlotCount; ++index) checkReload(index, now);
}

// True means the slot was due and a draw was tried, not that a quest was found: loadingQuest
// leaves the slot unchanged when the query has no row.
bool QuestManager::checkReload(int index, int now) {
    if (!slots_[index].checkLoading(now)) return false;
    loadingQuest(index);
    return true;
}

// Changes memory only; the slot's database row isn't written. An index out of range is ignored.
void QuestManager::replaceSlot(int index, QuestSlot slot) {
    if (index < 0 || index >= kSlotCount) return;
    slots_[index] = std::move(slot);
}

int QuestManager::findSlotOf(int refID) const {
    for (int index = 0; index < kSlotCount; ++index)
        if (slots_[index].getQuest() && slots_[index].getQuest()->getRefID() == refID) return index;
    return -1;
}

// Finds the last cleared quest of the story by following the previous-quest links, whatever the
// list's order. With cleared quests 1, 3 (after 2) and 2 (after 1), the search starts at 2, the
// list's last, and moves on to 3. The passes repeat until none moves the tip, which relies on
// links that form no ring. -1 means nothing is cleared yet.
int QuestManager::findStoryTip(const std::vector<const Quest*>& clearedMain) {
    if (clearedMain.empty()) return -1;
    int tip = clearedMain.back()->getRefID();
    bool changed = true;
    while (changed) {
        changed = false;
        for (const Quest* quest : clearedMain) {
            if (quest->getPrevQuest() == tip && quest->getRefID() != tip) {
                tip = quest->getRefID();
                changed = true;
            }
        }
    }
    return tip;
}

// Builds the SQL and its bound values side by side; values must be pushed in the order of the
// question marks. A wanted draw with tip 7 and quest 12 excluded asks for TYPE=?, PREV_ID=? and
// ID<>? and binds the type, 7, 12. A negative tip asks for PREV_ID is NULL and binds nothing for
// it.
std::string QuestManager::drawQuery(int slotType, int tip, const std::vector<int>& excludedRefIDs,
                                    Statement::Values* values) {
    Statement::Values bound;
    std::string condition = tip < 0 ? std::string(" PREV_ID is NULL") : std::string(" PREV_ID=?");
    std::string sql;
    if (slotType == QUEST_MAIN) {
        sql = std::string(
                  "select ID, TITLE, SUMMARY, QUEST_IMG, ifnull(PREV_ID, -1), GOLD, DUNGEON_ID, STAGE_ID, "
                  "TYPE "
                  "from TB_QUEST where") +
              condition + " and TYPE=0 order by random() limit 1";
        if (tip >= 0) bound.push_back(tip);
    } else {
        // The plain PREV_ID of these draws reads a NULL as 0, as the whole row did.
        sql =
            std::string("select ID, TITLE, SUMMARY, QUEST_IMG, PREV_ID, GOLD, DUNGEON_ID, STAGE_ID, TYPE ") +
            "from TB_QUEST where TYPE=? and " + condition;
        bound.push_back(slotType == QUEST_SUB ? 1 : slotType);
        if (tip >= 0) bound.push_back(tip);
        // The exclusions apply to wanted draws; main and side draws ignore the list.
        if (slotType != QUEST_SUB)
            for (int refID : excludedRefIDs) {
                sql += " and ID<>?";
                bound.push_back(refID);
            }
        sql += " order by random() limit 1";
    }
    if (values) *values = std::move(bound);
    return sql;
}

void QuestManager::loadingQuest(int index) {
    if (index < 0 || index >= kSlotCount) return;
    QuestSlot& slot = slots_[index];
    std::vector<const Quest*> cleared;
    // Cleared main quests are still in the account's list because successReward leaves them there;
    // they are the record of story progress.
    for (const eng::RefPtr<Quest>& quest : Account::getInstance()->getQuests())
        if (quest && quest->getType() == QUEST_MAIN && quest->getState() == Quest::kComplete)
            cleared.push_back(quest.get());
    std::vector<int> excluded;
    if (slot.getType() == QUEST_WANTED) {
        // Keeps the two posters from showing the same quest.
        for (int other : {kWantedSlot1, kWantedSlot2})
            if (other != index && slots_[other].getQuest())
                excluded.push_back(slots_[other].getQuest()->getRefID());
    }
    DatabaseManager* db = DatabaseManager::getInstance();
    Statement::Values values;
    const std::string sql = drawQuery(slot.getType(), findStoryTip(cleared), excluded, &values);
    auto drawn = db->selectAs<Quest>(sql, values, QUEST_DEFINE);
    if (!drawn) return;
    eng::RefPtr<Quest> quest = drawn->front();
    if (auto talks = DatabaseBridge::getInstance()->requestQuestTalk(quest->getRefID()))
        for (const eng::RefPtr<Talk>& talk : *talks) quest->addTalk(talk);
    slot.setQuest(quest);
    // Stores the drawn quest, so the next start reads this offer back instead of drawing another.
    db->updateQuestSlot(&slot);
}

// After loading, a slot and the account can hold separate objects for one accepted quest. This
// puts the account's object into the slot, matched by refID and type, so a state change shows in
// both. A slot quest with an ID of 0 or more is already an accepted one and is skipped.
void QuestManager::joinAcceptedQuests(Account* account) {
    if (!account) return;
    for (QuestSlot& slot : slots_) {
        Quest* offered = slot.getQuest();
        if (!offered || offered->getID() >= 0) continue;
        for (const eng::RefPtr<Quest>& accepted : account->getQuests()) {
            if (!accepted || accepted->getRefID() != offered->getRefID() ||
                accepted->getType() != offered->getType())
                continue;
            // The talks must be copied before setQuest, which may release the offered quest that
            // holds them.
            if (accepted->getType() == QUEST_MAIN || accepted->getType() == QUEST_SUB)
                for (const eng::RefPtr<Talk>& talk : offered->getTalks()) accepted->addTalk(talk);
            slot.setQuest(accepted);
            break;
        }
    }
}

bool QuestManager::acceptQuest(Quest* quest, Account* account) {
    // A state of 0 or more means the quest was accepted before, so a second call changes nothing.
    if (!quest || !account || quest->getState() >= 0) return false;
    DatabaseManager* db = DatabaseManager::getInstance();
    FieldMap* map = account->getFieldMaps().empty() ? nullptr : account->getFieldMaps().front().get();
    // Remembered for a failed commit: if loadDungeon takes the list from 4 dungeons to 5, it is
    // cut back to 4.
    size_t dungeonsBefore = map ? map->getDungeons().size() : 0;

    eng::RefPtr<Quest> keep(quest);
    auto& quests = account->getQuests();

    SaveTransaction action("Quest accept");
    quest->setID(db->getInsertID(QUEST));
    quest->setState(Quest::kInProgress);
    db->insert(quest, QUEST);
    // The quest joins the list before its dungeon is built: the button's
    // marker and its stages' "M-"/"S-"/"W-" come from the accepted quests.
    quests.push_back(keep);
    if (map) map->loadDungeon(quest->getRefID());
    if (!action.commit()) {
        quests.erase(std::remove(quests.begin(), quests.end(), keep), quests.end());
        quest->setID(-1);
        quest->setState(Quest::kOffered);
        if (map && map->getDungeons().size() > dungeonsBefore) map->getDungeons().resize(dungeonsBefore);
        return false;
    }
    return true;
}

// Pays the quest's gold and starts its slot's wait. The quest's state isn't checked here, so the
// caller decides when the reward is due.
bool QuestManager::successReward(Quest* quest, Account* account, int now) {
    if (!quest || !account) return false;
    int index = findSlotOf(quest->getRefID());
    if (index < 0) {
        eng::log("에러. 슬롯에 퀘스트가 없다는디?");
        return false;
    }
    // Holds the quest alive while the list and the slot drop their references; it is still read
    // afterwards.
    eng::RefPtr<Quest> keep(quest);
    DatabaseManager* db = DatabaseManager::getInstance();
    QuestSlot& slot = slots_[index];
    // A main quest stays in the account's list: without it findStoryTip would lose its place in
    // the story.
    const bool leavesList = quest->getType() != QUEST_MAIN;
    const int wait = waitAfter(index);
    const int goldBefore = account->getGold();
    // Another quest on its way there keeps the dungeon and its progress.
    const bool releasesDungeon = !FieldMap::isDungeonStillWanted(
        quest->getDungeon(), quest, account->getQuests(), Dungeon::getDailyDungeonID());

    SaveTransaction action("Quest reward");
    if (leavesList) db->delete_row(QUEST, quest->getID());
    if (releasesDungeon) db->deleteStageInfo(quest->getDungeon());
    account->addGold(quest->getGold());
    // A temporary slot carries the emptied row to the database, so the live slot still holds its
    // quest if the commit fails.
    QuestSlot emptied(slot.getID(), nullptr, now + wait, slot.getType());
    db->updateQuestSlot(&emptied);
    if (!action.commit()) {
        // Gold is the one value in memory changed before the commit, so it alone has to be put
        // back.
        account->setGold(goldBefore);
        return false;
    }
    if (leavesList) {
        auto& quests = account->getQuests();
        quests.erase(std::remove(quests.begin(), quests.end(), keep), quests.end());
    }
    if (releasesDungeon && !account->getFieldMaps().empty())
        account->getFieldMaps().front()->deleteDungeon(quest->getDungeon());
    slot.setQuest(nullptr);
    slot.setTime(now + wait);
    AccountNotice::post(AccountChange::CURRENCIES);
    // The guide quest's reward is the lesson the town waits for, whichever panel paid it.
    if (quest->getRefID() == kGuideQuest)
        eng::SettingsStore::getInstance().setBoolForKey(SettingsKeys::FIRST_CLEAR, false);
    return true;
}

// The slot must still hold the guide quest: once paid, it stays complete in the account's list,
// and only the emptied slot tells a paid reward from a due one.
bool QuestManager::isGuideRewardDue(Account* account) const {
    const Quest* held = slots_[kMainSlot].getQuest();
    if (!account || !held || held->getRefID() != kGuideQuest) return false;
    for (const eng::RefPtr<Quest>& quest : account->getQuests())
        if (quest && quest->getRefID() == kGuideQuest) return quest->getState() == Quest::kComplete;
    return false;
}

// Needs the account's quests and the slots loaded first, since a null account or an empty slot
// counts as not due and clears a set flag.
void QuestManager::repairGuideFlag(Account* account) const {
    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    const bool due = isGuideRewardDue(account);
    if (store.getBoolForKey(SettingsKeys::FIRST_CLEAR, false) == due) return;
    eng::log("FIRST_CLEAR did not match the save; written from it (%s)", due ? "true" : "false");
    store.setBoolForKey(SettingsKeys::FIRST_CLEAR, due);
}

bool QuestManager::canGiveUp(const Quest* quest) {
    return quest && (quest->getType() == QUEST_SUB || quest->getType() == QUEST_WANTED) &&
           quest->getState() == Quest::kInProgress;
}

bool QuestManager::giveUpQuest(Quest* quest, Account* account, int now) {
    if (!account || !canGiveUp(quest)) return false;
    const int index = findSlotOf(quest->getRefID());
    // The slot must hold this very object, not just the same refID, so after a load
    // joinAcceptedQuests has to run before a quest can be given up.
    if (index < 0 || slots_[index].getQuest() != quest) {
        eng::log("Give up: the quest %d is in no slot", quest->getRefID());
        return false;
    }
    eng::RefPtr<Quest> keep(quest);
    DatabaseManager* db = DatabaseManager::getInstance();
    QuestSlot& slot = slots_[index];
    const int wait = waitAfter(index);
    const bool releasesDungeon = !FieldMap::isDungeonStillWanted(
        quest->getDungeon(), quest, account->getQuests(), Dungeon::getDailyDungeonID());

    SaveTransaction action("Quest give up");
    db->delete_row(QUEST, quest->getID());
    if (releasesDungeon) db->deleteStageInfo(quest->getDungeon());
    QuestSlot emptied(slot.getID(), nullptr, now + wait, slot.getType());
    db->updateQuestSlot(&emptied);
    // Nothing in memory has changed up to here, so a failed commit needs no undoing.
    if (!action.commit()) return false;

    auto& quests = account->getQuests();
    quests.erase(std::remove(quests.begin(), quests.end(), keep), quests.end());
    // The quest's own button leaves the map; another quest's stays.
    if (!account->getFieldMaps().empty()) account->getFieldMaps().front()->deleteDungeon(quest->getDungeon());
    slot.setQuest(nullptr);
    slot.setTime(now + wait);
    return true;
}
