#pragma once

#include <map>
#include <mutex>
#include <string>

namespace eng {

// The persistent key-value store for switches and flags (bool, int and
// string values), kept in "settings.kv" in the writable directory beside the
// database. Every set writes the whole file atomically (a new file renamed
// over the old one), so a crash mid-write leaves the previous contents. A
// file that is damaged anyway is set aside as "settings.kv.damaged" and the
// store starts empty, so every key reads its default. Safe from any thread
// (the database worker reads and clears the start-up flags).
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

    std::string getFilePath() const;
    void reload();  // forget what is in memory; read the file again on next use

    // The file's text for a set of entries, and back; exposed for tests.
    struct Entry {
        char type;  // 'b', 'i' or 's'
        std::string value;
    };
    static std::string serialize(const std::map<std::string, Entry>& entries);
    static bool parse(const std::string& text, std::map<std::string, Entry>& out);

private:
    SettingsStore() = default;
    void ensureLoaded();
    void save();

    std::map<std::string, Entry> entries_;
    bool loaded_ = false;
    std::string loadedFrom_;
    mutable std::recursive_mutex mutex_;
};

}  // namespace eng
