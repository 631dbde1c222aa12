/*
 * Builds a field map with its two pictures and keeps the list of dungeon buttons standing on it.
 * The loaders turn a quest or daily dungeon id into a query whose rows ObjectLoader appends to
 * dungeons_, and deleteDungeon takes single entries out again. isDungeonStillWanted reads no
 * member: it judges from the quests and the daily id handed in whether a dungeon has another
 * reason to stay.
 */
#include "world/FieldMap.h"

#include "db/ObjectLoader.h"
#include "quests/Quest.h"
#include "world/Dungeon.h"

#include "engine/Log.h"

// pathImage is a prefix set straight before the file names: "map/1/" gives "map/1/map.png". The
// blur starts transparent and waits above the map at z-order 1.
eng::RefPtr<FieldMap> FieldMap::createFieldMap(int id, const std::string& pathImage,
                                               const std::string& name) {
    eng::RefPtr<FieldMap> map(new FieldMap());
    map->id_ = id;
    map->pathImage_ = pathImage;
    map->name_ = name;
    map->mapSprite_ = createPicture(pathImage + "map.png");
    map->blurSprite_ = createPicture(pathImage + "blur.png");
    map->blurSprite_->setOpacity(0);
    map->blurSprite_->setLocalZOrder(1);
    return map;
}

FieldMap::~FieldMap() = default;

eng::RefPtr<eng::Sprite> FieldMap::createPicture(const std::string& file) {
    eng::RefPtr<eng::Sprite> picture = eng::Sprite::create(file);
    if (!picture) {
        eng::log("Field map picture missing : %s", file.c_str());
        picture = eng::Sprite::create();
    }
    picture->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    picture->setPosition(0, 0);
    picture->setCascadeOpacityEnabled(true);
    return picture;
}

// The values must stand in the order of the question marks: field 0 with quest 12 binds {12, 0},
// while quest -1 leaves its condition out and binds {0}. A dungeon gives one row per matching
// quest entry.
std::string FieldMap::getQuestDungeonQuery(int fieldID, int questRefID, std::vector<int>* values) {
    std::vector<int> bound;
    std::string sql = std::string("select d.ID, d.NAME, d.PATH_IMG, d.POS_X, d.POS_Y, d.HIDDEN ") +
                      "from TB_DUNGEON d, TB_QUEST q, TB_QUESTLIST l " + "where l.QUEST_ID=q.ID and " +
                      "q.DUNGEON_ID=d.ID and " + "l.STATE=0 and ";
    if (questRefID != -1) {
        sql += "l.QUEST_ID=? and ";
        bound.push_back(questRefID);
    }
    sql += std::string("l.ACCOUNT_ID='guest' and ") + "d.FIELD_ID=?";
    bound.push_back(fieldID);
    if (values) *values = std::move(bound);
    return sql;
}

std::string FieldMap::getDailyDungeonQuery() {
    return std::string("select d.ID, d.NAME, d.PATH_IMG, d.POS_X, d.POS_Y, d.HIDDEN ") +
           "from TB_DUNGEON d, TB_DAILY_DUNGEON y " + "where d.ID=y.DUNGEON_ID and " + "y.ID=?";
}

void FieldMap::loadDungeon(int questRefID) {
    int resultCode = 0;
    std::vector<int> values;
    const std::string sql = getQuestDungeonQuery(id_, questRefID, &values);
    if (!ObjectLoader::getCurrent()->selectDungeons(sql, values, dungeons_, resultCode))
        eng::log("Loading Dungeon Error : %d", resultCode);
}

void FieldMap::loadDailyDungeon(int dailyDungeonID) {
    int resultCode = 0;
    if (!ObjectLoader::getCurrent()->selectDungeons(getDailyDungeonQuery(), {dailyDungeonID}, dungeons_,
                                                    resultCode))
        eng::log("Loading Daily Dungeon Error : %d", resultCode);
}

void FieldMap::deleteDungeon(int dungeonID) {
    for (auto it = dungeons_.begin(); it != dungeons_.end(); ++it) {
        if (*it && (*it)->getID() == dungeonID) {
            // Stops after one entry: a second one for the same dungeon may stand for another
            // quest, and erase has invalidated the iterator.
            dungeons_.erase(it);
            return;
        }
    }
}

Dungeon* FieldMap::findDungeon(int dungeonID) const {
    for (const eng::RefPtr<Dungeon>& dungeon : dungeons_)
        if (dungeon && dungeon->getID() == dungeonID) return dungeon.get();
    return nullptr;
}

// `leaving` is told apart by address, so it may still be in the list: when two quests in progress
// lead to dungeon 5 and one leaves, the other keeps it.
bool FieldMap::isDungeonStillWanted(int dungeonID, const Quest* leaving,
                                    const std::vector<eng::RefPtr<Quest>>& quests, int dailyDungeonID) {
    if (dungeonID == dailyDungeonID) return true;
    for (const eng::RefPtr<Quest>& quest : quests)
        if (quest && quest.get() != leaving && quest->getDungeon() == dungeonID &&
            quest->getState() == Quest::kInProgress)
            return true;
    return false;
}
