// The daily dungeon slot: reading the single TB_DAILY_SLOT row with its
// daily dungeon, drawing a daily dungeon for a weekday, and writing the row
// back. Every text is built from fixed pieces and decimal numbers.
#include "db/DatabaseManager.h"

#include "db/SaveRange.h"
#include "db/Statement.h"
#include "world/DailyDungeon.h"
#include "world/DailyDungeonSlot.h"

#include "engine/Log.h"

#include <string>

namespace {

const char* const kDailyColumns = "select a.ID, a.TITLE, a.SUMMARY, a.PATH, a.DUNGEON_ID, a.DAY ";
const char* const kDailyTables = "from TB_DAILY_DUNGEON a, TB_DUNGEON b ";

std::unique_ptr<DailyDungeon> readDaily(const RowReader& row) {
    return std::make_unique<DailyDungeon>(row.getInt(0), row.getText(1), row.getText(2), row.getText(3),
                                          row.getInt(4), row.getInt(5));
}

}  // namespace

std::unique_ptr<DailyDungeon> DatabaseManager::selectDailyDungeon(const std::string& sql) {
    Statement statement(connection_, sql);
    lastResultCode_ = statement.getResultCode();
    if (!statement.isPrepared()) {
        eng::log("Daily Dungeon select failed...");
        return nullptr;
    }
    if (!statement.step()) return nullptr;
    return readDaily(statement.row());
}

void DatabaseManager::selectDailyDungeonSlot(DailyDungeonSlot* slot) {
    int id = 0, dungeon = -1, year = 0, month = 0, day = 0;
    {
        Statement statement(connection_, std::string("select ID, ifnull(DUNGEON_ID, -1), YEAR, MONTH, DAY ") +
                                             "from TB_DAILY_SLOT " + "where ID=0");
        lastResultCode_ = statement.getResultCode();
        if (!statement.isPrepared()) {
            eng::log("Daily Dungeon slot select error!!");
        } else if (statement.step()) {
            RowReader row = statement.row();
            id = row.getInt(0);
            dungeon = row.getInt(1);
            year = SaveRange::read(row, 2, SaveRange::Range{0, 9999}, "TB_DAILY_SLOT", "YEAR", id);
            month = SaveRange::read(row, 3, SaveRange::Range{0, 12}, "TB_DAILY_SLOT", "MONTH", id);
            day = SaveRange::read(row, 4, SaveRange::Range{0, 31}, "TB_DAILY_SLOT", "DAY", id);
        }
    }
    std::unique_ptr<DailyDungeon> daily;
    if (dungeon != -1)
        daily = selectDailyDungeon(std::string(kDailyColumns) + kDailyTables +
                                   "where a.ID=" + std::to_string(dungeon) + " and " + "a.DUNGEON_ID=b.ID");
    slot->setID(id);
    slot->setTime(year, month, day);
    slot->setDungeon(std::move(daily));
}

std::unique_ptr<DailyDungeon> DatabaseManager::loadDailyDungeon(int weekday) {
    return selectDailyDungeon(std::string(kDailyColumns) + kDailyTables +
                              "where a.DAY=" + std::to_string(weekday) + " and " +
                              "a.DUNGEON_ID=b.ID order by random() limit 1");
}

bool DatabaseManager::updateDailyDungeonSlot(DailyDungeonSlot* slot) {
    DailyDungeon* daily = slot->getDungeon();
    std::string sql = std::string("update TB_DAILY_SLOT set ") +
                      "DUNGEON_ID=" + (daily ? std::to_string(daily->getID()) : std::string("NULL")) + ", " +
                      "YEAR=" + std::to_string(slot->getYear()) + ", " +
                      "MONTH=" + std::to_string(slot->getMonth()) + ", " +
                      "DAY=" + std::to_string(slot->getDay()) + " where ID=" + std::to_string(slot->getID());
    if (executeUpdate(sql)) {
        eng::log("Successed update to daily dungeon slot.");
        return true;
    }
    eng::log("error code : %d, error msg : %s, error point : daily dungeon slot", lastResultCode_,
             lastErrorMessage_.c_str());
    return false;
}
