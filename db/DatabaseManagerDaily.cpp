// The daily dungeon slot: reading the single TB_DAILY_SLOT row with its
// daily dungeon, drawing a daily dungeon for a weekday, and writing the row
// back. Which dungeon the day gets is the slot's decision.
#include "db/DatabaseManager.h"

#include "db/SaveRange.h"
#include "db/Statement.h"
#include "world/DailyDungeon.h"

#include "engine/Log.h"

#include <string>

namespace {

// readDaily takes these six columns by position, so a change of order here has to be made there as
// well.
const char* const kDailyColumns = "select a.ID, a.TITLE, a.SUMMARY, a.PATH, a.DUNGEON_ID, a.DAY ";
// TB_DUNGEON supplies no column. Each caller adds a.DUNGEON_ID=b.ID, which leaves only daily
// entries whose dungeon exists; without that condition every entry would be paired with every
// dungeon.
const char* const kDailyTables = "from TB_DAILY_DUNGEON a, TB_DUNGEON b ";

std::unique_ptr<DailyDungeon> readDaily(const RowReader& row) {
    return std::make_unique<DailyDungeon>(row.getInt(0), row.getText(1), row.getText(2), row.getText(3),
                                          row.getInt(4), row.getInt(5));
}

}  // namespace

// Builds the entry from the first row only. Null means either a failed query or no match;
// lastResultCode_ holds the result of the preparation.
std::unique_ptr<DailyDungeon> DatabaseManager::selectDailyDungeon(const std::string& sql,
                                                                  const Statement::Values& values) {
    Statement statement(connection_, sql, values);
    lastResultCode_ = statement.getResultCode();
    if (!statement.isPrepared()) {
        eng::log("Daily Dungeon select failed...");
        return nullptr;
    }
    if (!statement.step()) return nullptr;
    return readDaily(statement.row());
}

DatabaseManager::DailySlotRow DatabaseManager::selectDailyDungeonSlot() {
    DailySlotRow slot;
    // Stays -1 when there is no slot row, and the query gives the same value for a null
    // DUNGEON_ID, so both cases skip the second lookup.
    int dungeon = -1;
    {
        Statement statement(
            connection_, "select ID, ifnull(DUNGEON_ID, -1), YEAR, MONTH, DAY from TB_DAILY_SLOT where ID=?",
            {0});
        lastResultCode_ = statement.getResultCode();
        if (!statement.isPrepared()) {
            eng::log("Daily Dungeon slot select error!!");
        } else if (statement.step()) {
            RowReader row = statement.row();
            slot.id = row.getInt(0);
            dungeon = row.getInt(1);
            // The ranges start at 0, so a date of zeros is accepted, while a month of 13 lies
            // outside its range.
            slot.year = SaveRange::read(row, 2, SaveRange::Range{0, 9999}, "TB_DAILY_SLOT", "YEAR", slot.id);
            slot.month = SaveRange::read(row, 3, SaveRange::Range{0, 12}, "TB_DAILY_SLOT", "MONTH", slot.id);
            slot.day = SaveRange::read(row, 4, SaveRange::Range{0, 31}, "TB_DAILY_SLOT", "DAY", slot.id);
        }
    }
    // Runs after the slot's statement has gone out of scope. If the entry or its dungeon no longer
    // exists, slot.dungeon is null although the slot's ID and date are filled.
    if (dungeon != -1)
        slot.dungeon = selectDailyDungeon(
            std::string(kDailyColumns) + kDailyTables + "where a.ID=? and a.DUNGEON_ID=b.ID", {dungeon});
    return slot;
}

// Shuffles the weekday's entries in SQL and takes one; a weekday without entries gives null.
std::unique_ptr<DailyDungeon> DatabaseManager::loadDailyDungeon(int weekday) {
    return selectDailyDungeon(std::string(kDailyColumns) + kDailyTables +
                                  "where a.DAY=? and a.DUNGEON_ID=b.ID order by random() limit 1",
                              {weekday});
}

// A null daily stores a null DUNGEON_ID, which selectDailyDungeonSlot reads back as a slot without
// a dungeon.
bool DatabaseManager::updateDailyDungeonSlot(int id, const DailyDungeon* daily, int year, int month,
                                             int day) {
    if (executeUpdate(
            "update TB_DAILY_SLOT set DUNGEON_ID=?, YEAR=?, MONTH=?, DAY=? where ID=?",
            {daily ? Statement::Value(daily->getID()) : Statement::Value::null(), year, month, day, id})) {
        eng::log("Successed update to daily dungeon slot.");
        return true;
    }
    eng::log("error code : %d, error msg : %s, error point : daily dungeon slot", lastResultCode_,
             lastErrorMessage_.c_str());
    return false;
}
