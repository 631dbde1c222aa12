/*
 * Looks up the stored dictionary rows and answers pointers into the catalog's own maps, null for a
 * key never set; adding other keys leaves these pointers valid.
 */
#include "battle/RunCatalog.h"

const RunOccupant* RunCatalog::findMonster(const MonsterKey& key) const {
    auto found = monsters_.find(key);
    return found == monsters_.end() ? nullptr : &found->second;
}

const std::vector<RunOccupant>* RunCatalog::findEvents(int stageTypeID) const {
    auto found = events_.find(stageTypeID);
    return found == events_.end() ? nullptr : &found->second;
}

const std::vector<RunCatalog::MonsterKey>* RunCatalog::findTowerMonsters(int level) const {
    // Past the highest tower level, the tower keeps drawing from that level.
    if (!towerMonsters_.empty()) {
        int top = towerMonsters_.rbegin()->first;
        // With levels up to 9 stored, 12 becomes 9 and -2 becomes 0; a gap below the top still
        // gives null.
        level = level > top ? top : (level < 0 ? 0 : level);
    }
    auto found = towerMonsters_.find(level);
    return found == towerMonsters_.end() ? nullptr : &found->second;
}

const std::vector<RunCatalog::Reward>* RunCatalog::findTowerRewards(int block) const {
    auto found = towerRewards_.find(block);
    return found == towerRewards_.end() ? nullptr : &found->second;
}
