#pragma once

#include <cstddef>
#include <string>

namespace eng {

// Where files live and the few file operations the game needs. Resources
// (pictures, fonts, sounds) are found under the resource root by their names
// ("intro/back.png"); the game's own files (database, settings) go in the
// writable directory, which always ends with a separator. The default writable
// directory is the game's folder in the user's XDG data directory.
class FileUtils {
public:
    static void setResourceRoot(const std::string& dir);
    static std::string getResourceRoot();  // ends with '/'

    static void setWritablePath(const std::string& dir);  // created if absent
    static std::string getWritablePath();                 // ends with '/'
    static std::string defaultWritablePath();             // $XDG_DATA_HOME/NAME/ (GameName)

    // A resource name resolved against the root; absolute paths pass unchanged.
    static std::string fullPathForFilename(const std::string& name);

    static bool isFileExist(const std::string& path);  // resource name or absolute path
    static bool removeFile(const std::string& path);   // true when it is gone afterwards
    static bool renameFile(const std::string& from, const std::string& to);
    static bool createDirectories(const std::string& dir);

    static bool readFile(const std::string& path, std::string& out);
    // Reads a file (the path as given, not a resource name) of at most maxBytes. NOT_FOUND when it cannot be
    // opened (or is not a regular file), TOO_LARGE when it holds more, leaving out empty in both cases; the
    // whole file is never read to find out.
    enum class ReadResult { OK, NOT_FOUND, TOO_LARGE, FAILED };
    static ReadResult readFileBounded(const std::string& path, std::string& out, size_t maxBytes);
    // A name beside path that no other writer (thread or process) uses at
    // the same time: path + ".tmp-" + process id + "-" + a counter.
    static std::string uniqueTempPath(const std::string& path);
    // Flushes a written file, or a directory after a rename into it, to disk.
    static bool syncPath(const std::string& path);
    // Writes beside the target, flushes to disk, then renames over it, so the
    // target is either the old or the new content, never half of each.
    static bool writeFileAtomically(const std::string& path, const std::string& data, bool durable = true);
    // Writes a file that is not the save (a screenshot): atomically like
    // writeFileAtomically, without the flushes to disk; a target that exists
    // and is not a regular file (a device, a pipe) is written in place, every
    // write and the close checked. False, with nothing partial left behind
    // in a regular file, when any of it fails.
    static bool writeFileReplacing(const std::string& path, const std::string& data);
};

}  // namespace eng
