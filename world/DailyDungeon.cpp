/*
 * Constructors and destructor are defined here because the header only declares Talk, whose full
 * type the talk list's references need.
 */
#include "world/DailyDungeon.h"

#include "quests/Talk.h"

DailyDungeon::DailyDungeon(int id, const std::string& title, const std::string& summary,
                           const std::string& imagePath, int dungeonID, int day)
    : id_(id), title_(title), summary_(summary), imagePath_(imagePath), dungeonID_(dungeonID), day_(day) {}

DailyDungeon::DailyDungeon() = default;

DailyDungeon::~DailyDungeon() = default;
