// The writes of save rows: insert, update and their refusals, on the
// starting save.
#include "db/SaveFixture.h"

#include "battle/Monster.h"
#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"
#include "gear/PassiveStat.h"
#include "quests/Quest.h"
#include "world/Stage.h"

class DbWrite : public SaveTest {
protected:
    // The order matters: the directory and log listener must exist before the launch, the launch
    // writes the save that loadAccount reads, and the log is cleared last so that the counts in
    // the tests cover only their own writes.
    void SetUp() override {
        SaveTest::SetUp();
        firstLaunch();
        loadAccount();
        clearLog();
    }

    // The name, picture and kind are fixed because the tests check only the id, count, level and
    // refID, which ends up in the CARD_ID column.
    eng::RefPtr<Card> card(int id, int count, int level, int refID) {
        return Card::createCard(id, count, level, refID, "Guard", "skill/critical.png", CARD_SKILL,
                                PANEL_CARD, 1, 0);
    }
};

// Each expected string is a full row in column order, so a column added to one of these tables
// changes the expectation even if insert still works.
TEST_F(DbWrite, InsertWritesEachKindsRow) {
    eng::RefPtr<Card> owned = card(123, 2, 1, 2001);
    db()->insert(owned.get(), CARD);
    // The columns are ID, COUNT, LEVEL, ACCOUNT_ID and CARD_ID. The card does not carry the
    // account, yet the row is stored under guest.
    EXPECT_EQ(rows("select * from TB_INVENTORY where ID=123"),
              std::vector<std::string>{"123|2|1|guest|2001"});
    EXPECT_EQ(countLogged("Successed insert type : 4"), 1);

    eng::RefPtr<CardPack> pack = CardPack::createCardPack(5, 5002, PACK_POTION);
    db()->insert(pack.get(), CARDPACK);
    EXPECT_EQ(rows("select * from TB_INVEN_CARDPACK"), std::vector<std::string>{"5|5002|guest"});

    // The first 0 is the quest's refID and the 0 before QUEST_MAIN is its state; they become the
    // second and last columns of 8|0|guest|0.
    eng::RefPtr<Quest> quest = Quest::createQuest(8, 0, "Find missing children!", "", "character/npc2/3.png",
                                                  19721121, 100, 12, 4, 0, QUEST_MAIN);
    db()->insert(quest.get(), QUEST);
    EXPECT_EQ(rows("select * from TB_QUESTLIST"), std::vector<std::string>{"8|0|guest|0"});

    // The new gear is worn by nobody, so its third column must be NULL and not 0, which is a valid
    // character id.
    eng::RefPtr<Gear> gear =
        Gear::createGear(40, 9, "Berserker's Ring", 0, GEAR_ARTIFACT, 4, 0, "ring1", 0, false);
    ASSERT_TRUE(gear);
    db()->insert(gear.get(), GEAR);
    EXPECT_EQ(rows("select * from TB_GEAR_INVENTORY where ID=40"),
              std::vector<std::string>{"40|9|NULL|guest"});

    eng::RefPtr<GearPack> gearPack = GearPack::createGearPack(6, 1);
    db()->insert(gearPack.get(), GEARPACK);
    EXPECT_EQ(rows("select * from TB_INVEN_GEARPACK"), std::vector<std::string>{"6|1|guest"});

    // Uses 40 again, the id the gear row was just given. The closing 1 and 5 do not appear in the
    // stored row.
    eng::RefPtr<PassiveStat> stat = PassiveStat::create(40, 3, 5, SELECT_HP, 4, 1, 5);
    db()->insert(stat.get(), GEARSKILL_PASSIVE_STAT);
    EXPECT_EQ(rows("select * from TB_GEAR_INVENTORY_PASSIVE_STAT"), std::vector<std::string>{"40|3|4"});
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(DbWrite, InsertRefusesNegativeIdsKindsWithoutARowAndOtherObjects) {
    // Taken from the table instead of written as a number, so the test does not depend on how many
    // cards the starting save has.
    int before = queryInt("select count(*) from TB_INVENTORY");
    eng::RefPtr<Card> definition = card(-1, 1, 1, 2001);
    db()->insert(definition.get(), CARD);
    EXPECT_EQ(countLogged("insert Error! Chack Request : 4"), 1);
    // The temporary RefPtr lives until the end of the full statement, so the raw pointer from
    // get() stays valid during the call.
    db()->insert(card(9, 1, 1, 2001).get(), DECK);  // deck rows come from their own statement
    EXPECT_EQ(countLogged("insert Error! Chack Request : 5"), 1);
    db()->insert(GearPack::createGearPack(9, 0).get(), CARD);  // not a card
    db()->insert(nullptr, CARD);
    // The count adds up over the test: one refusal for the negative id, one for the gear pack and
    // one for the null pointer make 3.
    EXPECT_EQ(countLogged("insert Error! Chack Request : 4"), 3);
    eng::RefPtr<PassiveStat> loose = PassiveStat::create(-1, 3, 5, SELECT_HP, 4, 1, 5);
    db()->insert(loose.get(), GEARSKILL_PASSIVE_STAT);
    EXPECT_EQ(countLogged("insert Error! Chack Request : 20"), 1);
    EXPECT_EQ(queryInt("select count(*) from TB_INVENTORY"), before);
    EXPECT_EQ(queryInt("select count(*) from TB_GEAR_INVENTORY_PASSIVE_STAT"), 0);

    // A taken id is refused by the table and logged; the row keeps its values.
    db()->insert(card(12, 1, 1, 2001).get(), CARD);
    // Code 19 is SQLite's constraint error. Unlike the refusals above, this insert gets as far as
    // the table, and row 12 must still show 5|3000 and not the new card's 1|2001.
    EXPECT_TRUE(logContains("error code : 19, error msg : UNIQUE constraint failed: TB_INVENTORY.ID"));
    EXPECT_EQ(rows("select COUNT, CARD_ID from TB_INVENTORY where ID=12"),
              std::vector<std::string>{"5|3000"});
}

TEST_F(DbWrite, UpdateRewritesTheChangeableColumns) {
    // Update needs rows that already exist, so the deck and quest rows are written directly with
    // values that differ from the ones saved below.
    exec(
        "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values "
        "(31, 1, 1, 0, 2001, 3, 0);"
        "insert into TB_STAGE_INFO(ID, PLAYABLE, CLEAR, STAGE_ID) values (41, 1, 0, 0);"
        "insert into TB_QUESTLIST(ID, QUEST_ID, ACCOUNT_ID, STATE) values (51, 0, 'guest', 0)");

    eng::RefPtr<Card> owned = card(6, 7, 3, 2000);
    db()->update(owned.get(), CARD, 6);
    EXPECT_EQ(rows("select COUNT, LEVEL, CARD_ID from TB_INVENTORY where ID=6"),
              std::vector<std::string>{"7|3|2000"});
    EXPECT_EQ(countLogged("Successed update type : 4"), 1);

    // Count goes from 1 to 4, level from 1 to 2 and priority from 3 to 5, while EQUIP must stay 0.
    eng::RefPtr<Card> deck = card(31, 4, 2, 2001);
    deck->setPriority(5);
    db()->update(deck.get(), DECK, 31);
    EXPECT_EQ(rows("select COUNT, LEVEL, PRIORITY, EQUIP from TB_DECK where ID=31"),
              std::vector<std::string>{"4|2|5|0"});

    // Differs from the stored row in its state alone: kComplete is written as 1 over the 0
    // inserted above.
    eng::RefPtr<Quest> quest = Quest::createQuest(51, 0, "Find missing children!", "", "character/npc2/3.png",
                                                  19721121, 100, 12, 4, Quest::kComplete, QUEST_MAIN);
    db()->update(quest.get(), QUEST, 51);
    EXPECT_EQ(rows("select STATE from TB_QUESTLIST where ID=51"), std::vector<std::string>{"1"});

    // Refusals: a negative key writes nothing; a kind without columns to rewrite is rejected.
    db()->update(owned.get(), CARD, -1);
    EXPECT_EQ(countLogged("Update Error : Invaild Key"), 1);
    // This kind passes the key check and fails only when SQLite parses a statement with nothing to
    // set before its where, so the refusal shows up as an SQL error. The row must still hold the
    // 7|3 from the first update.
    db()->update(owned.get(), GEAR, 6);
    EXPECT_TRUE(logContains("error code : 1, error msg : near \"where\": syntax error"));
    EXPECT_EQ(rows("select COUNT, LEVEL from TB_INVENTORY where ID=6"), std::vector<std::string>{"7|3"});
}

TEST_F(DbWrite, ALevelledCardComesBackAtItsLevel) {
    // A skill level-up saves the card through update; the next launch must
    // show the new level, in the inventory and in a deck.
    Account* account = Account::getInstance();
    // A plain pointer into the account's inventory, so it is used only before loadAccount() runs
    // again below.
    Card* smash = nullptr;
    for (const eng::RefPtr<Card>& c : account->getInventoryCards())
        if (c->getRefID() == 2000) smash = c.get();
    ASSERT_NE(smash, nullptr);
    smash->levelUp();
    smash->levelUp();
    db()->update(smash, CARD, smash->getID());

    // Starts with -1 because it has no row yet. The id from getInsertID must be set before insert,
    // which refuses negative ids.
    eng::RefPtr<Card> bought = card(-1, 1, 1, 2050);
    bought->setID(db()->getInsertID(CARD));
    bought->levelUp();
    db()->insert(bought.get(), CARD);

    // Starting from 0 makes a card that is missing after the reload fail the checks, since both
    // expected levels are higher.
    int levelOf2000 = 0;
    int levelOf2050 = 0;
    for (const eng::RefPtr<Card>& c : loadAccount()->getInventoryCards()) {
        if (c->getRefID() == 2000) levelOf2000 = c->getLevel();
        if (c->getID() == bought->getID()) levelOf2050 = c->getLevel();
    }
    // The starting card is at level 1, so two level-ups give 3; the bought one had a single
    // level-up and gives 2.
    EXPECT_EQ(levelOf2000, 3);
    EXPECT_EQ(levelOf2050, 2);
}

TEST_F(DbWrite, CharactersAndStageProgress) {
    // The row keeps only the id 3 and the base id 0 from these arguments; the fighting values are
    // not in it.
    eng::RefPtr<RegionClass> hired =
        RegionClass::create(3, 0, "Babarian", 5, 0, 30, 0, 0, 3, CLASS_BARBARIAN, "character/baba/", 30);
    ASSERT_TRUE(hired);
    db()->insert(hired.get(), REGION);
    EXPECT_EQ(rows("select * from TB_CHARACTER_PLAYABLE where ID=3"),
              std::vector<std::string>{"3|0|NULL|guest"});

    // The row reads 80|1|0|1|NULL: id 80, PLAYABLE from true, CLEAR from false, then stage 1.
    // After setClear(true) only CLEAR may change, giving 1|1.
    eng::RefPtr<Stage> stage =
        Stage::createStage(80, 1, 3, nullptr, nullptr, "Moreno Cave 2", 0, true, false);
    ASSERT_TRUE(stage);
    db()->insert(stage.get(), STAGE);
    EXPECT_EQ(rows("select * from TB_STAGE_INFO"), std::vector<std::string>{"80|1|0|1|NULL"});
    stage->setClear(true);
    db()->update(stage.get(), STAGE, stage->getID());
    EXPECT_EQ(rows("select PLAYABLE, CLEAR from TB_STAGE_INFO where ID=80"), std::vector<std::string>{"1|1"});
    EXPECT_EQ(countLogged("Successed update type : 12"), 1);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

// Guards against an update that resets EQUIP or PRIORITY: the counts would still be right, but
// after a reload a card would have left its hand or changed its place in the deck.
TEST_F(DbWrite, WritingADeckCardsCountKeepsItsPlaceAndHand) {
    // Rows 30 and 31 have EQUIP 1 and load into the left and right hand; 32 and 33 have EQUIP 0
    // and form the deck in PRIORITY order.
    exec(
        "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values "
        "(30, 0, 1, 0, 1000, 1, 1),(31, 0, 1, 0, 1001, 2, 1),(32, 5, 1, 0, 3000, 3, 0),(33, 5, 1, 0, 3001, "
        "4, 0)");
    RegionClass* babarian = loadAccount()->getRegions()[0].get();
    // A weapon wears in the right hand and a tool is used; both rows are written back.
    Card* right = babarian->getRightHand();
    ASSERT_NE(right, nullptr);
    right->addCount(2);
    db()->update(right, DECK, right->getID());
    // The last deck card is row 33, so its count goes from 5 to 4, while the right hand's row 31
    // goes from 0 to 2.
    Card* tool = babarian->getDeck().back().get();
    tool->subCount(1);
    db()->update(tool, DECK, tool->getID());

    // Fetched again because the checks must see what was read from the table, not the objects
    // changed above.
    babarian = loadAccount()->getRegions()[0].get();
    ASSERT_NE(babarian->getLeftHand(), nullptr);
    ASSERT_NE(babarian->getRightHand(), nullptr);
    EXPECT_EQ(babarian->getLeftHand()->getID(), 30);
    EXPECT_EQ(babarian->getRightHand()->getID(), 31);
    EXPECT_EQ(babarian->getRightHand()->getCount(), 2);
    ASSERT_EQ(babarian->getDeck().size(), 2u);
    EXPECT_EQ(babarian->getDeck()[0]->getID(), 32);
    EXPECT_EQ(babarian->getDeck()[1]->getID(), 33);
    EXPECT_EQ(babarian->getDeck()[1]->getCount(), 4);
}
