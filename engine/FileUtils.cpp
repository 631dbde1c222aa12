/*
 * Keeps the resource root and the writable directory behind one mutex and wraps the POSIX and
 * standard library file calls. Existence checks and readFile look up relative names under the
 * resource root; bounded reads, removals, renames and writes take the path as given. Ordinary
 * writes fill a temporary file beside the target and rename it into place. Errors come back as
 * return values, and failed changes to the disk are also logged.
 */
#include "engine/FileUtils.h"

#include "engine/GameName.h"
#include "engine/Log.h"

#include <unordered_set>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {

// An empty writable means that no directory has been chosen yet; getWritablePath then fills in the
// default.
struct Paths {
    std::mutex mutex;
    std::string resourceRoot = "res/";
    std::string writable;
};

// Built at the first call, so code running during static initialisation finds it ready.
Paths& paths() {
    static Paths p;
    return p;
}

// Gives the form that callers rely on when they append a name directly: "res" becomes "res/",
// "res/" stays, and an empty string becomes "./".
std::string withSeparator(std::string dir) {
    if (dir.empty()) return "./";
    if (dir.back() != '/') dir.push_back('/');
    return dir;
}

}  // namespace

void FileUtils::setResourceRoot(const std::string& dir) {
    std::lock_guard<std::mutex> lock(paths().mutex);
    paths().resourceRoot = withSeparator(dir);
}

// The copy is made under the lock, so a later change of root does not touch what the caller holds.
std::string FileUtils::getResourceRoot() {
    std::lock_guard<std::mutex> lock(paths().mutex);
    return paths().resourceRoot;
}

// Only works out the path and creates nothing. A variable that is set but empty counts as unset;
// with HOME=/home/user the base is /home/user/.local/share, and with neither variable it is
// ./.local/share.
std::string FileUtils::defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.local/share";
    }
    return withSeparator(base) + GameName::shortName() + "/";
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::string d = withSeparator(dir);
    // Done before taking the lock, so other threads do not wait on the disk. A failure is logged
    // and the path is kept all the same.
    createDirectories(d);
    std::lock_guard<std::mutex> lock(paths().mutex);
    paths().writable = d;
}

std::string FileUtils::getWritablePath() {
    {
        std::lock_guard<std::mutex> lock(paths().mutex);
        if (!paths().writable.empty()) return paths().writable;
    }
    // Called with the lock released: setWritablePath takes the same mutex, which is not recursive.
    setWritablePath(defaultWritablePath());
    std::lock_guard<std::mutex> lock(paths().mutex);
    return paths().writable;
}

namespace {

// KESTRELGATE_RESOURCE_TRACE=FILE: every resource name the run asks for, one
// a line, the first time it is asked for (what the browser's bundle fetches
// before the game starts).
void traceResource(const std::string& name) {
    // Read once; changing the variable later in the run has no effect.
    static const char* file = std::getenv("KESTRELGATE_RESOURCE_TRACE");
    if (!file || !*file) return;
    static std::mutex mutex;
    static std::unordered_set<std::string> seen;
    std::lock_guard<std::mutex> lock(mutex);
    if (!seen.insert(name).second) return;
    // Opened for appending and closed for each name, so the lines written so far survive a crash,
    // and those of earlier runs remain.
    if (std::FILE* out = std::fopen(file, "a")) {
        std::fprintf(out, "%s\n", name.c_str());
        std::fclose(out);
    }
}

}  // namespace

// Absolute and empty names pass through unchanged and untraced. With the root "res/", "a/b.png"
// becomes "res/a/b.png", whether or not such a file exists.
std::string FileUtils::fullPathForFilename(const std::string& name) {
    if (name.empty() || name.front() == '/') return name;
    traceResource(name);
    return getResourceRoot() + name;
}

bool FileUtils::isFileExist(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // The error_code form turns a failed lookup into false where the other form would throw.
    // Directories give false too.
    return std::filesystem::is_regular_file(fullPathForFilename(path), ec);
}

// A file that was not there counts as removed, since remove reports no error for it.
bool FileUtils::removeFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) {
        log("removeFile failed for %s: %s", path.c_str(), ec.message().c_str());
        return false;
    }
    return !std::filesystem::exists(path, ec);
}

// An existing target is replaced. Both paths have to lie on one file system, or rename fails.
bool FileUtils::renameFile(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        log("renameFile %s -> %s failed: %s", from.c_str(), to.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// Creates missing parents as well; a directory that already exists is a success.
bool FileUtils::createDirectories(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        log("createDirectories failed for %s: %s", dir.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

// out is left alone when the file cannot be opened. An empty file gives an empty string and true.
bool FileUtils::readFile(const std::string& path, std::string& out) {
    std::ifstream in(fullPathForFilename(path), std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

// out is filled only on OK and is empty after any other result. NOT_FOUND also covers files that
// cannot be opened and things that are not regular files.
FileUtils::ReadResult FileUtils::readFileBounded(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ReadResult::NOT_FOUND;
    struct stat info {};
    // Asks the open descriptor and not the path, so the file checked is the one that gets read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ReadResult::NOT_FOUND;
    }
    // Refuses early, before reading anything: with a limit of 100, a size of 100 passes and 101
    // does not.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return ReadResult::TOO_LARGE;
    }
    // Read up to one byte past the limit: a file growing meanwhile is caught too.
    std::string data;
    char buffer[65536];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return ReadResult::FAILED;
        }
        if (n == 0) break;
        // Tested before the append, so data never grows beyond maxBytes.
        if (data.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return ReadResult::TOO_LARGE;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    out = std::move(data);
    return ReadResult::OK;
}

// The process id keeps processes apart and the counter keeps calls apart: "save.dat" in process 42
// first gives "save.dat.tmp-42-1". Staying in the target's directory lets the later rename work
// within one file system.
std::string FileUtils::uniqueTempPath(const std::string& path) {
    static std::atomic<unsigned long> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

bool FileUtils::syncPath(const std::string& path) {
    // Read access is enough for fsync, and it lets a directory be opened too.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

namespace {

// write may take fewer bytes than asked, so the loop goes on from where it stopped. The descriptor
// stays open for the caller to close, on failure too.
bool writeAll(int fd, const std::string& data, const std::string& name) {
    size_t written = 0;
    while (written < data.size()) {
        ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            log("write to %s failed: %s", name.c_str(), std::strerror(errno));
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool FileUtils::writeFileReplacing(const std::string& path, const std::string& data) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (S_ISDIR(info.st_mode)) {
            log("cannot write %s: it is a directory", path.c_str());
            return false;
        }
        // A device or pipe is written in place, because a rename would put a regular file where it
        // stood.
        int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) {
            log("cannot open %s: %s", path.c_str(), std::strerror(errno));
            return false;
        }
        bool ok = writeAll(fd, data, path);
        // Some write errors are reported only at close, so its result counts as well.
        if (::close(fd) != 0) {
            log("closing %s failed: %s", path.c_str(), std::strerror(errno));
            ok = false;
        }
        return ok;
    }
    return writeFileAtomically(path, data, false);
}

// The target changes only through the rename, so a reader finds the old content or the new, never
// a part. Each failure before that point removes the temporary file and leaves the target as it
// was.
bool FileUtils::writeFileAtomically(const std::string& path, const std::string& data, bool durable) {
    std::string temp = uniqueTempPath(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("writeFileAtomically: cannot open %s: %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    if (!writeAll(fd, data, temp)) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // Synced before the rename; otherwise a power cut could leave the new name on data that never
    // reached the disk.
    bool ok = !durable || ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when the sync failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        log("writeFileAtomically: could not replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (!durable) return true;
    // Make the rename itself durable.
    std::string dir = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent, which means the current directory. Failing to open or
    // sync the directory does not change the result, as the new file is already in place.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace eng
