#pragma once

#include "world/DailyDungeon.h"

#include <ctime>
#include <memory>

// The map's dungeon of the day: which daily dungeon the single TB_DAILY_SLOT
// row holds and the calendar date on which it was drawn. The first check on
// a new date (the quest board asks once a second while the town is shown)
// draws a dungeon for the new weekday, takes yesterday's off field map 0,
// erases its stage progress so that it starts again at stage 0 when it comes
// back, and places the new one; the screens showing field map 0 hear of it
// through the account's change notice. Created on first use from the saved
// row; a data reset destroys it so that the next use reads the fresh save.
class DailyDungeonSlot {
public:
    static DailyDungeonSlot* getInstance();
    static void destroyInstance();

    // True when the time's date is not the stored one; the new date is then
    // kept, in memory only (loadingDailyDungeon saves it).
    bool checkLoading(const std::tm& now);
    // Replaces today's daily dungeon with a draw for the weekday (0 Sunday)
    // and saves the slot: the old one's stage progress is erased and the row
    // rewritten as one unit. False when the save failed; the slot then holds
    // its previous dungeon again.
    bool loadingDailyDungeon(int weekday);

    // The change sequence on field map 0 for the weekday: draw, swap the
    // map's daily dungeon and post AccountChange::FIELD_MAP (the map screen
    // rebuilds). False when the draw could not be saved; nothing on the map
    // has changed then.
    bool changeDailyDungeon(int weekday);
    // What the quest board's timer runs: checkLoading for the clock's local
    // time and, on a new date, the change sequence for its weekday. True when
    // the daily dungeon was changed. A failed save restores the stored date,
    // so the next check tries again.
    bool changeOnNewDay();

    DailyDungeon* getDungeon() const { return dungeon_.get(); }
    // Takes the new one (or none); the previous one is destroyed.
    void setDungeon(std::unique_ptr<DailyDungeon> dungeon) { dungeon_ = std::move(dungeon); }
    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    // Years since 1900, as the broken-down local time has it.
    int getYear() const { return year_; }
    void setYear(int year) { year_ = year; }
    // 0 to 11.
    int getMonth() const { return month_; }
    void setMonth(int month) { month_ = month; }
    // 1 to 31.
    int getDay() const { return day_; }
    void setDay(int day) { day_ = day; }
    void setTime(int year, int month, int day);

private:
    DailyDungeonSlot();
    ~DailyDungeonSlot();
    DailyDungeonSlot(const DailyDungeonSlot&) = delete;
    DailyDungeonSlot& operator=(const DailyDungeonSlot&) = delete;

    int id_ = -1;
    std::unique_ptr<DailyDungeon> dungeon_;
    int year_ = -1;
    int month_ = -1;
    int day_ = -1;

    static DailyDungeonSlot* instance_;
};
