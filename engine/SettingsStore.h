#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

// The persistent key-value store for switches and flags (bool, int and
// string values), kept in "settings.kv" in the writable directory beside the
// database. Every set writes the whole file atomically (a new file under a
// name of its own, renamed over the old one), so a crash mid-write leaves the
// previous contents. Each entry line carries its own checksum: a file that is
// damaged anyway (or larger than any the game writes) is set aside as
// "settings.kv.damaged", and every entry that still reads back intact is
// kept, so one bad byte costs at most one entry. Any bytes round-trip in keys
// and values. Safe from any thread (the database worker reads and clears the
// start-up flags).
class SettingsStore {
public:
    static SettingsStore& getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    void removeKey(const std::string& key);
    // Several flags in one write of the file: a crash leaves all or none.
    void setBoolsForKeys(const std::vector<std::string>& keys, bool value);
    // True when the file read last was damaged or oversized and was set
    // aside: keys missing now may have been lost rather than never written.
    bool wasDamaged();

    std::string getFilePath() const;
    void reload();  // forget what is in memory; read the file again on next use

    // The file's text for a set of entries, and back; exposed for tests.
    struct Entry {
        char type;  // 'b', 'i' or 's'
        std::string value;
    };
    static std::string serialize(const std::map<std::string, Entry>& entries);
    static bool parse(const std::string& text, std::map<std::string, Entry>& out);
    // The entries of a damaged text whose own lines are intact; their count.
    static size_t salvage(const std::string& text, std::map<std::string, Entry>& out);

private:
    SettingsStore() = default;
    void ensureLoaded();
    void save();

    std::map<std::string, Entry> entries_;
    bool loaded_ = false;
    bool damaged_ = false;
    std::string loadedFrom_;
    mutable std::recursive_mutex mutex_;
};

}  // namespace eng
