// The game run as a process, the way a player's machine treats it: bad data
// directories, a full disk, a kill at every step of the save reset (and of a
// damaged save's fresh start, with its lessons' flags), a second
// copy of the game, stop signals, and what is left on disk afterwards.
#include "support/HeadlessFixture.h"
#include "support/SmallDisk.h"

#include "db/SaveBackup.h"
#include "engine/FileUtils.h"
#include "engine/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// How one run of the game ended. Either status or signal is filled in, and the other keeps its
// starting value.
struct GameRun {
    int status = -1;  // exit status, or -1 when ended by a signal
    int signal = 0;
    std::string output;  // standard output and error
};

// Makes one shell word of any text. A quote inside closes the word, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

std::string readAll(const std::string& path) {
    std::string text;
    eng::FileUtils::readFile(path, text);
    return text;
}

// The game with its arguments; `prefix` is shell text run before it (limits,
// environment).
std::string gameCommand(const std::string& arguments, const std::string& out, const std::string& prefix) {
    // The exec lets the game take the shell's place, so its process id, exit status and ending
    // signal are the ones the caller sees. Prefix must be variable assignments or a command closed
    // with ";", because more assignments follow it. Arguments go in unquoted, so callers quote the
    // paths in them.
    return prefix + " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy exec " + quote(KG_GAME_BINARY) + " " +
           arguments + " >" + quote(out) + " 2>&1";
}

// Runs the game and waits for its end, so the output file is complete when it is read.
GameRun runGame(const std::string& arguments, const std::string& out, const std::string& prefix = "") {
    GameRun run;
    int status = std::system(gameCommand(arguments, out, prefix).c_str());
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    // Seen directly only because of the exec in the command; a shell in between would report a
    // kill as an exit status.
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.output = readAll(out);
    return run;
}

// Splits without the line ends: "a\nb\n" gives "a" and "b" with no empty line after them. Blank
// lines in the middle are kept, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its newline, as when the game is cut off while writing.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A text shorter than the prefix compares as different, so no length check is needed.
bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Opens a save file on its own, as the next launch would find it.
class SaveFile {
public:
    explicit SaveFile(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    // Tests put the object in a block of its own where the game runs again afterwards, so that
    // this connection is closed by then.
    ~SaveFile() { sqlite3_close(db_); }
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    std::string text(const std::string& sql) const {
        sqlite3_stmt* statement = nullptr;
        std::string out = "<none>";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(statement, 0);
            // Copied before the statement is finalized, since the pointer is not valid after that.
            // Finalizing a statement that was never prepared does nothing.
            out = t ? reinterpret_cast<const char*>(t) : "NULL";
        }
        sqlite3_finalize(statement);
        return out;
    }
    void exec(const std::string& sql) const {
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

private:
    sqlite3* db_ = nullptr;
};

// Gives the tests named directories below the fixture's own. The game's output goes to files
// beside those directories, so it does not mix with the data under test.
class SaveSafety : public HeadlessFixture {
protected:
    std::string dir(const std::string& name) { return dataDir() + name; }
    std::string out(const std::string& name) { return dataDir() + name + ".out"; }

    // A save with progress the player keeps: the town tour done, gold, and
    // the paid counters a reset carries.
    void makeKeptSave(const std::string& data) {
        // The first run creates the save. A failed ASSERT leaves only this function, so callers
        // look at HasFatalFailure() before they go on.
        ASSERT_EQ(runGame("--headless --seconds 0 --data-dir " + quote(data), out("first")).status, 0);
        // The second run stores the flags of a player who is past the start, so later launches
        // keep the save.
        ASSERT_EQ(runGame("--headless --seconds 0 --setting INIT_DB=false --setting MAIN_TUTORIAL=true "
                          "--setting GAME_TUTORIAL=true --data-dir " +
                              quote(data),
                          out("second"))
                      .status,
                  0);
        SaveFile save(data + "/db.sqltie");
        // The gold tells the saves apart: 4321 is the kept one, while a reset save has 1000. The
        // paid counters 42 and 7 must be the same in both.
        save.exec("update TB_ACCOUNT set GOLD=4321, PAYMENT=42, OPENCOUNT=7 where ID='guest'");
    }

    // Clears the target first, so that nothing from an earlier round, such as a log or a backup,
    // is left to affect the next one.
    static void copyDirectory(const std::string& from, const std::string& to) {
        std::filesystem::remove_all(to);
        std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    }
};

// The files of a data directory (backups/ too) with their sizes; the lock,
// the test's own filler, the WAL index (SQLite's shared memory, never data,
// which a refused open may leave begun) and an empty WAL are not the save's.
std::map<std::string, uintmax_t> savedFiles(const std::string& data) {
    std::map<std::string, uintmax_t> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(data, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = std::filesystem::relative(it->path(), data, ec).string();
        uintmax_t size = it->file_size(ec);
        if (name == "kestrelgate.lock" || name == "filler" || name == "db.sqltie-shm") continue;
        if (size == 0 && name == "db.sqltie-wal") continue;
        files[name] = size;
    }
    return files;
}

int countUserTables(const SaveFile& save) {
    return std::atoi(
        save.text("select count(*) from sqlite_master where type='table' and name in "
                  "('TB_INVEN_GEARPACK','TB_GEAR_INVENTORY','TB_INVENTORY','TB_CHARACTER_PLAYABLE',"
                  "'TB_DECK','TB_STAGE_INFO','TB_QUESTLIST','TB_QUEST_SLOT','TB_DAILY_SLOT',"
                  "'TB_SHOP','TB_SHOP_GEARPACK_SLOT')")
            .c_str());
}

}  // namespace

TEST_F(SaveSafety, AnUnusableDataDirectoryIsRefusedWithOneLineAndStatusTwo) {
    std::string file = dir("a-file");
    std::ofstream(file) << "x";
    std::string longName = dir(std::string(300, 'n'));
    std::string deep = dataDir();
    // Each part stays below the usual limit of 255 characters for one name, so only the length of
    // the whole path can be at fault. The name of 300 characters above tests the other limit.
    const std::string part = std::string(200, 'd') + "/";
    while (deep.size() < 4200) deep.append(part);
    std::filesystem::create_directories(dir("save-is-a-dir/db.sqltie"));
    struct Case {
        const char* what;
        std::string dataDir;
        const char* says;
    } cases[] = {
        {"a regular file", file, "Not a directory"},
        {"below a regular file", file + "/sub", "cannot create the data directory"},
        {"a name too long", longName, "File name too long"},
        {"a path too long", deep, "the data directory path is too long"},
        {"db.sqltie is a directory", dir("save-is-a-dir"), "db.sqltie is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun run = runGame("--headless --seconds 0 --data-dir " + quote(c.dataDir), out("bad"));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(linesOf(run.output).size(), 1u) << run.output;
        EXPECT_NE(run.output.find("kestrelgate: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    // This directory exists and could take a settings file, so its absence shows that the refusal
    // came before anything was written.
    EXPECT_FALSE(std::filesystem::exists(dir("save-is-a-dir/settings.kv")));
}

TEST_F(SaveSafety, AFullDiskStopsTheGameWithStatusOneAndTheResetStaysAskedFor) {
    // Writes past the file-size limit fail as on a full disk.
    struct Case {
        const char* what;
        // Given to the shell's ulimit -f, in its block units. The limit 16 stops the reset itself;
        // 400 lets it finish and stops the game data after it.
        int limitBlocks;
        const char* says;
        bool resetDone;
    } cases[] = {
        {"no room for the new save", 16, "could not be reset; the game stops", false},
        {"no room for the game data", 400, "there is no previous dictionary", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string data = dir(std::string("full-") + std::to_string(c.limitBlocks));
        // Going past the limit normally kills a process with SIGXFSZ. Ignoring the signal carries
        // over the exec, so the write fails with an error instead and the game has to deal with
        // it.
        GameRun run = runGame("--headless --seconds 2 --data-dir " + quote(data), out("full"),
                              "trap '' XFSZ; ulimit -f " + std::to_string(c.limitBlocks) + ";");
        // Shows only the last 2000 characters, where the reason for stopping is to be found.
        EXPECT_EQ(run.status, 1) << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000
                                                                               : 0);
        EXPECT_NE(run.output.find(c.says), std::string::npos);
        EXPECT_NE(run.output.find("; the game stops"), std::string::npos);
        EXPECT_EQ(run.output.find("Destination scene"), std::string::npos);  // the game did not go on
        // The store in the test process is pointed at the game's directory and read again, so the
        // check sees what the game left on disk.
        eng::FileUtils::setWritablePath(data);
        eng::SettingsStore& store = eng::SettingsStore::getInstance();
        store.reload();
        // A finished reset must have stored false. The default is true, so a missing flag counts
        // as a reset still asked for.
        EXPECT_EQ(store.getBoolForKey("INIT_DB", true), !c.resetDone);
    }
}

// Works in two stages. An undisturbed reset supplies the lines that mark the steps, and then the
// reset is repeated once for each chosen line and killed there. After a kill the save on disk is
// checked, then the game is started again and the save checked once more.
TEST_F(SaveSafety, AKillAtEveryStepOfTheResetLeavesTheOldSaveOrTheWholeNewOne) {
    std::string kept = dir("kept");
    makeKeptSave(kept);
    if (HasFatalFailure()) return;

    // The worker's own lines in a reset run name its steps.
    std::string reference = dir("reference");
    // The reset runs on a copy, because the kept save is the starting point for every kill below.
    copyDirectory(kept, reference);
    GameRun full =
        runGame("--headless --seconds 0 --setting INIT_DB=true --data-dir " + quote(reference), out("ref"));
    ASSERT_EQ(full.status, 0);
    std::vector<std::string> lines = linesOf(full.output);
    size_t first = 0;
    while (first < lines.size() && !startsWith(lines[first], "path : ")) ++first;
    // The steps lie between the first "path : " line and the line that reports the worker's end.
    // If either is missing, last reaches the end of the list and the assertion stops the test.
    size_t last = first;
    while (last < lines.size() && !startsWith(lines[last], "Database worker finished")) ++last;
    ASSERT_LT(last, lines.size());
    struct Point {
        std::string line;
        int occurrence;
    };
    std::vector<Point> points;
    for (size_t i = first; i <= last; ++i) {
        const std::string& line = lines[i];
        bool title = startsWith(line, "Title : ");
        // Tests for the two ends come first, so that the neighbours at i - 1 and i + 1 are read
        // only where they exist.
        bool edge = i == first || i == last || !startsWith(lines[i - 1], "Title : ") ||
                    !startsWith(lines[i + 1], "Title : ");
        // Of a row of "Title : " lines only the first, the last and those naming TB_ACCOUNT are
        // kept, to limit the number of runs. With five in a row and TB_ACCOUNT in the third, the
        // kills come at the first, third and fifth.
        if (title && !edge && line.find("TB_ACCOUNT") == std::string::npos) continue;
        if (startsWith(line, "Current Number") || startsWith(line, "Loading Successed") ||
            startsWith(line, "loading percent"))
            continue;  // the picture loader's lines, on the main thread
        // Lines naming the directory are matched by their head alone.
        std::string key = startsWith(line, "path : ") ? "path : " : line;
        int occurrence = 0;
        // The same line can appear more than once, so a point also needs its number. Counting
        // starts at the top of the output, not at the first step: if one such line came earlier,
        // this one is number 2.
        for (size_t j = 0; j <= i; ++j) occurrence += startsWith(lines[j], key) ? 1 : 0;
        points.push_back({key, occurrence});
    }
    // Makes sure that the filter above did not leave too few steps for the test to mean anything.
    ASSERT_GE(points.size(), 10u);

    for (const Point& point : points) {
        SCOPED_TRACE(point.line + " #" + std::to_string(point.occurrence));
        std::string data = dir("killed");
        copyDirectory(kept, data);
        GameRun killed =
            runGame("--headless --seconds 0 --setting INIT_DB=true --data-dir " + quote(data), out("kill"),
                    "KESTRELGATE_KILL_AT_LINE=" + quote(point.line) +
                        " KESTRELGATE_KILL_AT_COUNT=" + std::to_string(point.occurrence));
        // Also proves that the line was reached; a run that never printed it would have ended by
        // itself.
        ASSERT_EQ(killed.signal, SIGKILL);
        {
            SaveFile save(data + "/db.sqltie");
            std::string account =
                save.text("select GOLD || '|' || PAYMENT || '|' || OPENCOUNT from TB_ACCOUNT");
            EXPECT_TRUE(account == "4321|42|7" || account == "1000|42|7") << account;
            EXPECT_EQ(countUserTables(save), 11);
            EXPECT_EQ(save.text("PRAGMA quick_check"), "ok");
        }
        // The next launch goes on from there and keeps the paid counters.
        GameRun next = runGame("--headless --seconds 0 --data-dir " + quote(data), out("next"));
        EXPECT_EQ(next.status, 0);
        SaveFile save(data + "/db.sqltie");
        // Gold is left out because it depends on which of the two saves the kill left behind.
        EXPECT_EQ(save.text("select PAYMENT || '|' || OPENCOUNT from TB_ACCOUNT where ID='guest'"), "42|7");
        EXPECT_EQ(countUserTables(save), 11);
    }
}

// A save damaged past use, with no backup, is started over: the lessons'
// flags of the old save must not outlive it, wherever the launch is stopped.
TEST_F(SaveSafety, ASaveStartedOverForDamageStartsTheLessonsOverWhereverTheLaunchIsStopped) {
    std::string kept = dir("lessons-done");
    makeKeptSave(kept);
    if (HasFatalFailure()) return;
    ASSERT_EQ(
        runGame("--headless --seconds 0 --setting FIRST_GIFT=true --data-dir " + quote(kept), out("gift"))
            .status,
        0);
    std::filesystem::remove_all(kept + "/backups");
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(kept + "/db.sqltie" + suffix);
    std::ofstream(kept + "/db.sqltie") << std::string(8192, 'x');

    std::string reference = dir("lessons-reference");
    copyDirectory(kept, reference);
    GameRun full = runGame("--headless --seconds 0 --data-dir " + quote(reference), out("lessons-ref"));
    ASSERT_EQ(full.status, 0);
    // Stops at each open of a save file during the launch, and at its end.
    std::vector<std::string> points;
    for (const std::string& line : linesOf(full.output)) {
        if (startsWith(line, "path : ")) points.push_back("path : ");
        if (startsWith(line, "Database worker finished")) {
            points.push_back(line);
            break;
        }
    }
    ASSERT_GE(points.size(), 3u);
    std::vector<std::pair<std::string, int>> stops{{"", 0}};  // no stop at all first
    for (size_t i = 0; i < points.size(); ++i)
        stops.emplace_back(points[i],
                           static_cast<int>(std::count(points.begin(), points.begin() + i + 1, points[i])));

    for (const auto& [line, occurrence] : stops) {
        SCOPED_TRACE(line.empty() ? std::string("no stop") : line + " #" + std::to_string(occurrence));
        std::string data = dir("lessons-killed");
        copyDirectory(kept, data);
        if (!line.empty()) {
            GameRun killed = runGame("--headless --seconds 0 --data-dir " + quote(data), out("lessons-kill"),
                                     "KESTRELGATE_KILL_AT_LINE=" + quote(line) +
                                         " KESTRELGATE_KILL_AT_COUNT=" + std::to_string(occurrence));
            ASSERT_EQ(killed.signal, SIGKILL);
        }
        ASSERT_EQ(runGame("--headless --seconds 0 --data-dir " + quote(data), out("lessons-next")).status, 0);
        {
            SaveFile save(data + "/db.sqltie");
            EXPECT_EQ(save.text("select GOLD from TB_ACCOUNT where ID='guest'"), "1000");
        }
        eng::FileUtils::setWritablePath(data);
        eng::SettingsStore& store = eng::SettingsStore::getInstance();
        store.reload();
        for (const char* key : {"MAIN_TUTORIAL", "GAME_TUTORIAL", "FIRST_GIFT"})
            EXPECT_FALSE(store.getBoolForKey(key, true)) << key;
    }
}

// For each signal, one game is held stopped in the middle of its start while a second one tries
// the same directory. The first is then sent the signal and must exit by itself.
TEST_F(SaveSafety, ASecondGameIsRefusedAndStopSignalsEndTheRunCleanly) {
    std::string data = dir("shared");
    makeKeptSave(data);
    if (HasFatalFailure()) return;
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // The first game stops itself once it runs, holding the directory.
        pid_t first = fork();
        ASSERT_GE(first, 0);
        if (first == 0) {
            std::string command =
                gameCommand("--headless --seconds 86400 --data-dir " + quote(data), out("first-run"),
                            "KESTRELGATE_PAUSE_AT_LINE='Loading the save into memory'");
            // The command ends in an exec as well, so the child's process id stays that of the
            // game and can be signalled below.
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            // Reached only when the shell could not be started. It leaves at once, without running
            // the exit handlers that the child shares with the test program.
            std::_Exit(127);
        }
        int status = 0;
        // WUNTRACED makes the wait return when the child stops, not only when it ends. From here
        // on the first game is known to hold the directory.
        ASSERT_EQ(waitpid(first, &status, WUNTRACED), first);
        ASSERT_TRUE(WIFSTOPPED(status));

        GameRun second = runGame("--headless --seconds 1 --data-dir " + quote(data), out("second-run"));
        EXPECT_EQ(second.status, 2);
        EXPECT_EQ(second.output,
                  "kestrelgate: the data directory " + data + "/ is in use by another running game\n");

        // A stopped process does not act on the signal yet. It stays pending until SIGCONT lets
        // the process run again, so both are needed, and the wait below would hang without the
        // second.
        kill(first, signal);
        kill(first, SIGCONT);
        ASSERT_EQ(waitpid(first, &status, 0), first);
        ASSERT_TRUE(WIFEXITED(status));
        // An ordinary exit with the number a shell would show for the signal: 143 for SIGTERM (15)
        // and 130 for SIGINT (2).
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        // Stopped cleanly: the save closed, its WAL folded into the file.
        EXPECT_FALSE(std::filesystem::exists(data + "/db.sqltie-wal"));
        SaveFile save(data + "/db.sqltie");
        EXPECT_EQ(save.text("select GOLD from TB_ACCOUNT where ID='guest'"), "4321");
    }
    // Once the first has gone the directory is free again.
    EXPECT_EQ(runGame("--headless --seconds 0 --data-dir " + quote(data), out("after")).status, 0);
}

TEST_F(SaveSafety, AfterAnOrderlyExitTheSaveFileAloneIsTheWholeSave) {
    std::string data = dir("whole");
    makeKeptSave(data);
    if (HasFatalFailure()) return;
    ASSERT_EQ(runGame("--headless --seconds 3 --data-dir " + quote(data), out("play")).status, 0);
    std::string copy = dir("copy");
    std::filesystem::create_directories(copy);
    // Only the main file is copied. Changes still waiting in a write-ahead log beside it would be
    // missing from the copy and fail the checks below.
    std::filesystem::copy_file(data + "/db.sqltie", copy + "/db.sqltie");
    SaveFile save(copy + "/db.sqltie");
    EXPECT_EQ(save.text("PRAGMA quick_check"), "ok");
    EXPECT_EQ(save.text("select GOLD || '|' || PAYMENT from TB_ACCOUNT"), "4321|42");
    EXPECT_EQ(countUserTables(save), 11);
    EXPECT_NE(save.text("select count(*) from TB_CARD"), "0");
}

TEST_F(SaveSafety, ADamagedSettingsFileNeverResetsASaveWithProgress) {
    std::string data = dir("settings");
    makeKeptSave(data);
    if (HasFatalFailure()) return;
    std::string settings = data + "/settings.kv";
    std::string intact = readAll(settings);
    // Where the key stands in the intact file, so that the first case can change its second
    // letter: INIT_DB becomes IXIT_DB.
    size_t initDb = intact.find("INIT_DB");
    ASSERT_NE(initDb, std::string::npos);
    struct Case {
        const char* what;
        // What the settings file is to hold; empty means that the file is removed. The oversized
        // case adds 3 << 20 bytes, which is 3 MiB.
        std::string bytes;
    } cases[] = {
        {"one changed byte", intact.substr(0, initDb + 1) + "X" + intact.substr(initDb + 2)},
        {"truncated", intact.substr(0, 12)},
        {"oversized", intact + std::string(3 << 20, 'z')},
        {"missing", ""},
    };
    // The cases share one directory. The settings are written afresh from the intact text for
    // each, while the save goes on from case to case, so a reset in one would also show in the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bytes.empty())
            std::filesystem::remove(settings);
        else
            std::ofstream(settings, std::ios::binary | std::ios::trunc) << c.bytes;
        GameRun run = runGame("--headless --seconds 0 --data-dir " + quote(data), out("damaged-settings"));
        EXPECT_EQ(run.status, 0);
        {
            SaveFile save(data + "/db.sqltie");
            EXPECT_EQ(save.text("select GOLD from TB_ACCOUNT where ID='guest'"), "4321");
        }
        // The flags a kept save implies are written back: the next launch
        // goes to the town as before.
        eng::FileUtils::setWritablePath(data);
        eng::SettingsStore& store = eng::SettingsStore::getInstance();
        store.reload();
        // The defaults passed here are the opposite of what is expected, so a flag that was not
        // written back fails the check.
        EXPECT_FALSE(store.getBoolForKey("INIT_DB", true));
        EXPECT_TRUE(store.getBoolForKey("MAIN_TUTORIAL", false));
        EXPECT_TRUE(store.getBoolForKey("GAME_TUTORIAL", false));
        store.reload();
    }
}

TEST_F(SaveSafety, HelpPrintsTheUsageAndEndsWell) {
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        GameRun run = runGame(std::string(option) + " --data-dir " + quote(dir("unused")), out("help"));
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(startsWith(run.output, "usage: kestrelgate ")) << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir("unused")));  // nothing is touched
}

TEST_F(SaveSafety, AKillWhileADamagedSaveIsReplacedByItsBackupLeavesASaveThatOpens) {
    std::string kept = dir("restore-kept");
    makeKeptSave(kept);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(SaveBackup::takeBackup(kept + "/db.sqltie", kept + "/backups/"));
    {
        SaveFile save(kept + "/db.sqltie");
        // Makes the save differ from its backup: gold of 4321 at the end can only have come from
        // the backup, not from this later state.
        save.exec("update TB_ACCOUNT set GOLD=5555 where ID='guest'");  // after the backup
    }
    // Overwrites the whole save with 8192 equal bytes, so it no longer starts with an SQLite
    // header and cannot be opened as a database.
    std::ofstream(kept + "/db.sqltie", std::ios::binary | std::ios::trunc) << std::string(8192, 'k');
    // The damaged file set aside with no save in its place yet; the backup
    // put in place but the launch not gone on.
    for (const char* step : {"Damaged database (error code", "Save restored from the backup"}) {
        SCOPED_TRACE(step);
        std::string data = dir("restore");
        // The second round starts from the damaged save again, not from what the first one
        // repaired.
        copyDirectory(kept, data);
        GameRun killed = runGame("--headless --seconds 0 --data-dir " + quote(data), out("restore-kill"),
                                 std::string("KESTRELGATE_KILL_AT_LINE=") + quote(step));
        // The kill at the named line shows that the launch really got to this step of the restore.
        ASSERT_EQ(killed.signal, SIGKILL);
        GameRun next = runGame("--headless --seconds 0 --data-dir " + quote(data), out("restore-next"));
        EXPECT_EQ(next.status, 0);
        SaveFile save(data + "/db.sqltie");
        // Whichever step was cut off, the next launch must end with the backup's content: gold
        // 4321 and payment 42.
        EXPECT_EQ(save.text("select GOLD || '|' || PAYMENT from TB_ACCOUNT where ID='guest'"), "4321|42");
        EXPECT_EQ(countUserTables(save), 11);
    }
}

// A full disk, a lock held by another program, a save file or a disk that
// is read-only: the save cannot be used now.
// One line says so, the run ends with status 1, not one file is moved,
// renamed, restored or deleted, and the next launch once the cause has gone
// opens the very same save.
TEST_F(SaveSafety, ASaveThatCannotBeUsedNowIsLeftAsItIsAndOpensAgainOnceTheCauseHasGone) {
    SmallDisk disk(dir("small-disk"), 24);
    std::string data = disk.getDirectory();
    makeKeptSave(data);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(SaveBackup::takeBackup(data + "/db.sqltie", data + "/backups/"));
    {
        SaveFile save(data + "/db.sqltie");
        save.exec("update TB_ACCOUNT set GOLD=4444 where ID='guest'");  // newer than the backup
    }
    std::string saveBytes = readAll(data + "/db.sqltie");

    struct Case {
        const char* what;
        const char* says;
        std::function<void()> cause;
        std::function<void()> mend;
    };
    std::unique_ptr<SaveFile> holder;
    std::vector<Case> cases = {
        {"a full disk", disk.reasonWords(), [&] { disk.fill(); }, [&] { disk.release(); }},
        {"another program holding the save", "another program is using the save",
         [&] {
             holder = std::make_unique<SaveFile>(data + "/db.sqltie");
             holder->exec("PRAGMA locking_mode=EXCLUSIVE");
             holder->exec("begin exclusive");
         },
         [&] {
             holder->exec("rollback");
             holder.reset();
         }},
    };
    // (Root writes a file whatever its mode: it is made read-only by a mount.)
    if (disk.isTmpfs() || ::geteuid() != 0)
        cases.push_back({"a read-only save file", "the save file is read-only",
                         [&] { ASSERT_TRUE(disk.setFileReadOnly(data + "/db.sqltie", true)); },
                         [&] { ASSERT_TRUE(disk.setFileReadOnly(data + "/db.sqltie", false)); }});
    if (disk.isTmpfs())
        cases.push_back({"a read-only disk", "the disk is read-only",
                         [&] { ASSERT_TRUE(disk.setReadOnly(true)); },
                         [&] { ASSERT_TRUE(disk.setReadOnly(false)); }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, uintmax_t> before = savedFiles(data);
        c.cause();
        GameRun refused =
            runGame("--headless --seconds 1 --data-dir " + quote(data), out("refused"), disk.prefix());
        c.mend();
        EXPECT_EQ(refused.status, 1) << refused.output;
        size_t line = refused.output.find("cannot be used now: ");
        ASSERT_NE(line, std::string::npos) << refused.output;
        EXPECT_NE(refused.output.find(c.says, line), std::string::npos) << refused.output;
        EXPECT_NE(refused.output.find("; the game stops"), std::string::npos);
        EXPECT_EQ(refused.output.find("Damaged database"), std::string::npos);
        EXPECT_EQ(refused.output.find("Save restored"), std::string::npos);
        EXPECT_EQ(savedFiles(data), before);
        EXPECT_EQ(readAll(data + "/db.sqltie"), saveBytes);

        GameRun next = runGame("--headless --seconds 0 --data-dir " + quote(data), out("mended"));
        EXPECT_EQ(next.status, 0);
        EXPECT_EQ(next.output.find("Save restored"), std::string::npos);
        SaveFile save(data + "/db.sqltie");
        EXPECT_EQ(save.text("select GOLD || '|' || PAYMENT from TB_ACCOUNT where ID='guest'"), "4444|42");
        saveBytes = readAll(data + "/db.sqltie");
    }
    EXPECT_EQ(SaveBackup::listBackups().size(), 0u);  // (the test's writable path is not the game's)
    for (const auto& [name, size] : savedFiles(data))
        EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
}

// A damaged save whose backup cannot be copied into place for want of room:
// the backup is not passed over as bad; once there is room it comes back.
TEST_F(SaveSafety, ABackupThatCannotBeRestoredForWantOfRoomIsRestoredOnceThereIsRoom) {
    SmallDisk disk(dir("small-restore"), 24);
    std::string data = disk.getDirectory();
    makeKeptSave(data);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(SaveBackup::takeBackup(data + "/db.sqltie", data + "/backups/"));
    std::ofstream(data + "/db.sqltie", std::ios::binary | std::ios::trunc) << std::string(8192, 'k');

    disk.fill();
    GameRun refused =
        runGame("--headless --seconds 1 --data-dir " + quote(data), out("no-room"), disk.prefix());
    disk.release();
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.output.find("cannot be used now: "), std::string::npos) << refused.output;
    EXPECT_EQ(refused.output.find("No good backup"), std::string::npos);
    EXPECT_EQ(refused.output.find("does not pass the check"), std::string::npos);

    GameRun next = runGame("--headless --seconds 0 --data-dir " + quote(data), out("room"));
    EXPECT_EQ(next.status, 0);
    EXPECT_NE(next.output.find("Save restored from the backup"), std::string::npos);
    SaveFile save(data + "/db.sqltie");
    EXPECT_EQ(save.text("select GOLD || '|' || PAYMENT from TB_ACCOUNT where ID='guest'"), "4321|42");
}

// A backup the game may not read now (its permissions) is no damaged copy:
// the restore waits for it instead of passing it over for an older copy or a
// fresh save, and it is restored once it can be read.
TEST_F(SaveSafety, ABackupThatCannotBeOpenedNowIsRestoredOnceItCanBe) {
    std::string data = dir("unreadable-backup");
    std::filesystem::remove_all(data);
    makeKeptSave(data);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(SaveBackup::takeBackup(data + "/db.sqltie", data + "/backups/"));
    const std::string copy = data + "/backups/save-000001.sqltie";
    ASSERT_TRUE(std::filesystem::exists(copy));
    std::ofstream(data + "/db.sqltie", std::ios::binary | std::ios::trunc) << std::string(8192, 'k');

    // Root reads whatever the mode says: the game then runs as nobody, owning
    // all of its data directory but the copy.
    const bool root = geteuid() == 0;
    if (root) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
            ASSERT_EQ(lchown(entry.path().c_str(), 65534, 65534), 0) << entry.path();
        ASSERT_EQ(lchown(data.c_str(), 65534, 65534), 0);
        ASSERT_EQ(lchown(copy.c_str(), 0, 0), 0);
        // The test's own folder is its owner's alone: nobody may pass through.
        std::filesystem::permissions(std::filesystem::path(data).parent_path(),
                                     std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    }
    std::filesystem::permissions(copy, std::filesystem::perms::none);
    const std::string as = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const std::string refusedOut = out("unreadable-backup");
    int status =
        std::system((as + "env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + quote(KG_GAME_BINARY) +
                     " --headless --seconds 1 --data-dir " + quote(data) + " >" + quote(refusedOut) + " 2>&1")
                        .c_str());
    std::string refused = readAll(refusedOut);
    std::filesystem::permissions(copy,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(WIFEXITED(status)) << refused;
    EXPECT_EQ(WEXITSTATUS(status), 1) << refused;
    EXPECT_NE(refused.find("cannot be read now"), std::string::npos) << refused;
    // The damaged save did move: the stop names where, and claims no more.
    EXPECT_NE(refused.find("the damaged save is kept as " + data + "/db.sqltie.damaged-"), std::string::npos)
        << refused;
    EXPECT_EQ(refused.find("nothing was changed"), std::string::npos) << refused;
    EXPECT_EQ(refused.find("nothing was moved"), std::string::npos) << refused;
    EXPECT_EQ(refused.find("does not pass the check"), std::string::npos) << refused;
    EXPECT_EQ(refused.find("No good backup"), std::string::npos) << refused;
    EXPECT_TRUE(std::filesystem::exists(copy));

    GameRun next = runGame("--headless --seconds 0 --data-dir " + quote(data), out("readable-backup"));
    EXPECT_EQ(next.status, 0) << next.output;
    EXPECT_NE(next.output.find("Save restored from the backup " + copy), std::string::npos) << next.output;
    SaveFile save(data + "/db.sqltie");
    EXPECT_EQ(save.text("select GOLD || '|' || PAYMENT from TB_ACCOUNT where ID='guest'"), "4321|42");
}

// With the settings file gone too, a save whose account a look-up by name
// cannot find (a damaged index, a renamed row) was taken for a fresh one and
// reset, its backups removed. Now the index is rebuilt, the row named again,
// and the save and its backups stay.
TEST_F(SaveSafety, WithTheSettingsGoneAnAccountThatCannotBeFoundByNameKeepsTheSaveAndItsBackups) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> apply;
    } cases[] = {
        {"one byte changed in the account's index",
         [](const std::string& path) {
             int root = 0;
             int pageSize = 0;
             {
                 SaveFile save(path);
                 root = std::atoi(
                     save.text(
                             "select rootpage from sqlite_master where name='sqlite_autoindex_TB_ACCOUNT_1'")
                         .c_str());
                 pageSize = std::atoi(save.text("PRAGMA page_size").c_str());
             }
             ASSERT_GT(root, 1);
             std::string bytes = readAll(path);
             size_t page = static_cast<size_t>(root - 1) * static_cast<size_t>(pageSize);
             size_t key = bytes.find("guest", page);
             ASSERT_LT(key, page + static_cast<size_t>(pageSize));
             bytes[key] = 'h';
             std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
         }},
        {"the account row renamed",
         [](const std::string& path) { SaveFile(path).exec("update TB_ACCOUNT set ID='Guest'"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string data = dir("unfound");
        std::filesystem::remove_all(data);
        makeKeptSave(data);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(SaveBackup::takeBackup(data + "/db.sqltie", data + "/backups/"));
        c.apply(data + "/db.sqltie");
        if (HasFatalFailure()) return;
        std::filesystem::remove(data + "/settings.kv");

        GameRun run = runGame("--headless --seconds 1 --data-dir " + quote(data), out("unfound"));
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("Save restored"), std::string::npos);
        SaveFile save(data + "/db.sqltie");
        EXPECT_EQ(save.text("select GOLD || '|' || PAYMENT from TB_ACCOUNT where ID='guest'"), "4321|42");
        EXPECT_EQ(save.text("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(savedFiles(data).count("backups/save-000001.sqltie"), 1u);
        for (const auto& [name, size] : savedFiles(data))
            EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
    }
}

// A kill right after the damaged save went aside leaves its WAL behind with
// no save beside it. Whatever the next launch puts in place (the backup, or
// a fresh save when there is none) must not have that WAL applied to it.
TEST_F(SaveSafety, TheWalOfASaveSetAsideIsNeverAppliedToWhatTakesItsPlace) {
    struct Case {
        const char* what;
        bool withBackup;
        const char* account;  // GOLD|PAYMENT after the next launch
    } cases[] = {
        {"restored from the backup", true, "4321|42"},
        {"a fresh save", false, "1000|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string data = dir("orphan-wal");
        std::filesystem::remove_all(data);
        makeKeptSave(data);
        if (HasFatalFailure()) return;
        if (c.withBackup) {
            ASSERT_TRUE(SaveBackup::takeBackup(data + "/db.sqltie", data + "/backups/"));
        }
        std::string path = data + "/db.sqltie";
        std::string wal;
        {
            // A WAL that holds a change not yet in the file.
            SaveFile save(path);
            save.exec("PRAGMA wal_autocheckpoint=0");
            save.exec("update TB_ACCOUNT set GOLD=7777 where ID='guest'");
            wal = readAll(path + "-wal");
        }
        ASSERT_GT(wal.size(), 32u);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(8192, 'k');
        std::ofstream(path + "-wal", std::ios::binary | std::ios::trunc) << wal;

        GameRun killed = runGame("--headless --seconds 0 --data-dir " + quote(data), out("orphan-kill"),
                                 "KESTRELGATE_KILL_AT_LINE='Damaged database (error code'");
        ASSERT_EQ(killed.signal, SIGKILL);
        ASSERT_FALSE(std::filesystem::exists(path));
        ASSERT_TRUE(std::filesystem::exists(path + "-wal"));  // what the kill left

        GameRun next = runGame("--headless --seconds 0 --data-dir " + quote(data), out("orphan-next"));
        EXPECT_EQ(next.status, 0) << next.output;
        EXPECT_FALSE(std::filesystem::exists(path + "-wal") && readAll(path + "-wal") == wal);
        SaveFile save(path);
        EXPECT_EQ(save.text("select GOLD || '|' || PAYMENT from TB_ACCOUNT where ID='guest'"), c.account);
        EXPECT_EQ(save.text("PRAGMA integrity_check"), "ok");
        // The WAL went with the damaged file it belongs to.
        bool kept = false;
        for (const auto& [name, size] : savedFiles(data))
            if (name.find(".damaged-") != std::string::npos && name.size() > 4 &&
                name.compare(name.size() - 4, 4, "-wal") == 0)
                kept = readAll(data + "/" + name) == wal;
        EXPECT_TRUE(kept);
    }
}

namespace {

// Every name in backups/ is one the game writes, and each copy passes the check.
void expectOnlyTheGamesCopies(const std::string& data) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(data + "/backups", ec)) {
        std::string name = entry.path().filename().string();
        bool form = startsWith(name, "save-") && name.size() >= 18 &&
                    name.compare(name.size() - 7, 7, ".sqltie") == 0 &&
                    name.find_first_not_of("0123456789", 5) == name.size() - 7;
        EXPECT_TRUE(form) << "backups/" << name;
        if (form) {
            EXPECT_TRUE(SaveBackup::checkFile(entry.path().string())) << name;
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(data, ec))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

}  // namespace

// Killed while a copy is made or while one is put in place of a damaged
// save: the next launch opens a save, and backups/ holds only whole copies
// the game wrote (nothing half made, no journal files).
TEST_F(SaveSafety, AKillDuringABackupOrARestoreLeavesOnlyTheGamesCopies) {
    std::string kept = dir("copies-kept");
    makeKeptSave(kept);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(SaveBackup::takeBackup(kept + "/db.sqltie", kept + "/backups/"));
    struct Case {
        const char* line;
        bool damaged;  // the save is damaged first: the kill comes during its restore
    } cases[] = {
        {"Backup of the save (", false},
        {"Backup copy made, checking", false},
        {"Backup of the save kept as", false},
        {"Damaged database (error code", true},
        {"Backup ", true},  // (copied for the restore)
        {"Save restored from the backup", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string data = dir("copies");
        copyDirectory(kept, data);
        if (c.damaged)
            std::ofstream(data + "/db.sqltie", std::ios::binary | std::ios::trunc) << std::string(8192, 'k');
        // --open town goes to the town through a loading scene of its own:
        // the moment a copy is asked for.
        GameRun killed = runGame("--headless --seconds 2 --open town --data-dir " + quote(data),
                                 out("copy-kill"), std::string("KESTRELGATE_KILL_AT_LINE=") + quote(c.line));
        ASSERT_EQ(killed.signal, SIGKILL) << killed.output.substr(0, 3000);
        GameRun next =
            runGame("--headless --seconds 2 --open town --data-dir " + quote(data), out("copy-next"));
        EXPECT_EQ(next.status, 0);
        SaveFile save(data + "/db.sqltie");
        EXPECT_EQ(save.text("select GOLD || '|' || PAYMENT from TB_ACCOUNT where ID='guest'"), "4321|42");
        expectOnlyTheGamesCopies(data);
    }
}

// What is left of copies cut short goes at the next launch; a name the game
// does not write is left alone (and said); backups/ as a file stops the
// copies, not the game.
TEST_F(SaveSafety, LeftoversOfBackupsGoAtLaunchAndABackupsFileOnlyStopsTheCopies) {
    std::string data = dir("leftovers");
    makeKeptSave(data);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(SaveBackup::takeBackup(data + "/db.sqltie", data + "/backups/"));
    for (const char* name :
         {"backups/save-000002.sqltie.tmp-77-1", "backups/save-000002.sqltie.tmp-77-1-journal",
          "backups/save-000001.sqltie-shm", "db.sqltie.tmp-77-2"})
        std::ofstream(data + "/" + name) << std::string(3000, 'x');
    std::ofstream(data + "/backups/my notes.txt") << "mine";
    GameRun run = runGame("--headless --seconds 1 --data-dir " + quote(data), out("leftovers"));
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("my notes.txt is not a copy the game made; it is left alone"),
              std::string::npos);
    std::map<std::string, uintmax_t> files = savedFiles(data);
    EXPECT_EQ(files.count("backups/save-000001.sqltie"), 1u);
    EXPECT_EQ(files.count("backups/my notes.txt"), 1u);
    for (const auto& [name, size] : files) {
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
        EXPECT_EQ(name.find(".sqltie-"), std::string::npos) << name;
    }

    std::filesystem::remove_all(data + "/backups");
    std::ofstream(data + "/backups") << "a file";
    run = runGame("--headless --seconds 2 --open town --data-dir " + quote(data), out("backups-file"));
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("backups/ is not a directory: no backups of the save are made until it is one"),
              std::string::npos);
    EXPECT_EQ(readAll(data + "/backups"), "a file");
}

// The save, its journal files, the settings and backups/ are never opened
// through a link: a data directory whose save is one is refused with one
// line (status 2) and the link's target is left as it was. A data directory
// that is itself a link is used where it leads.
TEST_F(SaveSafety, NothingIsOpenedThroughALinkButTheDataDirectoryMayBeOne) {
    std::string kept = dir("links-kept");
    makeKeptSave(kept);
    if (HasFatalFailure()) return;
    std::string elsewhere = dir("elsewhere");
    std::filesystem::create_directories(elsewhere);
    {
        // Another program's database, in rollback-journal mode.
        SaveFile other(elsewhere + "/other.db");
        other.exec("create table T(x); insert into T values (1)");
    }
    std::ofstream(elsewhere + "/empty");
    struct Case {
        const char* what;
        const char* name;    // the link in the data directory
        std::string target;  // where it leads
    } cases[] = {
        {"the save to an empty file", "db.sqltie", elsewhere + "/empty"},
        {"the save dangling", "db.sqltie", elsewhere + "/nothing-here"},
        {"the save to another program's database", "db.sqltie", elsewhere + "/other.db"},
        {"the WAL", "db.sqltie-wal", elsewhere + "/nothing-here"},
        {"the settings", "settings.kv", elsewhere + "/empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string data = dir("links");
        copyDirectory(kept, data);
        std::filesystem::remove(data + "/" + c.name);
        std::filesystem::create_symlink(c.target, data + "/" + c.name);
        GameRun run = runGame("--headless --seconds 1 --data-dir " + quote(data), out("link"));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(linesOf(run.output).size(), 1u) << run.output;
        EXPECT_NE(run.output.find("is a symbolic link"), std::string::npos) << run.output;
        EXPECT_EQ(std::filesystem::file_size(elsewhere + "/empty"), 0u);
        EXPECT_FALSE(std::filesystem::exists(elsewhere + "/nothing-here"));
        EXPECT_FALSE(std::filesystem::exists(elsewhere + "/other.db-wal"));
        SaveFile other(elsewhere + "/other.db");
        EXPECT_EQ(other.text("PRAGMA journal_mode"), "delete");
    }

    // backups/ leading elsewhere: nothing is restored from it or written to it.
    {
        std::string data = dir("links-backups");
        copyDirectory(kept, data);
        std::string copies = elsewhere + "/copies";
        ASSERT_TRUE(SaveBackup::takeBackup(kept + "/db.sqltie", copies + "/"));
        std::map<std::string, uintmax_t> before = savedFiles(copies);
        std::filesystem::create_symlink(copies, data + "/backups");
        std::filesystem::remove(data + "/db.sqltie");  // a restore would be asked for
        GameRun run =
            runGame("--headless --seconds 2 --open town --data-dir " + quote(data), out("link-backups"));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output.find("Save restored"), std::string::npos);
        EXPECT_EQ(savedFiles(copies), before);
    }

    // The data directory itself a link: played, and locked where it leads.
    std::string link = dir("data-link");
    std::filesystem::create_directory_symlink(kept, link);
    GameRun run = runGame("--headless --seconds 1 --data-dir " + quote(link), out("link-dir"));
    EXPECT_EQ(run.status, 0);
    SaveFile save(kept + "/db.sqltie");
    EXPECT_EQ(save.text("select GOLD from TB_ACCOUNT where ID='guest'"), "4321");
}
