#include "support/SmallDisk.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

SmallDisk::SmallDisk(const std::string& dir, unsigned long megabytes) : dir_(dir), filler_(dir + "/filler") {
    std::filesystem::create_directories(dir_);
    // A mount namespace of this process's own: the tmpfs is seen by it and
    // by the games it starts, and goes away with it at the latest.
    static bool privateMounts =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!privateMounts) return;
    options_ = "size=" + std::to_string(megabytes) + "m";
    mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options_.c_str()) == 0;
}

bool SmallDisk::setReadOnly(bool readOnly) {
    if (!mounted_) return false;
    unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    return ::mount(nullptr, dir_.c_str(), nullptr, flags, options_.c_str()) == 0;
}

bool SmallDisk::setFileReadOnly(const std::string& path, bool readOnly) {
    if (!mounted_) return ::chmod(path.c_str(), readOnly ? 0444 : 0644) == 0;
    if (!readOnly) return ::umount2(path.c_str(), 0) == 0;
    return ::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

SmallDisk::~SmallDisk() {
    release();
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
}

void SmallDisk::fill() {
    full_ = true;
    if (!mounted_) return;
    int fd = ::open(filler_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // Big pieces first, then ever smaller ones, down to the last byte.
    std::vector<char> block(1 << 20, 'f');
    for (size_t size = block.size(); size > 0; size /= 2) {
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    }
    ::close(fd);
}

void SmallDisk::release() {
    full_ = false;
    std::error_code ec;
    std::filesystem::remove(filler_, ec);
}

std::string SmallDisk::prefix() const {
    if (mounted_ || !full_) return "";
    // 16 KiB: less than the WAL index and the save, more than the log's first lines.
    return "trap '' XFSZ; ulimit -f 16;";
}
