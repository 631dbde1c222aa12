// The stage progress rows of the field map's dungeons: counting, creating and
// deleting a dungeon's TB_STAGE_INFO rows, and the background folder of a
// stage type. Every text is built from fixed pieces and decimal numbers.
#include "db/DatabaseManager.h"

#include "db/Statement.h"
#include "engine/Log.h"

#include <climits>
#include <cstdint>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// Whether a TB_STAGE_INFO row already carries the id.
bool isStageInfoIdTaken(sqlite3* connection, int64_t id) {
    Statement count(connection, "select count(ID) from TB_STAGE_INFO where ID=" + std::to_string(id));
    return count.step() && count.row().getInt(0) > 0;
}

}  // namespace

int DatabaseManager::getStageInfoCount(int dungeonID) {
    std::string sql =
        "select count(i.ID) from TB_STAGE s, TB_STAGE_INFO i where s.ID=i.STAGE_ID and s.DUNGEON_ID=" +
        std::to_string(dungeonID);
    Statement statement(connection_, sql);
    lastResultCode_ = statement.getResultCode();
    if (!statement.isPrepared()) {
        eng::log("error code : %d", lastResultCode_);
        eng::log("getStageInfoCount error");
        return -1;
    }
    if (!statement.step()) return -1;
    return statement.row().getInt(0);
}

void DatabaseManager::insertNewStageInfo(int dungeonID) {
    // The ids count up from a free one. A following id that is already taken
    // (save ids are random) or that would pass the largest id is replaced by
    // a fresh free one, so that no stage of the dungeon is left without its row.
    int64_t next = getInsertID(STAGE);

    std::vector<int> stageIds;
    {
        Statement stages(connection_,
                         "select ID from TB_STAGE where DUNGEON_ID=" + std::to_string(dungeonID));
        lastResultCode_ = stages.getResultCode();
        if (!stages.isPrepared()) {
            eng::log("error code : %d", lastResultCode_);
            return;
        }
        while (stages.step()) stageIds.push_back(stages.row().getInt(0));
    }

    for (int stageId : stageIds) {
        if (next > INT_MAX || isStageInfoIdTaken(connection_, next)) next = getInsertID(STAGE);
        std::string sql = std::string("insert into TB_STAGE_INFO(ID, PLAYABLE, CLEAR, STAGE_ID) values ") +
                          "(" + std::to_string(next) + ", 0, 0, " + std::to_string(stageId) + ")";
        if (executeWrite(sql)) {
            eng::log("Insert to Stage_info. index : %d", static_cast<int>(next));
            ++next;
        } else {
            eng::log("Insert new stage info error - code : %d, error msg : %s", lastResultCode_,
                     lastErrorMessage_.c_str());
        }
    }
}

void DatabaseManager::deleteStageInfo(int dungeonID) {
    std::string sql = std::string("delete from TB_STAGE_INFO where STAGE_ID in (") +
                      "select i.STAGE_ID from TB_STAGE_INFO i, TB_STAGE s " +
                      "where i.STAGE_ID=s.ID and s.DUNGEON_ID=" + std::to_string(dungeonID) + ")";
    if (executeWrite(sql)) {
        eng::log("Success delete Stage Info");
    } else {
        eng::log("error code : %d, error msg : %s, error point : deleteStageInfo", lastResultCode_,
                 lastErrorMessage_.c_str());
    }
}

std::string DatabaseManager::selectPathStageBG(const std::string& sql) {
    Statement statement(connection_, sql);
    lastResultCode_ = statement.getResultCode();
    if (!statement.isPrepared()) {
        eng::log("error code : %d, error point : selectPathStageBG", lastResultCode_);
        return "";
    }
    if (!statement.step()) return "";
    return statement.row().getText(0);
}
