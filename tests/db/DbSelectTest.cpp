// The generic select on the game's seed: none for nothing, every layout, the
// sub-loads of cards, stages and gear.
#include "db/SaveFixture.h"

#include "battle/DungeonEvent.h"
#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"
#include "gear/PassivePass.h"
#include "gear/SkillActive.h"
#include "quests/Quest.h"
#include "quests/Talk.h"
#include "world/Dungeon.h"
#include "world/FieldMap.h"
#include "world/Stage.h"

// Starts its tests from a fully launched database. The log is cleared after the launch, so that a
// test sees only the lines its own queries cause.
class DbSelect : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        firstLaunch();
        clearLog();
    }

    // Runs a select and returns its first object as the wanted type, or null if nothing was found.
    // Taking front() needs no size check because select returns none instead of an empty list, a
    // rule the first test below pins down.
    template <class T>
    eng::RefPtr<T> first(const std::string& sql, Request kind) {
        auto objects = db()->select(sql, kind);
        if (!objects) return nullptr;
        return objects->front().cast<T>();
    }
};

TEST_F(DbSelect, NothingIsNoneNeverAnEmptyList) {
    EXPECT_FALSE(db()->select("select * from TB_CARD where ID=-5", CARD_DEFINE).has_value());
    EXPECT_FALSE(db()->select("select * from TB_CARDPACK where ID=4242", CARDPACK_DEFINE).has_value());
    // Rows of a kind the game does not know build nothing.
    EXPECT_FALSE(db()->select("select * from TB_GEARPACK", static_cast<Request>(29)).has_value());

    // A failed query is none too, logged with the kind's label.
    EXPECT_FALSE(db()->select("select * from TB_NOWHERE", STAGE).has_value());
    EXPECT_TRUE(logContains("error code : 1, error point : SATGE"));

    auto packs = db()->select("select * from TB_GEARPACK order by ID", GEARPACK_DEFINE);
    ASSERT_TRUE(packs.has_value());
    EXPECT_EQ(packs->size(), 3u);
}

// Loads definitions, which have no save row behind them: id and count are -1, the level starts at
// 1, and the card's number is found in getRefID(). The hand and throw parts come from separate
// queries on that number, and a part without a row stays null.
TEST_F(DbSelect, CardDefinitionsCarryTheirHandAndThrowParts) {
    struct Case {
        int id;
        bool handable;
        bool throwable;
    };
    // a weapon, a skill, a tool, a food, a monster's weapon (hand part only)
    for (const Case& c : {Case{1000, true, true}, Case{2004, false, true}, Case{3002, true, true},
                          Case{4000, true, true}, Case{1006, true, false}}) {
        eng::RefPtr<Card> card =
            first<Card>("select * from TB_CARD where ID=" + std::to_string(c.id), CARD_DEFINE);
        ASSERT_TRUE(card) << c.id;
        EXPECT_EQ(card->getID(), -1);
        EXPECT_EQ(card->getCount(), -1);
        EXPECT_EQ(card->getLevel(), 1);
        EXPECT_EQ(card->getRefID(), c.id);
        EXPECT_EQ(card->getSelector(), PANEL_CARD);
        EXPECT_EQ(card->getHandable() != nullptr, c.handable) << c.id;
        EXPECT_EQ(card->getThrowable() != nullptr, c.throwable) << c.id;
    }
    // A card with neither part still runs both sub-queries and logs only their results.
    exec(
        "insert into TB_CARD(ID, NAME, PATH_IMG, TYPE, USING_CLASS, TAKE) values (9999, 'Pebble', "
        "'tool/digg.png', 3, 1023, 0)");
    // The insert itself writes to the log, so it is cleared again before the silent load is
    // checked.
    clearLog();
    eng::RefPtr<Card> pebble = first<Card>("select * from TB_CARD where ID=9999", CARD_DEFINE);
    ASSERT_TRUE(pebble);
    EXPECT_EQ(pebble->getHandable(), nullptr);
    EXPECT_EQ(pebble->getThrowable(), nullptr);
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(DbSelect, ThrowColumnsLandInTheirFields) {
    // TB_THROWABLE is filled by position, and neighbouring columns get different values where
    // their types allow it. The row reads 3 for the type, 1.5 for the stat, 23 for the target, 1
    // for its selector, 12 for the sample and 0 for its selector, so a reader that slips by one
    // column fails at once.
    exec(
        "insert into TB_CARD(ID, NAME, PATH_IMG, TYPE, USING_CLASS, TAKE) values (9998, 'Probe', "
        "'skill/critical.png', 2, 1, 0);"
        "insert into TB_THROWABLE values (9998, 3, 1.5, 23, 1, 12, 0, 1, 0, 16, 4, 6, 0, 30, 0.25, 0.5, "
        "0.75)");
    eng::RefPtr<Card> card = first<Card>("select * from TB_CARD where ID=9998", CARD_DEFINE);
    ASSERT_TRUE(card);
    const Throwable* t = card->getThrowable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getType(), THROW_SELF);
    EXPECT_FLOAT_EQ(t->getNormalStat(), 1.5f);
    EXPECT_EQ(t->getTarget(), STAT_BREAK_SHIELD);
    EXPECT_TRUE(t->getTargetSelector());
    EXPECT_EQ(t->getSample(), STAT_HP_MAX);
    EXPECT_FALSE(t->getSampleSelector());
    EXPECT_TRUE(t->getStatType());
    EXPECT_FALSE(t->getMinus());
    EXPECT_EQ(t->getEffectType(), EFFECT_BLEEDING);
    EXPECT_EQ(t->getEffectStat(), 4);
    EXPECT_EQ(t->getTurn(), 6);
    EXPECT_FALSE(t->getEffectSelector());
    EXPECT_EQ(t->getSkillType(), SKILL_MAGICAL);
    EXPECT_FLOAT_EQ(t->getStatPerLevel(), 0.25f);
    EXPECT_FLOAT_EQ(t->getStatusPerLevel(), 0.5f);
    EXPECT_FLOAT_EQ(t->getTurnPerLevel(), 0.75f);
}

TEST_F(DbSelect, SaveRowsKeepTheirIdCountLevelAndDeckPriority) {
    exec(
        "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values "
        "(77, 3, 2, 0, 2001, 6, 0)");
    // The deck layout is the layout of an owned card with PRIORITY added as a ninth column.
    // Columns are read by position, so the order here is part of the contract and the names are
    // not.
    const std::string columns =
        "select d.ID, d.COUNT, d.LEVEL, c.ID, c.NAME, c.PATH_IMG, c.TYPE, c.USING_CLASS, "
        "d.PRIORITY from TB_DECK d, TB_CARD c where d.CARD_ID=c.ID";
    eng::RefPtr<Card> deck = first<Card>(columns, DECK);
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck->getID(), 77);
    EXPECT_EQ(deck->getCount(), 3);
    EXPECT_EQ(deck->getLevel(), 2);
    EXPECT_EQ(deck->getRefID(), 2001);
    // The type and the throw part come from definition 2001, while id 77, count 3 and level 2 come
    // from the deck row. The sub-load must therefore use the fourth column and not the first.
    EXPECT_EQ(deck->getCardType(), CARD_SKILL);
    EXPECT_EQ(deck->getPriority(), 6);
    ASSERT_NE(deck->getThrowable(), nullptr);

    eng::RefPtr<Card> owned = first<Card>(
        "select a.ID, a.COUNT, a.LEVEL, b.ID, b.NAME, b.PATH_IMG, b.TYPE, b.USING_CLASS from TB_INVENTORY a, "
        "TB_CARD b where a.CARD_ID=b.ID and a.ID=12",
        CARD);
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->getID(), 12);
    EXPECT_EQ(owned->getCount(), 5);
    EXPECT_EQ(owned->getLevel(), 1);
    EXPECT_EQ(owned->getRefID(), 3000);
    // The inventory query has only eight columns, so there is no priority to read and it stays 0.
    EXPECT_EQ(owned->getPriority(), 0);

    // The row is made of literals, since the loader sees only columns: 31 is the owned pack's id,
    // 5005 its definition and 5 its type.
    eng::RefPtr<CardPack> pack = first<CardPack>("select 31, 5005, 5", CARDPACK);
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->getID(), 31);
    EXPECT_EQ(pack->getRefID(), 5005);
    EXPECT_EQ(pack->getType(), PACK_ALL);
    eng::RefPtr<GearPack> gearPack = first<GearPack>("select 32, 1", GEARPACK);
    ASSERT_TRUE(gearPack);
    EXPECT_EQ(gearPack->getID(), 32);
    EXPECT_EQ(gearPack->getRefID(), 1);
}

TEST_F(DbSelect, QuestLayoutsAndNullTexts) {
    exec(
        "insert into TB_QUEST(ID, TITLE, SUMMARY, QUEST_IMG, PREV_ID, GOLD, DUNGEON_ID, STAGE_ID, TYPE, "
        "PACKAGE_ID) values (555, 'No picture', NULL, NULL, NULL, 70, 12, 4, 0, NULL)");
    // "select *" reads a NULL previous quest as 0, the ifnull form as -1.
    eng::RefPtr<Quest> plain = first<Quest>("select * from TB_QUEST where ID=555", QUEST_DEFINE);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getID(), -1);
    EXPECT_EQ(plain->getState(), -1);
    EXPECT_EQ(plain->getPrevQuest(), 0);
    EXPECT_EQ(plain->getImagePath(), "");
    EXPECT_EQ(plain->getSummary(), "");
    EXPECT_EQ(plain->getGold(), 70);
    eng::RefPtr<Quest> chained = first<Quest>(
        "select ID, TITLE, SUMMARY, QUEST_IMG, ifnull(PREV_ID, -1), GOLD, DUNGEON_ID, STAGE_ID, TYPE, "
        "PACKAGE_ID "
        "from TB_QUEST where ID=555",
        QUEST_DEFINE);
    ASSERT_TRUE(chained);
    // With ifnull a quest without a predecessor is told apart from one that follows quest 0, which
    // the plain form cannot do.
    EXPECT_EQ(chained->getPrevQuest(), -1);

    exec("insert into TB_QUESTLIST(ID, QUEST_ID, ACCOUNT_ID, STATE) values (9, 10000, 'guest', 1)");
    // An accepted quest takes its id and state from the list row and the rest from the definition.
    // Id 9 and reference 10000 differ, so mixing them up would show.
    eng::RefPtr<Quest> accepted = first<Quest>(
        "select l.ID, l.QUEST_ID, q.TITLE, q.SUMMARY, q.QUEST_IMG, ifnull(q.PREV_ID, -1), q.GOLD, "
        "q.DUNGEON_ID, "
        "q.STAGE_ID, l.STATE, q.TYPE from TB_QUEST q, TB_QUESTLIST l where q.ID=l.QUEST_ID",
        QUEST);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->getID(), 9);
    EXPECT_EQ(accepted->getRefID(), 10000);
    EXPECT_EQ(accepted->getState(), 1);
    EXPECT_EQ(accepted->getType(), QUEST_WANTED);
    EXPECT_EQ(accepted->getDungeon(), 16);
    EXPECT_EQ(accepted->getTarget(), 64);

    // A row of type QUEST_NONE is skipped: the select finds nothing.
    exec(
        "insert into TB_QUEST(ID, TITLE, SUMMARY, QUEST_IMG, PREV_ID, GOLD, DUNGEON_ID, STAGE_ID, TYPE, "
        "PACKAGE_ID) values (556, 'Never', '', 'character/goblin1/', 19721121, 1, 12, 4, 99999, NULL)");
    // The row exists, but skipping it leaves nothing to return, so the caller sees the same result
    // as for a missing quest.
    EXPECT_FALSE(db()->select("select * from TB_QUEST where ID=556", QUEST_DEFINE).has_value());
}

// Compares the lines of a quest with the same join written out here. A line whose speaker is not
// in TB_CHARACTER_BASE drops out of the join, so the expected count uses it too instead of
// counting TB_TALK alone.
TEST_F(DbSelect, TalkLinesOfAQuestJoinTheirSpeaker) {
    auto talks = DatabaseBridge::getInstance()->requestQuestTalk(19721121);
    ASSERT_TRUE(talks.has_value());
    EXPECT_EQ(static_cast<int>(talks->size()),
              queryInt("select count(*) from TB_TALK t, TB_CHARACTER_BASE c where t.CHARACTER_ID=c.ID and "
                       "t.PACKAGE_ID=19721121"));
    const Talk* line = talks->front().get();
    // The row is fetched again by the id of the loaded line, so the test does not depend on which
    // line comes first. Joining the nine getters with "|" in the format of rows() checks them all
    // in one comparison.
    std::vector<std::string> row = rows(
        "select t.ID, t.CHARACTER_ID, c.NAME, t.TALK, c.PATH_IMG, t.SEL_POSITION, t.BACKGROUND, t.SEL_FACE, "
        "t.TIMING from TB_TALK t, TB_CHARACTER_BASE c where t.CHARACTER_ID=c.ID and t.ID=" +
        std::to_string(line->getID()));
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0], std::to_string(line->getID()) + "|" + std::to_string(line->getTalkerID()) + "|" +
                          line->getTalker() + "|" + line->getText() + "|" + line->getPathCharacter() + "|" +
                          std::to_string(line->getTalkPosition()) + "|" + line->getPathBackground() + "|" +
                          std::to_string(line->getFace()) + "|" + std::to_string(line->getTiming()));
    EXPECT_FALSE(DatabaseBridge::getInstance()->requestQuestTalk(10000).has_value());  // posters have no talk
}

// A gear has one place for a turn skill, and the two ways of loading settle a conflict
// differently: for a definition the pass wins, for an owned gear the active does. The test gives
// gear 18 both kinds and loads it in both ways.
TEST_F(DbSelect, GearSkillsOfDefinitionsAndOfOwnedGear) {
    // Gear 18 has a pass skill; give it an active skill too.
    exec("insert into TB_GEAR_ACTIVE(ID, NAME, STAT, TURN, TYPE, GEAR_ID) values (9, 'Probe', 1, 7, 1, 18)");
    const std::string gearColumns =
        "select ID, NAME, STAT, TYPE, TIER, USABLE, PATH, TAKE, ZORDER, ERASE_DEFAULT ";
    eng::RefPtr<Gear> charm = first<Gear>(gearColumns + "from TB_GEAR where ID=18", GEAR_DEFINE);
    ASSERT_TRUE(charm);
    EXPECT_EQ(charm->getID(), -1);
    ASSERT_NE(charm->getTurnSkill(), nullptr);
    EXPECT_NE(dynamic_cast<PassivePass*>(charm->getTurnSkill()), nullptr);  // a pass keeps the active out

    eng::RefPtr<Gear> bag = first<Gear>(gearColumns + "from TB_GEAR where ID=23", GEAR_DEFINE);
    ASSERT_TRUE(bag);
    // Gear 23 shows the case without a conflict: with no pass in the way, a definition does
    // receive its active skill.
    ASSERT_NE(dynamic_cast<SkillActive*>(bag->getTurnSkill()), nullptr);

    // An owned gear with both a pass row and an active row ends with the active.
    exec(
        "insert into TB_GEAR_INVENTORY(ID, GEAR_ID, EQUIP_CHARACTER, ACCOUNT_ID) values (50, 18, NULL, "
        "'guest');"
        "insert into TB_GEAR_INVENTORY_PASSIVE_PASS(ID, PASSIVE_ID, TURN, GEAR_ID) values (1, 0, 2, 50);"
        "insert into TB_GEAR_INVENTORY_ACTIVE(ID, ACTIVE_ID, TURN, GEAR_ID) values (1, 9, 3, 50);"
        "insert into TB_GEAR_INVENTORY_PASSIVE_STAT(GEAR_INVENTORY_ID, PASSIVE_ID, STAT) values (50, 0, 4),"
        "(50, 1, 2)");
    eng::RefPtr<Gear> owned = first<Gear>(
        "select i.ID, i.GEAR_ID, g.NAME, g.STAT, g.TYPE, g.TIER, g.USABLE, g.PATH, g.ZORDER, g.ERASE_DEFAULT "
        "from TB_GEAR g, TB_GEAR_INVENTORY i where i.GEAR_ID=g.ID and i.ID=50",
        GEAR);
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->getID(), 50);
    EXPECT_EQ(owned->getRefID(), 18);
    auto* active = dynamic_cast<SkillActive*>(owned->getTurnSkill());
    ASSERT_NE(active, nullptr);
    // The 3 comes from the owned row. The definition of active 9 says 7 and the pass row says 2,
    // so either wrong source would be noticed.
    EXPECT_EQ(active->getTurn(), 3);
    ASSERT_EQ(owned->getPassiveStats().size(), 2u);
    // The stats refer to the owned gear, 50, and not to definition 18, so two copies of the same
    // gear can have different values.
    EXPECT_EQ(owned->getPassiveStats()[0]->getGearID(), 50);
    EXPECT_EQ(owned->getPassiveStats()[0]->getStat(), 4);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(DbSelect, StagesCarryTheirBossAndClearReward) {
    // Stage 990 names boss 4242 and pack 4242, which the dictionary lacks. Together with stage 0,
    // which has no boss, and stage 4, which has one, this covers the three outcomes of the boss
    // lookup.
    exec(
        "insert into TB_STAGE(ID, NAME, FLOOR, BOSS_ID, BOSS_LEVEL, CARDPACK_ID, TYPE_ID, DUNGEON_ID) values "
        "(990, 'Probe 1', 2, 4242, 0, 4242, 0, 12);"
        "insert into TB_STAGE_INFO(ID, PLAYABLE, CLEAR, STAGE_ID) values (70, 1, 1, 0),(71, 1, 0, 4),"
        "(72, 0, 0, 990)");
    // Sorting by stage number fixes the positions used below: 0, 4 and 990 become the entries 0, 1
    // and 2.
    auto stages = db()->select(
        "select i.ID, i.STAGE_ID, s.FLOOR, ifnull(s.BOSS_ID, -1), s.BOSS_LEVEL, s.CARDPACK_ID, s.NAME, "
        "s.TYPE_ID, "
        "i.PLAYABLE, i.CLEAR from TB_STAGE s, TB_STAGE_INFO i where s.ID=i.STAGE_ID order by i.STAGE_ID",
        STAGE);
    ASSERT_TRUE(stages.has_value());
    ASSERT_EQ(stages->size(), 3u);

    auto first = (*stages)[0].cast<Stage>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getID(), 70);
    EXPECT_EQ(first->getRefID(), 0);
    EXPECT_EQ(first->getLastFloor(), 3);
    EXPECT_EQ(first->getStageName(), "Moreno Cave 1");
    EXPECT_TRUE(first->isPlayable());
    EXPECT_TRUE(first->isClear());
    EXPECT_EQ(first->getBossMonster(), nullptr);  // a NULL boss comes as -1: no row, no boss
    ASSERT_NE(first->getClearReward(), nullptr);
    EXPECT_EQ(first->getClearReward()->getRefID(), 5004);
    // The reward is a definition and not a pack the player owns, so it has the reference 5004 but
    // no id of its own.
    EXPECT_EQ(first->getClearReward()->getID(), -1);

    auto last = (*stages)[1].cast<Stage>();
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->isClear());
    // The boss is loaded like a monster definition, with id -1 and its number in the reference,
    // and it starts at full health.
    Monster* boss = last->getBossMonster();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->getID(), -1);
    EXPECT_EQ(boss->getRefID(), 110);
    EXPECT_EQ(boss->getLevel(), 1);
    EXPECT_EQ(boss->getHp(), boss->getTotalHp());

    // A boss or a pack the dictionary does not hold leaves the stage without one.
    auto probe = (*stages)[2].cast<Stage>();
    ASSERT_TRUE(probe);
    EXPECT_FALSE(probe->isPlayable());
    EXPECT_EQ(probe->getBossMonster(), nullptr);
    EXPECT_EQ(probe->getClearReward(), nullptr);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(DbSelect, MonstersEventsCharactersMapsAndDungeons) {
    // The level is not part of TB_CHARACTER_BASE, so the query appends it as a last column, here
    // 2. The base health still equals the table's value, which shows that the level does not alter
    // it.
    eng::RefPtr<Monster> slime =
        first<Monster>("select c.*, 2 from TB_CHARACTER_BASE c where ID=131", MONSTER_DEFINE);
    ASSERT_TRUE(slime);
    EXPECT_EQ(slime->getID(), -1);
    EXPECT_EQ(slime->getRefID(), 131);
    EXPECT_EQ(slime->getLevel(), 2);
    EXPECT_EQ(slime->getBaseHp(), queryInt("select HP from TB_CHARACTER_BASE where ID=131"));
    EXPECT_EQ(slime->getHp(), slime->getTotalHp());
    // The instance form: its own id, and the hp set to the total whatever the row says.
    eng::RefPtr<Monster> copy =
        first<Monster>("select 5, c.*, 0, '', 1 from TB_CHARACTER_BASE c where ID=131", MONSTER);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getID(), 5);
    EXPECT_EQ(copy->getHp(), copy->getTotalHp());

    eng::RefPtr<DungeonEvent> chest =
        first<DungeonEvent>("select * from TB_D_EVENT where ID=4", DUNGEON_EVENT_DEFINE);
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->getID(), -1);
    EXPECT_EQ(chest->getRefID(), 4);
    EXPECT_EQ(chest->getEventName(), "Locked Chest");
    EXPECT_EQ(chest->getEventType(), EVENT_TREASURE);
    EXPECT_EQ(chest->getStat(), 2);
    EXPECT_EQ(chest->getToolKey(), 3002);
    // The placed form puts its own id 9 ahead of the definition's 2. The definition form above has
    // only one number there, which goes into the reference and leaves the id at -1.
    eng::RefPtr<DungeonEvent> placed =
        first<DungeonEvent>("select 9, 2, 'Wolf Trap', 2, 5, 0", DUNGEON_EVENT);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->getID(), 9);
    EXPECT_EQ(placed->getEventType(), EVENT_TRAP);

    eng::RefPtr<RegionClass> mage = first<RegionClass>(
        "select p.ID, p.BASE_ID, b.NAME, b.ATK, b.MGC, b.HP, b.DEF, b.MRG, b.SPD, b.TYPE, b.PATH_IMG from "
        "TB_CHARACTER_BASE b, TB_CHARACTER_PLAYABLE p where p.BASE_ID=b.ID and p.ID=2",
        REGION);
    ASSERT_TRUE(mage);
    EXPECT_EQ(mage->getRefID(), 2);
    // A character from this query has no stored health, so it begins with its base value.
    EXPECT_EQ(mage->getHp(), mage->getBaseHp());

    // A field map expects the picture path before the name, while the dungeon query below has the
    // name first. Both are text, so swapping them would cause no error, only wrong contents.
    eng::RefPtr<FieldMap> map = first<FieldMap>("select ID, PATH_IMG, NAME from TB_FIELDMAP", FIELDMAP);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getID(), 0);
    eng::RefPtr<Dungeon> cave = first<Dungeon>(
        "select ID, NAME, PATH_IMG, POS_X, POS_Y, HIDDEN from TB_DUNGEON where ID=12", DUNGEON);
    ASSERT_TRUE(cave);
    EXPECT_EQ(cave->getID(), 12);
    EXPECT_EQ(cave->getDungeonName(), "Moreno Cave");
    EXPECT_EQ(cave->getLocation(), eng::Vec2(671, 776));
    EXPECT_FALSE(cave->isHidden());
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}
