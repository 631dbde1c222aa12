/*
 * Exercises the settings store against real files: what survives a reload, what a torn or altered
 * file still yields, and how several writing processes get along. The store is one shared
 * instance, so each fixture test points it at a fresh temporary directory and uses reload() to
 * make it read the disk again. The usual path is to set values, change the bytes on disk if the
 * test calls for it, reload, and read back. The last test leaves the instance and the disk aside
 * and drives serialize and parse directly.
 */
#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <algorithm>

using namespace eng;

namespace {

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        // An array rather than a pointer to a literal, because mkdtemp writes the chosen name over
        // the X characters in place.
        char pattern[] = "/tmp/kestrelgate-settings-XXXXXX";
        dir = mkdtemp(pattern);
        FileUtils::setWritablePath(dir);
        // Must follow the path change: the instance outlives each test, and this drops whatever
        // the previous one left in memory.
        SettingsStore::getInstance().reload();
    }
    void TearDown() override {
        SettingsStore::getInstance().reload();
        std::filesystem::remove_all(dir);
    }
    std::string file() const { return SettingsStore::getInstance().getFilePath(); }
    std::string dir;
};

}  // namespace

TEST_F(Settings, ValuesPersistAcrossReloadsWithTheirTypes) {
    SettingsStore& s = SettingsStore::getInstance();
    EXPECT_TRUE(s.getBoolForKey("Setting_Music", true));  // absent: the default
    s.setBoolForKey("GAME_TUTORIAL", true);
    s.setIntegerForKey("ADS_TIME", 20261222);
    // Newline, tab and backslash matter here because the file itself is made of lines with
    // tab-separated fields.
    s.setStringForKey("NOTE", "line one\nback\\slash\ttab");
    s.reload();
    EXPECT_TRUE(s.getBoolForKey("GAME_TUTORIAL"));
    EXPECT_EQ(s.getIntegerForKey("ADS_TIME"), 20261222);
    EXPECT_EQ(s.getStringForKey("NOTE"), "line one\nback\\slash\ttab");
    EXPECT_EQ(s.getIntegerForKey("GAME_TUTORIAL", 7), 7);  // a key of another type reads the default
}

TEST_F(Settings, ATornWriteLeavesThePreviousContents) {
    SettingsStore& s = SettingsStore::getInstance();
    // Stored as false and later read with a default of true, so a lost entry cannot pass for a
    // kept one.
    s.setBoolForKey("INIT_DB", false);
    s.setIntegerForKey("ADS_COUNT_REFILL", 2);
    // A crash while writing leaves a half-written file beside the real one.
    std::string full;
    ASSERT_TRUE(FileUtils::readFile(file(), full));
    // The unnamed stream is destroyed at the end of the statement, so the half file is flushed and
    // closed before the reload.
    std::ofstream(file() + ".tmp") << full.substr(0, full.size() / 2);
    s.reload();
    EXPECT_FALSE(s.getBoolForKey("INIT_DB", true));
    EXPECT_EQ(s.getIntegerForKey("ADS_COUNT_REFILL"), 2);
}

TEST_F(Settings, ADamagedFileIsSetAsideAndEveryIntactEntryIsKept) {
    SettingsStore& s = SettingsStore::getInstance();
    s.setBoolForKey("GAME_TUTORIAL", true);
    s.setBoolForKey("INIT_DB", false);
    s.setBoolForKey("MAIN_TUTORIAL", true);
    // Sorts after the other keys and so is written last; the case that cuts the file inside this
    // entry relies on that to leave the other three whole.
    s.setIntegerForKey("ZZ_LAST", 7);
    std::string full;
    ASSERT_TRUE(FileUtils::readFile(file(), full));
    // Flips the lowest bit of one byte in a copy, keeping the length: '0' (0x30) becomes '1'
    // (0x31), still a plausible value.
    auto flipAt = [&](const std::string& text, size_t at) {
        std::string copy = text;
        copy[at] = static_cast<char>(copy[at] ^ 0x01);
        return copy;
    };
    size_t initDb = full.find("INIT_DB");
    size_t flag = full.find('\t', initDb) + 1;  // the value "0"
    // An empty lost list means all four entries survive, though the file still counts as damaged.
    // The oversized case loses all of them even though its first part is untouched.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lost;  // entries that must read their default
    } cases[] = {
        {"one byte of a key", flipAt(full, initDb + 2), {"INIT_DB"}},
        {"one byte of a value", flipAt(full, flag), {"INIT_DB"}},
        {"the header", flipAt(full, 3), {}},
        {"the trailer", flipAt(full, full.size() - 3), {}},
        {"cut inside the last entry", full.substr(0, full.find("ZZ_LAST") + 3), {"ZZ_LAST"}},
        {"cut before any entry",
         full.substr(0, 10),
         {"GAME_TUTORIAL", "INIT_DB", "MAIN_TUTORIAL", "ZZ_LAST"}},
        {"oversized",
         full + std::string(2 << 20, 'x'),
         {"GAME_TUTORIAL", "INIT_DB", "MAIN_TUTORIAL", "ZZ_LAST"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the copy set aside by the previous case, so the one read below must come from
        // this reload.
        std::filesystem::remove(file() + ".damaged");
        std::ofstream(file(), std::ios::trunc | std::ios::binary) << c.bytes;
        s.reload();
        auto lost = [&](const std::string& key) {
            return std::find(c.lost.begin(), c.lost.end(), key) != c.lost.end();
        };
        // A flipped bit in "0" reads "1": only a checked line may count.
        EXPECT_EQ(s.hasKey("INIT_DB"), !lost("INIT_DB"));
        if (!lost("INIT_DB")) {
            EXPECT_FALSE(s.getBoolForKey("INIT_DB", true));
        }
        // The stored value is true and the default false, so the result says directly whether the
        // entry survived.
        EXPECT_EQ(s.getBoolForKey("GAME_TUTORIAL", false), !lost("GAME_TUTORIAL"));
        EXPECT_EQ(s.getBoolForKey("MAIN_TUTORIAL", false), !lost("MAIN_TUTORIAL"));
        EXPECT_EQ(s.getIntegerForKey("ZZ_LAST", 0), lost("ZZ_LAST") ? 0 : 7);
        EXPECT_TRUE(s.wasDamaged());
        std::string aside;
        ASSERT_TRUE(FileUtils::readFile(file() + ".damaged", aside));
        EXPECT_EQ(aside, c.bytes);  // kept as it was found
    }
    // What was recovered is written back whole: the next read is clean.
    s.reload();
    EXPECT_FALSE(s.wasDamaged());
    // The last case lost every entry, so this also shows that the store accepts and saves new
    // values after a recovery.
    s.setBoolForKey("INIT_DB", false);
    s.reload();
    EXPECT_FALSE(s.getBoolForKey("INIT_DB", true));
}

TEST_F(Settings, AnyBytesRoundTripInKeysAndValues) {
    SettingsStore& s = SettingsStore::getInstance();
    // The string with the nul gives its length of 8, since construction from a plain literal would
    // stop after "nul". The backslash sequences spelled out as text must come back as text, not as
    // the characters they would stand for.
    const std::string nasty[] = {
        "A\tB",
        "line\nbreak\r\n",
        std::string("nul\0byte", 8),
        "back\\slash \\t \\n \\x41 \\",
        "\x01\x1f\x7f\xff\xfe",
        "caf\xc3\xa9 \xe2\x9c\x93",
        " lead and trail ",
        "",
    };
    for (size_t i = 0; i < sizeof nasty / sizeof nasty[0]; ++i) {
        // The empty string is tried only as a value, not as a key.
        if (!nasty[i].empty()) s.setIntegerForKey(nasty[i], static_cast<int>(i));
        s.setStringForKey("value" + std::to_string(i), nasty[i]);
    }
    s.reload();
    for (size_t i = 0; i < sizeof nasty / sizeof nasty[0]; ++i) {
        SCOPED_TRACE(i);
        if (!nasty[i].empty()) {
            EXPECT_EQ(s.getIntegerForKey(nasty[i], -1), static_cast<int>(i));
        }
        // The default "?" tells a stored empty string from a missing entry.
        EXPECT_EQ(s.getStringForKey("value" + std::to_string(i), "?"), nasty[i]);
    }
    EXPECT_FALSE(s.wasDamaged());
}

TEST_F(Settings, WritersInSeveralProcessesNeverShareATemporaryFile) {
    // Each child writes many times; a shared temporary name makes some of
    // the renames fail (or one child's text land under another's).
    const int kChildren = 3;
    std::vector<pid_t> children;
    for (int c = 0; c < kChildren; ++c) {
        // The children inherit the directory set up by the fixture, so all three save to the same
        // file.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int failures = 0;
            Log::addListener([&failures](const std::string& line) {
                if (line.find("could not be saved") != std::string::npos) ++failures;
            });
            Log::setEchoToStderr(false);
            SettingsStore& s = SettingsStore::getInstance();
            for (int i = 0; i < 150; ++i) s.setIntegerForKey("child" + std::to_string(c), i);
            // Ends the child here, so it neither returns into the test runner nor runs exit
            // handlers copied from the parent. The exit status carries the verdict.
            std::_Exit(failures > 0 ? 1 : 0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit status, so both conditions are needed.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The children overwrite each other's file, so which values won is left open; only the file's
    // wholeness is checked.
    SettingsStore::getInstance().reload();
    EXPECT_FALSE(SettingsStore::getInstance().wasDamaged());
}

TEST(SettingsFormat, ParseRejectsAnythingButAWholeFile) {
    std::map<std::string, SettingsStore::Entry> entries{{"a", {'b', "1"}}, {"b c", {'s', "x=y"}}};
    std::string text = SettingsStore::serialize(entries);
    std::map<std::string, SettingsStore::Entry> back;
    ASSERT_TRUE(SettingsStore::parse(text, back));
    EXPECT_EQ(back.size(), 2u);
    EXPECT_EQ(back["b c"].value, "x=y");
    std::string flipped = text;
    // The length and layout stay the same, so only a check on the content can notice this change.
    flipped[flipped.find("x=y")] = 'z';
    EXPECT_FALSE(SettingsStore::parse(flipped, back));
    EXPECT_FALSE(SettingsStore::parse("", back));
}
