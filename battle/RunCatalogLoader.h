#pragma once

#include "battle/RunCatalog.h"
#include "battle/RunState.h"

#include <string>
#include <vector>

struct sqlite3;

// Reads what runs need from a game database into plain values, with the
// queries the game's own loaders run (so the rows come in the same order)
// but building no pictures: the monsters of a stage or of the tower with
// their weapons and gear, the dungeon events by stage type, the tower's
// block rewards, the stages of the dungeons, and an adventurer with its
// worn gear and deck from the save. The battle scenes read the game's
// connection with it; the simulator a copy of the save in memory.
class RunCatalogLoader {
public:
    // A stage of a dungeon as a run needs it.
    struct StageFacts {
        int infoID = -1;  // TB_STAGE_INFO, -1 none
        int refID = -1;   // TB_STAGE
        int dungeonID = -1;
        std::string name;
        int lastFloor = 1;
        int typeID = 0;
        int bossID = -1;
        int bossLevel = 0;
        int clearPackID = -1;
        bool playable = false;
        bool clear = false;
        std::vector<RunCatalog::MonsterKey> monsters;
    };
    // A dungeon and its stages in order.
    struct DungeonFacts {
        int id = -1;
        std::string name;
        int fieldID = -1;
        std::vector<StageFacts> stages;
    };
    // An adventurer of the save.
    struct Adventurer {
        int playableID = -1;
        RunFighter fighter;
        std::vector<RunCard> deck;  // in priority order
    };

    explicit RunCatalogLoader(sqlite3* connection) : db_(connection) {}

    // A monster of a base row at a level into the catalog (once).
    bool loadMonster(RunCatalog& catalog, const RunCatalog::MonsterKey& key);
    // The events of a stage type (and of every type) into the catalog.
    void loadEvents(RunCatalog& catalog, int stageTypeID);
    // Everything a stage's run draws from: its monsters, its boss, its events.
    void loadStage(RunCatalog& catalog, const StageFacts& stage);
    // Everything the tower draws from: every tower level's monsters, the
    // events, the block rewards.
    void loadTower(RunCatalog& catalog);

    // The stages of a dungeon, in order (their progress from TB_STAGE_INFO when the save has it).
    DungeonFacts loadDungeon(int dungeonID);
    // The dungeons that have stages.
    std::vector<DungeonFacts> loadDungeons();
    // The daily dungeons' dungeon ids, by TB_DAILY_DUNGEON id order.
    std::vector<int> loadDailyDungeonIDs();

    // An adventurer of the save by playable id, with its worn gear and its
    // deck (the rows not in a hand, by priority; the hand rows in the hands).
    bool loadAdventurer(int playableID, Adventurer& out, int& nextCardKey);
    // The playable ids and class bits of the save's adventurers.
    std::vector<std::pair<int, int>> loadAdventurerClasses();
    // A card of the dictionary with its parts (id -1), as a pack would give it.
    bool loadCard(int refID, RunCard& out);
    // The cards of the account's inventory (outside the decks) in the order
    // the account loads them, with their parts and the keys given.
    std::vector<RunCard> loadInventory(int& nextCardKey);
    // The index of the account's selected adventurer in the list by base row.
    int loadSelectedIndex();
    // The account's diamonds, 0 without an account.
    int loadDiamonds();
    // The infinity record, 0 without an account.
    int loadInfinityRecord();

private:
    bool loadCardParts(RunCard& card);
    bool loadGearDefinition(int gearRefID, RunGear& out);
    void loadGearPassives(int gearRefID, RunGear& out, std::vector<std::pair<int, int>>& stats);
    void placeGear(RunFighter& fighter, int gearType, const RunGear& gear, int& artifact);

    sqlite3* db_;
};
