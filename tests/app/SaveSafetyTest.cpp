// The game run as a process, the way a player's machine treats it: bad data
// directories, a full disk, a kill at every step of the save reset, a second
// copy of the game, stop signals, and what is left on disk afterwards.
#include "support/HeadlessFixture.h"

#include "db/SaveBackup.h"
#include "engine/FileUtils.h"
#include "engine/SettingsStore.h"

#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
