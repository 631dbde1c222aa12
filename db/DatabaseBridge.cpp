/*
 * Turns requests for dictionary objects into SELECT statements run by DatabaseManager and hands
 * back the objects built from the rows. The tower rewards are gathered from four DatabaseManager
 * selectors; the other object requests go through selectAll or selectFirst, which fix the class
 * and the kind of row. Random picks inside a statement use SQL random(), which DatabaseManager
 * routes to eng::Random, the source this code also draws from directly. Shop prices are worked out
 * here, once the object has been found.
 */
#include "db/DatabaseBridge.h"

#include "battle/Monster.h"
#include "cards/Card.h"
#include "db/DatabaseManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"
#include "quests/Talk.h"

#include <string>

DatabaseBridge* DatabaseBridge::instance_ = nullptr;

namespace {

// The objects of the kind, in the order the query returned them; none when
// the query found none (or none of them is of the class asked for).
template <class T>
std::optional<std::vector<eng::RefPtr<T>>> selectAll(const std::string& sql, const Statement::Values& values,
                                                     Request kind) {
    return DatabaseManager::getInstance()->selectAs<T>(sql, values, kind);
}

template <class T>
eng::RefPtr<T> selectFirst(const std::string& sql, const Statement::Values& values, Request kind) {
    // front() relies on selectAll giving no list at all, rather than an empty one, when nothing
    // was found.
    auto objects = selectAll<T>(sql, values, kind);
    return objects ? objects->front() : nullptr;
}

}  // namespace

DatabaseBridge* DatabaseBridge::getInstance() {
    if (!instance_) instance_ = new DatabaseBridge();
    return instance_;
}

void DatabaseBridge::destroyInstance() {
    // The destructor clears instance_, so a later getInstance makes a new bridge instead of
    // returning a dangling pointer.
    delete instance_;
}

DatabaseBridge::~DatabaseBridge() {
    if (instance_ == this) instance_ = nullptr;
}

std::optional<std::vector<eng::RefPtr<Talk>>> DatabaseBridge::requestQuestTalk(int questId) {
    // The quest id leads to its talk package through the subquery. The join on the character drops
    // a line whose CHARACTER_ID has no row, and without an "order by" the sequence is up to
    // SQLite.
    std::string sql = std::string(
                          "select t.ID, t.CHARACTER_Id, c.NAME, t.TALK, c.PATH_IMG, t.SEL_POSITION, "
                          "t.BACKGROUND, t.SEL_FACE, t.TIMING ") +
                      "from TB_TALK t, TB_CHARACTER_BASE c " +
                      "where t.CHARACTER_ID=c.ID and t.PACKAGE_ID IN (" + "select PACKAGE_ID from TB_QUEST " +
                      "where ID=?)";
    return selectAll<Talk>(sql, {questId}, TALK);
}

// With topLevel 8, level 12 becomes 8 and level -2 becomes 0; with topLevel -1 the level comes
// back unchanged, even a negative one.
int DatabaseBridge::clampTowerLevel(int level, int topLevel) {
    if (topLevel < 0) return level;  // no table to go by
    if (level > topLevel) return topLevel;
    return level < 0 ? 0 : level;
}

int DatabaseBridge::getTopTowerLevel() {
    // Stays -1 if the statement fails, the same answer ifnull gives for an empty table, so
    // clampTowerLevel treats both as no table.
    int top = -1;
    DatabaseManager::getInstance()->forEachRow("select ifnull(max(FLOOR), -1) from TB_INFINITY_APPEARMON",
                                               "tower levels",
                                               [&top](const RowReader& row) { top = row.getInt(0); });
    return top;
}

std::optional<std::vector<eng::RefPtr<Monster>>> DatabaseBridge::requestDungeonMonster(int level) {
    // Past the highest tower level the table holds, the tower keeps drawing
    // from that level: a floor must never be left without a monster.
    level = clampTowerLevel(level, getTopTowerLevel());
    // FLOOR is matched against the clamped level, not the floor number. The monster's stats come
    // from its base row, while LEVEL comes from the appearance row.
    std::string sql =
        std::string("select c.ID, c.NAME, c.ATK, c.MGC, c.HP, c.DEF, c.MRG, c.SPD, c.GOLD_TIER, c.TYPE, ") +
        "c.PATH_IMG, a.LEVEL from TB_CHARACTER_BASE c, TB_INFINITY_APPEARMON a " +
        "where c.ID=a.BASE_ID and FLOOR=? order by random() limit 1";
    return selectAll<Monster>(sql, {level}, MONSTER_DEFINE);
}

eng::RefPtr<CardPack> DatabaseBridge::requestCardPackForShop(int& price) {
    eng::RefPtr<CardPack> pack = selectFirst<CardPack>(
        "select ID, TYPE from TB_CARDPACK where TYPE=0 or TYPE=2 or TYPE=5 order by random() limit 1", {},
        CARDPACK_DEFINE);
    if (!pack) return nullptr;
    switch (pack->getType()) {
        case PACK_WEAPON:
        case PACK_POTION:
            price = 25;
            return pack;
        case PACK_ALL:
            price = 0;
            return pack;
        default:
            price = 0;
            return nullptr;
    }
}

std::optional<std::vector<eng::RefPtr<Card>>> DatabaseBridge::requestCardForShop() {
    eng::RefPtr<Card> card = selectFirst<Card>(
        "select ID, NAME, PATH_IMG, TYPE, USING_CLASS from TB_CARD where TAKE=1 order by random() limit 1",
        {}, CARD_DEFINE);
    if (!card) return std::nullopt;
    // The count includes the card already drawn: for 3, the loop below adds two copies. If a copy
    // cannot be made, the stack is sold shorter, down to the single card.
    int count = eng::Random::randomInt(2, 4);
    // The shop shows the copies as one stack; they stay separate objects so
    // that each can sit in a node of its own.
    std::vector<eng::RefPtr<Card>> stack{card};
    while (static_cast<int>(stack.size()) < count) {
        eng::RefPtr<Card> copy = Card::createCard(card.get());
        if (!copy) break;
        stack.push_back(copy);
    }
    return stack;
}

eng::RefPtr<GearPack> DatabaseBridge::requestGearPackForShop(int& price) {
    eng::RefPtr<GearPack> pack =
        selectFirst<GearPack>("select ID from TB_GEARPACK where ID=?", {0}, GEARPACK_DEFINE);
    if (!pack) return nullptr;
    price = 500;
    return pack;
}

int DatabaseBridge::gearPrice(int tier, int surcharge) {
    switch (tier) {
        case 5:
            return surcharge + 300;
        case 4:
            return surcharge + 600;
        default:
            return surcharge + 900;
    }
}

eng::RefPtr<Gear> DatabaseBridge::requestGearForShop(int& price) {
    // Of the ten draws 0 to 9, only 7, 8 and 9 pass, which gives the three in ten for other
    // pieces.
    bool anyButArtifact = eng::Random::randomInt(0, 9) > 6;
    std::string condition = anyButArtifact ? "<>3 " : "=3 ";
    int surcharge = anyButArtifact ? 200 : 0;
    eng::RefPtr<Gear> gear =
        selectFirst<Gear>(std::string("select ID, NAME, STAT, TYPE, TIER, USABLE, PATH, TAKE, ZORDER, "
                                      "ERASE_DEFAULT from TB_GEAR where TIER>=4 and TAKE=1 and ") +
                              "TYPE" + condition + "order by random() limit 1",
                          {}, GEAR_DEFINE);
    if (!gear) return nullptr;
    // A tier 4 piece costs 600 as an artifact and 800 otherwise; a tier 5 piece costs 300 or 500.
    price = gearPrice(gear->getTier(), surcharge);
    return gear;
}

eng::RefPtr<GearPack> DatabaseBridge::requestGearPackForPremium(int packId) {
    eng::RefPtr<GearPack> pack =
        selectFirst<GearPack>("select ID from TB_GEARPACK where ID=?", {packId}, GEARPACK_DEFINE);
    if (!pack) return nullptr;
    // The dictionary id has done its work in the query and is replaced by one free in the owned
    // packs' table. The id is only checked there, not reserved, and is -1 when none could be
    // confirmed.
    pack->setID(DatabaseManager::getInstance()->getInsertID(GEARPACK));
    return pack;
}

std::optional<std::vector<eng::RefPtr<CustomSprite>>> DatabaseBridge::requestRewardForInfinityTower(
    int floor) {
    // Integer division: floors 5 to 9 share block 1.
    int block = floor / 5;
    DatabaseManager* db = DatabaseManager::getInstance();
    std::vector<eng::RefPtr<CustomSprite>> rewards;
    // The order of this list is the order of the rewards; a selector that finds nothing adds
    // nothing, and the others still count.
    for (auto select : {&DatabaseManager::selectRewardCardForInfinityTower,
                        &DatabaseManager::selectRewardCardPackForInfinityTower,
                        &DatabaseManager::selectRewardGearForInfinityTower,
                        &DatabaseManager::selectRewardGearPackForInfinityTower}) {
        std::vector<eng::RefPtr<CustomSprite>> part = (db->*select)(block);
        rewards.insert(rewards.end(), part.begin(), part.end());
    }
    if (rewards.empty()) return std::nullopt;
    return rewards;
}
