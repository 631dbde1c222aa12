#pragma once

#include "db/SaveCheck.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {
class Scheduler;
}

// The rolling copies of the save in "backups/" of the writable directory, so
// that a save found damaged at open comes back from the last good copy
// instead of starting over. A copy is made with SQLite's online backup on a
// thread of its own, through a read connection of its own (the file runs in
// WAL mode, so the game's writes on the main thread go on meanwhile and the
// copy sees one committed state); the main thread only starts it. Each copy
// is written under a temporary name, checked with the integrity check, and
// only then renamed to its numbered name "save-NNNNNN.sqltie"; the oldest
// are removed beyond kMaxBackups. Each copy holds the time it was taken,
// and the newest is the one that says so, whatever its number. Copies are asked for when a run ends back
// in town and every kIntervalSeconds of play, each only when the save has
// changed since the last copy.
class SaveBackup {
public:
    static constexpr int kMaxBackups = 3;
    static constexpr float kIntervalSeconds = 300.0f;

    static SaveBackup& getInstance();

    // "backups/" in the writable directory.
    static std::string getDirectory();
    // The kept copies, newest first (full paths).
    static std::vector<std::string> listBackups();
    // The verdict on a copy: it opens as a database, passes the full
    // integrity check and holds the account table (SOUND); it is damaged or
    // not a save (DAMAGED); or it cannot be read now (UNREADABLE: a full
    // disk, an I/O error), which says nothing about the copy itself. The
    // copy is read as it stands, without a journal, so the check creates
    // no file beside it.
    static SaveCheck::Result checkCopy(const std::string& path);
    static bool checkFile(const std::string& path) { return checkCopy(path).verdict == SaveCheck::SOUND; }
    // Copies the newest backup that passes the check over the file at
    // dbPath (a temporary copy renamed into place, so a kill leaves either
    // what was there or the whole copy). A damaged copy is logged and
    // skipped for the one before it; one that cannot be read now ends the
    // restore (UNAVAILABLE): it is tried again next time, never passed over.
    struct Restore {
        enum Result { RESTORED, NONE_GOOD, UNAVAILABLE };
        Result result = NONE_GOOD;
        std::string backup;  // the copy restored
        std::string reason;  // why the restore could not be made now
    };
    static Restore restoreNewest(const std::string& dbPath);
    // Removes every copy (the data reset: a reset means a reset).
    static void removeAll();

    // Main thread. Starts a copy in the background unless one is being made
    // or the save has not changed since the last copy; returns at once.
    // False when no copy was started.
    bool requestBackup(const char* reason);
    // The moment a run has ended and the player is back in town.
    void onBackInTown();
    // Asks for a copy every kIntervalSeconds on the scheduler's clock.
    void startPeriodic(eng::Scheduler* scheduler);

    // Makes a copy now on the calling thread; false when it failed or did
    // not pass the check (nothing is kept then, not even a journal file).
    // The background copies run it. taken is the time the copy holds
    // (timeStamp), 0 for now.
    static bool takeBackup(const std::string& dbPath, const std::string& directory, int64_t taken = 0);
    // A local time as the number YYYYMMDDHHMMSS.
    static int64_t timeStamp(const std::tm& local);
    // At launch, before the save is opened: the pieces of a copy or a
    // restore that a run cut short left behind are removed, a name in
    // backups/ the game does not write is left alone with a log line, and a
    // backups/ that is not a directory (a file, a link) is said once: play
    // goes on without backups until it is one.
    static void tidyAtLaunch();

    // While the database worker runs (main thread only), requests are
    // refused without touching the database.
    void setWorkerRunning(bool running) { workerRunning_ = running; }

    // Waits for a copy being made (before a reset, before the game closes).
    void wait();
    bool isBusy() const { return busy_.load(); }
    // Forgets which state was copied last, so the next request copies.
    void forgetLastCopy();

private:
    SaveBackup() = default;
    ~SaveBackup();
    SaveBackup(const SaveBackup&) = delete;
    SaveBackup& operator=(const SaveBackup&) = delete;

    std::mutex mutex_;
    std::thread thread_;
    std::atomic<bool> busy_{false};
    bool workerRunning_ = false;
    bool hasCopied_ = false;
    int64_t copiedChanges_ = 0;  // the connection's change count at the last copy
    const void* copiedConnection_ = nullptr;
};
