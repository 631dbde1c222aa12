/*
 * Writes, deletes and reads the single stored run through the database handle it is given. Saving
 * and clearing report a failure by their result and in the log; neither opens a transaction, so
 * the caller's own decides whether the write lasts. Loading checks column types before it trusts a
 * number, then leaves the state text to the record's decoder.
 */
#include "battle/RunStore.h"

#include "db/DatabaseManager.h"

#include "engine/Log.h"

#include <sqlite3.h>

bool RunStore::save(DatabaseManager* db, const RunRecord& r) {
    if (!db) return false;
    // Both statements below bind these twelve values in this order, with ID written as a literal
    // in each. A new column needs the same position in the list, the update and the insert.
    const Statement::Values values{r.account,
                                   static_cast<int>(r.place),
                                   Statement::Value::idOrNull(r.dungeonID),
                                   Statement::Value::idOrNull(r.stageRefID),
                                   Statement::Value::idOrNull(r.questID),
                                   r.playableID,
                                   r.room,
                                   r.floor,
                                   r.hp,
                                   r.gold,
                                   r.step,
                                   r.encodeText()};
    // The row is rewritten in place once it is there (most of a run's
    // writes): cheaper than replacing it.
    bool ok = db->executeWrite(
        "update TB_RUN set ACCOUNT_ID=?, PLACE=?, DUNGEON_ID=?, STAGE_ID=?, QUEST_ID=?, PLAYABLE_ID=?, "
        "ROOM=?, "
        "FLOOR=?, HP=?, GOLD=?, STEP=?, STATE=? where ID=0",
        values);
    // An update that matches no row still succeeds, so the change count is what shows that row 0
    // is not there yet. It must be read before another write on this connection replaces it.
    if (ok && sqlite3_changes(db->getConnection()) == 0)
        ok = db->executeWrite(
            "insert into TB_RUN(ACCOUNT_ID, PLACE, DUNGEON_ID, STAGE_ID, QUEST_ID, PLAYABLE_ID, ROOM, FLOOR, "
            "HP, "
            "GOLD, STEP, STATE, ID) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
            values);
    if (!ok) eng::log("The run could not be stored: %s", db->getLastErrorMessage().c_str());
    return ok;
}

bool RunStore::clear(DatabaseManager* db) {
    if (!db) return false;
    bool ok = db->executeWrite("delete from TB_RUN");
    if (!ok) eng::log("The stored run could not be deleted: %s", db->getLastErrorMessage().c_str());
    return ok;
}

RunStore::Found RunStore::load(DatabaseManager* db, RunRecord& out, std::string& why) {
    if (!db) return NONE;
    Found found = NONE;
    db->forEachRow(
        "select ACCOUNT_ID, PLACE, ifnull(DUNGEON_ID, -1), ifnull(STAGE_ID, -1), ifnull(QUEST_ID, -1), "
        "PLAYABLE_ID, ROOM, FLOOR, HP, GOLD, STEP, STATE, typeof(PLACE), typeof(ROOM), typeof(FLOOR), "
        "typeof(HP), typeof(GOLD), typeof(PLAYABLE_ID) from TB_RUN order by ID limit 1",
        "stored run", [&](const RowReader& row) {
            // Set before any check, so that each early return below leaves DAMAGED standing.
            found = DAMAGED;
            // Columns 12 to 17 hold the typeof results, in which a NULL shows up as "null" instead
            // of passing for the number 0.
            for (int column = 12; column <= 17; ++column) {
                if (row.getText(column) != "integer") {
                    why = "a number of the row is missing";
                    return;
                }
            }
            RunRecord r;
            r.account = row.getText(0);
            int place = row.getInt(1);
            if (place != RunState::DUNGEON && place != RunState::TOWER) {
                why = "place " + std::to_string(place) + " is no place a run is stored for";
                return;
            }
            r.place = static_cast<RunState::Place>(place);
            r.dungeonID = row.getInt(2);
            r.stageRefID = row.getInt(3);
            r.questID = row.getInt(4);
            r.playableID = row.getInt(5);
            r.room = row.getInt(6);
            r.floor = row.getInt(7);
            r.hp = row.getInt(8);
            r.gold = row.getInt(9);
            r.step = row.getInt(10);
            if (!r.decodeText(row.getText(11), why)) return;
            // Assigned only once the whole row is decoded, so a damaged row leaves the caller's
            // record as it was.
            out = std::move(r);
            found = FOUND;
        });
    return found;
}
