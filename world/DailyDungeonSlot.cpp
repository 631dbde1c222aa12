/*
 * Keeps the current daily dungeon with the date it was set for, and swaps it when the date
 * changes. The new day's check records the date, replaces the dungeon in the save, and only after
 * a successful commit updates the first field map. A failed save puts the old dungeon and date
 * back, so a later check tries again.
 */
#include "world/DailyDungeonSlot.h"

#include "db/Account.h"
#include "db/AccountNotice.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"
#include "world/FieldMap.h"

#include "engine/Clock.h"
#include "engine/Log.h"

DailyDungeonSlot* DailyDungeonSlot::instance_ = nullptr;

DailyDungeonSlot* DailyDungeonSlot::getInstance() {
    if (!instance_) instance_ = new DailyDungeonSlot();
    return instance_;
}

void DailyDungeonSlot::destroyInstance() {
    delete instance_;
}

DailyDungeonSlot::DailyDungeonSlot() {
    DatabaseManager::DailySlotRow row = DatabaseManager::getInstance()->selectDailyDungeonSlot();
    setID(row.id);
    setTime(row.year, row.month, row.day);
    setDungeon(std::move(row.dungeon));
}

DailyDungeonSlot::~DailyDungeonSlot() {
    if (instance_ == this) instance_ = nullptr;
}

// Values are kept as std::tm counts them: years since 1900, months from 0.
void DailyDungeonSlot::setTime(int year, int month, int day) {
    year_ = year;
    month_ = month;
    day_ = day;
}

// Any difference counts as a new day, even a clock set back. The new date is stored at once, so a
// caller whose change fails has to restore the old one.
bool DailyDungeonSlot::checkLoading(const std::tm& now) {
    if (now.tm_year == year_ && now.tm_mon == month_ && now.tm_mday == day_) return false;
    setTime(now.tm_year, now.tm_mon, now.tm_mday);
    return true;
}

bool DailyDungeonSlot::loadingDailyDungeon(int weekday) {
    DatabaseManager* db = DatabaseManager::getInstance();
    SaveTransaction change("Daily dungeon change");
    // Yesterday's dungeon starts again at stage 0 when it comes back.
    if (dungeon_) db->deleteStageInfo(dungeon_->getDungeonID());
    std::unique_ptr<DailyDungeon> previous = std::move(dungeon_);
    dungeon_ = db->loadDailyDungeon(weekday);
    // Writes the date members too, so they must already hold the new day.
    db->updateDailyDungeonSlot(id_, dungeon_.get(), year_, month_, day_);
    if (!change.commit()) {
        eng::log("Daily dungeon change not saved; the slot keeps its dungeon");
        dungeon_ = std::move(previous);
        return false;
    }
    return true;
}

bool DailyDungeonSlot::changeDailyDungeon(int weekday) {
    std::vector<eng::RefPtr<FieldMap>>& maps = Account::getInstance()->getFieldMaps();
    FieldMap* field = maps.empty() ? nullptr : maps.front().get();
    // Read now, because loading replaces dungeon_ and the map still needs the old id.
    int oldDungeon = dungeon_ ? dungeon_->getDungeonID() : -1;

    if (!loadingDailyDungeon(weekday)) return false;
    if (field) {
        // The old one leaves before the new one comes, so the map never
        // holds two daily dungeons.
        if (oldDungeon != -1) field->deleteDungeon(oldDungeon);
        if (dungeon_) field->loadDailyDungeon(dungeon_->getID());
    } else {
        eng::log("Daily dungeon changed with no field map to place it on");
    }
    if (field) AccountNotice::post(AccountChange::FIELD_MAP);
    return true;
}

bool DailyDungeonSlot::changeOnNewDay() {
    std::tm now = eng::Clock::now();
    int year = year_, month = month_, day = day_;
    if (!checkLoading(now)) return false;
    if (!changeDailyDungeon(now.tm_wday)) {
        setTime(year, month, day);
        return false;
    }
    return true;
}
