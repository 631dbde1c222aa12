// The quest board's slots in the save: reading the four slots with their
// quests and talks, and storing a slot's quest and reload time. The board
// takes the slots in and decides on its draws itself.
#include "db/DatabaseManager.h"
#include "db/SaveRange.h"
#include "db/Statement.h"
#include "engine/Log.h"
#include "quests/QuestSlot.h"

#include <algorithm>

// Loads the quest board's slots from TB_QUEST_SLOT for the guest account and writes single slots
// back. The load returns one entry per index, so a position in the vector equals the slot's ID. An
// entry stays empty when its row can't be prepared or found, while a filled entry may still carry
// a null quest. The store finds its row by ID alone, so a slot must keep the id it was loaded
// with.
std::vector<std::optional<QuestSlot>> DatabaseManager::selectQuestManager(int slotCount) {
    // A negative count gives an empty vector; cast to size_t unchecked, it would ask for a huge
    // one.
    std::vector<std::optional<QuestSlot>> slots(static_cast<size_t>(std::max(0, slotCount)));
    for (int index = 0; index < slotCount; ++index) {
        // Indexes 0 and 1 have a type of their own and the rest share type 2, so four slots get 0,
        // 1, 2, 2. The row must match both this type and the ID.
        const int slotType = std::min(index, 2);
        Statement slotRow(connection_,
                          "select ID, ifnull(QUEST_ID, -1), RELOAD_TIME from TB_QUEST_SLOT "
                          "where ACCOUNT_ID=? and SLOT_TYPE=? and ID=?",
                          {"guest", slotType, index});
        if (!slotRow.isPrepared()) {
            eng::log("select error!");
            continue;
        }
        if (!slotRow.step()) continue;
        const int id = slotRow.row().getInt(0);
        const int questId = slotRow.row().getInt(1);
        const int time =
            SaveRange::read(slotRow.row(), 2, SaveRange::kClock, "TB_QUEST_SLOT", "RELOAD_TIME", id);
        eng::RefPtr<Quest> quest;
        // A null QUEST_ID arrives here as -1 and leaves the quest null, but the slot below still
        // keeps its id and reload time.
        if (questId >= 0) {
            auto quests = selectAs<Quest>(
                "select ID, TITLE, SUMMARY, QUEST_IMG, ifnull(PREV_ID, -1), GOLD, DUNGEON_ID, "
                "STAGE_ID, TYPE, PACKAGE_ID from TB_QUEST where ID=?",
                {questId}, QUEST_DEFINE);
            if (quests) {
                quest = quests->front();
                const char* talkSql =
                    "select t.ID, t.CHARACTER_Id, c.NAME, t.TALK, c.PATH_IMG, t.SEL_POSITION, t.BACKGROUND, "
                    "t.SEL_FACE, t.TIMING "
                    "from TB_TALK t, TB_CHARACTER_BASE c "
                    "where t.CHARACTER_ID=c.ID and t.PACKAGE_ID IN (select PACKAGE_ID from TB_QUEST where "
                    "ID=?)";
                // Talks belong to the quest's package, not to the quest itself, so quests sharing
                // a PACKAGE_ID get the same ones. The join leaves out a talk whose character has
                // no base row.
                for (const eng::RefPtr<Talk>& talk : selectAllOf<Talk>(talkSql, {quest->getRefID()}, TALK))
                    quest->addTalk(talk);
            }
        }
        slots[static_cast<size_t>(index)].emplace(id, quest, time, slotType);
    }
    return slots;
}

bool DatabaseManager::updateQuestSlot(QuestSlot* slot) {
    if (!slot) return false;
    // A slot without a quest is stored as SQL null, which the load turns into -1 and reads as no
    // quest.
    if (executeUpdate(
            "update TB_QUEST_SLOT set QUEST_ID=?, RELOAD_TIME=? where ID=?",
            {slot->getQuest() ? Statement::Value(slot->getQuest()->getRefID()) : Statement::Value::null(),
             slot->getTime(), slot->getID()})) {
        eng::log("Successed update to quest_slot.");
        return true;
    }
    eng::log("error code : %d, error msg : %s, error point : quest_slot", lastResultCode_,
             lastErrorMessage_.c_str());
    return false;
}
