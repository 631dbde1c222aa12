/*
 * Gives each database test an empty temporary directory, a new manager and a record of the log.
 * SetUp points the writable path at the directory and drops any earlier manager; db() then fetches
 * one on demand and hands it a factory that copies fixture_. The query helpers go through db() as
 * well, so they read on the manager's own connection. An edit to fixture_ reaches the manager only
 * when the factory is next called, so a test makes it before a rebuild. TearDown ends the manager
 * before it deletes the directory.
 */
#pragma once

// Shared by the database tests: a fresh writable directory and a fresh
// DatabaseManager for every test, the log lines it produced, a few query
// helpers, and a small stand-in for the seed data.
#include <gtest/gtest.h>

#include "db/DatabaseManager.h"
#include "support/QueryHelpers.h"
#include "db/QueryManager.h"
#include "db/Statement.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Insert texts for a tiny game: a few rows in the tables the repair looks at,
// two talk chunks, and a starting save. Tests change single texts to make a
// statement fail or to drop a row from a "new build".
class FixtureInsert : public QueryManager {
public:
    // Keyed by the global table constants. A missing key reads as an empty string through get(),
    // so erasing an entry gives the same result as blanking it.
    std::map<int, std::string> texts;
    std::vector<std::string> talkChunks;

    // The rows refer to each other by id, so a changed id has to be followed through. Quest 0
    // names dungeon 12 and stage 1, stage 1 names dungeon 12 again, and the inventory uses cards
    // 1000, 1001 and 2000 from TB_CARD.
    FixtureInsert() {
        // The leading :: is needed because inside this class TB_CARD names a member function, not
        // the table constant.
        texts[::TB_CARD] =
            "insert into TB_CARD(ID, NAME, PATH_IMG, TYPE, USING_CLASS, TAKE) values "
            "(1000, 'War-hammer ', 'gear/war_hammer.png', 1, 1, 1),(1001, 'Wood-club', 'gear/wood_club.png', "
            "1, 1, 1),"
            "(2000, 'Smash', 'skill/smash.png', 2, 1, 1)";
        texts[::TB_CHARACTER_BASE] =
            "insert into TB_CHARACTER_BASE(ID, NAME, ATK, MGC, HP, DEF, MRG, SPD, GOLD_TIER, TYPE, PATH_IMG) "
            "values "
            "(0, 'Babarian', 5, 0, 30, 0, 0, 3, 0, 1, 'character/baba/'),"
            "(1, 'Assasin', 4, 0, 20, 0, 0, 8, 0, 2, 'character/assa/')";
        texts[::TB_GEAR] =
            "insert into TB_GEAR(ID, NAME, STAT, TYPE, TIER, USABLE, PATH, TAKE, ZORDER, ERASE_DEFAULT) "
            "values "
            "(0, 'Helm', 1, 0, 5, 1, 'baba1', 1, 0, 0),(1, 'Pauldron', 1, 1, 5, 1, 'baba1', 1, 0, 0)";
        texts[::TB_GEAR_PASSIVE_STAT] =
            "insert into TB_GEAR_PASSIVE_STAT(ID, TIER, SELECTOR, STAT_MIN, STAT_MAX) values (0, 5, 1, 1, 5)";
        texts[::TB_GEAR_PASSIVE_PASS] =
            "insert into TB_GEAR_PASSIVE_PASS(ID, NAME, TARGET_ID, TURN, GEAR_ID) values (0, 'DIGG KIT', 1, "
            "5, 1)";
        texts[::TB_GEAR_ACTIVE] =
            "insert into TB_GEAR_ACTIVE(ID, NAME, STAT, TURN, TYPE, GEAR_ID) values (0, 'Shake', 0, 15, 0, "
            "1)";
        texts[::TB_GEARPACK] = "insert into TB_GEARPACK(ID) values (0),(1)";
        texts[::TB_CARDPACK] = "insert into TB_CARDPACK(ID, TYPE) values (5000, 0),(5001, 1)";
        texts[::TB_DUNGEON] =
            "insert into TB_DUNGEON(ID, NAME, PATH_IMG, POS_X, POS_Y, HIDDEN, FIELD_ID) values "
            "(12, 'Moreno Cave', 'dungeon/cave/', 100, 400, 0, 0)";
        texts[::TB_STAGE] =
            "insert into TB_STAGE(ID, NAME, FLOOR, BOSS_ID, BOSS_LEVEL, CARDPACK_ID, TYPE_ID, DUNGEON_ID) "
            "values "
            "(0, 'Moreno Cave 1', 3, NULL, 0, 5004, 0, 12),(1, 'Moreno Cave 2', 3, NULL, 0, 5004, 0, 12)";
        // The doubled quote is SQL's escape, so the stored summary reads It's late. Quest 1 has
        // PREV_ID 0 and so follows quest 0, whose own PREV_ID is NULL.
        texts[::TB_QUEST] =
            "insert into TB_QUEST(ID, TITLE, SUMMARY, QUEST_IMG, PREV_ID, GOLD, DUNGEON_ID, STAGE_ID, TYPE, "
            "PACKAGE_ID) "
            "values (0, 'Find missing children!', 'It''s late.', NULL, NULL, 100, 12, 1, 0, 0),"
            "(1, 'Second', 'Go on.', NULL, 0, 100, 12, 1, 0, 0)";
        texts[::TB_INFINITY_REWARD_PACKAGE] = "insert into TB_INFINITY_REWARD_PACKAGE(FLOOR) values (1),(2)";
        texts[::TB_DAILY_DUNGEON] =
            "insert into TB_DAILY_DUNGEON(ID, TITLE, SUMMARY, PATH, DUNGEON_ID, DAY) values "
            "(0, 'GOLEM', 'Hard.', 'daily_dungeon/golem/', 12, 0)";
        texts[::TB_TALK_PACKAGE] = "insert into TB_TALK_PACKAGE(ID) values (0)";
        talkChunks = {
            "insert into TB_TALK(ID, TALK, CHARACTER_ID, SEL_POSITION, BACKGROUND, SEL_FACE, PACKAGE_ID, "
            "TIMING) "
            "values (0, 'Did you find her?', 0, 0, 'talk/bg_pub.png', 3, 0, 0)",
            "insert into TB_TALK(ID, TALK, CHARACTER_ID, SEL_POSITION, BACKGROUND, SEL_FACE, PACKAGE_ID, "
            "TIMING) "
            "values (1, 'Not yet.', 1, 1, 'talk/bg_pub.png', 0, 0, 0)",
        };
        // The starting save.
        texts[::TB_CHARACTER_PLAYABLE] =
            "insert into TB_CHARACTER_PLAYABLE(ID, BASE_ID, ACCOUNT_ID) values (0, 0, 'guest'),(1, 1, "
            "'guest')";
        // Gear 0 is worn by playable character 0; the NULL leaves gear 1 unworn.
        texts[::TB_GEAR_INVENTORY] =
            "insert into TB_GEAR_INVENTORY(ID, GEAR_ID, EQUIP_CHARACTER, ACCOUNT_ID) values "
            "(0, 0, 0, 'guest'),(1, 1, NULL, 'guest')";
        texts[::TB_INVENTORY] =
            "insert into TB_INVENTORY(ID, COUNT, LEVEL, ACCOUNT_ID, CARD_ID) values "
            "(0, 1, 1, 'guest', 1000),(1, 1, 1, 'guest', 1001),(2, 5, 1, 'guest', 2000)";
        texts[::TB_QUEST_SLOT] =
            "insert into TB_QUEST_SLOT(ID, QUEST_ID, RELOAD_TIME, SLOT_TYPE, ACCOUNT_ID) values "
            "(0, 0, 0, 0, 'guest'),(1, NULL, 0, 1, 'guest')";
        texts[::TB_DAILY_SLOT] =
            "insert into TB_DAILY_SLOT(ID, DUNGEON_ID, YEAR, MONTH, DAY) values (0, NULL, 0, 0, 0)";
        texts[::TB_SHOP] =
            "insert into TB_SHOP(ID, RELOAD_TIME_CARD, RELOAD_TIME_GEAR, ACCOUNT_ID) values (0, 0, 0, "
            "'guest')";
        texts[::TB_SHOP_CARD_SLOT] =
            "insert into TB_SHOP_CARD_SLOT(ID, CARD_ID, QUANTITY, COST, SHOP_ID) values "
            "(0, NULL, 0, 0, 0),(1, NULL, 0, 0, 0),(2, NULL, 0, 0, 0)";
    }

    // With the two chunks above, 0 and 1 return a text while 2 and -1 return an empty string. The
    // negative test is needed because -1 would pass the size test and then be cast to a huge
    // index.
    std::string TB_TALK(int chunk) override {
        if (chunk < 0 || chunk >= static_cast<int>(talkChunks.size())) return "";
        return talkChunks[static_cast<size_t>(chunk)];
    }
#define KG_FIXTURE_TABLE_PLAIN(name) \
    std::string name() override {    \
        return get(::name);          \
    }
// Empty because the chunked override takes a chunk number and is written by hand above.
#define KG_FIXTURE_TABLE_CHUNKED(name)
// Pastes the form onto the macro name to pick one of the two macros above, so a table entry must
// carry PLAIN or CHUNKED. The seed argument is ignored here.
#define KG_FIXTURE_TABLE(name, form, seed) KG_FIXTURE_TABLE_##form(name)
    KG_TABLES(KG_FIXTURE_TABLE)
#undef KG_FIXTURE_TABLE
#undef KG_FIXTURE_TABLE_PLAIN
#undef KG_FIXTURE_TABLE_CHUNKED

private:
    // Uses find() because operator[] would add an empty entry and cannot be called on a const map.
    std::string get(int table) const {
        auto it = texts.find(table);
        return it == texts.end() ? std::string() : it->second;
    }
};

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so this must be a writable array. The
        // returned pointer points into it, hence the copy into dir_.
        char pattern[] = "/tmp/kg_db_test_XXXXXX";
        char* made = mkdtemp(pattern);
        // A fatal failure here skips the test body, but GoogleTest still calls TearDown, which
        // then uses the initial values of listener_ and echo_.
        ASSERT_NE(made, nullptr);
        dir_ = std::string(made) + "/";
        eng::FileUtils::setWritablePath(dir_);
        DatabaseManager::destroyInstance();
        echo_ = eng::Log::isEchoToStderr();
        eng::Log::setEchoToStderr(false);
        // The callback holds this, so it has to be removed before the fixture object is gone.
        listener_ = eng::Log::addListener([this](const std::string& line) { lines_.push_back(line); });
    }

    // The manager goes first, so that anything it logs while ending still reaches lines_ and its
    // file is not deleted while in use.
    void TearDown() override {
        DatabaseManager::destroyInstance();
        eng::Log::removeListener(listener_);
        eng::Log::setEchoToStderr(echo_);
        // With an error_code, remove_all reports a failure through ec instead of throwing, so a
        // failed clean-up does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The manager on a fresh file, with the fixture as its seed data.
    DatabaseManager* db() {
        DatabaseManager* manager = DatabaseManager::getInstance();
        // Installs the factory once per manager. The lambda copies fixture_ when it is called, not
        // when it is installed, and it holds this, so the manager must not outlive the test.
        if (useFixtureSeed_ && !fixtureInstalled_) {
            manager->setInsertBuilderFactory([this] { return std::make_unique<FixtureInsert>(fixture_); });
            fixtureInstalled_ = true;
        }
        return manager;
    }

    // Ends the manager as the end of the process would; the next db() call
    // opens the file again.
    void restartManager() {
        DatabaseManager::destroyInstance();
        // Without this reset db() would take the next manager for one that already has the
        // factory. The files in dir_ stay, which is what makes this a restart and not a first
        // launch.
        fixtureInstalled_ = false;
    }

    // A first launch: fresh account, user tables, dictionary, repair.
    void firstLaunch() {
        db()->migrationAccount();
        // A failed ASSERT leaves only this helper; the caller goes on unless it checks for a fatal
        // failure.
        ASSERT_TRUE(db()->resetUserTables());
        ASSERT_TRUE(db()->rebuildDictionaryAndCheck());
    }

    int queryInt(const std::string& sql) { return testdb::queryInt(db()->getConnection(), sql); }
    std::string queryText(const std::string& sql) { return testdb::queryText(db()->getConnection(), sql); }
    // Every row of the query as "a|b|c" lines, NULL shown as "NULL".
    std::vector<std::string> rows(const std::string& sql) {
        return testdb::queryRows(db()->getConnection(), sql);
    }
    bool tableExists(const std::string& name) { return testdb::tableExists(db()->getConnection(), name); }

    // Compares whole lines, as countLogged does; loggedContaining is the one that accepts a part
    // of a line.
    bool logged(const std::string& line) const {
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }
    int countLogged(const std::string& line) const {
        return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
    }
    bool loggedContaining(const std::string& part) const {
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    std::string path(const std::string& name) const { return dir_ + name; }

    FixtureInsert fixture_;       // read at every rebuild
    // Set it before the first db() call. Once the factory is installed, a change has no effect
    // until restartManager().
    bool useFixtureSeed_ = true;  // false: the game's own seed data
    std::vector<std::string> lines_;
    std::string dir_;

private:
    int listener_ = 0;
    bool echo_ = true;
    bool fixtureInstalled_ = false;
};
