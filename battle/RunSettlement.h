#pragma once

#include "battle/RunHistory.h"
#include "db/Request.h"

#include <functional>

class Account;
class CardPack;
class DatabaseManager;
class Dungeon;
class GearPack;
class Quest;
class Stage;

// What the end of a dungeon run and its pickups change in the save, each as
// one unit: a kill at any instant leaves the save before or after it. A
// cleared stage is marked, the next stage unlocked (or, after the dungeon's
// last stage, the quest that led there completed and its dungeon taken off
// the map) and the run's gold paid, in one transaction; when it cannot be
// kept, the objects in memory are put back as they were. A pack picked up in
// a room is inserted in a transaction of its own and only then belongs to
// the account.
class RunSettlement {
public:
    struct Clear {
        bool saved = false;          // every write of the group held
        Stage* nextStage = nullptr;  // the stage unlocked, none after the last one
        Dungeon* dungeon = nullptr;  // none once the finished dungeon left the map
        bool questCompleted = false;
    };

    // What the run's end writes itself in the same unit: its last card rows
    // and the stored run's deletion (write), and where the ids of new rows
    // come from (drawID: the run's own random source, so that a run taken
    // up after a kill ends in the very same rows; the engine's when empty).
    struct RunEnd {
        std::function<void()> write;
        std::function<int()> drawID;
    };

    static constexpr int kGuideQuest = 19721121;

    // Records a clear of stage in dungeon (either may be missing), completes
    // the quest when it targets the stage, and pays gold.
    // The first clear's card pack, picked up in the last room, is stored in
    // the same group (a kill between the pickup and the clear must not keep
    // the pack with the stage still to clear, or it would be paid again).
    // The run's row of the history (when given) is written in the same group.
    static Clear settleClear(DatabaseManager* db, Account* account, Dungeon* dungeon, Stage* stage,
                             Quest* quest, int gold, CardPack* clearPack = nullptr,
                             const RunHistory::Entry* history = nullptr, const RunEnd& end = {});
    // A new row's id, drawn as the run's end asks.
    static int insertID(DatabaseManager* db, Request kind, const RunEnd& end);
    // A room's pack into the save; false (and the account unchanged) when the insert did not hold.
    static bool storeCardPack(DatabaseManager* db, CardPack* pack);
    static bool storeGearPack(DatabaseManager* db, GearPack* pack);
    // The revival's price taken from the account's diamonds and stored;
    // false, with the diamonds as they were, when the account cannot pay or
    // the save refused it. The adventurer is revived only after true.
    static bool payRevival(DatabaseManager* db, Account* account, int price);
};
