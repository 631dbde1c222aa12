// The stage progress rows of the field map's dungeons: counting, creating and
// deleting a dungeon's TB_STAGE_INFO rows, the background folder of a stage
// type, and the loader's reads of dungeons, stages and stage monsters. Every text is built from fixed pieces
// and decimal numbers.
#include "db/DatabaseManager.h"

#include "battle/Monster.h"
#include "db/Account.h"
#include "db/Statement.h"
#include "world/Dungeon.h"
#include "world/Stage.h"

#include "engine/Log.h"

#include <climits>
#include <cstdint>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// Whether a TB_STAGE_INFO row already carries the id.
bool isStageInfoIdTaken(sqlite3* connection, int64_t id) {
    Statement count(connection, "select count(ID) from TB_STAGE_INFO where ID=?",
                    {static_cast<long long>(id)});
    return count.step() && count.row().getInt(0) > 0;
}

}  // namespace

int DatabaseManager::getStageInfoCount(int dungeonID) {
    Statement statement(
        connection_,
        "select count(i.ID) from TB_STAGE s, TB_STAGE_INFO i where s.ID=i.STAGE_ID and s.DUNGEON_ID=?",
        {dungeonID});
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
        Statement stages(connection_, "select ID from TB_STAGE where DUNGEON_ID=?", {dungeonID});
        lastResultCode_ = stages.getResultCode();
        if (!stages.isPrepared()) {
            eng::log("error code : %d", lastResultCode_);
            return;
        }
        while (stages.step()) stageIds.push_back(stages.row().getInt(0));
    }

    for (int stageId : stageIds) {
        if (next > INT_MAX || isStageInfoIdTaken(connection_, next)) next = getInsertID(STAGE);
        if (executeWrite("insert into TB_STAGE_INFO(ID, PLAYABLE, CLEAR, STAGE_ID) values (?, 0, 0, ?)",
                         {static_cast<long long>(next), stageId})) {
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
                      "where i.STAGE_ID=s.ID and s.DUNGEON_ID=?)";
    if (executeWrite(sql, {dungeonID})) {
        eng::log("Success delete Stage Info");
    } else {
        eng::log("error code : %d, error msg : %s, error point : deleteStageInfo", lastResultCode_,
                 lastErrorMessage_.c_str());
    }
}

std::string DatabaseManager::selectPathStageBG(const std::string& sql, const Statement::Values& values) {
    Statement statement(connection_, sql, values);
    lastResultCode_ = statement.getResultCode();
    if (!statement.isPrepared()) {
        eng::log("error code : %d, error point : selectPathStageBG", lastResultCode_);
        return "";
    }
    if (!statement.step()) return "";
    return statement.row().getText(0);
}

// ---- The loader's world reads ---------------------------------------------------

bool DatabaseManager::selectDungeons(const std::string& sql, const std::vector<int>& values,
                                     std::vector<eng::RefPtr<Dungeon>>& dungeons, int& resultCode) {
    // Built after the query has finished: building a dungeon writes its
    // progress rows, which is best done with no statement open.
    struct Row {
        int id;
        std::string name;
        std::string path;
        int x, y;
        bool hidden;
    };
    std::vector<Row> rows;
    const Statement::Values bound(values.begin(), values.end());
    bool ok = forEachRow(sql, bound, "DUNGEON", [&rows](const RowReader& row) {
        rows.push_back(
            Row{row.getInt(0), row.getText(1), row.getText(2), row.getInt(3), row.getInt(4), row.getFlag(5)});
    });
    resultCode = lastResultCode_;
    if (!ok) return false;
    for (const Row& row : rows) {
        eng::RefPtr<Dungeon> dungeon = Dungeon::createDungeon(
            row.id, row.name, row.path, eng::Vec2(static_cast<float>(row.x), static_cast<float>(row.y)),
            row.hidden);
        if (dungeon) dungeons.push_back(dungeon);
    }
    return true;
}

std::optional<std::vector<eng::RefPtr<Stage>>> DatabaseManager::loadDungeonStages(int dungeonID) {
    if (getStageInfoCount(dungeonID) == 0) insertNewStageInfo(dungeonID);
    std::string sql = std::string("select i.ID, i.STAGE_ID, s.FLOOR, ifnull(s.BOSS_ID, -1), s.BOSS_LEVEL, ") +
                      "s.CARDPACK_ID, s.NAME, s.TYPE_ID, i.PLAYABLE, i.CLEAR " +
                      "from TB_STAGE s, TB_STAGE_INFO i " +
                      "where s.ID=i.STAGE_ID and s.DUNGEON_ID=? order by I.STAGE_ID";
    auto rows = select(sql, {dungeonID}, STAGE);
    if (!rows) return std::nullopt;
    std::vector<eng::RefPtr<Stage>> stages;
    for (const eng::RefPtr<eng::Ref>& row : *rows)
        if (eng::RefPtr<Stage> stage = row.cast<Stage>()) stages.push_back(stage);
    return stages;
}

std::vector<eng::RefPtr<Monster>> DatabaseManager::selectStageMonsters(int stageRefID) {
    std::string sql =
        std::string("select b.ID, b.NAME, b.ATK, b.MGC, b.HP, b.DEF, b.MRG, b.SPD, b.GOLD_TIER, ") +
        "b.TYPE, b.PATH_IMG, a.LEVEL " + "from TB_APPEARMON a, TB_CHARACTER_BASE b " +
        "where a.BASE_ID=b.ID and a.STAGE_ID=?";
    return selectAllOf<Monster>(sql, {stageRefID}, MONSTER_DEFINE);
}

int DatabaseManager::getDailyDungeonID() {
    int dungeon = -1;
    forEachRow(
        "select y.DUNGEON_ID from TB_DAILY_SLOT s, TB_DAILY_DUNGEON y where s.ID=0 and s.DUNGEON_ID=y.ID",
        "daily dungeon marker", [&dungeon](const RowReader& row) {
            if (dungeon == -1) dungeon = row.getInt(0);
        });
    return dungeon;
}

const std::vector<eng::RefPtr<Quest>>& DatabaseManager::getAcceptedQuests() {
    return Account::getInstance()->getQuests();
}
