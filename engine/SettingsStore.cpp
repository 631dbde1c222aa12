/*
 * Keeps typed settings in a map and mirrors them in one text file: a header line, an entry line
 * for each key, and a trailer with the entry count and a checksum of the entry lines. The key
 * getters and setters lock mutex_ and call ensureLoaded, which fills the map on first use; changes
 * then go through save, which writes the whole map. Loading first tries parse, which takes a text
 * as a whole or not at all, and falls back to salvage, which judges line by line. ensureLoaded and
 * save don't lock, so their caller must hold mutex_.
 */
#include "engine/SettingsStore.h"

#include "engine/FileUtils.h"
#include "engine/GameName.h"
#include "engine/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace eng {
namespace {

// The file's first line: NAME-settings 2, NAME the game's short name.
std::string header() {
    return GameName::shortName() + "-settings 2";
}
// Files written before each line carried its own checksum.
std::string headerV1() {
    return GameName::shortName() + "-settings 1";
}
// Far more than any game writes; a larger file is treated as damaged.
constexpr size_t kMaxFileBytes = 1 << 20;

// Works bit by bit: 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
// constant is mixed in without a branch. Empty input gives 0. A change to the result would make
// existing files fail their checks.
uint32_t crc32(const std::string& data) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string hex8(uint32_t value) {
    // Room for eight digits and the closing NUL; 255 gives "000000ff". The zero padding matters,
    // as parseLine expects exactly 8 characters.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Every byte that could end a field or a line (tab, line breaks, NUL and the
// other control bytes) is written as an escape, so any key or value reads
// back as it was written.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        // As a signed char, a byte from 0x80 up would be negative and so count as less than 0x20;
        // as unsigned it passes through unchanged, which leaves UTF-8 text readable.
        auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            char text[5];
            std::snprintf(text, sizeof text, "\\x%02x", byte);
            out += text;
        } else {
            out += c;
        }
    }
    return out;
}

// Undoes escape. For "\x41" the digits 4 and 1 give 4 * 16 + 1 = 65, the letter A. Input that
// escape never writes is tolerated: a lone backslash at the end stays, and an unknown escape
// yields the character after the backslash, the same path that turns a doubled backslash into one.
std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        char n = s[++i];
        if (n == 'n') {
            out += '\n';
        } else if (n == 'r') {
            out += '\r';
        } else if (n == 't') {
            out += '\t';
        } else if (n == 'x' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
        } else {
            out += n;
        }
    }
    return out;
}

// One entry line without its line break. A line of the current format ends
// in a tab and the checksum of what precedes it; one of the first format has
// no checksum (checked is false then).
bool parseLine(const std::string& line, bool checked, std::string& key, SettingsStore::Entry& entry) {
    std::string content = line;
    if (checked) {
        size_t last = line.rfind('\t');
        if (last == std::string::npos || line.size() - last - 1 != 8) return false;
        content = line.substr(0, last);
        if (line.substr(last + 1) != hex8(crc32(content))) return false;
    }
    // The shortest valid content is 3 characters: a type, a space and the tab, with key and value
    // both empty.
    if (content.size() < 3 || content[1] != ' ') return false;
    char type = content[0];
    if (type != 'b' && type != 'i' && type != 's') return false;
    // escape leaves no raw tab in a key, so the first tab from index 2 on ends it.
    size_t tab = content.find('\t', 2);
    if (tab == std::string::npos) return false;
    key = unescape(content.substr(2, tab - 2));
    entry = SettingsStore::Entry{type, unescape(content.substr(tab + 1))};
    return true;
}

bool headerOf(const std::string& text, bool& checked, size_t& bodyStart) {
    for (const std::string& first : {header(), headerV1()}) {
        // Compared with its line break, so a version that only starts with the same digit, such as
        // 20, is not taken for 2.
        const std::string line = first + "\n";
        if (text.compare(0, line.size(), line) == 0) {
            checked = first == header();
            bodyStart = line.size();
            return true;
        }
    }
    return false;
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
    for (auto& [key, entry] : entries) {
        std::string content = std::string(1, entry.type) + " " + escape(key) + "\t" + escape(entry.value);
        body += content + "\t" + hex8(crc32(content)) + "\n";
    }
    std::ostringstream out;
    out << header() << "\n" << body << "end " << entries.size() << " " << crc32(body) << "\n";
    return out.str();
}

bool SettingsStore::parse(const std::string& text, std::map<std::string, Entry>& out) {
    bool checked = false;
    size_t bodyStart = 0;
    if (!headerOf(text, checked, bodyStart)) return false;
    // The line break found here ends the last entry line, or the header when there are no entries:
    // then endPos + 1 equals bodyStart, the body is empty and the trailer "end 0 0" matches it.
    // Escaped values hold no raw line break, so they can't imitate the trailer.
    size_t endPos = text.rfind("\nend ");
    if (endPos == std::string::npos || endPos + 1 < bodyStart) return false;
    std::string body = text.substr(bodyStart, endPos + 1 - bodyStart);
    unsigned long count = 0, crc = 0;
    std::istringstream trailer(text.substr(endPos + 5));
    if (!(trailer >> count >> crc)) return false;
    std::string rest;
    if (trailer >> rest) return false;
    if (crc != crc32(body)) return false;
    std::map<std::string, Entry> parsed;
    std::istringstream lines(body);
    std::string line;
    while (std::getline(lines, line)) {
        std::string key;
        Entry entry;
        if (!parseLine(line, checked, key, entry)) return false;
        parsed[key] = entry;
    }
    // Catches a repeated key too: 3 lines with 2 distinct keys leave 2 entries against a count of
    // 3. out is assigned only after this last check, so a rejected text leaves it untouched.
    if (parsed.size() != count) return false;
    out = std::move(parsed);
    return true;
}

size_t SettingsStore::salvage(const std::string& text, std::map<std::string, Entry>& out) {
    out.clear();
    bool checked = true;
    size_t bodyStart = 0;
    // A damaged header still leaves the checked lines readable.
    if (!headerOf(text, checked, bodyStart)) {
        // Lines without a valid checksum are then rejected, the damaged header line among them.
        checked = true;
        bodyStart = 0;
    }
    std::istringstream lines(text.substr(bodyStart));
    std::string line;
    while (std::getline(lines, line)) {
        std::string key;
        Entry entry;
        if (line.compare(0, 4, "end ") == 0) continue;
        if (parseLine(line, checked, key, entry)) out[key] = entry;
    }
    return out.size();
}

void SettingsStore::ensureLoaded() {
    std::string path = getFilePath();
    // The path is compared on each call, so a changed writable directory leads to a new load.
    // loaded_ is set before the read, so a failed read isn't tried again on every access.
    if (loaded_ && loadedFrom_ == path) return;
    entries_.clear();
    loaded_ = true;
    loadedFrom_ = path;
    damaged_ = false;
    std::string text;
    FileUtils::ReadResult read = FileUtils::readFileBounded(path, text, kMaxFileBytes);
    if (read == FileUtils::ReadResult::NOT_FOUND) return;  // first run: every key reads its default
    std::string aside = path + ".damaged";
    if (read != FileUtils::ReadResult::OK) {
        damaged_ = true;
        log("Settings file %s is %s; kept as %s, using defaults", path.c_str(),
            read == FileUtils::ReadResult::TOO_LARGE ? "too large" : "unreadable", aside.c_str());
        FileUtils::renameFile(path, aside);
        return;
    }
    if (parse(text, entries_)) return;
    // Whatever can still be read is kept: one bad byte costs one entry.
    damaged_ = true;
    size_t recovered = salvage(text, entries_);
    log("Settings file %s is damaged; kept as %s, %zu entries recovered", path.c_str(), aside.c_str(),
        recovered);
    // The damaged file has to move away before save writes to the same path, or the copy to be
    // kept would be replaced.
    FileUtils::renameFile(path, aside);
    if (recovered > 0) save();
}

// A failed write is only logged: entries_ keeps the change, and the next save writes it along with
// the rest.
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
    // A key stored with another type counts as absent here, though hasKey still reports it.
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

void SettingsStore::setBoolsForKeys(const std::vector<std::string>& keys, bool value) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    for (const std::string& key : keys) entries_[key] = Entry{'b', value ? "1" : "0"};
    save();
}

bool SettingsStore::wasDamaged() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    return damaged_;
}

void SettingsStore::removeKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    // Removing an absent key changes nothing, so the file isn't written.
    if (entries_.erase(key)) save();
}

}  // namespace eng
