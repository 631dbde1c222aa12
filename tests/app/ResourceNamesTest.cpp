// Every resource the game can ask for must be produced by the resource
// generator: the fixed names of every screen, the names built from word
// lists and the names composed from every dictionary row.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <string>

#include "db/QueryCreate.h"
#include "db/Table.h"
#include "support/ResourceNames.h"

#include "db/QueryInsert.h"

namespace {

// Set by the build; the paths given to head() are relative to it.
const std::string kResDir = KG_TEST_RES_DIR;

// Puts each name on a line of its own, indented, for the failure messages.
std::string joinLines(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) {
        out += "  " + n + "\n";
    }
    return out;
}

// Returns exactly n bytes or an empty string. A read that comes up short sets the stream's fail
// state, so a missing file and a 5-byte file asked for 8 bytes both give "", which matches no
// signature below.
std::string head(const std::string& path, size_t n) {
    std::ifstream in(kResDir + "/" + path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    return in ? bytes : std::string();
}

// A private in-memory database, gone when the object is. It owns the connection, so copying is
// forbidden: two copies would close the same handle twice.
class Dictionary {
public:
    Dictionary() { sqlite3_open(":memory:", &db); }
    ~Dictionary() { sqlite3_close(db); }
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;
    // Runs one or more statements. A failure marks the test as failed but lets it go on, so one
    // run can report several bad queries. Empty text is skipped.
    void run(const std::string& sql) {
        char* err = nullptr;
        if (!sql.empty() && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            ADD_FAILURE() << (err ? err : "?") << " in: " << sql.substr(0, 120);
            // SQLite allocates the message, so it has to be released with its own function.
            sqlite3_free(err);
        }
    }
    sqlite3* get() const { return db; }

private:
    sqlite3* db = nullptr;
};

}  // namespace

TEST(ResourceNamesTest, EveryScreensFixedNamesAreGenerated) {
    auto screens = ResourceNames::readLiteral(KG_SOURCE_DIR "/tests/data/resource_names.txt");
    // Without this check an unread list would leave the loop below with nothing to do, and the
    // test would pass.
    ASSERT_GT(screens.size(), 10u) << "tests/data/resource_names.txt not read";
    for (const auto& [screen, list] : screens) {
        // Checked screen by screen, so that a failure names the screen that asks for the picture.
        auto missing = ResourceNames::missing({list.begin(), list.end()}, kResDir);
        EXPECT_TRUE(missing.empty()) << "screen '" << screen << "' loads names the generator did not write:\n"
                                     << joinLines(missing);
    }
}

TEST(ResourceNamesTest, NamesBuiltFromWordListsAreGenerated) {
    auto missing = ResourceNames::missing(ResourceNames::fromWordLists(), kResDir);
    EXPECT_TRUE(missing.empty()) << "not generated:\n" << joinLines(missing);
}

TEST(ResourceNamesTest, NamesComposedFromEveryDictionaryRowAreGenerated) {
    Dictionary db;
    QueryCreate create;
    QueryInsert insert;
    // All tables are made before the first row goes in, so no insert depends on the order of the
    // table numbers.
    for (int t = kFirstDictionaryTable; t <= kLastDictionaryTable; ++t) {
        db.run(create.getQuery(static_cast<TABLE>(t), 0));
    }
    for (int t = kFirstDictionaryTable; t <= kLastDictionaryTable; ++t) {
        if (t == TB_TALK) {
            // The talk rows come in 13 pieces, numbered 0 to 12, while the other tables are filled
            // by piece 0 alone. If a piece is added, this bound must grow or its rows go
            // unchecked.
            for (int chunk = 0; chunk < 13; ++chunk) {
                db.run(insert.getQuery(TB_TALK, chunk));
            }
        } else {
            db.run(insert.getQuery(static_cast<TABLE>(t), 0));
        }
    }
    auto names = ResourceNames::fromDictionary(db.get());
    // Guards against an empty result, for which nothing would be missing either.
    EXPECT_GT(names.size(), 300u);
    auto missing = ResourceNames::missing(names, kResDir);
    EXPECT_TRUE(missing.empty()) << missing.size() << " names from dictionary rows not generated:\n"
                                 << joinLines(missing);
}

// The composition itself, on a few rows whose names are known.
TEST(ResourceNamesTest, ComposesNamesTheWayTheGameDoes) {
    Dictionary db;
    QueryCreate create;
    // Some of these tables, such as TB_FIELDMAP and TB_DAILY_DUNGEON, get no rows below and stay
    // empty.
    for (TABLE t : {TB_CARD, TB_GEAR, TB_CHARACTER_BASE, TB_TALK, TB_DUNGEON, TB_STAGE, TB_STAGE_TYPE,
                    TB_QUEST, TB_CARDPACK, TB_GEARPACK, TB_FIELDMAP, TB_DAILY_DUNGEON}) {
        db.run(create.getQuery(t, 0));
    }
    db.run("insert into TB_CARD values (3001, 'Torch', 'tool/torch.png', 3, 1023, 1)");
    // The text 'assa1' becomes a folder: the expected names include suit/shoulder/assa1/slot.png
    // and equip.png.
    db.run("insert into TB_GEAR values (27, 'Leather Hood', 0, 1, 5, 2, 'assa1', 1, 2, 1)");
    // The last column is the folder that picture names are added to, so row 0 gives
    // character/baba/0.png. The player row 6914 holds 'chchch', which is no folder and must not
    // turn into chchch0.png.
    db.run(
        "insert into TB_CHARACTER_BASE values (0, 'Babarian', 5, 0, 30, 0, 0, 3, 0, 1, 'character/baba/'),"
        "(11, 'Village Chief', 2, 0, 15, 0, 0, 3, 0, 32, 'character/npc2/'),"
        "(6914, 'Player', 1, 1, 1, 1, 1, 1, 0, 0, 'chchch'), (6974, 'Master L', 1, 1, 1, 1, 1, 1, 0, 0, '')");
    // The third column is the speaker and the sixth the face. Row 1 has speaker 11 and face 3, so
    // it gives character/npc2/3.png. Row 2 is the player with face 2, which becomes
    // character/baba/2.png. Row 4 has face -1 and gives no portrait. Row 5 names speaker 22, who
    // has no character row, so even its background is left out.
    db.run(
        "insert into TB_TALK values (1, 'a', 11, 0, 'talk/bg_pub.png', 3, 0, 0),"
        "(2, 'b', 6914, 0, 'talk/bg_town.png', 2, 0, 0), (3, 'c', 6974, 1, 'bg_dungeon.png', 0, 0, 0),"
        "(4, 'd', 11, 0, 'talk/bg_pub.png', -1, 0, 0), (5, 'e', 22, 0, 'talk/bg_wagon.png', 0, 0, 0)");
    db.run("insert into TB_DUNGEON values (12, 'Moreno Cave', 'dungeon/cave_moreno/', 671, 776, 0, 0)");
    // The last column ties both stages to dungeon 12. Two stages give the pictures 0.png and 1.png
    // in the dungeon's folder, and no 2.png.
    db.run(
        "insert into TB_STAGE values (0, 'Moreno Cave 1', 3, NULL, 0, 5004, 0, 12),"
        "(1, 'Moreno Cave 2', 3, NULL, 0, 5004, 0, 12)");
    db.run("insert into TB_STAGE_TYPE values (0, 'cave', 'dungeon/type/cave/')");
    // The ninth column differs between the rows (1, 2 and 0), and so do the names expected: the
    // npc4 row gives quest_mini.png, the goblin1 row wanted.png and quest_panel.png. The third row
    // holds a whole picture name instead of a folder.
    db.run(
        "insert into TB_QUEST values (1000, 't', 's', 'character/npc4/', 19721121, 50, 20, 1004, 1, 1000),"
        "(10000, 't', 's', 'character/goblin1/', 19721121, 30, 16, 64, 2, NULL),"
        "(0, 't', 's', 'character/npc2/3.png', 19721121, 100, 12, 4, 0, 0)");
    db.run("insert into TB_CARDPACK values (5004, 4), (5003, 3)");
    // These rows are expected as gear_1.png and gear_5.png, so the number in the picture's name is
    // not the row's own value.
    db.run("insert into TB_GEARPACK values (0), (2)");
    auto names = ResourceNames::fromDictionary(db.get());

    // Further names in the result do not fail this list; the names that must not be made are
    // listed separately below.
    const char* expected[] = {"tool/torch.png",
                              "tool/panel.png",
                              "tool/slot.png",
                              "tool/detail.png",
                              "suit/shoulder/assa1/slot.png",
                              "suit/shoulder/assa1/equip.png",
                              "suit/ui/panel_slot_5.png",
                              "suit/ui/panel_cardtype_5.png",
                              "suit/ui/panel_detail_5.png",
                              "character/baba/0.png",
                              "character/baba/default.png",
                              "character/baba/thumbnail.png",
                              "character/baba/stun.png",
                              "character/npc2/0.png",
                              "character/npc2/3.png",  // speaker folder + face
                              "character/baba/2.png",  // the player's line shows the adventurer's face
                              "talk/bg_pub.png",
                              "talk/bg_town.png",
                              "bg_dungeon.png",
                              "dungeon/cave_moreno/default.png",
                              "dungeon/cave_moreno/top.png",
                              "dungeon/cave_moreno/0.png",
                              "dungeon/cave_moreno/1.png",
                              "dungeon/cave_moreno/daily.png",
                              "dungeon/type/cave/bg.png",
                              "dungeon/type/cave/ui_bg.png",
                              "dungeon/type/cave/stage_clear.png",
                              "character/npc4/quest_mini.png",
                              "character/npc4/0.png",
                              "character/goblin1/wanted.png",
                              "character/goblin1/quest_panel.png",
                              "cardpack/reward.png",
                              "cardpack/gear_1.png",
                              "cardpack/gear_5.png"};
    for (const char* name : expected) {
        EXPECT_TRUE(names.count(name)) << name;
    }
    const char* absent[] = {"character/npc2/default.png",  // townspeople wear no default clothes
                            "character/npc2/-1.png",       // a negative face shows no portrait
                            "chchch0.png",
                            "0.png",
                            "2.png",                      // the player row and the narrator have no folder
                            "talk/bg_wagon.png",          // a line whose speaker has no row is never shown
                            "dungeon/cave_moreno/2.png",  // only two stages
                            ""};                          // pack type 3 has no picture
    for (const char* name : absent) {
        EXPECT_FALSE(names.count(name)) << name;
    }
}

TEST(ResourceNamesTest, ManifestListsEveryPictureAsAPngFile) {
    // The manifest holds one file name per line, relative to the resource directory.
    std::ifstream in(kResDir + "/manifest.txt");
    ASSERT_TRUE(in) << "no manifest.txt in " << kResDir;
    std::string name;
    size_t count = 0;
    std::vector<std::string> bad;
    while (std::getline(in, name)) {
        ++count;
        // The eight bytes that open every PNG file. A listed file that is missing or too short
        // gives an empty string and is reported as well.
        if (head(name, 8) != "\x89PNG\r\n\x1a\n") {
            bad.push_back(name);
        }
    }
    // An empty manifest has no bad entries, so the number of lines is checked too.
    EXPECT_GT(count, 1000u);
    EXPECT_TRUE(bad.empty()) << "not PNG files:\n" << joinLines(bad);
}

// SDL_mixer and SDL_ttf decide by content: sounds and music must be RIFF
// WAV data (also under ".mp3" names), fonts TrueType or OpenType.
TEST(ResourceNamesTest, SoundsAndFontsCarryFormatsTheLoadersRead) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kResDir)) {
        std::string rel = std::filesystem::relative(entry.path(), kResDir).string();
        // True when the path begins with the folder name and its slash. The entry for the folder
        // itself, "sound", has no slash and is passed over.
        if (rel.rfind("sound/", 0) == 0 || rel.rfind("bgm/", 0) == 0) {
            std::string h = head(rel, 12);
            // Bytes 0 to 3 and 8 to 11 are compared; the four between them hold a length that
            // differs from file to file. The size is tested first because substr(8, 4) throws on
            // the empty string that a short file gives.
            EXPECT_TRUE(h.size() == 12 && h.substr(0, 4) == "RIFF" && h.substr(8, 4) == "WAVE") << rel;
        } else if (rel.rfind("fonts/", 0) == 0) {
            std::string h = head(rel, 4);
            // The length 4 is needed: the bytes start with a zero, so a plain literal would make
            // an empty string, and that would equal the result for an unreadable file.
            EXPECT_TRUE(h == std::string("\0\1\0\0", 4) || h == "OTTO") << rel;
        }
    }
}
