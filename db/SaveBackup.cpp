#include "db/SaveBackup.h"

#include "db/DatabaseManager.h"
#include "db/SaveFailure.h"
#include "db/Statement.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace {

const char* const kPrefix = "save-";
const char* const kSuffix = ".sqltie";
const char* const kPeriodicKey = "saveBackupPeriodic";
// The table a copy holds its own time in; dropped again when it is restored.
const char* const kInfoTable = "TB_BACKUP_INFO";

std::string immutableUri(const std::string& path);

// The sequence number of a name the game writes: "save-" and at least six
// digits (zero-padded to six, no leading zero beyond them) and ".sqltie";
// -1 for any other name.
int64_t sequenceOf(const std::string& name) {
    std::string prefix = kPrefix;
    std::string suffix = kSuffix;
    if (name.size() <= prefix.size() + suffix.size()) return -1;
    if (name.compare(0, prefix.size(), prefix) != 0) return -1;
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return -1;
    std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.size() < 6 || digits.size() > 18) return -1;
    if (digits.size() > 6 && digits[0] == '0') return -1;
    for (char c : digits)
        if (c < '0' || c > '9') return -1;
    return std::stoll(digits);
}

// The name of a copy the game is writing: a copy's name with the temporary
// ending (see FileUtils::uniqueTempPath), and its journal files.
bool isTemporaryCopy(const std::string& name) {
    size_t tmp = name.find(".tmp-");
    return tmp != std::string::npos && sequenceOf(name.substr(0, tmp)) >= 0;
}

// When the copy was taken, as it holds it: the local time as the number
// YYYYMMDDHHMMSS, 0 for a copy that does not say (one from before copies
// held their time).
int64_t takenTime(const std::string& path) {
    sqlite3* connection = nullptr;
    int64_t taken = 0;
    if (sqlite3_open_v2(immutableUri(path).c_str(), &connection,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW,
                        nullptr) == SQLITE_OK) {
        Statement info(connection, std::string("select TAKEN from ") + kInfoTable);
        if (info.step()) taken = info.row().getInt64(0);
    }
    sqlite3_close(connection);
    return taken;
}

struct Copy {
    int64_t sequence;
    int64_t taken;
    std::string path;
};

// backups/ as the game can use it: absent (made when the first copy is) or
// a real directory; never a link, never a file.
bool directoryUsable(const std::string& directory) {
    std::error_code ec;
    std::string bare = directory;
    while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    auto status = std::filesystem::symlink_status(bare, ec);
    if (ec || status.type() == std::filesystem::file_type::not_found) return true;
    return status.type() == std::filesystem::file_type::directory;
}

// The game's copies in the directory, newest first by the time they hold
// (the sequence number breaks ties); links and other names are left out.
std::vector<Copy> copiesNewestFirst(const std::string& directory) {
    std::vector<Copy> copies;
    if (!directoryUsable(directory)) return copies;
    std::error_code ec;
    std::filesystem::directory_iterator it(directory, ec);
    if (ec) return copies;
    for (const auto& entry : it) {
        int64_t sequence = sequenceOf(entry.path().filename().string());
        if (sequence < 0 || !entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        copies.push_back({sequence, takenTime(entry.path().string()), entry.path().string()});
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return a.taken != b.taken ? a.taken > b.taken : a.sequence > b.sequence;
    });
    return copies;
}

// The empty suffix stands for the file itself. Removing a file that does not exist is no error,
// and other failures are ignored through the error code.
void removeWithCompanions(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix, ec);
}

// The local time a file was last written, for the restore's log line.
std::string modifiedTime(const std::string& path) {
    std::error_code ec;
    auto when = std::filesystem::last_write_time(path, ec);
    if (ec) return "an unknown time";
    // The file clock may have another epoch than the system clock, so the file's age is carried
    // over instead: written 60 seconds before the file clock's now becomes 60 seconds before the
    // system clock's now.
    auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        when - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now());
    std::time_t t = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// A copy into a new file (never through a link, never over a file that is
// there), flushed to disk; error is the errno of the failing call.
bool copyFileSynced(const std::string& from, const std::string& to, int& error) {
    error = 0;
    int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) {
        error = errno;
        eng::log("Backup copy %s -> %s failed: %s", from.c_str(), to.c_str(), std::strerror(error));
        return false;
    }
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out < 0) {
        error = errno;
        ::close(in);
        eng::log("Backup copy %s -> %s failed: %s", from.c_str(), to.c_str(), std::strerror(error));
        return false;
    }
    char buffer[65536];
    bool ok = true;
    while (ok) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) {
                error = errno;
                ok = false;
            }
            break;
        }
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                error = errno;
                ok = false;
                break;
            }
            done += w;
        }
    }
    if (ok && ::fsync(out) != 0) {
        error = errno;
        ok = false;
    }
    if (::close(out) != 0 && ok) {
        error = errno;
        ok = false;
    }
    ::close(in);
    if (!ok) eng::log("Backup copy %s -> %s failed: %s", from.c_str(), to.c_str(), std::strerror(error));
    return ok;
}

// The copy opened as it stands: no journal is read or created beside it.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

SaveBackup& SaveBackup::getInstance() {
    static SaveBackup backup;
    return backup;
}

SaveBackup::~SaveBackup() {
    // Destroying a std::thread that is still joinable ends the program, so a copy under way is
    // waited for.
    if (thread_.joinable()) thread_.join();
}

std::string SaveBackup::getDirectory() {
    return eng::FileUtils::getWritablePath() + "backups/";
}

std::vector<std::string> SaveBackup::listBackups() {
    std::vector<std::string> paths;
    for (const Copy& copy : copiesNewestFirst(getDirectory())) paths.push_back(copy.path);
    return paths;
}

SaveCheck::Result SaveBackup::checkCopy(const std::string& path) {
    SaveCheck::Result result;
    std::error_code ec;
    auto status = std::filesystem::symlink_status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status) || std::filesystem::file_size(path, ec) == 0) {
        result.verdict = SaveCheck::DAMAGED;
        result.detail = "not a save file";
        return result;
    }
    sqlite3* connection = nullptr;
    int rc = sqlite3_open_v2(immutableUri(path).c_str(), &connection,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        result.verdict = SaveFailure::isDamage(rc) ? SaveCheck::DAMAGED : SaveCheck::UNREADABLE;
        result.resultCode = rc;
        result.detail = SaveFailure::describe(connection, rc);
        if (result.detail.empty()) result.detail = sqlite3_errstr(rc);
        sqlite3_close(connection);
        return result;
    }
    result = SaveCheck::check(connection, false);
    if (result.verdict == SaveCheck::SOUND) {
        Statement account(connection,
                          "select count(*) from sqlite_master where type='table' and name='TB_ACCOUNT'");
        if (!account.step() || account.row().getInt(0) != 1) {
            result.verdict = SaveCheck::DAMAGED;
            result.detail = "no account table";
        }
    }
    sqlite3_close(connection);
    return result;
}

SaveBackup::Restore SaveBackup::restoreNewest(const std::string& dbPath) {
    Restore restore;
    for (const Copy& copy : copiesNewestFirst(getDirectory())) {
        SaveCheck::Result check = checkCopy(copy.path);
        if (check.verdict == SaveCheck::UNREADABLE) {
            eng::log("Backup %s cannot be read now (%s); no backup is restored until it can be",
                     copy.path.c_str(), check.detail.c_str());
            restore.result = Restore::UNAVAILABLE;
            restore.reason = check.detail;
            return restore;
        }
        if (check.verdict == SaveCheck::DAMAGED) {
            eng::log("Backup %s does not pass the check; trying the one before it", copy.path.c_str());
            continue;
        }
        std::string temp = eng::FileUtils::uniqueTempPath(dbPath);
        int error = 0;
        if (!copyFileSynced(copy.path, temp, error)) {
            removeWithCompanions(temp);
            restore.result = Restore::UNAVAILABLE;
            restore.reason = SaveFailure::describe(0, error);
            if (restore.reason.empty()) restore.reason = "the backup could not be copied";
            return restore;
        }
        // The copy's own record of its time is no part of the save.
        {
            sqlite3* connection = nullptr;
            std::string drop = std::string("drop table if exists ") + kInfoTable;
            if (sqlite3_open_v2(temp.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                                nullptr) != SQLITE_OK ||
                sqlite3_exec(connection, drop.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                eng::log("The restored copy keeps its %s (%s)", kInfoTable, sqlite3_errmsg(connection));
            sqlite3_close(connection);
            eng::FileUtils::syncPath(temp);
        }
        eng::log("Backup %s copied for the restore; putting it in place", copy.path.c_str());
        // The damaged file's journal and WAL went aside with it; none may
        // remain to be applied to the copy.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) eng::FileUtils::removeFile(dbPath + suffix);
        if (!eng::FileUtils::renameFile(temp, dbPath)) {
            int why = errno;
            removeWithCompanions(temp);
            restore.result = Restore::UNAVAILABLE;
            restore.reason = SaveFailure::describe(0, why);
            if (restore.reason.empty()) restore.reason = "the backup could not be put in place";
            return restore;
        }
        eng::FileUtils::syncPath(std::filesystem::path(dbPath).parent_path().string());
        eng::log("Save restored from the backup %s taken at %s; progress made after it is lost",
                 copy.path.c_str(), modifiedTime(copy.path).c_str());
        restore.result = Restore::RESTORED;
        restore.backup = copy.path;
        return restore;
    }
    return restore;
}

void SaveBackup::removeAll() {
    SaveBackup& backup = getInstance();
    backup.wait();
    for (const Copy& copy : copiesNewestFirst(getDirectory())) removeWithCompanions(copy.path);
    backup.forgetLastCopy();
}

bool SaveBackup::takeBackup(const std::string& dbPath, const std::string& directory, int64_t taken) {
    if (!directoryUsable(directory)) {
        eng::log("Backup of the save skipped: %s is not a directory", directory.c_str());
        return false;
    }
    if (!eng::FileUtils::createDirectories(directory)) return false;
    if (taken <= 0) taken = timeStamp(eng::Clock::now());
    std::vector<Copy> copies = copiesNewestFirst(directory);
    int64_t sequence = 1;
    for (const Copy& copy : copies) sequence = std::max(sequence, copy.sequence + 1);
    char name[48];
    std::snprintf(name, sizeof name, "%s%06lld%s", kPrefix, static_cast<long long>(sequence), kSuffix);
    std::string finalPath = directory + name;
    std::string temp = eng::FileUtils::uniqueTempPath(finalPath);

    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    bool ok = sqlite3_open_v2(dbPath.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW,
                              nullptr) == SQLITE_OK &&
              sqlite3_open_v2(temp.c_str(), &target,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                              nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(source, 2000);
        // One step for the whole file: a single read transaction, so the copy
        // is one committed state of the save.
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        if (backup) ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
        // The copy keeps its journal inside while it is a copy: read back or
        // restored, it needs no file beside it. It holds its own time, by
        // which the newest copy is found, whatever its name.
        std::string info = std::string("create table if not exists ") + kInfoTable +
                           "(TAKEN integer, SEQUENCE integer); delete from " + kInfoTable + ";";
        ok = ok &&
             sqlite3_exec(target, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK &&
             sqlite3_exec(target, info.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        if (ok) {
            Statement stamp(target, std::string("insert into ") + kInfoTable + " values (?, ?)",
                            {static_cast<long long>(taken), static_cast<long long>(sequence)});
            ok = stamp.isPrepared() && !stamp.step() && stamp.isDone();
        }
        if (!ok) eng::log("Backup of the save failed: %s", sqlite3_errmsg(target));
    }
    sqlite3_close(source);
    sqlite3_close(target);
    // A copy counts only once it passes the check.
    if (ok) {
        eng::log("Backup copy made, checking %s", temp.c_str());
        SaveCheck::Result check = checkCopy(temp);
        if (check.verdict != SaveCheck::SOUND) {
            eng::log("Backup of the save does not pass the check (%s); it is not kept", check.detail.c_str());
            ok = false;
        }
    }
    // Not flushed to disk: a copy torn by a power cut fails the check at
    // restore and the one before it is used.
    ok = ok && eng::FileUtils::renameFile(temp, finalPath);
    removeWithCompanions(temp);
    if (!ok) return false;
    eng::log("Backup of the save kept as %s", finalPath.c_str());
    for (size_t i = kMaxBackups - 1; i < copies.size(); ++i) removeWithCompanions(copies[i].path);
    return true;
}

int64_t SaveBackup::timeStamp(const std::tm& local) {
    return (((((static_cast<int64_t>(local.tm_year) + 1900) * 100 + local.tm_mon + 1) * 100 + local.tm_mday) *
                 100 +
             local.tm_hour) *
                100 +
            local.tm_min) *
               100 +
           local.tm_sec;
}

void SaveBackup::tidyAtLaunch() {
    std::string directory = getDirectory();
    std::error_code ec;
    if (!directoryUsable(directory)) {
        eng::log("%s is not a directory: no backups of the save are made until it is one", directory.c_str());
    } else {
        for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
            std::string name = entry.path().filename().string();
            std::string base = name;
            for (const char* suffix : {"-wal", "-shm", "-journal"}) {
                std::string s = suffix;
                if (base.size() > s.size() && base.compare(base.size() - s.size(), s.size(), s) == 0)
                    base = base.substr(0, base.size() - s.size());
            }
            if (isTemporaryCopy(name)) {
                eng::log("Backup cut short removed: %s", name.c_str());
                std::filesystem::remove(entry.path(), ec);
            } else if (base != name && sequenceOf(base) >= 0) {
                // A kept copy is never written: nothing beside it is its own.
                std::filesystem::remove(entry.path(), ec);
            } else if (sequenceOf(name) < 0 || entry.is_symlink(ec)) {
                eng::log("%s%s is not a copy the game made; it is left alone", directory.c_str(),
                         name.c_str());
            }
        }
    }
    // A restore or a reset cut short: its new file never reached its place.
    std::string temporary = std::string("db.sqltie") + ".tmp-";
    for (const auto& entry : std::filesystem::directory_iterator(eng::FileUtils::getWritablePath(), ec)) {
        std::string name = entry.path().filename().string();
        if (name.compare(0, temporary.size(), temporary) != 0) continue;
        eng::log("A new save file that a run cut short left behind is removed: %s", name.c_str());
        std::filesystem::remove(entry.path(), ec);
    }
}

bool SaveBackup::requestBackup(const char* reason) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (workerRunning_ || !DatabaseManager::hasInstance()) return false;
    DatabaseManager* db = DatabaseManager::getInstance();
    if (!db->isOpen() || db->needsFreshSave()) return false;
    int64_t changes = sqlite3_total_changes64(db->getConnection());
    if (hasCopied_ && copiedConnection_ == db->getConnection() && copiedChanges_ == changes) return false;
    if (busy_.load()) {
        eng::log("Backup (%s) skipped: the previous one is still being made", reason);
        return false;
    }
    if (thread_.joinable()) thread_.join();  // the last one has finished: busy_ is false
    hasCopied_ = true;
    copiedChanges_ = changes;
    copiedConnection_ = db->getConnection();
    busy_ = true;
    std::string dbPath = db->getDatabasePath();
    std::string directory = getDirectory();
    if (!directoryUsable(directory)) return false;  // said once at launch
    int64_t taken = timeStamp(eng::Clock::now());
    eng::log("Backup of the save (%s) started", reason);
    thread_ = std::thread([this, dbPath, directory, taken] {
        try {
            takeBackup(dbPath, directory, taken);
        } catch (const std::exception& e) {
            eng::log("Backup of the save failed: %s", e.what());
        }
        busy_ = false;
    });
    return true;
}

void SaveBackup::onBackInTown() {
    requestBackup("back in town");
}

void SaveBackup::startPeriodic(eng::Scheduler* scheduler) {
    if (!scheduler) return;
    // The result is dropped: a refused request just waits for the next interval.
    scheduler->schedule([this](float) { requestBackup("periodic"); }, this, kIntervalSeconds,
                        eng::Scheduler::REPEAT_FOREVER, kIntervalSeconds, false, kPeriodicKey);
}

// Joins while holding the mutex, which cannot deadlock because the worker does not lock it.
void SaveBackup::wait() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (thread_.joinable()) thread_.join();
}

void SaveBackup::forgetLastCopy() {
    std::lock_guard<std::mutex> lock(mutex_);
    // This flag is tested first in requestBackup, so the old change count may stay.
    hasCopied_ = false;
    copiedConnection_ = nullptr;
}
