/*
 * Keeps the daily dungeon in step with the calendar. changeOnNewDay compares dates, then
 * changeDailyDungeon saves the new draw before it touches the map. The new date is stored in
 * memory ahead of the save, so a failure must put back both the date and the dungeon.
 */
#include "world/DailyDungeonSlot.h"

#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"
#include "world/FieldMap.h"
#include "world/MapLayer.h"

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
    // instance_ is still null while this runs, so the loading must work through the pointer it is
    // given; a call to getInstance from there would construct another slot.
    DatabaseManager::getInstance()->selectDailyDungeonSlot(this);
}

DailyDungeonSlot::~DailyDungeonSlot() {
    if (instance_ == this) instance_ = nullptr;
}

void DailyDungeonSlot::setTime(int year, int month, int day) {
    year_ = year;
    month_ = month;
    day_ = day;
}

bool DailyDungeonSlot::checkLoading(const std::tm& now) {
    // The fields start at -1, which matches no real date, so a slot without a saved date counts as
    // a new day.
    if (now.tm_year == year_ && now.tm_mon == month_ && now.tm_mday == day_) return false;
    setTime(now.tm_year, now.tm_mon, now.tm_mday);
    return true;
}

bool DailyDungeonSlot::loadingDailyDungeon(int weekday) {
    DatabaseManager* db = DatabaseManager::getInstance();
    SaveTransaction change("Daily dungeon change");
    // Yesterday's dungeon starts again at stage 0 when it comes back.
    if (dungeon_) db->deleteStageInfo(dungeon_->getDungeonID());
    // The old dungeon is held until the commit succeeds, since updateDailyDungeonSlot needs the
    // new one already in the slot.
    std::unique_ptr<DailyDungeon> previous = std::move(dungeon_);
    dungeon_ = db->loadDailyDungeon(weekday);
    db->updateDailyDungeonSlot(this);
    if (!change.commit()) {
        eng::log("Daily dungeon change not saved; the slot keeps its dungeon");
        dungeon_ = std::move(previous);
        return false;
    }
    return true;
}

bool DailyDungeonSlot::changeDailyDungeon(int weekday, MapLayer* mapLayer) {
    std::vector<eng::RefPtr<FieldMap>>& maps = Account::getInstance()->getFieldMaps();
    FieldMap* field = maps.empty() ? nullptr : maps.front().get();
    // The id is copied now because a successful draw destroys the old dungeon object.
    int oldDungeon = dungeon_ ? dungeon_->getDungeonID() : -1;

    if (!loadingDailyDungeon(weekday)) return false;
    if (field) {
        // The old one leaves before the new one comes, so the map never
        // holds two daily dungeons.
        if (oldDungeon != -1) field->deleteDungeon(oldDungeon);
        // When the draw gives no dungeon, the map is simply left without a daily one.
        if (dungeon_) field->loadDailyDungeon(dungeon_->getID());
    } else {
        eng::log("Daily dungeon changed with no field map to place it on");
    }
    if (mapLayer && field) mapLayer->changeFieldMap(field);
    return true;
}

bool DailyDungeonSlot::changeOnNewDay(MapLayer* mapLayer) {
    std::tm now = eng::Clock::now();
    // Kept because checkLoading overwrites the date; without restoring it, a failed save would not
    // be tried again until the next day.
    int year = year_, month = month_, day = day_;
    if (!checkLoading(now)) return false;
    if (!changeDailyDungeon(now.tm_wday, mapLayer)) {
        setTime(year, month, day);
        return false;
    }
    return true;
}
