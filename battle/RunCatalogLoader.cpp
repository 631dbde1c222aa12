/*
 * Fills a RunCatalog and the plain run structs from a SQLite database. Every read goes through
 * eachRow, which binds the values, steps the statement and hands each row to a lambda that writes
 * into a local or the output. The catalog loads nest: loadStage and loadTower call loadMonster and
 * loadEvents, and loadMonster builds weapons with loadCardParts and gear with loadGearDefinition.
 * loadAdventurer shares the card parts and gear placement but reads worn gear from the save
 * tables. Calls share no state but the connection; card keys come from a counter the caller owns.
 */
#include "battle/RunCatalogLoader.h"

#include "db/Statement.h"
#include "gear/Gear.h"
#include "gear/PassiveStat.h"

#include "engine/Log.h"

#include <algorithm>

namespace {

// Runs a query with its values bound to the text's places, calling onRow for
// each row; false when it could not be prepared.
template <class F>
bool eachRow(sqlite3* db, const std::string& sql, const Statement::Values& values, F onRow) {
    Statement statement(db, sql, values);
    if (!statement.isPrepared()) {
        eng::log("Run data query failed (%d): %s", statement.getResultCode(), sql.c_str());
        // The loaders below do not look at this result, so to them a failed query is the same as
        // one without rows; only the log tells them apart.
        return false;
    }
    while (statement.step()) onRow(statement.row());
    // onRow has no way to end the loop, which is why callbacks that want only the first row carry
    // a guard and let the later rows pass.
    return true;
}

// A query of fixed text alone.
template <class F>
bool eachRow(sqlite3* db, const std::string& sql, F onRow) {
    return eachRow(db, sql, Statement::Values{}, onRow);
}

// Spreads a bonus over the totals it adds to, as PassiveStat::getStat answers them.
void addBonus(RunGear& gear, int selector, int stat) {
    // Relies on the selectors from SELECT_HP to SELECT_SPD being consecutive and on bonus being
    // indexed by them. The amounts add up, so a stat passed twice for one gear counts twice.
    for (int s = SELECT_HP; s <= SELECT_SPD; ++s)
        gear.bonus[static_cast<size_t>(s)] +=
            PassiveStat::statFor(static_cast<Selector_Stat>(selector), stat, static_cast<Selector_Stat>(s));
}

}  // namespace

// ---- Cards ----------------------------------------------------------------------------------

bool RunCatalogLoader::loadCardParts(RunCard& card) {
    // Needs card.refID set. A part the card already has is kept, and of several rows the first
    // wins. Without a row the part stays empty, and RunCard then answers 0 for the levelled stats.
    const int id = card.refID;
    eachRow(db_, "select PHY, MGC, TYPE from TB_HANDABLE where ID=?", {id}, [&card](const RowReader& r) {
        if (!card.hand)
            card.hand = Handable::create(r.getInt(0), r.getInt(1), static_cast<HandableType>(r.getInt(2)));
    });
    eachRow(db_,
            "select ID, TYPE, NORMAL_STAT, TARGET_STAT, TARGET_SELECTOR, SAMPLE_STAT, SAMPLE_SELECTOR, "
            "STAT_TYPE, "
            "MINUS, EFFECT_TYPE, EFFECT_STAT, TURN, EFFECT_SELECTOR, SKILL_TYPE, STAT_PER_LV, EFFECT_PER_LV, "
            "TURN_PER_LV from TB_THROWABLE where ID=?",
            {id}, [&card](const RowReader& r) {
                if (card.toss) return;
                // The arguments follow the select list from column 1 on; ID in column 0 is not
                // read. A column added in the middle of the query shifts every index after it.
                card.toss = Throwable::create(
                    static_cast<ThrowableType>(r.getInt(1)), r.getFloat(2),
                    static_cast<TargetStat>(r.getInt(3)), r.getFlag(4), static_cast<TargetStat>(r.getInt(5)),
                    r.getFlag(6), r.getFlag(7), r.getFlag(8), static_cast<EffectType>(r.getInt(9)),
                    r.getInt(10), r.getInt(11), r.getFlag(12), static_cast<SkillType>(r.getInt(13)),
                    r.getFloat(14), r.getFloat(15), r.getFloat(16));
            });
    return true;
}

bool RunCatalogLoader::loadCard(int refID, RunCard& out) {
    // When the card is unknown, out is left exactly as the caller passed it.
    bool found = false;
    eachRow(db_, "select ID, TYPE, USING_CLASS from TB_CARD where ID=?", {refID}, [&](const RowReader& r) {
        if (found) return;
        found = true;
        // The reset matters when the caller reuses a card: loadCardParts keeps parts that are
        // already there, so the old card's hand and toss would otherwise stay on the new one. It
        // also puts key and id back to -1.
        out = RunCard{};
        out.refID = r.getInt(0);
        out.type = static_cast<CardType>(r.getInt(1));
        out.usingClass = r.getInt(2);
        out.level = 1;
        // For gear the count is damage taken, so a new piece starts at 0; a tool starts with 5
        // charges and the other types with 1.
        out.count = out.type == CARD_GEAR ? 0 : (out.type == CARD_TOOL ? 5 : 1);
    });
    if (found) loadCardParts(out);
    return found;
}

// ---- Gear -------------------------------------------------------------------------------------

void RunCatalogLoader::loadGearPassives(int gearRefID, RunGear& out,
                                        std::vector<std::pair<int, int>>& stats) {
    // Only collects the fixed bonus into stats and leaves the adding to the caller, who may have
    // put other bonuses in the list; the trigger goes straight onto the gear.
    const int id = gearRefID;
    bool staticDone = false;
    eachRow(db_, "select SELECTOR, STAT from TB_GEAR_PASSIVE_STATIC_STAT where GEAR_ID=?", {id},
            [&](const RowReader& r) {
                // One fixed bonus per gear. The flag is needed because stats may already hold
                // rolled bonuses from loadAdventurer, so a test for an empty list would not do.
                if (staticDone) return;
                staticDone = true;
                stats.push_back({r.getInt(0), r.getInt(1)});
            });
    eachRow(
        db_,
        std::string("select ID, NAME, TRIGGER, NORMAL_STAT, TARGET_STAT, TARGET_SELECTOR, SAMPLE_STAT, "
                    "SAMPLE_SELECTOR, STAT_TYPE, MINUS, EFFECT_TYPE, EFFECT_STAT, TURN, EFFECT_SELECTOR, "
                    "EFFECT_SAMPLE, EFFECT_SAMPLE_SELECTOR, EFFECT_STAT_TYPE from TB_GEAR_PASSIVE_TRIGGER "
                    "where GEAR_ID=?"),
        {id}, [&out](const RowReader& r) {
            if (out.trigger) return;
            out.trigger = PassiveTrigger::create(
                r.getInt(0), r.getText(1), static_cast<Trigger>(r.getInt(2)), r.getFloat(3),
                static_cast<TargetStat>(r.getInt(4)), r.getFlag(5), static_cast<TargetStat>(r.getInt(6)),
                r.getFlag(7), r.getFlag(8), r.getFlag(9), static_cast<EffectType>(r.getInt(10)),
                r.getFloat(11), r.getInt(12), r.getFlag(13), static_cast<TargetStat>(r.getInt(14)),
                r.getFlag(15), r.getFlag(16));
        });
}

bool RunCatalogLoader::loadGearDefinition(int gearRefID, RunGear& out) {
    // The way for gear that has no save row, as monsters hold it. The gear passed in should be
    // fresh, since addBonus adds to whatever totals it already has.
    std::vector<std::pair<int, int>> stats;
    loadGearPassives(gearRefID, out, stats);
    for (const auto& [selector, stat] : stats) addBonus(out, selector, stat);
    const int id = gearRefID;
    eachRow(db_, "select ID, TARGET_ID, TURN from TB_GEAR_PASSIVE_PASS where GEAR_ID=?", {id},
            [&out](const RowReader& r) {
                if (out.hasTurnSkill()) return;
                out.skillKind = SKILL_PASS;
                out.skillRefID = r.getInt(0);
                out.passTarget = r.getInt(1);
                // A definition has no saved turn count, so the start is fixed here: 0 for a pass
                // skill, -1 for an active one. Worn gear reads its count from the save instead.
                out.turn = 0;
                out.turnMax = r.getInt(2);
            });
    // The pass skill goes first: gear with rows in both tables keeps the pass, and the active
    // table is not even asked.
    if (!out.hasTurnSkill()) {
        eachRow(db_, "select ID, STAT, TURN, TYPE from TB_GEAR_ACTIVE where GEAR_ID=?", {id},
                [&out](const RowReader& r) {
                    if (out.hasTurnSkill()) return;
                    out.skillKind = SKILL_ACTIVE;
                    out.skillRefID = r.getInt(0);
                    out.activeStat = r.getInt(1);
                    out.turn = -1;
                    out.turnMax = r.getInt(2);
                    out.activeType = static_cast<Active_type>(r.getInt(3));
                });
    }
    return true;
}

void RunCatalogLoader::placeGear(RunFighter& fighter, int gearType, const RunGear& gear, int& artifact) {
    // Places 0 to 2 are head, shoulder and body, where a later piece of the same type replaces the
    // earlier one; places 3 to 5 are the artifacts. Other types are left out without a log line.
    switch (gearType) {
        case GEAR_HEAD:
            fighter.gear[0] = gear;
            break;
        case GEAR_SHOULDER:
            fighter.gear[1] = gear;
            break;
        case GEAR_BODY:
            fighter.gear[2] = gear;
            break;
        case GEAR_ARTIFACT:
            // The caller starts artifact at 0 for each fighter and passes the same counter for all
            // of its gear. The first three artifacts go to places 3, 4 and 5; a fourth arrives
            // with artifact at 3 and is only logged.
            if (artifact < 3) {
                fighter.gear[static_cast<size_t>(3 + artifact)] = gear;
            } else {
                eng::log("Artifact Setting error..!");
            }
            ++artifact;
            break;
        default:
            break;
    }
}

// ---- Monsters and events -------------------------------------------------------------------------

bool RunCatalogLoader::loadMonster(RunCatalog& catalog, const RunCatalog::MonsterKey& key) {
    // Stages and tower levels may name the same monster, so one already in the catalog costs no
    // query and is not built again.
    if (catalog.hasMonster(key)) return true;
    RunOccupant monster;
    monster.kind = RunOccupant::MONSTER;
    bool found = false;
    eachRow(db_,
            "select ID, NAME, ATK, MGC, HP, DEF, MRG, SPD, GOLD_TIER, TYPE, PATH_IMG from TB_CHARACTER_BASE "
            "where ID=?",
            {key.baseID}, [&](const RowReader& r) {
                if (found) return;
                found = true;
                RunFighter& f = monster.fighter;
                f.refID = r.getInt(0);
                f.name = r.getText(1);
                f.atk = r.getInt(2);
                f.mgc = r.getInt(3);
                f.baseHp = r.getInt(4);
                f.def = r.getInt(5);
                f.mrg = r.getInt(6);
                f.spd = r.getInt(7);
                monster.goldTier = r.getInt(8);
                f.classType = r.getInt(9);
                monster.imagePath = r.getText(10);
            });
    // Nothing is stored for an unknown base row, so findMonster gives null for it and a later call
    // asks the database again.
    if (!found) return false;
    monster.level = key.level;
    // Shared by the weapon and gear queries: both must call their link table b, and both bind the
    // base row first and the level second.
    const std::string where = " where b.BASE_ID=? and b.LEVEL=?";
    const Statement::Values keyValues{key.baseID, key.level};
    // The level's weapons into the hands, undamaged; a third row is refused.
    int hand = 0;
    eachRow(db_,
            "select a.ID, a.TYPE, a.USING_CLASS from TB_CARD a, TB_MONSTER_WEAPON b" + where +
                " and a.ID=b.CARD_ID",
            keyValues, [&](const RowReader& r) {
                if (hand >= 2) {
                    // The third row logs and moves hand on to 3, so a fourth or later row is
                    // dropped without another line.
                    if (hand == 2) eng::log("오버핸드다!!");
                    ++hand;
                    return;
                }
                // A monster's weapon is not a stored card: key and id keep their -1, and no card
                // key is used up for it.
                RunCard card;
                card.refID = r.getInt(0);
                card.type = static_cast<CardType>(r.getInt(1));
                card.usingClass = r.getInt(2);
                card.count = 0;
                card.level = 1;
                // Runs its own queries while the weapon query is still stepping, which SQLite
                // allows on one connection.
                loadCardParts(card);
                monster.fighter.hands[static_cast<size_t>(hand++)] = std::move(card);
            });
    // The level's gear into its places by gear type, artifacts in row order.
    struct MonsterGear {
        int refID, defence, type;
    };
    std::vector<MonsterGear> gears;
    eachRow(db_,
            "select a.ID, a.STAT, a.TYPE from TB_GEAR a, TB_MONSTER_GEAR b" + where + " and a.ID=b.GEAR_ID",
            keyValues, [&gears](const RowReader& r) {
                gears.push_back({r.getInt(0), r.getInt(1), r.getInt(2)});
            });
    int artifact = 0;
    // Each row starts from a new RunGear, so neither the bonuses nor the skill of one piece can
    // carry over to the next.
    for (const MonsterGear& g : gears) {
        RunGear gear;
        gear.refID = g.refID;
        gear.defence = g.defence;
        loadGearDefinition(g.refID, gear);
        placeGear(monster.fighter, g.type, gear, artifact);
    }
    // Must come after the gear is placed: the total is taken from the finished fighter, so that
    // the monster enters the room with full hit points.
    monster.fighter.hp = monster.fighter.getTotalHp();
    catalog.addMonster(key, monster);
    return true;
}

void RunCatalogLoader::loadEvents(RunCatalog& catalog, int stageTypeID) {
    // findEvents answers null only for a type never set. A type without events has an empty list
    // stored below, so it is not asked for again either.
    if (catalog.findEvents(stageTypeID)) return;
    std::vector<RunOccupant> events;
    // The rows of the game's own draw, in its order (without the random order).
    eachRow(
        db_,
        "select ID, NAME, TYPE, STAT, THROWABLE_ID from TB_D_EVENT where STAGE_TYPE_ID=? or STAGE_TYPE_ID is "
        "null",
        {stageTypeID}, [&events](const RowReader& r) {
            RunOccupant e;
            e.kind = RunOccupant::EVENT;
            e.eventRefID = r.getInt(0);
            e.eventName = r.getText(1);
            e.eventType = static_cast<DungeonEventType>(r.getInt(2));
            e.eventStat = r.getInt(3);
            e.toolKey = r.getInt(4);
            events.push_back(e);
        });
    catalog.setEvents(stageTypeID, events);
}

void RunCatalogLoader::loadStage(RunCatalog& catalog, const StageFacts& stage) {
    for (const RunCatalog::MonsterKey& key : stage.monsters) loadMonster(catalog, key);
    // A negative bossID means a stage without a boss; loadDungeon also sets it to -1 when the
    // dictionary lacks the boss.
    if (stage.bossID >= 0) loadMonster(catalog, {stage.bossID, stage.bossLevel});
    loadEvents(catalog, stage.typeID);
}

void RunCatalogLoader::loadTower(RunCatalog& catalog) {
    // The distinct levels are read first and then worked through one by one, each becoming one
    // entry of the catalog's tower list.
    std::vector<int> levels;
    eachRow(db_, "select distinct FLOOR from TB_INFINITY_APPEARMON order by FLOOR",
            [&levels](const RowReader& r) { levels.push_back(r.getInt(0)); });
    for (int level : levels) {
        std::vector<RunCatalog::MonsterKey> keys;
        // The rows of the tower's draw, in its order.
        eachRow(db_,
                "select c.ID, a.LEVEL from TB_CHARACTER_BASE c, TB_INFINITY_APPEARMON a "
                "where c.ID=a.BASE_ID and FLOOR=?",
                {level}, [&keys](const RowReader& r) {
                    keys.push_back({r.getInt(0), r.getInt(1)});
                });
        // The join gives only keys whose base row exists. A key listed twice is built once but
        // stays twice in keys, so it keeps its double share in a draw.
        for (const RunCatalog::MonsterKey& key : keys) loadMonster(catalog, key);
        catalog.setTowerMonsters(level, keys);
    }
    // The tower draws its events as stage type 0, which also brings in the events whose type is
    // null.
    loadEvents(catalog, 0);
    std::vector<int> blocks;
    eachRow(db_, "select FLOOR from TB_INFINITY_REWARD_PACKAGE order by FLOOR",
            [&blocks](const RowReader& r) { blocks.push_back(r.getInt(0)); });
    for (int block : blocks) {
        std::vector<RunCatalog::Reward> rewards;
        // Makes the row callback for one kind of reward. The kind is copied into it because the
        // parameter is gone once add returns; rewards is held by reference, so the callback must
        // not outlive this turn of the loop.
        auto add = [&rewards](RunCatalog::Reward::Kind kind) {
            return [&rewards, kind](const RowReader& r) {
                // A row counts as many times as its COUNT says: COUNT 3 with ID 7 adds three equal
                // entries of 7, and COUNT 0 adds none.
                for (int n = 0; n < r.getInt(0); ++n) rewards.push_back({kind, r.getInt(1)});
            };
        };
        const std::string where = " and r.FLOOR=?";
        // Cards come first, then card packs, then gear packs. The order is part of the result,
        // since a draw by index picks from this list.
        eachRow(db_,
                "select r.COUNT, c.ID from TB_CARD c, TB_INFINITY_REWARD_CARD r where c.ID=r.CARD_ID" + where,
                {block}, add(RunCatalog::Reward::CARD));
        eachRow(db_,
                "select r.COUNT, c.ID from TB_CARDPACK c, TB_INFINITY_REWARD_CARDPACK r where "
                "c.ID=r.CARDPACK_ID" +
                    where,
                {block}, add(RunCatalog::Reward::CARD_PACK));
        eachRow(db_,
                "select r.COUNT, g.ID from TB_GEARPACK g, TB_INFINITY_REWARD_GEARPACK r where "
                "g.ID=r.GEARPACK_ID" +
                    where,
                {block}, add(RunCatalog::Reward::GEAR_PACK));
        // A block whose three queries gave nothing is not stored, so findTowerRewards answers null
        // for it rather than an empty list.
        if (!rewards.empty()) catalog.setTowerRewards(block, rewards);
    }
}

// ---- Dungeons ----------------------------------------------------------------------------------------

RunCatalogLoader::DungeonFacts RunCatalogLoader::loadDungeon(int dungeonID) {
    // There is no failure result: for an unknown dungeon the id is still set, while the name and
    // the stages stay empty.
    DungeonFacts dungeon;
    dungeon.id = dungeonID;
    eachRow(db_, "select NAME, FIELD_ID from TB_DUNGEON where ID=?", {dungeonID},
            [&dungeon](const RowReader& r) {
                dungeon.name = r.getText(0);
                // SQLite reads a null integer as 0, which could pass for a real id, so null is
                // turned into -1 here.
                dungeon.fieldID = r.isNull(1) ? -1 : r.getInt(1);
            });
    // Ordering by ID fixes the order of the stages. The two ifnull calls give -1 for a missing
    // boss or pack, the value the checks further down test for.
    eachRow(db_,
            "select ID, NAME, FLOOR, ifnull(BOSS_ID, -1), BOSS_LEVEL, ifnull(CARDPACK_ID, -1), TYPE_ID "
            "from TB_STAGE where DUNGEON_ID=? order by ID",
            {dungeonID}, [&dungeon](const RowReader& r) {
                StageFacts s;
                s.refID = r.getInt(0);
                s.dungeonID = dungeon.id;
                s.name = r.getText(1);
                s.lastFloor = r.getInt(2);
                s.bossID = r.getInt(3);
                s.bossLevel = r.getInt(4);
                s.clearPackID = r.getInt(5);
                s.typeID = r.getInt(6);
                dungeon.stages.push_back(s);
            });
    // Taken by reference, so what the queries below find is written into the dungeon's own list.
    for (StageFacts& s : dungeon.stages) {
        // A stage the save has no row for keeps its defaults: infoID -1, not playable and not
        // clear.
        eachRow(db_, "select ID, PLAYABLE, CLEAR from TB_STAGE_INFO where STAGE_ID=?", {s.refID},
                [&s](const RowReader& r) {
                    s.infoID = r.getInt(0);
                    s.playable = r.getFlag(1);
                    s.clear = r.getFlag(2);
                });
        // The stage's monsters, by the stage's own query.
        eachRow(db_,
                std::string("select b.ID, a.LEVEL from TB_APPEARMON a, TB_CHARACTER_BASE b ") +
                    "where a.BASE_ID=b.ID and a.STAGE_ID=?",
                {s.refID}, [&s](const RowReader& r) {
                    s.monsters.push_back({r.getInt(0), r.getInt(1)});
                });
        // A boss the dictionary does not hold is no boss.
        if (s.bossID >= 0) {
            bool known = false;
            eachRow(db_, "select ID from TB_CHARACTER_BASE where ID=?", {s.bossID},
                    [&known](const RowReader&) { known = true; });
            // With -1 here loadStage does not try to load the boss; bossLevel keeps its value but
            // no longer has a use there.
            if (!known) s.bossID = -1;
        }
        // The clear pack gets the same check, so a clearPackID of 0 or more names a row that
        // TB_CARDPACK held when it was read.
        if (s.clearPackID >= 0) {
            bool known = false;
            eachRow(db_, "select ID from TB_CARDPACK where ID=?", {s.clearPackID},
                    [&known](const RowReader&) { known = true; });
            if (!known) s.clearPackID = -1;
        }
    }
    return dungeon;
}

std::vector<RunCatalogLoader::DungeonFacts> RunCatalogLoader::loadDungeons() {
    // The ids come from TB_STAGE, and each one then costs a full loadDungeon, with two to four
    // further queries for every stage.
    std::vector<int> ids;
    eachRow(db_, "select distinct DUNGEON_ID from TB_STAGE order by DUNGEON_ID",
            [&ids](const RowReader& r) { ids.push_back(r.getInt(0)); });
    std::vector<DungeonFacts> out;
    for (int id : ids) out.push_back(loadDungeon(id));
    return out;
}

std::vector<int> RunCatalogLoader::loadDailyDungeonIDs() {
    std::vector<int> ids;
    // Sorted by dungeon id, with each id once however many daily rows name it.
    eachRow(db_, "select distinct DUNGEON_ID from TB_DAILY_DUNGEON order by DUNGEON_ID",
            [&ids](const RowReader& r) { ids.push_back(r.getInt(0)); });
    return ids;
}

// ---- The adventurer ----------------------------------------------------------------------------------

std::vector<std::pair<int, int>> RunCatalogLoader::loadAdventurerClasses() {
    std::vector<std::pair<int, int>> out;
    // The order by base row is part of the result, because loadSelectedIndex gives a position in
    // this list. Each pair holds the playable id first and the class type second.
    eachRow(db_,
            "select p.ID, b.TYPE from TB_CHARACTER_BASE b, TB_CHARACTER_PLAYABLE p "
            "where p.ACCOUNT_ID='guest' and p.BASE_ID=b.ID order by b.ID",
            [&out](const RowReader& r) {
                out.push_back({r.getInt(0), r.getInt(1)});
            });
    return out;
}

bool RunCatalogLoader::loadAdventurer(int playableID, Adventurer& out, int& nextCardKey) {
    // Expects a fresh Adventurer: the deck is appended to, and gear places or hands that get
    // nothing new are not cleared. When the adventurer is not found, out and nextCardKey stay
    // untouched.
    bool found = false;
    int baseID = -1;
    eachRow(db_,
            "select p.ID, p.BASE_ID, b.NAME, b.ATK, b.MGC, b.HP, b.DEF, b.MRG, b.SPD, b.TYPE from "
            "TB_CHARACTER_BASE b, TB_CHARACTER_PLAYABLE p where p.ACCOUNT_ID='guest' and p.BASE_ID=b.ID and "
            "p.ID=?",
            {playableID}, [&](const RowReader& r) {
                if (found) return;
                found = true;
                out.playableID = r.getInt(0);
                baseID = r.getInt(1);
                RunFighter& f = out.fighter;
                f.refID = baseID;
                f.name = r.getText(2);
                f.atk = r.getInt(3);
                f.mgc = r.getInt(4);
                f.baseHp = r.getInt(5);
                f.def = r.getInt(6);
                f.mrg = r.getInt(7);
                f.spd = r.getInt(8);
                f.classType = r.getInt(9);
                f.hp = f.baseHp;
            });
    if (!found) return false;

    // Worn gear (the save keys its wearer by the base row), with its own
    // rolled bonuses and turn skill, then its definition's passives.
    struct Worn {
        int id, refID, defence, type;
    };
    std::vector<Worn> worn;
    eachRow(db_,
            "select i.ID, i.GEAR_ID, g.STAT, g.TYPE from TB_GEAR g, TB_GEAR_INVENTORY i where "
            "i.EQUIP_CHARACTER=? and i.ACCOUNT_ID='guest' and i.GEAR_ID=g.ID",
            {baseID}, [&worn](const RowReader& r) {
                worn.push_back({r.getInt(0), r.getInt(1), r.getInt(2), r.getInt(3)});
            });
    int artifact = 0;
    for (const Worn& w : worn) {
        RunGear gear;
        gear.id = w.id;
        gear.refID = w.refID;
        gear.defence = w.defence;
        // Gathers the rolled bonuses of this piece first; loadGearPassives then appends the
        // definition's fixed one, and the loop after it adds them all up in one go.
        std::vector<std::pair<int, int>> stats;
        eachRow(
            db_,
            "select p.SELECTOR, i.STAT from TB_GEAR_INVENTORY_PASSIVE_STAT i, TB_GEAR_PASSIVE_STAT p where "
            "i.PASSIVE_ID=p.ID and i.GEAR_INVENTORY_ID=?",
            {w.id}, [&stats](const RowReader& r) {
                stats.push_back({r.getInt(0), r.getInt(1)});
            });
        // In this table GEAR_ID is matched with the inventory row w.id, not with the definition's
        // w.refID. The running turn comes from the save and its maximum from the definition.
        eachRow(db_,
                "select p.ID, p.TARGET_ID, i.TURN, p.TURN from TB_GEAR_INVENTORY_PASSIVE_PASS i, "
                "TB_GEAR_PASSIVE_PASS p where i.PASSIVE_ID=p.ID and i.GEAR_ID=?",
                {w.id}, [&gear](const RowReader& r) {
                    if (gear.skillKind == SKILL_PASS) return;
                    gear.skillKind = SKILL_PASS;
                    gear.skillRefID = r.getInt(0);
                    gear.passTarget = r.getInt(1);
                    gear.turn = r.getInt(2);
                    gear.turnMax = r.getInt(3);
                });
        // A flag of its own is needed because skillKind may already be SKILL_PASS from the query
        // above. An active row then overwrites the skill, so here active goes before pass, the
        // reverse of loadGearDefinition.
        bool active = false;
        eachRow(
            db_,
            "select a.ID, a.STAT, i.TURN, a.TURN, a.TYPE from TB_GEAR_INVENTORY_ACTIVE i, TB_GEAR_ACTIVE a "
            "where i.ACTIVE_ID=a.ID and i.GEAR_ID=?",
            {w.id}, [&gear, &active](const RowReader& r) {
                if (active) return;
                active = true;
                gear.skillKind = SKILL_ACTIVE;
                gear.skillRefID = r.getInt(0);
                gear.activeStat = r.getInt(1);
                gear.turn = r.getInt(2);
                gear.turnMax = r.getInt(3);
                gear.activeType = static_cast<Active_type>(r.getInt(4));
            });
        // Takes the definition id, unlike the three queries above, which go by the inventory row.
        loadGearPassives(w.refID, gear, stats);
        for (const auto& [selector, stat] : stats) addBonus(gear, selector, stat);
        placeGear(out.fighter, w.type, gear, artifact);
    }

    // The deck rows, by priority; the hand rows go to the hands.
    auto cards = [&](int equip, std::vector<RunCard>& into) {
        eachRow(db_,
                "select d.ID, d.COUNT, d.LEVEL, c.ID, c.TYPE, c.USING_CLASS, d.PRIORITY from TB_DECK d, "
                "TB_CARD c "
                "where d.EQUIP=? and d.CARD_ID=c.ID and d.PLAYABLE_ID=? order by d.PRIORITY",
                {equip, playableID}, [&](const RowReader& r) {
                    RunCard card;
                    // Keys follow the order of reading, deck before hands: starting from 0 with
                    // ten deck rows and two held ones, the deck gets 0 to 9 and the hands 10 and
                    // 11.
                    card.key = nextCardKey++;
                    card.id = r.getInt(0);
                    card.count = r.getInt(1);
                    card.level = r.getInt(2);
                    card.refID = r.getInt(3);
                    card.type = static_cast<CardType>(r.getInt(4));
                    card.usingClass = r.getInt(5);
                    card.priority = r.getInt(6);
                    into.push_back(std::move(card));
                });
    };
    cards(0, out.deck);
    std::vector<RunCard> held;
    cards(1, held);
    // Hands are filled by priority, the lowest first. Held rows past the second are dropped,
    // though their keys stay used up.
    for (size_t n = 0; n < held.size() && n < 2; ++n) out.fighter.hands[n] = std::move(held[n]);
    // The parts are added once the cards are in their final places, so a held card that was
    // dropped costs no query.
    for (RunCard& card : out.deck) loadCardParts(card);
    for (std::optional<RunCard>& card : out.fighter.hands)
        if (card) loadCardParts(*card);
    return true;
}

// Pass the counter loadAdventurer has already moved on, and the inventory's keys cannot clash with
// those of the deck. Priority stays 0, as no such column is read here.
std::vector<RunCard> RunCatalogLoader::loadInventory(int& nextCardKey) {
    std::vector<RunCard> cards;
    eachRow(db_,
            "select a.ID, a.COUNT, a.LEVEL, b.ID, b.TYPE, b.USING_CLASS from TB_INVENTORY a, TB_CARD b "
            "where a.ACCOUNT_ID='guest' and a.CARD_ID=b.ID",
            [&](const RowReader& r) {
                RunCard card;
                card.key = nextCardKey++;
                card.id = r.getInt(0);
                card.count = r.getInt(1);
                card.level = r.getInt(2);
                card.refID = r.getInt(3);
                card.type = static_cast<CardType>(r.getInt(4));
                card.usingClass = r.getInt(5);
                cards.push_back(std::move(card));
            });
    for (RunCard& card : cards) loadCardParts(card);
    return cards;
}

int RunCatalogLoader::loadSelectedIndex() {
    // Without an account row the answer is 0, the first adventurer. The stored number is handed on
    // as it is, so a caller has to compare it with the length of the list.
    int selected = 0;
    eachRow(db_, "select SELECTOR from TB_ACCOUNT where ID='guest'",
            [&selected](const RowReader& r) { selected = r.getInt(0); });
    return selected;
}

int RunCatalogLoader::loadDiamonds() {
    // The 0 also remains when the query fails, so a caller cannot tell that from an account with
    // no diamonds.
    int diamonds = 0;
    eachRow(db_, "select DIAMOND from TB_ACCOUNT where ID='guest'",
            [&diamonds](const RowReader& r) { diamonds = r.getInt(0); });
    return diamonds;
}

int RunCatalogLoader::loadInfinityRecord() {
    // Written only when the guest row is found; a failed query leaves the 0 as well and shows only
    // in the log.
    int record = 0;
    eachRow(db_, "select INFINITY_RECORD from TB_ACCOUNT where ID='guest'",
            [&record](const RowReader& r) { record = r.getInt(0); });
    return record;
}
