// The game binary played by scripts over a seasoned save (deck editing,
// opening packs, a disassembly, a level-up, a purchase, a dungeon run) and
// killed with SIGKILL at many moments. Every killed save opens, passes the
// integrity check, holds every card, gear and pack exactly once, launches
// again, and holds what the save held before or after one of the player's
// actions: never half of one.
//
// The states after each action come from the same script cut short (the
// runs are repeatable under --seed and --clock). KG_KILLS sets the number of
// kills per session (CI kills more often).
#include "app/AppFixture.h"

#include "support/GameProcess.h"
#include "support/QueryHelpers.h"
#include "support/SaveConsistency.h"
#include "support/SeasonedSave.h"

#include "db/Account.h"
#include "db/DatabaseManager.h"
#include "db/Table.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kClock = "2026-12-22 12:00:00";

struct Action {
    double at;
    std::string input;  // a script line without its time
};

struct Session {
    const char* name;
    const char* place;
    const char* seed;
    std::vector<Action> actions;
    double end;  // the quit after the last action
};

// Coordinates are the screens' own (design space, y from the bottom).
const std::vector<Session>& sessions() {
    static const std::vector<Session> all{
        {"deck",
         "town:deck",
         "3",
         {{3.0, "drag 181 1604 540 900 0.4"},    // the first deck card out into the grid
          {5.0, "drag 181 1043 540 1604 0.4"},   // the grid's first card into the deck
          {7.0, "drag 181 1604 540 900 0.4"},    // the first deck card out again
          {9.0, "drag 181 1604 540 900 0.4"},    // and the next
          {11.0, "tap 894 288"},                 // Auto fills the deck again
          {13.0, "drag 181 1604 540 900 0.4"}},  // and one more out
         15.0},
        {"pub_packs",
         "town:pub",
         "3",
         {{3.0, "tap 222 410"},                // the pack table
          {4.5, "drag 308 649 540 1500 0.3"},  // a card pack opened
          {7.5, "drag 465 621 540 1500 0.3"},  // another
          {10.5, "tap 923 288"}},              // the table's back button
         12.0},
        {"pub_gear",
         "town:pub",
         "3",
         {{3.0, "tap 432 415"},    // the gear screen
          {4.5, "tap 615 1236"},   // the worn helm's detail view
          {5.5, "tap 658 720"},    // disassemble
          {6.5, "tap 648 761"},    // confirmed
          {10.0, "tap 927 286"},   // back to the pub
          {11.0, "tap 830 415"},   // the skill screen
          {12.5, "tap 201 1290"},  // Powerful Blow's level-up
          {13.5, "tap 638 613"}},  // upgrade
         15.0},
        {"shop",
         "town:shop",
         "5",
         {{3.0, "drag 439 1131 300 500 0.3"},  // a card into the cart
          {4.0, "drag 154 1095 300 500 0.3"},  // the pack into the cart
          {5.0, "tap 810 371"}},               // buy
         6.5},
    };
    return all;
}

// The guide quest's stage, both weapons taken into the hands, then the room tapped to the end.
Session dungeonRun() {
    Session run{"dungeon", "battle:19721121:0", "7", {}, 67.0};
    run.actions.push_back({4.2, "drag 143 485 163 150 0.4"});
    run.actions.push_back({5.5, "drag 143 485 912 150 0.4"});
    for (int i = 0; i < 80; ++i) run.actions.push_back({9.0 + 0.7 * i, "tap 540 1163"});
    return run;
}

std::string scriptOf(const Session& session, size_t actions, double quitAt) {
    std::string text;
    char line[160];
    for (size_t i = 0; i < actions && i < session.actions.size(); ++i) {
        std::snprintf(line, sizeof line, "at %.2f %s\n", session.actions[i].at,
                      session.actions[i].input.c_str());
        text += line;
    }
    std::snprintf(line, sizeof line, "at %.2f quit\n", quitAt);
    return text + line;
}

int killsPerSession() {
    const char* text = std::getenv("KG_KILLS");
    int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 12;
}

std::vector<std::string> playArguments(const Session& session, const std::string& dir) {
    return {"--headless", "--seed",      session.seed, "--clock",          kClock, "--data-dir", dir,
            "--open",     session.place, "--script",   dir + "/script.txt"};
}

// What the save holds of the player's things, as text: currencies, cards,
// packs, gear with its rolls and the shop's stock. (The stage rows the
// launch adds for the map are its own; the clear is looked at apart.)
struct SaveFile {
    bool opens = false;
    std::vector<std::string> problems;
    std::string state;
    int gold = -1;
    int packs = -1;
    int cleared = -1;
};

SaveFile readSave(const std::string& file) {
    SaveFile out;
    sqlite3* db = nullptr;
    // Opened for writing, as the game opens it, so that the log of a killed run is taken in.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    out.opens = true;
    out.problems = saveCheck::fileProblems(db);
    auto dump = [db](const std::string& sql) {
        std::string text;
        for (const std::string& row : testdb::queryRows(db, sql)) text += row + "\n";
        return text;
    };
    out.state = "account " + dump("select GOLD, DIAMOND, DUST from TB_ACCOUNT");
    for (const char* table :
         {"TB_DECK", "TB_INVENTORY", "TB_INVEN_CARDPACK", "TB_INVEN_GEARPACK", "TB_GEAR_INVENTORY",
          "TB_GEAR_INVENTORY_PASSIVE_STAT", "TB_GEAR_INVENTORY_PASSIVE_PASS", "TB_GEAR_INVENTORY_ACTIVE",
          "TB_SHOP_CARD_SLOT", "TB_SHOP_CARDPACK_SLOT", "TB_SHOP_GEAR_SLOT", "TB_SHOP_GEARPACK_SLOT"})
        out.state +=
            std::string(table) + "\n" + dump(std::string("select * from ") + table + " order by 1, 2, 3");
    auto one = [&dump](const char* sql) {
        std::string v = dump(sql);
        return v.empty() ? -1 : std::atoi(v.c_str());
    };
    out.gold = one("select GOLD from TB_ACCOUNT");
    out.packs = one("select count(*) from TB_INVEN_CARDPACK");
    out.cleared = one("select CLEAR from TB_STAGE_INFO where STAGE_ID=19721121");
    sqlite3_close(db);
    return out;
}

// The first line where two states part, for the failure message.
std::string firstDifference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    size_t start = a.rfind('\n', i == 0 ? 0 : i - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return a.substr(start, a.find('\n', i) - start) + "  /  " + b.substr(start, b.find('\n', i) - start);
}

class SaveUnderKill : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::string error;
        ASSERT_TRUE(seasonedSave::makeOnDisk(error)) << error;
        // One launch at the sessions' clock first, so that the shop's first
        // stock is in: the launches under test then start on what the player saw.
        std::string base = dataDir();
        base.pop_back();
        ASSERT_EQ(gameProcess::exitStatusOf(
                      gameProcess::spawn({"--headless", "--seed", "1", "--clock", kClock, "--data-dir", base,
                                          "--open", "town", "--seconds", "1"})),
                  0);
    }
    // A copy of the seasoned save with a script of its own.
    std::string prepare(const std::string& name, const std::string& script) {
        std::string to = dataDir() + name;
        std::filesystem::create_directories(to);
        for (const char* file : {"db.sqltie", "settings.kv"})
            std::filesystem::copy_file(dataDir() + file, to + "/" + file,
                                       std::filesystem::copy_options::overwrite_existing);
        std::ofstream(to + "/script.txt") << script;
        return to;
    }
    // Runs the scripts four at a time to their quit; the exit statuses.
    std::vector<int> runAll(const Session& session, const std::vector<std::string>& dirs) {
        std::vector<int> statuses;
        for (size_t first = 0; first < dirs.size(); first += 4) {
            std::vector<pid_t> children;
            for (size_t i = first; i < dirs.size() && i < first + 4; ++i)
                children.push_back(gameProcess::spawn(playArguments(session, dirs[i])));
            for (pid_t child : children) statuses.push_back(gameProcess::exitStatusOf(child));
        }
        return statuses;
    }

    // The whole script run `kills` times side by side, each run killed at a
    // moment of its own spread over the length of an unkilled run.
    // Runs the script in each directory side by side, watching each run's
    // writes (the modification time of its save's log, polled); a run whose
    // target is reached is killed at once. The writes each run was seen to make.
    std::vector<int> runWatched(const Session& session, const std::vector<std::string>& dirs,
                                const std::vector<int>& killAtWrite) {
        struct Run {
            pid_t pid;
            std::string log;
            timespec seen{};
            int writes = 0;
            bool done = false;
        };
        std::vector<Run> runs;
        for (const std::string& dir : dirs)
            runs.push_back({gameProcess::spawn(playArguments(session, dir)), dir + "/db.sqltie-wal"});
        size_t left = runs.size();
        auto started = std::chrono::steady_clock::now();
        while (left > 0) {
            for (size_t i = 0; i < runs.size(); ++i) {
                Run& run = runs[i];
                if (run.done) continue;
                struct stat info {};
                if (stat(run.log.c_str(), &info) == 0 &&
                    (info.st_mtim.tv_sec != run.seen.tv_sec || info.st_mtim.tv_nsec != run.seen.tv_nsec)) {
                    run.seen = info.st_mtim;
                    ++run.writes;
                    if (i < killAtWrite.size() && killAtWrite[i] > 0 && run.writes >= killAtWrite[i])
                        kill(run.pid, SIGKILL);
                }
                int status = 0;
                if (waitpid(run.pid, &status, WNOHANG) == run.pid) {
                    run.done = true;
                    --left;
                }
            }
            if (std::chrono::steady_clock::now() - started > std::chrono::seconds(60)) {
                for (Run& run : runs)
                    if (!run.done) kill(run.pid, SIGKILL);
                ADD_FAILURE() << "a run did not end within a minute";
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        std::vector<int> writes;
        for (const Run& run : runs) writes.push_back(run.writes);
        return writes;
    }

    struct Killed {
        std::string dir;
        int atWrite;
    };
    // The whole script run `kills` times side by side, each run killed at a
    // write of its own: two during the launch, the rest spread over the
    // writes the script's actions make.
    std::vector<Killed> killRuns(const Session& session, int kills) {
        // Measured four at a time, as the kills run.
        std::vector<std::string> measured;
        for (int i = 0; i < 2; ++i) {
            measured.push_back(prepare(std::string(session.name) + "-launch" + std::to_string(i),
                                       scriptOf(session, 0, session.actions.front().at - 0.05)));
            measured.push_back(prepare(std::string(session.name) + "-whole" + std::to_string(i),
                                       scriptOf(session, session.actions.size(), session.end)));
        }
        const std::vector<int> writes = runWatched(session, measured, {});
        const int launchWrites = std::min(writes[0], writes[2]);
        const int wholeWrites = std::max(std::min(writes[1], writes[3]), launchWrites + 1);
        std::vector<Killed> out;
        for (int k = 0; k < kills; ++k) {
            int target =
                k < 2 ? std::max(1, launchWrites * (k + 1) / 3)
                      : launchWrites + 1 + (wholeWrites - launchWrites) * (k - 2) / std::max(1, kills - 2);
            out.push_back({prepare(std::string(session.name) + "-kill" + std::to_string(k),
                                   scriptOf(session, session.actions.size(), session.end)),
                           target});
        }
        for (size_t first = 0; first < out.size(); first += 4) {
            std::vector<std::string> dirs;
            std::vector<int> targets;
            for (size_t k = first; k < out.size() && k < first + 4; ++k) {
                dirs.push_back(out[k].dir);
                targets.push_back(out[k].atWrite);
            }
            runWatched(session, dirs, targets);
        }
        return out;
    }

    // Each killed save launched again (to the town and out): it must start and stop cleanly.
    void relaunch(const std::vector<Killed>& killed) {
        // Four at a time, as the kills ran (sanitizer builds are heavy).
        for (size_t first = 0; first < killed.size(); first += 4) {
            std::vector<pid_t> children;
            for (size_t k = first; k < killed.size() && k < first + 4; ++k)
                children.push_back(
                    gameProcess::spawn({"--headless", "--seed", "1", "--clock", kClock, "--data-dir",
                                        killed[k].dir, "--open", "town", "--seconds", "2"}));
            for (size_t k = first; k < first + children.size(); ++k) {
                SCOPED_TRACE("killed at write " + std::to_string(killed[k].atWrite));
                EXPECT_EQ(gameProcess::exitStatusOf(children[k - first]), 0)
                    << "the killed save does not launch again";
                SaveFile again = readSave(killed[k].dir + "/db.sqltie");
                ASSERT_TRUE(again.opens);
                for (const std::string& problem : again.problems)
                    ADD_FAILURE() << "after the relaunch: " << problem;
                expectOnlyTheGamesCopies(killed[k].dir);
            }
        }
    }

    // The runs ask for copies of the save (their --open goes to the town
    // through a loading scene), so a kill may fall while one is made: once
    // launched again, backups/ holds whole copies of the game's own only.
    static void expectOnlyTheGamesCopies(const std::string& dir) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir + "/backups", ec)) {
            std::string name = entry.path().filename().string();
            bool form = name.rfind("save-", 0) == 0 && name.size() >= 18 &&
                        name.compare(name.size() - 7, 7, ".sqltie") == 0 &&
                        name.find_first_not_of("0123456789", 5) == name.size() - 7;
            EXPECT_TRUE(form) << "left in backups/: " << name;
            if (form) {
                SaveFile copy = readSave(entry.path().string());
                EXPECT_TRUE(copy.opens && copy.problems.empty()) << "a copy that is not whole: " << name;
            }
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
};

}  // namespace

// Each town session a test of its own (they run side by side): the killed
// save equals the save before the launch or the one after some number of the
// script's actions.
class SaveUnderKillInTown : public SaveUnderKill, public ::testing::WithParamInterface<size_t> {};

TEST_P(SaveUnderKillInTown, ActionsAreWholeOrNotThere) {
    ASSERT_LT(GetParam(), sessions().size());
    {
        const Session& session = sessions()[GetParam()];
        SCOPED_TRACE(session.name);
        // The states the save may hold: before the launch, and after 0, 1, ... actions.
        std::vector<std::string> states{readSave(dataDir() + "db.sqltie").state};
        std::vector<std::string> dirs;
        for (size_t n = 0; n <= session.actions.size(); ++n) {
            double quitAt = n < session.actions.size() ? session.actions[n].at - 0.05 : session.end;
            dirs.push_back(prepare(std::string(session.name) + "-after" + std::to_string(n),
                                   scriptOf(session, n, quitAt)));
        }
        for (int status : runAll(session, dirs)) ASSERT_EQ(status, 0);
        for (const std::string& dir : dirs) {
            SaveFile after = readSave(dir + "/db.sqltie");
            ASSERT_TRUE(after.opens);
            for (const std::string& problem : after.problems) ADD_FAILURE() << dir << ": " << problem;
            states.push_back(after.state);
        }
        // The script did what it says: the last state is not the first.
        EXPECT_NE(states.back(), states[1]) << "the actions changed nothing";

        std::vector<int> hits(states.size(), 0);
        std::vector<Killed> killed = killRuns(session, killsPerSession());
        for (const Killed& k : killed) {
            SCOPED_TRACE("killed at write " + std::to_string(k.atWrite));
            SaveFile s = readSave(k.dir + "/db.sqltie");
            ASSERT_TRUE(s.opens);
            for (const std::string& problem : s.problems) ADD_FAILURE() << problem;
            size_t match = 0;
            while (match < states.size() && states[match] != s.state) ++match;
            if (match == states.size()) {
                ADD_FAILURE() << "a state between two actions; nearest difference from the last state: "
                              << firstDifference(s.state, states.back());
                continue;
            }
            ++hits[match];
        }
        std::string seen;
        for (size_t i = 0; i < hits.size(); ++i)
            if (hits[i])
                seen += " " + (i == 0 ? std::string("before") : std::to_string(i - 1)) + ":" +
                        std::to_string(hits[i]);
        std::printf("%s: kills by the actions done before them:%s\n", session.name, seen.c_str());
        relaunch(killed);
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, SaveUnderKillInTown, ::testing::Range<size_t>(0, 4),
                         [](const ::testing::TestParamInfo<size_t>& which) {
                             return std::string(sessions()[which.param].name);
                         });

// A dungeon run killed anywhere: the deck's cards all there once, and the
// clear whole (the stage, its pack and the run's gold) or not there at all.
TEST_F(SaveUnderKill, ADungeonRunIsClearedWholeOrNotAtAll) {
    const Session run = dungeonRun();
    SaveFile start = readSave(dataDir() + "db.sqltie");
    std::string whole = prepare("dungeon-whole", scriptOf(run, run.actions.size(), run.end));
    ASSERT_EQ(runAll(run, {whole}).front(), 0);
    SaveFile finished = readSave(whole + "/db.sqltie");
    ASSERT_EQ(finished.cleared, 1) << "the script no longer clears the stage";
    ASSERT_NE(start.cleared, 1);

    std::vector<Killed> killed = killRuns(run, killsPerSession());
    int afterTheClear = 0;
    for (const Killed& k : killed) {
        SCOPED_TRACE("killed at write " + std::to_string(k.atWrite));
        SaveFile s = readSave(k.dir + "/db.sqltie");
        ASSERT_TRUE(s.opens);
        for (const std::string& problem : s.problems) ADD_FAILURE() << problem;
        if (s.cleared == 1) {
            ++afterTheClear;
            EXPECT_EQ(s.gold, finished.gold);
            EXPECT_EQ(s.packs, finished.packs);
        } else {
            // The last room's pack is the room's reward, paid before the end layer's clear.
            EXPECT_EQ(s.gold, start.gold);
            EXPECT_TRUE(s.packs == start.packs || s.packs == finished.packs) << s.packs;
        }
    }
    std::printf("dungeon: %d of %zu kills after the clear\n", afterTheClear, killed.size());
    relaunch(killed);
}

// ---- A run killed and taken up again ---------------------------------------------------

namespace {

// A run played by taps alone on the room (a strike in a room, the way on
// between rooms): the same taps after a relaunch are the same later inputs,
// wherever the kill fell.
// With `revive`, every other tap falls on the revival's offer (and in a room
// on the occupant, between rooms on nothing).
Session tappedRun(const char* name, const char* place, int taps, bool revive = false) {
    Session run{name, place, "7", {}, 4.0 + 0.7 * taps + 2.0};
    for (int i = 0; i < taps; ++i)
        run.actions.push_back({4.0 + 0.7 * i, revive && i % 2 == 1 ? "tap 626 1013" : "tap 540 1163"});
    return run;
}

const std::vector<Session>& tappedRuns() {
    static const std::vector<Session> all{
        tappedRun("dungeon", "battle:19721121:0", 80),  // the guide quest's stage
        tappedRun("daily", "battle:5001:0", 80),        // a daily dungeon's first stage
        tappedRun("tower", "tower", 90, true),          // the tower's first block, the revival bought
    };
    return all;
}

// Every user table of a save and the account row, as text.
std::string userTables(const std::string& file) {
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "<no save>";
    }
    std::vector<std::string> tables{"TB_ACCOUNT"};
    for (int t = kFirstUserTable; t <= kLastUserTable; ++t) tables.emplace_back(getTableName(t));
    for (const std::string& table : tables) {
        text += table + "\n";
        // A run's row in the record of runs carries the clock time of its end,
        // which a relaunch reaches later: every column but the date.
        const std::string columns =
            table == "TB_RUN_HISTORY" ? "ID, PLACE, STAGE_ID, PLACE_NAME, PLAYABLE_ID, ADVENTURER, OUTCOME, "
                                        "ROOMS, GOLD, FLOOR"
                                      : "*";
        for (const std::string& row :
             testdb::queryRows(db, "select " + columns + " from " + table + " order by 1, 2, 3"))
            text += row + "\n";
    }
    sqlite3_close(db);
    return text;
}

// The stored run's room and floor ("room R, floor F"), empty when none is stored.
std::string storedRoom(const std::string& file) {
    sqlite3* db = nullptr;
    std::string where;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        std::vector<std::string> rows = testdb::queryRows(db, "select ROOM, FLOOR from TB_RUN");
        if (!rows.empty()) {
            std::string row = rows.front();
            size_t bar = row.find('|');
            where = "room " + row.substr(0, bar) + ", floor " + row.substr(bar + 1);
        }
    }
    sqlite3_close(db);
    return where;
}

// The lines of a log that speak of a run, for a failure message.
std::string runLines(const std::string& log) {
    std::string lines;
    size_t at = 0;
    while (at < log.size()) {
        size_t end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        std::string line = log.substr(at, end - at);
        if (line.find("run") != std::string::npos || line.find("Run") != std::string::npos)
            lines += line + "\n";
        at = end + 1;
    }
    return lines;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::string text;
    for (std::string line; std::getline(in, line);) text += line + "\n";
    return text;
}

}  // namespace

class SaveUnderKillResumed : public SaveUnderKill, public ::testing::WithParamInterface<size_t> {};

// A run killed after chosen writes and at random moments is taken up by the
// next launch in the room the save holds, and the same taps from there on
// end it in the very save the run played through without a kill ends in.
TEST_P(SaveUnderKillResumed, EndsInTheSaveOfTheRunPlayedThrough) {
    const Session& run = tappedRuns()[GetParam()];
    SCOPED_TRACE(run.name);
    const std::string start = userTables(dataDir() + "db.sqltie");
    std::string whole = prepare(std::string(run.name) + "-whole", scriptOf(run, run.actions.size(), run.end));
    ASSERT_EQ(runAll(run, {whole}).front(), 0);
    const std::string finished = userTables(whole + "/db.sqltie");
    ASSERT_NE(finished, start) << "the run stored nothing";
    ASSERT_EQ(storedRoom(whole + "/db.sqltie"), "") << "the run did not end within its taps";

    std::vector<Killed> killed = killRuns(run, killsPerSession() / 2);
    // And a few at moments of their own, spread over the run's length.
    std::vector<pid_t> late;
    for (int k = 0; k < 3; ++k) {
        std::string dir = prepare(std::string(run.name) + "-moment" + std::to_string(k),
                                  scriptOf(run, run.actions.size(), run.end));
        killed.push_back({dir, -1});
        late.push_back(gameProcess::spawn(playArguments(run, dir)));
    }
    for (size_t k = 0; k < late.size(); ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + 700 * static_cast<int>(k)));
        kill(late[k], SIGKILL);
        gameProcess::exitStatusOf(late[k]);
    }

    // The relaunches: into the stored run with the taps from the start, or
    // (killed before the run was stored) the whole session again.
    int resumed = 0;
    for (size_t first = 0; first < killed.size(); first += 4) {
        std::vector<pid_t> children;
        std::vector<std::string> rooms;
        for (size_t k = first; k < killed.size() && k < first + 4; ++k) {
            const std::string& dir = killed[k].dir;
            std::string room = storedRoom(dir + "/db.sqltie");
            rooms.push_back(room);
            std::vector<std::string> args;
            if (!room.empty()) {
                std::ofstream(dir + "/script.txt") << scriptOf(run, run.actions.size(), run.end);
                args = {"--headless", "--seed", run.seed,   "--clock",          kClock,
                        "--data-dir", dir,      "--script", dir + "/script.txt"};
            } else {
                // Killed before the run began (a new run would be another
                // one) or after its end: the launch opens the town.
                args = {"--headless", "--seed", "1", "--clock", kClock, "--data-dir", dir, "--seconds", "1"};
            }
            children.push_back(gameProcess::spawn(args, dir + "/relaunch.log"));
        }
        for (size_t k = first; k < first + children.size(); ++k) {
            SCOPED_TRACE("killed at write " + std::to_string(killed[k].atWrite));
            EXPECT_EQ(gameProcess::exitStatusOf(children[k - first]), 0);
            const std::string& room = rooms[k - first];
            const std::string log = fileText(killed[k].dir + "/relaunch.log");
            if (!room.empty()) {
                ++resumed;
                size_t line = log.find("Resuming the run: ");
                ASSERT_NE(line, std::string::npos) << "the relaunch did not take the run up:\n"
                                                   << runLines(log);
                EXPECT_NE(log.substr(line, log.find('\n', line) - line).find(room), std::string::npos)
                    << "not resumed in the stored " << room;
            }
            EXPECT_EQ(log.find("stored run was dropped"), std::string::npos) << "a sound run was dropped";
            std::string end = userTables(killed[k].dir + "/db.sqltie");
            if (!room.empty() || end == finished) {
                EXPECT_EQ(end, finished) << "first difference: " << firstDifference(end, finished);
            } else {
                EXPECT_EQ(log.find("Resuming the run: "), std::string::npos) << "a run nobody stored";
            }
        }
    }
    EXPECT_GT(resumed, 0) << "no kill fell inside the run";
    std::printf("%s: %d of %zu kills taken up from the stored run\n", run.name, resumed, killed.size());
}

INSTANTIATE_TEST_SUITE_P(Runs, SaveUnderKillResumed, ::testing::Range<size_t>(0, 3),
                         [](const ::testing::TestParamInfo<size_t>& which) {
                             return std::string(tappedRuns()[which.param].name);
                         });

namespace {

// The player's cards and packs as the save holds them.
std::string cardRows(const std::string& file) {
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        for (const char* table : {"TB_DECK", "TB_INVENTORY", "TB_INVEN_CARDPACK", "TB_GEAR_INVENTORY"})
            for (const std::string& row :
                 testdb::queryRows(db, std::string("select * from ") + table + " order by 1"))
                text += std::string(table) + " " + row + "\n";
    sqlite3_close(db);
    return text;
}

}  // namespace

// A stored run as it stands is taken up; one the save can no longer take
// up (a card it names gone from the deck, a room beyond the stage, hit
// points below zero, its text or a number damaged) is dropped with one
// line, and the launch reaches the town with every card where the save
// keeps it; --open into another place leaves a sound one as the exit
// question would.
TEST_F(SaveUnderKill, AStoredRunThatNoLongerFitsIsDroppedAndTheTownOpens) {
    // The guide quest's stage with both weapons in hand, quit after a few
    // strikes (the weapons worn, the run's cards as the save holds them).
    const Session run = dungeonRun();
    const std::string stored = prepare("stored", scriptOf(run, 12, 9.0 + 0.7 * 10 + 0.3));
    ASSERT_EQ(runAll(run, {stored}).front(), 0);
    const std::string room = storedRoom(stored + "/db.sqltie");
    ASSERT_NE(room, "") << "no run was stored";

    struct Edit {
        const char* what;
        const char* sql;  // on the stored run's row
        const char* line;
        const char* open;  // --open, or none
        bool resumes = false;
    };
    const Edit edits[] = {
        {"nothing changed", "select 1", "Resuming the run: SLIME DUNGEON 1 (dungeon 19721121), room", nullptr,
         true},
        {"a card gone from the deck", "delete from TB_DECK where ID=(select max(ID) from TB_DECK)",
         "The stored run was dropped (SLIME DUNGEON 1 (dungeon 19721121): card 903003 is not in the",
         nullptr},
        {"a room beyond the stage", "update TB_RUN set ROOM=99", "room 99 is beyond the 5 rooms", nullptr},
        {"hit points below zero", "update TB_RUN set HP=-4", "the adventurer has -4 hit points", nullptr},
        {"a damaged text", "update TB_RUN set STATE='version 1' || char(10) || 'rooms 3'", "line 2: unknown",
         nullptr},
        {"a number missing", "update TB_RUN set FLOOR=NULL", "a number of the row is missing", nullptr},
        {"another place opened", "select 1",
         "The stored run was left as the exit question leaves it, its gold lost (SLIME DUNGEON 1", "town"},
    };
    int n = 0;
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        const std::string dir = dataDir() + "edited" + std::to_string(n++);
        std::filesystem::create_directories(dir);
        for (const auto& entry : std::filesystem::directory_iterator(stored))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), dir + "/" + entry.path().filename().string());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir + "/db.sqltie").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, edit.sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        const std::string cards = cardRows(dir + "/db.sqltie");

        // A tap on the pub's picture says the town is on screen.
        std::ofstream(dir + "/script.txt") << "at 5.00 tap 540 1163\nat 5.50 quit\n";
        std::vector<std::string> args{"--headless", "--seed", "1",        "--clock",          kClock,
                                      "--data-dir", dir,      "--script", dir + "/script.txt"};
        if (edit.open) args.insert(args.end(), {"--open", edit.open});
        ASSERT_EQ(gameProcess::exitStatusOf(gameProcess::spawn(args, dir + "/relaunch.log")), 0);
        const std::string log = fileText(dir + "/relaunch.log");
        size_t line = log.find(edit.line);
        EXPECT_NE(line, std::string::npos) << runLines(log);
        EXPECT_EQ(log.find(edit.line, line + 1), std::string::npos) << "said twice";
        if (edit.resumes) {
            EXPECT_NE(log.find(room), std::string::npos) << "not in the stored " << room;
            EXPECT_EQ(log.find("stored run was dropped"), std::string::npos) << runLines(log);
            continue;
        }
        EXPECT_EQ(log.find("Resuming the run: "), std::string::npos);
        EXPECT_NE(log.find("PUB LAYER TOUCHED!"), std::string::npos) << "the town did not open";
        EXPECT_EQ(storedRoom(dir + "/db.sqltie"), "") << "the run is still stored";
        EXPECT_EQ(cardRows(dir + "/db.sqltie"), cards) << "a card moved";
        SaveFile after = readSave(dir + "/db.sqltie");
        for (const std::string& problem : after.problems) ADD_FAILURE() << problem;
    }
}
