#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/SettingsStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace eng;

namespace {

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kestrelgate-settings-XXXXXX";
        dir = mkdtemp(pattern);
        FileUtils::setWritablePath(dir);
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
    s.setStringForKey("NOTE", "line one\nback\\slash\ttab");
    s.reload();
    EXPECT_TRUE(s.getBoolForKey("GAME_TUTORIAL"));
    EXPECT_EQ(s.getIntegerForKey("ADS_TIME"), 20261222);
    EXPECT_EQ(s.getStringForKey("NOTE"), "line one\nback\\slash\ttab");
    EXPECT_EQ(s.getIntegerForKey("GAME_TUTORIAL", 7), 7);  // a key of another type reads the default
}

TEST_F(Settings, ATornWriteLeavesThePreviousContents) {
    SettingsStore& s = SettingsStore::getInstance();
    s.setBoolForKey("INIT_DB", false);
    s.setIntegerForKey("ADS_COUNT_REFILL", 2);
    // A crash while writing leaves a half-written file beside the real one.
    std::string full;
    ASSERT_TRUE(FileUtils::readFile(file(), full));
    std::ofstream(file() + ".tmp") << full.substr(0, full.size() / 2);
    s.reload();
    EXPECT_FALSE(s.getBoolForKey("INIT_DB", true));
    EXPECT_EQ(s.getIntegerForKey("ADS_COUNT_REFILL"), 2);
}

TEST_F(Settings, ADamagedFileIsSetAsideAndDefaultsApply) {
    SettingsStore& s = SettingsStore::getInstance();
    s.setBoolForKey("INIT_DB", false);
    std::string full;
    ASSERT_TRUE(FileUtils::readFile(file(), full));
    for (size_t cut : {full.size() - 3, full.size() / 2, size_t{5}}) {
        std::ofstream(file(), std::ios::trunc) << full.substr(0, cut);
        s.reload();
        EXPECT_TRUE(s.getBoolForKey("INIT_DB", true)) << "cut at " << cut;
        EXPECT_TRUE(std::filesystem::exists(file() + ".damaged"));
    }
    s.setBoolForKey("INIT_DB", false);  // and the store works on afterwards
    s.reload();
    EXPECT_FALSE(s.getBoolForKey("INIT_DB", true));
}

TEST(SettingsFormat, ParseRejectsAnythingButAWholeFile) {
    std::map<std::string, SettingsStore::Entry> entries{{"a", {'b', "1"}}, {"b c", {'s', "x=y"}}};
    std::string text = SettingsStore::serialize(entries);
    std::map<std::string, SettingsStore::Entry> back;
    ASSERT_TRUE(SettingsStore::parse(text, back));
    EXPECT_EQ(back.size(), 2u);
    EXPECT_EQ(back["b c"].value, "x=y");
    std::string flipped = text;
    flipped[flipped.find("x=y")] = 'z';
    EXPECT_FALSE(SettingsStore::parse(flipped, back));
    EXPECT_FALSE(SettingsStore::parse("", back));
}
