#include "support/HeadlessFixture.h"

#include "support/GameProcess.h"

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

int runGame(const std::string& arguments, const std::string& output) {
    return gameProcess::runCommandLine(arguments, output);
}

// The daily slot row of a save file as "ID|DUNGEON_ID|YEAR|MONTH|DAY".
std::string slotRow(const std::string& file) {
    sqlite3* db = nullptr;
    std::string row;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db,
                               "select ID, ifnull(DUNGEON_ID, 'NULL'), YEAR, MONTH, DAY from TB_DAILY_SLOT",
                               -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < 5; ++c) {
                if (c) row += "|";
                const unsigned char* text = sqlite3_column_text(statement, c);
                row += text ? reinterpret_cast<const char*>(text) : "";
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return row;
}

int countLines(const std::string& file, const std::string& text) {
    std::ifstream in(file);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

using DailyClockRun = HeadlessFixture;

}  // namespace

// The game run from the command line with its clock set ten seconds before
// midnight: the town's first check draws Tuesday's dungeon, and the check
// after midnight, in simulated time, Wednesday's, erasing Tuesday's progress.
TEST_F(DailyClockRun, TheClockOptionMovesTheDailyDungeonAcrossMidnight) {
    std::string data = dataDir() + "D";
    std::string log = dataDir() + "run.log";
    ASSERT_EQ(runGame("--headless --data-dir '" + data +
                          "' --setting GAME_TUTORIAL=true --clock \"2026-12-22 23:59:50\" "
                          "--open town:map --seconds 20",
                      log),
              0);
    EXPECT_EQ(slotRow(data + "/db.sqltie"), "0|3|126|11|23");
    EXPECT_EQ(countLines(log, "Successed update to daily dungeon slot."), 2);
    EXPECT_EQ(countLines(log, "Success delete Stage Info"), 1);
}
