// The generic row-to-object reading of DatabaseManager (select with every
// row layout and sub-load), the writes of save rows (insert, update) and the
// infinity tower's reward selections.
#include "db/DatabaseManager.h"

#include "battle/DungeonEvent.h"
#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/AccountLoadCache.h"
#include "db/SaveFailure.h"
#include "db/SaveRange.h"
#include "db/SaveRefusals.h"
#include "db/SaveTransaction.h"
#include "db/Statement.h"
#include "engine/Log.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"
#include "gear/PassivePass.h"
#include "gear/PassiveSkill.h"
#include "gear/PassiveStat.h"
#include "gear/PassiveStatStatic.h"
#include "gear/PassiveTrigger.h"
#include "gear/SkillActive.h"
#include "quests/Quest.h"
#include "quests/Talk.h"
#include "world/Dungeon.h"
#include "world/FieldMap.h"
#include "world/Stage.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using Objects = std::vector<eng::RefPtr<eng::Ref>>;

// The first object of a select that is of class T, or none.
template <class T>
eng::RefPtr<T> selectFirst(DatabaseManager* db, const std::string& sql, const Statement::Values& values,
                           Request kind) {
    // select() returns no list at all when nothing was built, never an empty one, so front() has
    // an element here. Every matching row is built with its sub-loads before the first is taken,
    // so the statement should match few rows. Without an "order by", the first is whichever row
    // the database delivers first.
    auto objects = db->select(sql, values, kind);
    if (!objects) return nullptr;
    return objects->front().cast<T>();
}

// ---- sub-loads --------------------------------------------------------------

// Where a card's hand and throw parts come from and what a failure logs:
// the select's sub-loads log the result code, the tower's rewards a text.
struct CardPartQueries {
    const char* handableSelect;  // with the card's dictionary id for its place
    // MGC and TYPE are read from the two columns after this one. It is 0 for "select PHY, MGC,
    // TYPE" and 1 for "select ID, PHY, MGC, TYPE".
    int handableFirst;           // the column of PHY
    const char* handableError;   // none: the result code is logged
    // None here also means that the result code is logged instead.
    const char* throwableError;
};

// The address of this object matters as well as its content: loadCardParts compares against it to
// decide whether the account load's cache applies. A copy with the same texts would read the rows
// again for each card.
const CardPartQueries kSelectCardParts = {"select PHY, MGC, TYPE from TB_HANDABLE where ID=?", 0, nullptr,
                                          nullptr};

void loadCardPartRows(DatabaseManager* db, Card* card, const CardPartQueries& queries, bool logRows);

// The hand part and the throw part of a card, by its dictionary id; a card
// without a row of either keeps none.
void loadCardParts(DatabaseManager* db, Card* card, const CardPartQueries& queries) {
    // While the account loads, each dictionary card's parts are read once
    // and every card of it takes copies.
    AccountLoadCache* cache = &queries == &kSelectCardParts ? db->getLoadCache() : nullptr;
    // The cache is keyed by dictionary id. An entry is added even for a card with neither part, so
    // a card known to have none is not looked up in the tables again during the load.
    if (cache) {
        // This counts hits and misses alike, while partsHanded below counts only hits. The
        // difference between the two is the number of cards whose rows had to be read.
        ++cache->cardsBuilt;
        if (const AccountLoadCache::CardParts* parts = cache->findCard(card->getRefID())) {
            // Each card gets a Handable of its own, copied from the cached one. Handing out the
            // cached object would let a change on one card show on every card of the same
            // dictionary id.
            if (parts->handable) card->setHandable(eng::makeRef<Handable>(*parts->handable));
            if (parts->throwable) card->setThrowable(eng::makeRef<Throwable>(*parts->throwable));
            ++cache->partsHanded;
            return;
        }
    }
    // The row messages are logged whenever no cache is in use. That includes the tower's reward
    // cards, which skip the cache even if an account load is running.
    loadCardPartRows(db, card, queries, cache == nullptr);
    if (cache) {
        // The cache also stores copies, taken before the card is returned to its caller, so later
        // changes to this first card do not reach the cards built after it.
        AccountLoadCache::CardParts& parts = cache->addCard(card->getRefID());
        if (card->getHandable()) parts.handable = eng::makeRef<Handable>(*card->getHandable());
        if (card->getThrowable()) parts.throwable = eng::makeRef<Throwable>(*card->getThrowable());
    }
}

// The parts' rows of one card; `logRows` logs each part found (the account
// load sums them up in one line instead).
void loadCardPartRows(DatabaseManager* db, Card* card, const CardPartQueries& queries, bool logRows) {
    // Both part tables are searched by the card's dictionary id, not by its save row id. Cards
    // built from a definition or as a reward have -1 as their row id and still find their parts.
    const int id = card->getRefID();
    {
        // The block ends this statement's lifetime before the throwable statement is prepared.
        Statement handable(db->getConnection(), queries.handableSelect, {id});
        // Only a statement that could not be prepared is logged. A card without a row is an
        // ordinary case: step() gives nothing, no text is written and the card stays without a
        // hand part.
        if (!handable.isPrepared()) {
            if (queries.handableError) {
                eng::log("%s", queries.handableError);
            } else {
                eng::log("error code : %d,", handable.getResultCode());
            }
        } else if (handable.step()) {
            RowReader r = handable.row();
            int c = queries.handableFirst;
            // With handableFirst 1, c is 1 and the values come from columns 1, 2 and 3; with 0
            // they come from columns 0, 1 and 2.
            card->setHandable(
                Handable::create(r.getInt(c), r.getInt(c + 1), static_cast<HandableType>(r.getInt(c + 2))));
            if (logRows) eng::log("Handable loading success!!!");
        }
    }
    {
        // Column 0, the ID, is selected but not read. The reading below goes from column 1 (TYPE)
        // to column 16 (TURN_PER_LV) in exactly this order, so a column added in the middle shifts
        // every number after it.
        Statement throwable(
            db->getConnection(),
            "select ID, TYPE, NORMAL_STAT, TARGET_STAT, TARGET_SELECTOR, SAMPLE_STAT, "
            "SAMPLE_SELECTOR, STAT_TYPE, MINUS, EFFECT_TYPE, EFFECT_STAT, TURN, EFFECT_SELECTOR, "
            "SKILL_TYPE, STAT_PER_LV, EFFECT_PER_LV, TURN_PER_LV from TB_THROWABLE where ID=?",
            {id});
        if (!throwable.isPrepared()) {
            if (queries.throwableError) {
                eng::log("%s", queries.throwableError);
            } else {
                eng::log("error code : %d", throwable.getResultCode());
            }
        } else if (throwable.step()) {
            RowReader r = throwable.row();
            card->setThrowable(Throwable::create(
                static_cast<ThrowableType>(r.getInt(1)), r.getFloat(2), static_cast<TargetStat>(r.getInt(3)),
                r.getFlag(4), static_cast<TargetStat>(r.getInt(5)), r.getFlag(6), r.getFlag(7), r.getFlag(8),
                static_cast<EffectType>(r.getInt(9)), r.getInt(10), r.getInt(11), r.getFlag(12),
                static_cast<SkillType>(r.getInt(13)), r.getFloat(14), r.getFloat(15), r.getFloat(16)));
            if (logRows) eng::log("Throwable loading success!!!");
        }
    }
}

// The boss of a stage, from its character row at the stage's boss level.
eng::RefPtr<Monster> loadStageBoss(DatabaseManager* db, int bossId, int bossLevel) {
    // The bossLevel is not in this row: it comes from the stage's own row and goes into
    // createMonster beside the base values.
    Statement boss(
        db->getConnection(),
        "select ID, NAME, ATK, MGC, HP, DEF, MRG, SPD, GOLD_TIER, TYPE, PATH_IMG from TB_CHARACTER_BASE "
        "where ID=?",
        {bossId});
    if (!boss.isPrepared()) {
        eng::log("boss monster not found! or Query Error...");
        return nullptr;
    }
    // A boss id without a character row gives null with no log line. The STAGE layout passes that
    // null on to createStage.
    if (!boss.step()) return nullptr;
    RowReader r = boss.row();
    // The boss has no save row, hence the id -1, and its text is empty. The hit points of 0 are
    // only a placeholder, replaced by the total just after creation.
    eng::RefPtr<Monster> monster = Monster::createMonster(
        -1, r.getInt(0), r.getText(1), r.getInt(2), r.getInt(3), r.getInt(4), r.getInt(5), r.getInt(6),
        r.getInt(7), r.getInt(8), static_cast<ClassType>(r.getInt(9)), r.getText(10), bossLevel,
        std::string(), 0);
    if (monster) monster->setHp(monster->getTotalHp());
    return monster;
}

// The fixed passive stat, the skill-up and the trigger of a gear definition.
void loadGearPassiveRows(DatabaseManager* db, Gear* gear, int gearId);

// The cache is keyed by gear->getRefID() while the rows are read by gearId. The callers pass the
// same number for both; a different gearId would store one definition's passives under another
// gear.
void loadGearPassives(DatabaseManager* db, Gear* gear, int gearId) {
    // While the account loads, each dictionary gear's passives are read once.
    AccountLoadCache* cache = db->getLoadCache();
    if (cache) {
        if (const AccountLoadCache::GearPassives* known = cache->findGear(gear->getRefID())) {
            // The cached objects are passed through create() rather than being set on the gear
            // directly. A passive missing from the entry is left unset, just as the definition had
            // none.
            if (known->stat) gear->setPassiveStat(PassiveStatStatic::create(known->stat.get()));
            if (known->skill) gear->setPassiveSkill(PassiveSkill::create(known->skill.get()));
            if (known->trigger) gear->setPassiveTrigger(PassiveTrigger::create(known->trigger.get()));
            return;
        }
    }
    loadGearPassiveRows(db, gear, gearId);
    if (cache) {
        // An entry is made even when the gear has no passive at all, so the next gear of this
        // definition is answered by the cache without running the three queries again.
        AccountLoadCache::GearPassives& known = cache->addGear(gear->getRefID());
        if (gear->getPassiveStat()) known.stat = PassiveStatStatic::create(gear->getPassiveStat());
        if (gear->getPassiveSkill()) known.skill = PassiveSkill::create(gear->getPassiveSkill());
        if (gear->getPassiveTrigger()) known.trigger = PassiveTrigger::create(gear->getPassiveTrigger());
    }
}

void loadGearPassiveRows(DatabaseManager* db, Gear* gear, int gearId) {
    // When no row matches, selectFirst returns null and the setter is called with it. Only the
    // first row of each passive table is used for a gear.
    gear->setPassiveStat(selectFirst<PassiveStatStatic>(
        db, "select ID, NAME, STAT, SELECTOR from TB_GEAR_PASSIVE_STATIC_STAT where GEAR_ID=?", {gearId},
        GEARSKILL_PASSIVE_STATIC_DEFINE));
    gear->setPassiveSkill(selectFirst<PassiveSkill>(
        db, "select ID, NAME, STAT, SKILL_ID from TB_GEAR_PASSIVE_SKILLUP where GEAR_ID=?", {gearId},
        GEARSKILL_PASSIVE_SKILL_DEFINE));
    // The column order is the one the GEARSKILL_PASSIVE_TRIGGER_DEFINE layout reads: ID is 0,
    // TRIGGER is 2, EFFECT_TYPE is 10 and EFFECT_STAT_TYPE is 16. The first piece is turned into a
    // std::string because two plain literals cannot be joined with +.
    std::string triggerQuery =
        std::string(
            "select ID, NAME, TRIGGER, NORMAL_STAT, TARGET_STAT, TARGET_SELECTOR, SAMPLE_STAT, "
            "SAMPLE_SELECTOR, ") +
        "STAT_TYPE, MINUS, EFFECT_TYPE, EFFECT_STAT, TURN, EFFECT_SELECTOR, EFFECT_SAMPLE, " +
        "EFFECT_SAMPLE_SELECTOR, EFFECT_STAT_TYPE " + "from TB_GEAR_PASSIVE_TRIGGER " + "where GEAR_ID=?";
    gear->setPassiveTrigger(
        selectFirst<PassiveTrigger>(db, triggerQuery, {gearId}, GEARSKILL_PASSIVE_TRIGGER_DEFINE));
}

// A gear definition's skills: the passives, then its pass, or else its active
// skill.
void loadDefinitionSkills(DatabaseManager* db, Gear* gear) {
    const int gearId = gear->getRefID();
    loadGearPassives(db, gear, gearId);
    // Pass and active skill share the gear's one turn skill slot. The pass is looked up first and
    // the slot is set to null when there is none, which is what the next check relies on.
    gear->setTurnSkill(selectFirst<SkillTurnBase>(
        db, "select ID, NAME, TARGET_ID, TURN from TB_GEAR_PASSIVE_PASS where GEAR_ID=?", {gearId},
        GEARSKILL_PASSIVE_PASS_DEFINE));
    // The active table is only asked when the definition has no pass, so here the pass wins. For
    // owned gear the order works the other way: an active skill found later replaces the pass.
    if (!gear->getTurnSkill()) {
        gear->setTurnSkill(selectFirst<SkillTurnBase>(
            db, "select ID, NAME, STAT, TURN, TYPE from TB_GEAR_ACTIVE where GEAR_ID=?", {gearId},
            GEARSKILL_ACTIVE_DEFINE));
    }
}

// An owned gear's rolled stats and turn skill with its own counter, then the
// passives of its definition.
eng::RefPtr<eng::Ref> buildObject(DatabaseManager* db, Request kind, const RowReader& r);

// The rows of one kind of owned gear part for all gear at once, by the
// owning gear's inventory id (the statement's column `owner`), in the order
// the statement of one gear gives them.
void loadOwnedRows(DatabaseManager* db, AccountLoadCache& cache, Request kind, const std::string& sql,
                   int owner) {
    // This is a reference into the cache, a map from the owning gear's inventory id to its
    // objects. The rows collected below therefore stay in the cache after this function returns.
    AccountLoadCache::Owned& rows = cache.owned(kind);
    // buildObject reads its columns by fixed numbers from 0, so an owner column that the layout
    // does not need has to stand after them. Objects are appended as the rows arrive, which makes
    // the statement's "order by" decide which one is first for a gear.
    db->forEachRow(sql, getRequestLabel(kind), [&](const RowReader& row) {
        if (eng::RefPtr<eng::Ref> object = buildObject(db, kind, row))
            rows[row.getInt(owner)].push_back(object);
    });
}

// An owned gear's rolled stats and turn skill from the account load's rows
// of all owned gear, then the passives of its definition.
void loadOwnedSkillsFromCache(DatabaseManager* db, AccountLoadCache& cache, Gear* gear) {
    // The three kinds are read together on the first owned gear of the load, so checking the stat
    // kind alone answers for the pass and the active skill too.
    if (!cache.hasOwned(GEARSKILL_PASSIVE_STAT)) {
        // The owner is column 0, GEAR_INVENTORY_ID, which the stat layout reads as well, so no
        // extra column is needed.
        loadOwnedRows(db, cache, GEARSKILL_PASSIVE_STAT,
                      "select i.GEAR_INVENTORY_ID, p.ID, p.TIER, p.SELECTOR, i.STAT, p.STAT_MIN, p.STAT_MAX "
                      "from TB_GEAR_INVENTORY_PASSIVE_STAT i, TB_GEAR_PASSIVE_STAT p "
                      "where i.PASSIVE_ID=p.ID order by i.GEAR_INVENTORY_ID, i.PASSIVE_ID",
                      0);
        // The pass layout uses columns 0 to 5; the owning gear is added behind them as column 6.
        loadOwnedRows(db, cache, GEARSKILL_PASSIVE_PASS,
                      "select i.ID, p.ID, p.NAME, p.TARGET_ID, i.TURN, p.TURN, i.GEAR_ID "
                      "from TB_GEAR_INVENTORY_PASSIVE_PASS i, TB_GEAR_PASSIVE_PASS p "
                      "where i.PASSIVE_ID=p.ID order by i.GEAR_ID, i.ID",
                      6);
        // The active layout is one column longer because of TYPE, so the owning gear is column 7
        // here.
        loadOwnedRows(db, cache, GEARSKILL_ACTIVE,
                      "select i.ID, a.ID, a.NAME, a.STAT, i.TURN, a.TURN, a.TYPE, i.GEAR_ID "
                      "from TB_GEAR_INVENTORY_ACTIVE i, TB_GEAR_ACTIVE a "
                      "where i.ACTIVE_ID=a.ID order by i.GEAR_ID, i.ID",
                      7);
    }
    ++cache.gearBuilt;
    // These objects are handed over as they are, not copied like the dictionary passives, because
    // each row belongs to one owned gear. Building the same inventory gear twice during one load
    // would make both share them.
    for (const eng::RefPtr<eng::Ref>& object : cache.ownedOf(GEARSKILL_PASSIVE_STAT, gear->getID()))
        if (auto stat = object.cast<PassiveStat>()) gear->addPassiveStat(stat);
    // The order of the two kinds matters: both set the same slot, so a gear with rows of both ends
    // up with the active skill. loadOwnedSkills runs its two queries in the same order for the
    // same result.
    for (Request kind : {GEARSKILL_PASSIVE_PASS, GEARSKILL_ACTIVE}) {
        const std::vector<eng::RefPtr<eng::Ref>>& rows = cache.ownedOf(kind, gear->getID());
        if (!rows.empty())
            if (auto skill = rows.front().cast<SkillTurnBase>()) gear->setTurnSkill(skill);
    }
    loadGearPassives(db, gear, gear->getRefID());
}

// The two ways of loading must give a gear the same skills. Their statements select the same
// columns in the same order, except for the owner column that the cached form adds, so a change to
// one has to be made in the other.
void loadOwnedSkills(DatabaseManager* db, Gear* gear) {
    if (AccountLoadCache* cache = db->getLoadCache()) {
        loadOwnedSkillsFromCache(db, *cache, gear);
        return;
    }
    const int inventoryId = gear->getID();
    auto stats = db->select(
        "select i.GEAR_INVENTORY_ID, p.ID, p.TIER, p.SELECTOR, i.STAT, p.STAT_MIN, p.STAT_MAX "
        "from TB_GEAR_INVENTORY_PASSIVE_STAT i, TB_GEAR_PASSIVE_STAT p "
        "where i.PASSIVE_ID=p.ID and i.GEAR_INVENTORY_ID=?",
        {inventoryId}, GEARSKILL_PASSIVE_STAT);
    // A gear without rolled stats gives no list, which is not an error and leaves the gear with
    // none added.
    if (stats) {
        for (const eng::RefPtr<eng::Ref>& object : *stats)
            if (auto stat = object.cast<PassiveStat>()) gear->addPassiveStat(stat);
    }
    // The slot is set only when a pass was found. Both TURN columns are selected: i.TURN is the
    // counter of this owned gear and p.TURN the value of the definition.
    if (auto pass =
            selectFirst<SkillTurnBase>(db,
                                       "select i.ID, p.ID, p.NAME, p.TARGET_ID, i.TURN, p.TURN "
                                       "from TB_GEAR_INVENTORY_PASSIVE_PASS i, TB_GEAR_PASSIVE_PASS p "
                                       "where i.PASSIVE_ID=p.ID and i.GEAR_ID=?",
                                       {inventoryId}, GEARSKILL_PASSIVE_PASS)) {
        gear->setTurnSkill(pass);
    }
    if (auto active = selectFirst<SkillTurnBase>(db,
                                                 "select i.ID, a.ID, a.NAME, a.STAT, i.TURN, a.TURN, a.TYPE "
                                                 "from TB_GEAR_INVENTORY_ACTIVE i, TB_GEAR_ACTIVE a "
                                                 "where i.ACTIVE_ID=a.ID and i.GEAR_ID=?",
                                                 {inventoryId}, GEARSKILL_ACTIVE)) {
        // This replaces a pass set just above, so it has to stay behind it.
        gear->setTurnSkill(active);
    }
    loadGearPassives(db, gear, gear->getRefID());
}

// ---- row layouts ------------------------------------------------------------

eng::RefPtr<Card> buildCard(DatabaseManager* db, int id, int count, int level, const RowReader& r, int first,
                            int priority) {
    // The dictionary columns follow each other from `first`: id, name, image path, type and using
    // class. With first 3, as for the inventory and the deck, they are columns 3 to 7, which puts
    // the deck's PRIORITY at 8.
    eng::RefPtr<Card> card = Card::createCard(
        id, count, level, r.getInt(first), r.getText(first + 1), r.getText(first + 2),
        static_cast<CardType>(r.getInt(first + 3)), PANEL_CARD, r.getInt(first + 4), priority);
    if (!card) return nullptr;
    // The parts are found through the dictionary id, so the card has to exist with that id before
    // this call.
    loadCardParts(db, card.get(), kSelectCardParts);
    return card;
}

eng::RefPtr<Monster> buildMonster(int id, const RowReader& r, int first, int level, const std::string& text,
                                  int hp) {
    // Eleven columns are read from `first` on. A save row starts at 1 and uses 1 to 11, leaving 12
    // to 14 for level, text and hit points; a definition starts at 0 and has its level at 11.
    eng::RefPtr<Monster> monster = Monster::createMonster(
        id, r.getInt(first), r.getText(first + 1), r.getInt(first + 2), r.getInt(first + 3),
        r.getInt(first + 4), r.getInt(first + 5), r.getInt(first + 6), r.getInt(first + 7),
        r.getInt(first + 8), static_cast<ClassType>(r.getInt(first + 9)), r.getText(first + 10), level, text,
        hp);
    // The hit points passed in do not last: the monster leaves with its full total, which is asked
    // for only now that it exists with its level.
    if (monster) monster->setHp(monster->getTotalHp());
    return monster;
}

// A gear from the columns from `first` on: the dictionary id, NAME, STAT,
// TYPE, TIER, USABLE, PATH, then z-order and erase flag at `zOrder` and the
// column after it (a definition row has TAKE between, which is not read).
eng::RefPtr<Gear> buildGear(int id, const RowReader& r, int first, int zOrder) {
    // An owned gear has first 1, so its columns 1 to 7 run up to PATH and the z-order follows at
    // 8. A definition has first 0 and ends PATH at 6, with TAKE at 7, so the z-order is at 8 there
    // as well.
    return Gear::createGear(id, r.getInt(first), r.getText(first + 1), r.getInt(first + 2),
                            static_cast<GearType>(r.getInt(first + 3)), r.getInt(first + 4),
                            r.getInt(first + 5), r.getText(first + 6), r.getInt(zOrder),
                            r.getFlag(zOrder + 1));
}

// One object from the current row by the kind's layout; none when it cannot
// be built (or the kind has no layout).
eng::RefPtr<eng::Ref> buildObject(DatabaseManager* db, Request kind, const RowReader& r) {
    // The column numbers below are a contract with the select statements: the kind picks the
    // layout and nothing checks that the statement delivers its columns in that order.
    switch (kind) {
        case MONSTER:
            return buildMonster(r.getInt(0), r, 1, r.getInt(12), r.getText(13), r.getInt(14));
        case MONSTER_DEFINE:
            // Definition rows have no save row id. They pass -1 for it and each dictionary column
            // sits one place further left than in the save layout, so the first column is 0
            // instead of 1.
            return buildMonster(-1, r, 0, r.getInt(11), std::string(), r.getInt(4));
        case DUNGEON_EVENT:
            return DungeonEvent::create(r.getInt(0), r.getInt(1), r.getText(2),
                                        static_cast<DungeonEventType>(r.getInt(3)), r.getInt(4), r.getInt(5));
        case DUNGEON_EVENT_DEFINE:
            return DungeonEvent::create(-1, r.getInt(0), r.getText(1),
                                        static_cast<DungeonEventType>(r.getInt(2)), r.getInt(3), r.getInt(4));
        case CARD:
            // Count and level come from the save, so they go through SaveRange::read with their
            // range, table, column and row id. The dictionary columns from 3 on are read directly.
            return buildCard(db, r.getInt(0),
                             SaveRange::read(r, 1, SaveRange::kCount, "TB_INVENTORY", "COUNT", r.getInt64(0)),
                             SaveRange::read(r, 2, SaveRange::kLevel, "TB_INVENTORY", "LEVEL", r.getInt64(0)),
                             r, 3, 0);
        case DECK:
            // The deck statements deliver the row's PRIORITY after the card
            // columns; the card keeps it, so that writing its count back
            // keeps its place (and which hand it is in).
            return buildCard(
                db, r.getInt(0), SaveRange::read(r, 1, SaveRange::kCount, "TB_DECK", "COUNT", r.getInt64(0)),
                SaveRange::read(r, 2, SaveRange::kLevel, "TB_DECK", "LEVEL", r.getInt64(0)), r, 3,
                SaveRange::read(r, 8, SaveRange::kIndex, "TB_DECK", "PRIORITY", r.getInt64(0)));
        case CARD_DEFINE:
            // A definition card has no owned count, so it gets -1, and it starts at level 1 with
            // priority 0.
            return buildCard(db, -1, -1, 1, r, 0, 0);
        case CARDPACK:
            return CardPack::createCardPack(r.getInt(0), r.getInt(1), static_cast<PackType>(r.getInt(2)));
        case CARDPACK_DEFINE:
            return CardPack::createCardPack(-1, r.getInt(0), static_cast<PackType>(r.getInt(1)));
        case REGION:
            // Column 5 is passed twice, once among the base values and once as the last argument.
            // Both places have to change if the layout shifts.
            return RegionClass::create(r.getInt(0), r.getInt(1), r.getText(2), r.getInt(3), r.getInt(4),
                                       r.getInt(5), r.getInt(6), r.getInt(7), r.getInt(8),
                                       static_cast<ClassType>(r.getInt(9)), r.getText(10), r.getInt(5));
        case FIELDMAP:
            return FieldMap::createFieldMap(r.getInt(0), r.getText(1), r.getText(2));
        case DUNGEON:
            return Dungeon::createDungeon(
                r.getInt(0), r.getText(1), r.getText(2),
                eng::Vec2(static_cast<float>(r.getInt(3)), static_cast<float>(r.getInt(4))), r.getFlag(5));
        case STAGE: {
            // The two sub-loads run statements of their own while the stage's statement still
            // stands on its row, so `r` can be read further below. Either result may be null and
            // is passed to createStage as it is.
            eng::RefPtr<Monster> boss = loadStageBoss(db, r.getInt(3), r.getInt(4));
            eng::RefPtr<CardPack> pack = selectFirst<CardPack>(
                db, "select ID, TYPE from TB_CARDPACK where ID=?", {r.getInt(5)}, CARDPACK_DEFINE);
            return Stage::createStage(r.getInt(0), r.getInt(1), r.getInt(2), boss, pack, r.getText(6),
                                      r.getInt(7), r.getFlag(8), r.getFlag(9));
        }
        case QUEST:
            return Quest::createQuest(r.getInt(0), r.getInt(1), r.getText(2), r.getText(3), r.getText(4),
                                      r.getInt(5), r.getInt(6), r.getInt(7), r.getInt(8), r.getInt(9),
                                      static_cast<QuestType>(r.getInt(10)));
        case QUEST_DEFINE:
            // A definition lacks both the row id and the state, so columns after the missing state
            // move by two: the type is at 8 here and at 10 in the save layout. The state is filled
            // in as kOffered.
            return Quest::createQuest(-1, r.getInt(0), r.getText(1), r.getText(2), r.getText(3), r.getInt(4),
                                      r.getInt(5), r.getInt(6), r.getInt(7), Quest::kOffered,
                                      static_cast<QuestType>(r.getInt(8)));
        case TALK:
            return Talk::createTalk(r.getInt(0), r.getInt(1), r.getText(2), r.getText(3), r.getText(4),
                                    r.getInt(5), r.getText(6), r.getInt(7), r.getInt(8));
        case GEAR_DEFINE: {
            // A definition gear takes its pass or active skill from the dictionary tables, while
            // the GEAR kind below takes them from the inventory tables with the saved counters.
            eng::RefPtr<Gear> gear = buildGear(-1, r, 0, 8);
            if (gear) loadDefinitionSkills(db, gear.get());
            return gear;
        }
        case GEAR: {
            eng::RefPtr<Gear> gear = buildGear(r.getInt(0), r, 1, 8);
            if (gear) loadOwnedSkills(db, gear.get());
            return gear;
        }
        case GEARPACK:
            return GearPack::createGearPack(r.getInt(0), r.getInt(1));
        case GEARPACK_DEFINE:
            return GearPack::createGearPack(-1, r.getInt(0));
        // The two bounds are put in order first because a pool entry may list them either way
        // round: with 10 in column 5 and 3 in column 6 the allowed range is 3 to 10. The id passed
        // along is the owning gear's inventory id, which is column 0 of this select.
        case GEARSKILL_PASSIVE_STAT:
            // The rolled value lies in its pool entry's range.
            return PassiveStat::create(
                r.getInt(0), r.getInt(1), r.getInt(2), static_cast<Selector_Stat>(r.getInt(3)),
                SaveRange::read(r, 4,
                                SaveRange::Range{std::min(r.getInt64(5), r.getInt64(6)),
                                                 std::max(r.getInt64(5), r.getInt64(6))},
                                "TB_GEAR_INVENTORY_PASSIVE_STAT", "STAT", r.getInt64(0)),
                r.getInt(5), r.getInt(6));
        case GEARSKILL_PASSIVE_STAT_DEFINE:
            // The first -1 stands for the owning gear and the second for the rolled value, since a
            // pool entry has neither. insert() refuses such a stat as long as its gear id is below
            // 0.
            return PassiveStat::create(-1, r.getInt(0), r.getInt(1), static_cast<Selector_Stat>(r.getInt(2)),
                                       -1, r.getInt(3), r.getInt(4));
        case GEARSKILL_PASSIVE_STATIC_DEFINE:
            return PassiveStatStatic::create(r.getInt(0), r.getText(1), r.getInt(2),
                                             static_cast<Selector_Stat>(r.getInt(3)));
        case GEARSKILL_PASSIVE_PASS:
            // Column 4 is the saved counter and is checked against a range; column 5 is the
            // definition's own turn value.
            return PassivePass::create(
                r.getInt(0), r.getInt(1), r.getText(2), r.getInt(3),
                SaveRange::read(r, 4, SaveRange::kCount, "TB_GEAR_INVENTORY_PASSIVE_PASS", "TURN",
                                r.getInt64(0)),
                r.getInt(5));
        case GEARSKILL_PASSIVE_PASS_DEFINE:
            // The counter of a definition's pass starts at 0, while the active definition below
            // passes -1 in the same place.
            return PassivePass::create(-1, r.getInt(0), r.getText(1), r.getInt(2), 0, r.getInt(3));
        case GEARSKILL_PASSIVE_SKILL_DEFINE:
            return PassiveSkill::create(r.getInt(0), r.getText(1), r.getInt(2), r.getInt(3));
        case GEARSKILL_PASSIVE_TRIGGER_DEFINE:
            return PassiveTrigger::create(r.getInt(0), r.getText(1), static_cast<Trigger>(r.getInt(2)),
                                          r.getFloat(3), static_cast<TargetStat>(r.getInt(4)), r.getFlag(5),
                                          static_cast<TargetStat>(r.getInt(6)), r.getFlag(7), r.getFlag(8),
                                          r.getFlag(9), static_cast<EffectType>(r.getInt(10)), r.getFloat(11),
                                          r.getInt(12), r.getFlag(13), static_cast<TargetStat>(r.getInt(14)),
                                          r.getFlag(15), r.getFlag(16));
        case GEARSKILL_ACTIVE:
            return SkillActive::create(
                r.getInt(0), r.getInt(1), r.getText(2), r.getInt(3),
                SaveRange::read(r, 4, SaveRange::kCount, "TB_GEAR_INVENTORY_ACTIVE", "TURN", r.getInt64(0)),
                r.getInt(5), static_cast<Active_type>(r.getInt(6)));
        case GEARSKILL_ACTIVE_DEFINE:
            return SkillActive::create(-1, r.getInt(0), r.getText(1), r.getInt(2), -1, r.getInt(3),
                                       static_cast<Active_type>(r.getInt(4)));
    }
    // The switch has no default, so a kind without a layout ends here. The caller then skips the
    // row.
    return nullptr;
}

}  // namespace

std::optional<std::vector<eng::RefPtr<eng::Ref>>> DatabaseManager::select(const std::string& sql,
                                                                          Request kind) {
    return select(sql, Statement::Values{}, kind);
}

std::optional<std::vector<eng::RefPtr<eng::Ref>>> DatabaseManager::select(const std::string& sql,
                                                                          const Statement::Values& values,
                                                                          Request kind) {
    Objects objects;
    // A kind outside the known numbers still has its statement run, but no row of it is turned
    // into an object, so the result is none.
    bool known = kind >= 0 && kind < kRequestCount;
    forEachRow(sql, values, getRequestLabel(kind), [&](const RowReader& row) {
        if (!known) return;
        // A row that cannot be built is dropped, so the list may be shorter than the number of
        // rows.
        if (eng::RefPtr<eng::Ref> object = buildObject(this, kind, row)) objects.push_back(std::move(object));
    });
    // A failed statement, a statement without rows and rows that could not be built all give the
    // same answer. Callers cannot tell them apart, but they may use front() on any list they do
    // receive.
    if (objects.empty()) return std::nullopt;
    return objects;
}

// ---- writes of save rows --------------------------------------------------

namespace {

// The statement that writes the object's save row, with the id that must be
// 0 or more; an empty text when the kind has no save row or the object is
// not of the kind's class. The row's values are bound, never part of the text.
struct InsertStatement {
    std::string sql;
    Statement::Values values;
    // Stays at -1 when no case below fills the statement, which insert() treats as refused.
    int id = -1;
};

// The kind selects the table and the dynamic_cast confirms the object's class. If the two do not
// agree, or the object is null, the statement stays empty rather than writing wrong values.
InsertStatement insertStatement(eng::Ref* object, Request kind, const std::string& account) {
    InsertStatement out;
    switch (kind) {
        case CARD:
            if (auto* card = dynamic_cast<Card*>(object)) {
                // The level goes with the count: a card that was levelled up
                // must come back at its level.
                out.id = card->getID();
                out.sql =
                    "insert into TB_INVENTORY(ID, COUNT, LEVEL, ACCOUNT_ID, CARD_ID) values (?, ?, ?, ?, ?)";
                out.values = {card->getID(), card->getCount(), card->getLevel(), account, card->getRefID()};
            }
            break;
        case CARDPACK:
            if (auto* pack = dynamic_cast<CardPack*>(object)) {
                out.id = pack->getID();
                out.sql = "insert into TB_INVEN_CARDPACK(ID, CARDPACK_ID, ACCOUNT_ID) values (?, ?, ?)";
                out.values = {pack->getID(), pack->getRefID(), account};
            }
            break;
        case REGION:
            if (auto* region = dynamic_cast<RegionClass*>(object)) {
                out.id = region->getID();
                out.sql = "insert into TB_CHARACTER_PLAYABLE(ID, BASE_ID, ACCOUNT_ID) values (?, ?, ?)";
                out.values = {region->getID(), region->getRefID(), account};
            }
            break;
        case STAGE:
            if (auto* stage = dynamic_cast<Stage*>(object)) {
                out.id = stage->getID();
                out.sql = "insert into TB_STAGE_INFO(ID, PLAYABLE, CLEAR, STAGE_ID) values (?, ?, ?, ?)";
                // The flags are stored as 1 or 0. This row is the one save row here that is
                // written without the account name.
                out.values = {stage->getID(), stage->isPlayable() ? 1 : 0, stage->isClear() ? 1 : 0,
                              stage->getRefID()};
            }
            break;
        case QUEST:
            if (auto* quest = dynamic_cast<Quest*>(object)) {
                out.id = quest->getID();
                out.sql = "insert into TB_QUESTLIST(ID, QUEST_ID, ACCOUNT_ID, STATE) values (?, ?, ?, ?)";
                out.values = {quest->getID(), quest->getRefID(), account, quest->getState()};
            }
            break;
        case GEAR:
            if (auto* gear = dynamic_cast<Gear*>(object)) {
                out.id = gear->getID();
                // EQUIP_CHARACTER is written as a fixed NULL, so new gear starts on no character.
                // That is why four columns are matched by only three bound values.
                out.sql =
                    "insert into TB_GEAR_INVENTORY(ID, GEAR_ID, EQUIP_CHARACTER, ACCOUNT_ID) values (?, ?, "
                    "NULL, ?)";
                out.values = {gear->getID(), gear->getRefID(), account};
            }
            break;
        case GEARPACK:
            if (auto* pack = dynamic_cast<GearPack*>(object)) {
                out.id = pack->getID();
                out.sql = "insert into TB_INVEN_GEARPACK(ID, GEARPACK_ID, ACCOUNT_ID) values (?, ?, ?)";
                out.values = {pack->getID(), pack->getRefID(), account};
            }
            break;
        case GEARSKILL_PASSIVE_STAT:
            if (auto* stat = dynamic_cast<PassiveStat*>(object)) {
                // The key checked here is the owning gear's inventory id, not an id of the stat.
                // The gear must have its id, and the stat must have been given it, before the stat
                // is inserted.
                out.id = stat->getGearID();
                out.sql =
                    "insert into TB_GEAR_INVENTORY_PASSIVE_STAT(GEAR_INVENTORY_ID, PASSIVE_ID, STAT) values "
                    "(?, ?, ?)";
                out.values = {stat->getGearID(), stat->getPassiveID(), stat->getStat()};
            }
            break;
        // Kinds with a layout for reading but no insert, such as DECK, GEARSKILL_PASSIVE_PASS and
        // GEARSKILL_ACTIVE, also end here and are refused by insert().
        default:
            break;
    }
    return out;
}

// The statement that rewrites a save row, with the row's id for its last
// place; an empty text for a kind that has none (logged as a failed write).
struct UpdateStatement {
    std::string sql;
    Statement::Values values;
};

// The row is chosen by the id the caller passes; the object's own id is not looked at. The values
// must follow the order of the question marks, with the id last.
UpdateStatement updateStatement(eng::Ref* object, Request kind, int id) {
    UpdateStatement out;
    switch (kind) {
        case CARD:
            if (auto* card = dynamic_cast<Card*>(object)) {
                out.sql = "update TB_INVENTORY set COUNT=?, LEVEL=? where ID=?";
                out.values = {card->getCount(), card->getLevel(), id};
            }
            break;
        case DECK:
            if (auto* card = dynamic_cast<Card*>(object)) {
                // A deck card is the same class as an inventory card, so only the kind decides
                // which table is written. PRIORITY is written back from the value that the DECK
                // layout stored on the card.
                out.sql = "update TB_DECK set COUNT=?, PRIORITY=?, LEVEL=? where ID=?";
                out.values = {card->getCount(), card->getPriority(), card->getLevel(), id};
            }
            break;
        case STAGE:
            if (auto* stage = dynamic_cast<Stage*>(object)) {
                out.sql = "update TB_STAGE_INFO set PLAYABLE=?, CLEAR=? where ID=?";
                out.values = {stage->isPlayable() ? 1 : 0, stage->isClear() ? 1 : 0, id};
            }
            break;
        case QUEST:
            if (auto* quest = dynamic_cast<Quest*>(object)) {
                out.sql = "update TB_QUESTLIST set STATE=? where ID=?";
                out.values = {quest->getState(), id};
            }
            break;
        default:
            break;
    }
    return out;
}

}  // namespace

void DatabaseManager::insert(eng::Ref* object, Request kind) {
    InsertStatement statement = insertStatement(object, kind, Account::getInstance()->getAccountName());
    // An object of the wrong class and a kind without an insert both give an empty text, while an
    // id below 0 means that the object has not been given a save row id.
    if (statement.sql.empty() || statement.id < 0) {
        eng::log("insert Error! Chack Request : %d", static_cast<int>(kind));
        writeRefused("");  // a row that was meant to be written and is not
        return;
    }
    // executeWrite leaves the result code and message in the two members that the failure line
    // below reads.
    if (executeWrite(statement.sql, statement.values)) {
        eng::log("Successed insert type : %d", static_cast<int>(kind));
    } else {
        eng::log("error code : %d, error msg : %s", lastResultCode_, lastErrorMessage_.c_str());
    }
}

void DatabaseManager::update(eng::Ref* object, Request kind, int id) {
    if (id < 0) {
        eng::log("Update Error : Invaild Key");
        return;
    }
    UpdateStatement statement = updateStatement(object, kind, id);
    // A kind without a changeable row has no head: the database rejects the
    // statement and the failed write is logged like any other.
    if (statement.sql.empty()) statement = {" where ID=?", {id}};
    // An insert only needs its statement to run, but an update must also have met a row, so this
    // goes through executeUpdate.
    if (executeUpdate(statement.sql, statement.values)) {
        eng::log("Successed update type : %d", static_cast<int>(kind));
    } else {
        eng::log("error code : %d, error msg : %s", lastResultCode_, lastErrorMessage_.c_str());
    }
}

bool DatabaseManager::executeWrite(const std::string& sql) {
    char* message = nullptr;
    // Without a connection SQLite is not called at all and the code is set by hand, so the failure
    // takes the same path as any other.
    lastResultCode_ =
        connection_ ? sqlite3_exec(connection_, sql.c_str(), nullptr, nullptr, &message) : SQLITE_MISUSE;
    if (lastResultCode_ == SQLITE_OK) {
        lastErrorMessage_.clear();
    } else {
        // SQLite may report an error without setting a message, as in the case without a
        // connection; the general text of the code is used then.
        lastErrorMessage_ = message ? message : sqlite3_errstr(lastResultCode_);
        writeRefused(SaveFailure::describe(connection_, lastResultCode_));
    }
    // The message was allocated by sqlite3_exec and has to be released with sqlite3_free, after
    // its text was copied above. Passing null, as after a success, does nothing.
    sqlite3_free(message);
    return lastResultCode_ == SQLITE_OK;
}

bool DatabaseManager::executeWrite(const std::string& sql, const Statement::Values& values) {
    // A text without values goes to sqlite3_exec, which runs all statements in it one after
    // another.
    if (values.empty()) return executeWrite(sql);
    Statement statement(connection_, sql, values);
    // One step is enough for an insert or update: SQLite does the whole change in it and then
    // reports that it is done.
    if (statement.isPrepared()) statement.step();
    lastResultCode_ = statement.getResultCode();
    // Being done is required, not merely the absence of an error: a statement that stopped at a
    // result row does not count as a completed write.
    if (statement.isPrepared() && statement.isDone()) {
        // The finished statement's code is turned into SQLITE_OK, so lastResultCode_ means the
        // same after both forms of executeWrite.
        lastResultCode_ = SQLITE_OK;
        lastErrorMessage_.clear();
        return true;
    }
    // sqlite3_errmsg describes the latest call on the connection, so the text has to be taken
    // before anything else uses it.
    lastErrorMessage_ = connection_ ? sqlite3_errmsg(connection_) : sqlite3_errstr(lastResultCode_);
    // This overwrites the text set one line earlier, so it has to come after it.
    if (lastResultCode_ == SQLITE_RANGE) lastErrorMessage_ = "a value is missing for the statement";
    writeRefused(SaveFailure::describe(connection_, lastResultCode_));
    return false;
}

bool DatabaseManager::executeUpdate(const std::string& sql, const Statement::Values& values) {
    if (!executeWrite(sql, values)) return false;
    // sqlite3_changes reports on the latest completed write, so it must follow directly and only
    // after a success; after a failure it would still hold an older count. Rows that matched but
    // already had the same values count too, so saving unchanged data is no failure.
    if (sqlite3_changes(connection_) > 0) return true;
    // SQLite sees an update that matches nothing as a success. The code and the text are therefore
    // set by hand, so that update() has something to log.
    lastResultCode_ = SQLITE_NOTFOUND;
    lastErrorMessage_ = "the row to update is not in the save";
    writeRefused("");
    return false;
}

void DatabaseManager::writeRefused(const std::string& reason) {
    // Each failed write comes through here once: executeUpdate returns at once when executeWrite
    // has already reported, and reports itself only when no row was met.
    ++writeFailures_;
    // Only the latest reason is kept, and it may be empty when the refusal did not come from the
    // database.
    lastFailureReason_ = reason;
    // Inside an action its transaction tells the player once, when it is
    // undone; a write on its own, outside the launch steps, tells it now.
    if (!SaveTransaction::isAnyOpen() && !stepName_) SaveRefusals::raise(reason);
}

// ---- infinity tower rewards -----------------------------------------------

namespace {

// The rows of a reward table that belong to the block, when the block is one
// of the reward packages.
const char* const kRewardBlock = "r.FLOOR in(select FLOOR from TB_INFINITY_REWARD_PACKAGE where FLOOR=?)";

// The statement selects ID first, so PHY is column 1. Because this is not kSelectCardParts, reward
// cards read their part rows directly and log with the texts given here.
const CardPartQueries kRewardCardParts = {"select ID, PHY, MGC, TYPE from TB_HANDABLE where ID=?", 1,
                                          "Select Error - selectRewardCardForInfinityTower : handable",
                                          "Select Error = selectRewardCardForInfinityTower : throwable"};

// Runs a reward query; a failure logs the error text alone.
void forEachReward(sqlite3* connection, const std::string& sql, int block, const char* error,
                   const std::function<void(const RowReader&)>& onRow) {
    // Each reward query contains the block's question mark exactly once, through kRewardBlock, so
    // one value is bound.
    Statement statement(connection, sql, {block});
    // After a failed query onRow is never called and the caller returns an empty list, the same as
    // for a block without rewards.
    if (!statement.isPrepared()) {
        eng::log("%s", error);
        return;
    }
    while (statement.step()) onRow(statement.row());
}

// A reward card's count: a weapon starts undamaged, tools with five charges.
int rewardCardCount(int cardType) {
    // This is the count held by a single card, not how many cards are given. A reward row with
    // COUNT 2 for a CARD_TOOL gives two cards with a count of five each.
    switch (cardType) {
        case CARD_GEAR:
            return 0;
        case CARD_TOOL:
            return 5;
        default:
            return 1;
    }
}

}  // namespace

std::vector<eng::RefPtr<CustomSprite>> DatabaseManager::selectRewardCardForInfinityTower(int block) {
    std::vector<eng::RefPtr<CustomSprite>> rewards;
    std::string sql =
        std::string("select r.COUNT, c.ID, c.NAME, c.PATH_IMG, c.TYPE, c.USING_CLASS, c.TAKE ") +
        "from TB_CARD c, TB_INFINITY_REWARD_CARD r " + "where c.ID=r.CARD_ID and " + kRewardBlock;
    forEachReward(
        connection_, sql, block, "Select Error - selectRewardCardForInfinityTower", [&](const RowReader& r) {
            // The type is needed twice: as a number to choose the starting count and as a CardType
            // for the card itself.
            int type = r.getInt(4);
            // The reward has no save row yet, so its id is -1. It starts at level 1 with priority
            // 0.
            eng::RefPtr<Card> card =
                Card::createCard(-1, rewardCardCount(type), 1, r.getInt(1), r.getText(2), r.getText(3),
                                 static_cast<CardType>(type), PANEL_CARD, r.getInt(5), 0);
            if (!card) return;
            // The parts are loaded before the loop, so the further units are made from a card that
            // already has them and the part tables are read once per reward row.
            loadCardParts(this, card.get(), kRewardCardParts);
            // Every unit is an object of its own: each becomes a pickup
            // in the room.
            for (int n = 0; n < r.getInt(0); ++n) {
                // The first unit is the card built above and the others are made from it: COUNT 3
                // gives the original and two copies. A COUNT of 0 or less gives nothing, although
                // the card was built.
                if (eng::RefPtr<Card> copy = n == 0 ? card : Card::createCard(card.get()))
                    rewards.push_back(copy);
            }
        });
    return rewards;
}

std::vector<eng::RefPtr<CustomSprite>> DatabaseManager::selectRewardCardPackForInfinityTower(int block) {
    std::vector<eng::RefPtr<CustomSprite>> rewards;
    std::string sql = std::string("select r.COUNT, c.ID, c.TYPE ") +
                      "from TB_CARDPACK c, TB_INFINITY_REWARD_CARDPACK r " + "where c.ID=r.CARDPACK_ID and " +
                      kRewardBlock;
    forEachReward(
        connection_, sql, block, "Select Error - selectRewardCardPackForInfinityTower",
        [&](const RowReader& r) {
            // A pack has no parts to load, so each unit is simply created anew from the same row.
            // The statement stays on this row until the callback returns, so its columns can be
            // read in every round.
            for (int n = 0; n < r.getInt(0); ++n) {
                // A pack that cannot be created is left out, so the list may hold fewer than COUNT
                // entries.
                if (auto pack = CardPack::createCardPack(-1, r.getInt(1), static_cast<PackType>(r.getInt(2))))
                    rewards.push_back(pack);
            }
        });
    return rewards;
}

std::vector<eng::RefPtr<CustomSprite>> DatabaseManager::selectRewardGearForInfinityTower(int) {
    // The tower gives no gear: the reward table exists for the data alone.
    return {};
}

std::vector<eng::RefPtr<CustomSprite>> DatabaseManager::selectRewardGearPackForInfinityTower(int block) {
    std::vector<eng::RefPtr<CustomSprite>> rewards;
    // The gear packs need only their id besides the count, so unlike the card packs no type column
    // is selected.
    std::string sql = std::string("select r.COUNT, g.ID ") +
                      "from TB_GEARPACK g, TB_INFINITY_REWARD_GEARPACK r " + "where g.ID=r.GEARPACK_ID and " +
                      kRewardBlock;
    forEachReward(connection_, sql, block, "Select Error - selectRewardGearPackForInfinityTower",
                  [&](const RowReader& r) {
                      // COUNT is in column 0 here as in the other reward queries, and it sets how
                      // many separate packs are added.
                      for (int n = 0; n < r.getInt(0); ++n) {
                          if (auto pack = GearPack::createGearPack(-1, r.getInt(1))) rewards.push_back(pack);
                      }
                  });
    return rewards;
}
