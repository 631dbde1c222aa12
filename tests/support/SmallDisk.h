#pragma once

// A data directory on a disk that a test can fill, for the game's behaviour
// on a full disk. Where the test may mount one (root, or any user allowed
// mounts, in a mount namespace of the test's own so that nothing outside it
// sees the mount), the directory is a small tmpfs and fill() takes its last
// free byte. Elsewhere the file-size limit stands in for it: while "filled",
// the game runs under RLIMIT_FSIZE with SIGXFSZ ignored, so that a write
// past the limit fails as one on a full disk does (EFBIG instead of ENOSPC).
#include <string>

class SmallDisk {
public:
    SmallDisk(const std::string& dir, unsigned long megabytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isTmpfs() const { return mounted_; }
    const std::string& getDirectory() const { return dir_; }
    void fill();
    void release();
    bool isFull() const { return full_; }
    // The whole disk read-only, or writable again; false where it is no tmpfs.
    bool setReadOnly(bool readOnly);
    // One file of it read-only, or writable again: a read-only bind mount of
    // the file on the tmpfs, its mode elsewhere (which binds all but root).
    bool setFileReadOnly(const std::string& path, bool readOnly);
    // Shell text the game's command line starts with: the limit while full
    // on a disk that is not a tmpfs, else nothing.
    std::string prefix() const;
    // The words the game uses for the cause.
    const char* reasonWords() const { return mounted_ ? "the disk is full" : "the file size limit"; }

private:
    std::string dir_;
    std::string filler_;
    std::string options_;
    bool mounted_ = false;
    bool full_ = false;
};
