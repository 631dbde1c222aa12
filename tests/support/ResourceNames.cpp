/*
 * Collects the resource names the game can ask for and finds those that are not files on disk. The
 * names come from three independent sources: a text file grouped by screen, fixed word lists, and
 * rows of an open dictionary database, whose columns are joined with fixed file names. The two
 * generated sources return sets, so a name reached from many rows counts once. Such a set can go
 * straight to the last function, which looks each name up under a resource folder. Nothing is kept
 * between calls.
 */
#include "support/ResourceNames.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sqlite3.h>

namespace {

// Runs a query and hands every row to the callback as texts (NULL as "").
void eachRow(sqlite3* db, const std::string& sql,
             const std::function<void(const std::vector<std::string>&)>& f) {
    sqlite3_stmt* stmt = nullptr;
    // A query that cannot be prepared, say for a table the database lacks, hands over no rows and
    // raises no error. SQLite leaves the statement null then, so there is nothing to finalize.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        return;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            // SQLite owns this text and may free it at the next step, so it is copied into a
            // string at once.
            const unsigned char* t = sqlite3_column_text(stmt, i);
            row.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        }
        f(row);
    }
    sqlite3_finalize(stmt);
}

// Names are joined by plain concatenation, so only a path that ends in a slash can take a file
// name behind it; an empty path is no folder.
bool isFolder(const std::string& path) {
    return !path.empty() && path.back() == '/';
}

}  // namespace

std::map<std::string, std::vector<std::string>> ResourceNames::readLiteral(const std::string& path) {
    std::map<std::string, std::vector<std::string>> screens;
    std::ifstream in(path);
    std::string line, screen = "?";
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            screen = line.substr(1, line.size() - 2);
            continue;
        }
        // The list is created by its first name, so a heading with no names under it leaves no
        // entry, and a heading that comes twice adds to the same list. Names before the first
        // heading land under "?".
        screens[screen].push_back(line);
    }
    return screens;
}

std::set<std::string> ResourceNames::fromWordLists() {
    std::set<std::string> names;
    // card faces: icons come from the card type's icon folder
    const char* iconFolders[] = {"card/gear/", "card/skill/", "card/tool/", "card/food/"};
    const char* icons[] = {
        "atk.png",      "mgc.png",          "def.png",          "mrg.png",        "heal.png",
        "hp.png",       "hp_decrease.png",  "hp_max.png",       "monster.png",    "throw.png",
        "healing.png",  "break_weapon.png", "break_shield.png", "stun.png",       "poison.png",
        "bleeding.png", "effect_atk.png",   "effect_def.png",   "effect_mgc.png", "effect_mrg.png",
        "arrow.png",    "rock.png",         "web.png",          "chest.png",      "cup.png"};
    for (const char* folder : iconFolders) {
        for (const char* icon : icons) {
            names.insert(std::string(folder) + icon);
        }
    }
    // the tutorial's town guide portraits
    names.insert("character/npc52/0.png");
    names.insert("character/npc1/4.png");
    return names;
}

std::set<std::string> ResourceNames::fromDictionary(sqlite3* db) {
    std::set<std::string> names;
    const char* typeWords[] = {"", "gear", "skill", "tool", "food"};
    // cards: art and the body pictures of their type
    eachRow(db, "select PATH_IMG, TYPE from TB_CARD", [&](const auto& r) {
        names.insert(r[0]);
        int type = std::atoi(r[1].c_str());
        // Guards the array index. TYPE 2 gives skill/panel.png, skill/slot.png and
        // skill/detail.png; a NULL TYPE arrives as "", reads as 0 and adds no body pictures.
        if (type >= 1 && type <= 4) {
            for (const char* suffix : {"/panel.png", "/slot.png", "/detail.png"}) {
                names.insert(std::string(typeWords[type]) + suffix);
            }
        }
    });
    // gear: bag and worn pictures, tier panels
    const char* gearFolders[] = {"head/", "shoulder/", "body/", "artifact/"};
    eachRow(db, "select TYPE, PATH, TIER from TB_GEAR", [&](const auto& r) {
        int type = std::atoi(r[0].c_str());
        // A TYPE outside 0 to 3 gets no subfolder. With TYPE 1, PATH p and TIER 2 the row gives
        // suit/shoulder/p/slot.png, suit/shoulder/p/equip.png and, among the panels,
        // suit/ui/panel_slot_2.png.
        std::string folder = type >= 0 && type <= 3 ? gearFolders[type] : "";
        names.insert("suit/" + folder + r[1] + "/slot.png");
        names.insert("suit/" + folder + r[1] + "/equip.png");
        for (const char* panel :
             {"suit/ui/panel_slot_", "suit/ui/panel_cardtype_", "suit/ui/panel_detail_"}) {
            names.insert(panel + r[2] + ".png");
        }
    });
    // packs
    const char* packImages[] = {"cardpack/weapon.png", "cardpack/skill.png", "cardpack/potion.png", "",
                                "cardpack/reward.png", "cardpack/all.png",   "cardpack/tool.png"};
    eachRow(db, "select TYPE from TB_CARDPACK", [&](const auto& r) {
        int type = std::atoi(r[0].c_str());
        // Type 3 has an empty place in the array; letting it through would add an empty name,
        // which missing() reports.
        if (type >= 0 && type <= 6 && type != 3) {
            names.insert(packImages[type]);
        }
    });
    eachRow(db, "select ID from TB_GEARPACK", [&](const auto& r) {
        names.insert(r[0] == "2"   ? "cardpack/gear_5.png"
                     : r[0] == "1" ? "cardpack/gear_3.png"
                                   : "cardpack/gear_1.png");
    });
    // characters: every figure folder has its frames, thumbnail and stun marker
    eachRow(db, "select ID, PATH_IMG from TB_CHARACTER_BASE", [&](const auto& r) {
        if (!isFolder(r[1])) {
            return;  // the narrator and the player's talk row have no folder of their own
        }
        for (const char* file : {"0.png", "thumbnail.png", "stun.png"}) {
            names.insert(r[1] + file);
        }
        if (std::atoi(r[0].c_str()) <= 9) {
            names.insert(r[1] + "default.png");  // the adventurer classes
        }
    });
    // talk: backgrounds and portraits (speaker folder + face); the player's
    // lines show the selected adventurer, any of the playable classes
    eachRow(db,
            "select t.BACKGROUND, t.SEL_FACE, b.PATH_IMG, t.CHARACTER_ID from TB_TALK t, TB_CHARACTER_BASE b "
            "where t.CHARACTER_ID=b.ID",
            [&](const auto& r) {
                // Added before the face is looked at, so a row with a negative face, which gets no
                // portrait, still contributes its background.
                names.insert(r[0]);
                if (std::atoi(r[1].c_str()) < 0) {
                    return;
                }
                if (r[3] == "6914") {
                    // A second query runs while the outer one is still between rows, which SQLite
                    // allows on one connection. Face 2 adds 2.png from the folder of each class
                    // found; later lines with the same face add nothing new.
                    eachRow(db, "select PATH_IMG from TB_CHARACTER_BASE where TYPE in (1,2,4) and ID<10",
                            [&](const auto& p) { names.insert(p[0] + r[1] + ".png"); });
                } else if (isFolder(r[2])) {
                    names.insert(r[2] + r[1] + ".png");
                }
            });
    // world: field maps, dungeons with their stage pictures, stage types
    eachRow(db, "select PATH_IMG from TB_FIELDMAP", [&](const auto& r) {
        names.insert(r[0] + "map.png");
        names.insert(r[0] + "blur.png");
    });
    eachRow(db,
            "select d.PATH_IMG, (select count(*) from TB_STAGE s where s.DUNGEON_ID=d.ID) from TB_DUNGEON d",
            [&](const auto& r) {
                for (const char* file :
                     {"default.png", "top.png", "main.png", "sub.png", "wanted.png", "daily.png"}) {
                    names.insert(r[0] + file);
                }
                // Stage pictures are numbered from 0, so a dungeon with 3 stages needs 0.png,
                // 1.png and 2.png, and one without stages needs none.
                for (int i = 0; i < std::atoi(r[1].c_str()); ++i) {
                    names.insert(r[0] + std::to_string(i) + ".png");
                }
            });
    eachRow(db, "select PATH_IMG from TB_STAGE_TYPE", [&](const auto& r) {
        for (const char* file : {"bg.png", "character_panel.png", "next_room.png", "next_floor.png",
                                 "ui_bg.png", "room_character.png", "stage_clear.png", "dead_mask.png"}) {
            names.insert(r[0] + file);
        }
    });
    eachRow(db, "select PATH from TB_DAILY_DUNGEON",
            [&](const auto& r) { names.insert(r[0] + "panel_daily.png"); });
    // quests: main quests show their picture, side quests a note and the
    // giver's figure, wanted quests a poster
    eachRow(db, "select QUEST_IMG, TYPE from TB_QUEST", [&](const auto& r) {
        // For type 0 the column holds the whole file name; for types 1 and 2 it is a prefix that
        // the file name is added to. Other types add nothing.
        if (r[1] == "0") {
            names.insert(r[0]);
        } else if (r[1] == "1") {
            names.insert(r[0] + "quest_mini.png");
            names.insert(r[0] + "0.png");
        } else if (r[1] == "2") {
            names.insert(r[0] + "wanted.png");
            names.insert(r[0] + "quest_panel.png");
        }
    });
    return names;
}

std::vector<std::string> ResourceNames::missing(const std::set<std::string>& names,
                                                const std::string& resDir) {
    std::vector<std::string> out;
    for (const auto& name : names) {
        std::error_code ec;
        // The error code form keeps a failed lookup from throwing; it answers false, and the name
        // counts as missing. An empty name is reported without a lookup. The set is walked in
        // order, so the result is sorted.
        if (name.empty() || !std::filesystem::is_regular_file(std::filesystem::path(resDir) / name, ec)) {
            out.push_back(name);
        }
    }
    return out;
}
