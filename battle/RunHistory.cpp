/*
 * Stores finished runs and reads them back for display. record() picks the next ID, then inserts
 * the run, trims old rows and raises the totals inside one SaveTransaction, so the list and the
 * totals move together. recent() and totals() just read, and give an empty list or zeros without a
 * database.
 */
#include "battle/RunHistory.h"

#include "db/DatabaseManager.h"
#include "db/RowReader.h"
#include "db/SaveTransaction.h"

#include "engine/Clock.h"
#include "engine/Log.h"

namespace {

const char* const kAccount = "guest";

}  // namespace

bool RunHistory::record(DatabaseManager* db, Entry entry) {
    if (!db) return false;
    if (entry.date.empty()) entry.date = eng::Clock::format(eng::Clock::now());
    int last = 0;
    // On an empty table coalesce turns the null maximum into 0, so the first run gets ID 1.
    // Trimming removes the lowest IDs, so the maximum stays in place and the IDs keep rising.
    db->forEachRow("select coalesce(max(ID), 0) from TB_RUN_HISTORY", "Run history last",
                   [&last](const RowReader& row) { last = row.getInt(0); });
    const int id = last + 1;
    const bool clear = entry.outcome == OUTCOME_CLEAR;

    SaveTransaction unit(db, "Run history");
    db->executeWrite(
        "insert into TB_RUN_HISTORY(ID, ACCOUNT_ID, PLACE, STAGE_ID, PLACE_NAME, PLAYABLE_ID, ADVENTURER, "
        "OUTCOME, ROOMS, GOLD, FLOOR, DATE) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {id, kAccount, entry.place, Statement::Value::idOrNull(entry.stageID), entry.placeName,
         Statement::Value::idOrNull(entry.playableID), entry.adventurer, entry.outcome, entry.rooms,
         entry.gold, entry.floor, entry.date});
    // With 100 kept runs, ID 101 deletes row 1 and leaves 2 to 101. Up to ID 100 the bound is 0 or
    // less and nothing goes.
    db->executeWrite("delete from TB_RUN_HISTORY where ID <= ?", {id - KEPT_RUNS});
    // The totals live in a single row with ID 0. It has to exist before the update below, which
    // would otherwise match no row; when it is already there the insert is ignored and its numbers
    // stay.
    db->executeWrite(
        "insert or ignore into TB_RUN_TOTAL(ID, ACCOUNT_ID, RUNS, CLEARS, BEST_FLOOR) values (0, ?, 0, 0, 0)",
        {kAccount});
    // Each outcome counts as a run, but just OUTCOME_CLEAR as a clear. A dungeon run carries floor
    // 0 and so cannot lower or raise the best floor.
    db->executeUpdate(
        "update TB_RUN_TOTAL set RUNS=RUNS+1, CLEARS=CLEARS+?, BEST_FLOOR=max(BEST_FLOOR, ?) where ID=0",
        {clear ? 1 : 0, entry.floor});
    if (unit.commit()) return true;
    eng::log("Run history: the run at %s was not recorded", entry.placeName.c_str());
    return false;
}

std::vector<RunHistory::Entry> RunHistory::recent(DatabaseManager* db) {
    std::vector<Entry> out;
    if (!db) return out;
    db->forEachRow(
        "select PLACE, STAGE_ID, PLACE_NAME, PLAYABLE_ID, ADVENTURER, OUTCOME, ROOMS, GOLD, FLOOR, DATE "
        "from TB_RUN_HISTORY order by ID desc limit ?",
        {KEPT_RUNS}, "Run history", [&out](const RowReader& row) {
            Entry e;
            e.place = row.getInt(0);
            // A null stage or playable ID comes back as -1, the value Entry uses for none.
            e.stageID = row.isNull(1) ? -1 : row.getInt(1);
            e.placeName = row.getText(2);
            e.playableID = row.isNull(3) ? -1 : row.getInt(3);
            e.adventurer = row.getText(4);
            e.outcome = row.getInt(5);
            e.rooms = row.getInt(6);
            e.gold = row.getInt(7);
            e.floor = row.getInt(8);
            e.date = row.getText(9);
            out.push_back(std::move(e));
        });
    return out;
}

RunHistory::Totals RunHistory::totals(DatabaseManager* db) {
    Totals t;
    if (!db) return t;
    db->forEachRow("select RUNS, CLEARS, BEST_FLOOR from TB_RUN_TOTAL where ID=0", "Run totals",
                   [&t](const RowReader& row) {
                       t.runs = row.getInt(0);
                       t.clears = row.getInt(1);
                       t.bestFloor = row.getInt(2);
                   });
    return t;
}

const char* RunHistory::outcomeName(int outcome) {
    switch (outcome) {
        case OUTCOME_CLEAR:
            return "Clear";
        case OUTCOME_LEFT:
            return "Left";
        // OUTCOME_DEATH and any unknown number share this word.
        default:
            return "Defeat";
    }
}
