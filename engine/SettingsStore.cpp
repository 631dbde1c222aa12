#include "engine/SettingsStore.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace eng {
namespace {

const char* kHeader = "kestrelgate-settings 1";

uint32_t crc32(const std::string& data) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

SettingsStore& SettingsStore::getInstance() {
    static SettingsStore store;
    return store;
}

std::string SettingsStore::getFilePath() const {
    return FileUtils::getWritablePath() + "settings.kv";
}

std::string SettingsStore::serialize(const std::map<std::string, Entry>& entries) {
    std::string body;
    for (auto& [key, entry] : entries)
        body += std::string(1, entry.type) + " " + escape(key) + "\t" + escape(entry.value) + "\n";
    std::ostringstream out;
    out << kHeader << "\n" << body << "end " << entries.size() << " " << crc32(body) << "\n";
    return out.str();
}

bool SettingsStore::parse(const std::string& text, std::map<std::string, Entry>& out) {
    std::string header = std::string(kHeader) + "\n";
    if (text.compare(0, header.size(), header) != 0) return false;
    size_t endPos = text.rfind("\nend ");
    if (endPos == std::string::npos || endPos + 1 < header.size()) return false;
    std::string body = text.substr(header.size(), endPos + 1 - header.size());
    unsigned long count = 0, crc = 0;
    std::istringstream trailer(text.substr(endPos + 5));
    if (!(trailer >> count >> crc)) return false;
    if (crc != crc32(body)) return false;
    std::map<std::string, Entry> parsed;
    std::istringstream lines(body);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() < 3 || line[1] != ' ') return false;
        size_t tab = line.find('\t', 2);
        if (tab == std::string::npos) return false;
        char type = line[0];
        if (type != 'b' && type != 'i' && type != 's') return false;
        parsed[unescape(line.substr(2, tab - 2))] = Entry{type, unescape(line.substr(tab + 1))};
    }
    if (parsed.size() != count) return false;
    out = std::move(parsed);
    return true;
}

void SettingsStore::ensureLoaded() {
    std::string path = getFilePath();
    if (loaded_ && loadedFrom_ == path) return;
    entries_.clear();
    loaded_ = true;
    loadedFrom_ = path;
    std::string text;
    if (!FileUtils::readFile(path, text)) return;  // first run: every key reads its default
    if (!parse(text, entries_)) {
        entries_.clear();
        std::string aside = path + ".damaged";
        log("Settings file %s is damaged; kept as %s, using defaults", path.c_str(), aside.c_str());
        FileUtils::renameFile(path, aside);
    }
}

void SettingsStore::save() {
    if (!FileUtils::writeFileAtomically(getFilePath(), serialize(entries_)))
        log("Settings could not be saved to %s", getFilePath().c_str());
}

void SettingsStore::reload() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    loaded_ = false;
    entries_.clear();
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.type != 'b') return defaultValue;
    return it->second.value == "1";
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.type != 'i') return defaultValue;
    return std::atoi(it->second.value.c_str());
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.type != 's') return defaultValue;
    return it->second.value;
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    entries_[key] = Entry{'b', value ? "1" : "0"};
    save();
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    entries_[key] = Entry{'i', std::to_string(value)};
    save();
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    entries_[key] = Entry{'s', value};
    save();
}

bool SettingsStore::hasKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    return entries_.count(key) > 0;
}

void SettingsStore::removeKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    if (entries_.erase(key)) save();
}

}  // namespace eng
