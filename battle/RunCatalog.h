#pragma once

#include "battle/RunOccupant.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// The dictionary rows a run draws from, as plain values: the monsters by
// their base row and level (stats, the weapons and gear of the level, full
// hit points), the dungeon events by stage type in the order the database
// gives them, the tower's monsters by tower level and the tower's block
// rewards. The runs read it; a loader fills it (battle/RunCatalogLoader from
// the database, a test by hand). The lists keep the order of the queries the
// game has always drawn from, so that a draw of the game's generator picks
// the very row the query picked.
class RunCatalog {
public:
    struct MonsterKey {
        int baseID = -1;
        int level = 0;
        bool operator<(const MonsterKey& o) const {
            return std::make_pair(baseID, level) < std::make_pair(o.baseID, o.level);
        }
        bool operator==(const MonsterKey& o) const { return baseID == o.baseID && level == o.level; }
    };
    // One reward of a tower block: a card pack, a gear pack or a card (which no one stores).
    struct Reward {
        enum Kind { CARD_PACK, GEAR_PACK, CARD };
        Kind kind = CARD_PACK;
        int refID = -1;
    };

    // A monster as a room holds it, with full hit points; none when unknown.
    const RunOccupant* findMonster(const MonsterKey& key) const;
    void addMonster(const MonsterKey& key, const RunOccupant& monster) { monsters_[key] = monster; }
    bool hasMonster(const MonsterKey& key) const { return monsters_.count(key) > 0; }

    // The events of a stage type (and of every type), in the query's order.
    const std::vector<RunOccupant>* findEvents(int stageTypeID) const;
    void setEvents(int stageTypeID, const std::vector<RunOccupant>& events) { events_[stageTypeID] = events; }

    // The tower's monsters of a tower level, in the query's order; a level
    // past the highest one draws from the highest.
    const std::vector<MonsterKey>* findTowerMonsters(int level) const;
    void setTowerMonsters(int level, const std::vector<MonsterKey>& keys) { towerMonsters_[level] = keys; }

    // The rewards of a tower block (floor / 5); none for a block without any.
    const std::vector<Reward>* findTowerRewards(int block) const;
    void setTowerRewards(int block, const std::vector<Reward>& rewards) { towerRewards_[block] = rewards; }

private:
    std::map<MonsterKey, RunOccupant> monsters_;
    std::map<int, std::vector<RunOccupant>> events_;
    std::map<int, std::vector<MonsterKey>> towerMonsters_;
    std::map<int, std::vector<Reward>> towerRewards_;
};
