// The quest board's slots in the save: loading the four slots with their
// quests and talks, and storing a slot's quest and reload time.
#include "db/DatabaseManager.h"
#include "db/SaveRange.h"
#include "db/Statement.h"
#include "engine/Log.h"
#include "quests/QuestManager.h"

#include <algorithm>

void DatabaseManager::selectQuestManager(QuestManager* manager) {
    if (!manager) return;
    for (int index = 0; index < QuestManager::kSlotCount; ++index) {
        const int slotType = std::min(index, 2);
        std::string sql = std::string("select ID, ifnull(QUEST_ID, -1), RELOAD_TIME from TB_QUEST_SLOT ") +
                          "where ACCOUNT_ID='guest' and SLOT_TYPE=" + std::to_string(slotType) +
                          " and ID=" + std::to_string(index);
        Statement slotRow(connection_, sql);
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
        if (questId >= 0) {
            auto quests = selectAs<Quest>(
                std::string("select ID, TITLE, SUMMARY, QUEST_IMG, ifnull(PREV_ID, -1), GOLD, DUNGEON_ID, "
                            "STAGE_ID, TYPE, PACKAGE_ID from TB_QUEST where ID=") +
                    std::to_string(questId),
                QUEST_DEFINE);
            if (quests) {
                quest = quests->front();
                std::string talkSql = std::string(
                                          "select t.ID, t.CHARACTER_Id, c.NAME, t.TALK, c.PATH_IMG, "
                                          "t.SEL_POSITION, t.BACKGROUND, "
                                          "t.SEL_FACE, t.TIMING ") +
                                      "from TB_TALK t, TB_CHARACTER_BASE c " +
                                      "where t.CHARACTER_ID=c.ID and t.PACKAGE_ID IN (" +
                                      "select PACKAGE_ID from TB_QUEST " +
                                      "where ID=" + std::to_string(quest->getRefID()) + ")";
                for (const eng::RefPtr<Talk>& talk : selectAllOf<Talk>(talkSql, TALK)) quest->addTalk(talk);
            }
        }
        manager->replaceSlot(index, QuestSlot(id, quest, time, slotType));
    }
}

bool DatabaseManager::updateQuestSlot(QuestSlot* slot) {
    if (!slot) return false;
    std::string sql =
        std::string("update TB_QUEST_SLOT set ") + "QUEST_ID=" +
        (slot->getQuest() ? std::to_string(slot->getQuest()->getRefID()) : std::string("NULL")) + ", " +
        "RELOAD_TIME=" + std::to_string(slot->getTime()) + " where ID=" + std::to_string(slot->getID());
    if (executeUpdate(sql)) {
        eng::log("Successed update to quest_slot.");
        return true;
    }
    eng::log("error code : %d, error msg : %s, error point : quest_slot", lastResultCode_,
             lastErrorMessage_.c_str());
    return false;
}
