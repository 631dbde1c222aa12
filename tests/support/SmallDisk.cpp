#include "support/SmallDisk.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

SmallDisk::SmallDisk(const std::string& dir, unsigned long megabytes) : dir_(dir), filler_(dir + "/filler") {
    std::filesystem::create_directories(dir_);
    // A mount namespace of this process's own: the tmpfs is seen by it and
    // by the games it starts, and goes away with it at the latest.
    static bool privateMounts =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!privateMounts) return;
    std::string options = "size=" + std::to_string(megabytes) + "m";
    mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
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
