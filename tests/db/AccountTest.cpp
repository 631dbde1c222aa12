// The account: loading the save into it, and writing its values through.
#include "db/SaveFixture.h"

#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/QueryInsert.h"
#include "gear/Gear.h"
#include "quests/Quest.h"
#include "world/Dungeon.h"
#include "world/FieldMap.h"
#include "support/SeasonedSave.h"

#include "engine/Director.h"
#include "engine/Scene.h"

// Two fixtures check how the save file and the account in memory follow each other. AccountLoad
// prepares the starting save but leaves the loading to each test, so rows changed with exec before
// loadAccount show up in the account. AccountWrite loads in SetUp, and its tests call the
// account's methods and compare the row read back from TB_ACCOUNT. NewBuild sits between the two:
// it trims the dictionary, so that a rebuild has to repair the save before the account loads. A
// change made in the file after a load needs another loadAccount to be seen.
class AccountLoad : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        firstLaunch();
    }

    // Flattens the dungeons of every map into one list, in map order and with duplicates kept, so
    // a test can check how often a dungeon is listed and where it stands.
    std::vector<int> dungeonIds(Account* account) {
        std::vector<int> ids;
        for (const eng::RefPtr<FieldMap>& map : account->getFieldMaps())
            for (const eng::RefPtr<Dungeon>& dungeon : map->getDungeons()) ids.push_back(dungeon->getID());
        return ids;
    }
};

TEST_F(AccountLoad, AFreshSaveIsTheStartingSave) {
    Account* account = loadAccount();
    EXPECT_EQ(account->getAccountName(), "guest");
    EXPECT_EQ(account->getGold(), 1000);
    EXPECT_EQ(account->getDiamond(), 100);
    EXPECT_EQ(account->getDust(), 0);
    EXPECT_EQ(account->getPayment(), 0);
    EXPECT_EQ(account->getPackOpenCount(), 0);
    EXPECT_EQ(account->getSelectedCharacter(), 0);
    EXPECT_EQ(account->getInfinityRecord(), 0);
    EXPECT_EQ(account->getGameState(), STATE_MAINFRAME);
    EXPECT_TRUE(logContains("Account loading success!!!"));

    // The size is asserted, not just expected, because the loop below indexes three adventurers
    // and a shorter list would be read past its end.
    ASSERT_EQ(account->getRegions().size(), 3u);
    for (int n = 0; n < 3; ++n) {
        RegionClass* region = account->getRegions()[n].get();
        EXPECT_EQ(region->getID(), n);
        EXPECT_EQ(region->getRefID(), n);
        // These stop the test on a missing piece, since the lines after them dereference it.
        ASSERT_NE(region->getGearHead(), nullptr);
        ASSERT_NE(region->getGearShoulder(), nullptr);
        ASSERT_NE(region->getGearBody(), nullptr);
        EXPECT_EQ(region->getGearHead()->getGearType(), GEAR_HEAD);
        EXPECT_EQ(region->getGearShoulder()->getGearType(), GEAR_SHOULDER);
        EXPECT_EQ(region->getGearBody()->getGearType(), GEAR_BODY);
        for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(region->getArtifact(slot), nullptr);
        EXPECT_TRUE(region->getDeck().empty());
        EXPECT_EQ(region->getLeftHand(), nullptr);
        EXPECT_EQ(region->getRightHand(), nullptr);
    }
    // The worn-gear test further down relies on this same piece, 26, to tell which id the gear was
    // found by.
    EXPECT_EQ(account->getRegions()[1]->getGearHead()->getRefID(), 26);

    EXPECT_EQ(account->getInventoryCards().size(), 42u);
    EXPECT_TRUE(account->getCardPacks().empty());
    EXPECT_TRUE(account->getGearPacks().empty());
    // Only the loose piece counts here: the head, shoulder and body gear that the three
    // adventurers wear is not in the bag list.
    ASSERT_EQ(account->getInventoryGears().size(), 1u);
    EXPECT_EQ(account->getInventoryGears()[0]->getID(), 3);
    EXPECT_EQ(account->getInventoryGears()[0]->getRefID(), 4);
    EXPECT_TRUE(account->getQuests().empty());
    ASSERT_EQ(account->getFieldMaps().size(), 1u);
    EXPECT_EQ(account->getFieldMaps()[0]->getID(), 0);
    EXPECT_TRUE(dungeonIds(account).empty());
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(AccountLoad, MapsListTheDungeonsOfQuestsInProgressAndTheDailyDungeon) {
    // Quest 0 is taken twice and quest 10000 once, all in state 0; quest 10001 is in state 1,
    // complete. The three open rows give 12, 12 and 16, and the complete one adds no dungeon
    // although it still counts among the four quests.
    exec(
        "insert into TB_QUESTLIST(ID, QUEST_ID, ACCOUNT_ID, STATE) values "
        "(1, 0, 'guest', 0),(2, 10000, 'guest', 0),(3, 10001, 'guest', 1),(4, 0, 'guest', 0)");
    Account* account = loadAccount();
    EXPECT_EQ(account->getQuests().size(), 4u);
    // Two quests to the same dungeon put it there twice; a complete quest puts nothing.
    std::vector<int> ids = dungeonIds(account);
    // Sorted because this check is about which dungeons are listed and how often, not about their
    // order.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{12, 12, 16}));

    // The slot does not hold the dungeon itself: it names a row of TB_DAILY_DUNGEON, here row 0,
    // and that row names the dungeon expected on the map.
    int daily = queryInt("select DUNGEON_ID from TB_DAILY_DUNGEON where ID=0");
    exec("update TB_DAILY_SLOT set DUNGEON_ID=0 where ID=0");
    ids = dungeonIds(loadAccount());
    // Three from the quests plus the daily one; the assertion also keeps back() off an empty list.
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids.back(), daily);  // after the quest dungeons
}

TEST_F(AccountLoad, DeckInPriorityOrderAndAThirdHandCardIgnored) {
    // EQUIP 0 puts a row in the deck, EQUIP 1 in a hand. The ids run against the priorities on
    // purpose: deck rows 21, 22, 20 have priorities 0, 1, 2, and hand rows 31, 32, 30 have 4, 7,
    // 9, so loading by id would give another result.
    exec(
        "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values "
        "(20, 0, 1, 0, 1001, 2, 0),(21, 0, 1, 0, 1000, 0, 0),(22, 1, 2, 0, 2000, 1, 0),"
        "(30, 0, 1, 0, 1003, 9, 1),(31, 0, 1, 0, 1002, 4, 1),(32, 0, 1, 0, 1004, 7, 1),"
        "(40, 0, 1, 1, 1050, 0, 1)");
    Account* account = loadAccount();
    RegionClass* babarian = account->getRegions()[0].get();
    std::vector<int> deck;
    for (const eng::RefPtr<Card>& card : babarian->getDeck()) deck.push_back(card->getID());
    EXPECT_EQ(deck, (std::vector<int>{21, 22, 20}));
    ASSERT_NE(babarian->getLeftHand(), nullptr);
    ASSERT_NE(babarian->getRightHand(), nullptr);
    // The lowest priority takes the left hand and the next one the right; card 30, with priority
    // 9, finds both taken and is dropped with the one log line counted below.
    EXPECT_EQ(babarian->getLeftHand()->getID(), 31);
    EXPECT_EQ(babarian->getRightHand()->getID(), 32);
    EXPECT_EQ(babarian->getLeftHand()->getSelector(), PANEL_SLOT);
    EXPECT_EQ(countLogged("what the hell?"), 1);

    // Hands fill for each adventurer separately: row 40 is the only hand card of playable id 1, so
    // it goes left and the right hand stays empty.
    RegionClass* assasin = account->getRegions()[1].get();
    ASSERT_NE(assasin->getLeftHand(), nullptr);
    EXPECT_EQ(assasin->getLeftHand()->getRefID(), 1050);
    EXPECT_EQ(assasin->getRightHand(), nullptr);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

// An adventurer's playable id (its TB_CHARACTER_PLAYABLE row) and its base
// id (its character) are two numbers: the worn gear names the base id, the
// deck and hand rows the playable id. The starting save has them equal;
// here they differ, and each list follows its own.
TEST_F(AccountLoad, WornGearByBaseIdDeckAndHandsByPlayableId) {
    // Only the playable id moves, to 7; the base id stays 1. Rows 80 and 81 below therefore name a
    // playable id that no adventurer has any more.
    exec("update TB_CHARACTER_PLAYABLE set ID=7 where BASE_ID=1");
    exec(
        "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values "
        "(70, 0, 1, 7, 1001, 0, 0),(71, 0, 1, 7, 1003, 0, 1),"
        "(80, 0, 1, 1, 1000, 0, 0),(81, 0, 1, 1, 1002, 0, 1)");
    // A decoy: gear 9 is an artifact, so a loader matching worn gear by playable id would put it
    // into slot 0 and miss the head piece 26.
    exec(
        "insert into TB_GEAR_INVENTORY(ID, GEAR_ID, EQUIP_CHARACTER, ACCOUNT_ID) values (90, 9, 7, 'guest')");
    Account* account = loadAccount();
    ASSERT_EQ(account->getRegions().size(), 3u);
    RegionClass* assasin = account->getRegions()[1].get();
    EXPECT_EQ(assasin->getID(), 7);
    EXPECT_EQ(assasin->getRefID(), 1);

    // The gear worn by base id 1, as in the starting save; not the piece
    // that names the playable id.
    ASSERT_NE(assasin->getGearHead(), nullptr);
    EXPECT_EQ(assasin->getGearHead()->getRefID(), 26);
    EXPECT_EQ(assasin->getArtifact(0), nullptr);

    // The deck and the hand of playable id 7; the rows of id 1 are nobody's.
    ASSERT_EQ(assasin->getDeck().size(), 1u);
    EXPECT_EQ(assasin->getDeck()[0]->getID(), 70);
    ASSERT_NE(assasin->getLeftHand(), nullptr);
    EXPECT_EQ(assasin->getLeftHand()->getID(), 71);
    // Row 81 would turn up here if hand rows were matched by base id as well.
    EXPECT_EQ(assasin->getRightHand(), nullptr);
    for (const eng::RefPtr<RegionClass>& region : account->getRegions())
        for (const eng::RefPtr<Card>& card : region->getDeck()) EXPECT_NE(card->getID(), 80);
}

TEST_F(AccountLoad, AFourthArtifactIsRefused) {
    // Four artifacts for the three slots of one adventurer. They fill in the order of their ids,
    // so slot 0 holds 60, slot 1 holds 61 and slot 2 holds 62; 63 is left over and logged once.
    exec(
        "insert into TB_GEAR_INVENTORY(ID, GEAR_ID, EQUIP_CHARACTER, ACCOUNT_ID) values "
        "(60, 9, 0, 'guest'),(61, 10, 0, 'guest'),(62, 11, 0, 'guest'),(63, 12, 0, 'guest')");
    Account* account = loadAccount();
    RegionClass* babarian = account->getRegions()[0].get();
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_NE(babarian->getArtifact(slot), nullptr);
        EXPECT_EQ(babarian->getArtifact(slot)->getID(), 60 + slot);
    }
    EXPECT_EQ(countLogged("Artifact Setting error..!"), 1);
    EXPECT_EQ(account->getInventoryGears().size(), 1u);  // worn gear is not in the bag
}

TEST_F(AccountLoad, WithoutAnAccountRowTheAccountStaysEmpty) {
    exec("delete from TB_ACCOUNT");
    Account* account = loadAccount();
    EXPECT_EQ(account->getAccountName(), "");
    EXPECT_EQ(account->getGold(), 0);
    EXPECT_EQ(account->getDiamond(), 0);
    EXPECT_TRUE(account->getInventoryGears().empty());  // filtered by the (empty) name
    // The cards load all the same, so unlike the gears they do not depend on the account's name.
    EXPECT_EQ(account->getInventoryCards().size(), 42u);
}

// A new build that no longer defines card 2001 (and the guide quest, and a
// card on sale): the next launch repairs the save, and the account loads
// without what is gone.
class NewBuild : public QueryInsert {
public:
    // The delete is appended to the inherited script, so the card is first inserted and then
    // removed, and the rest of the dictionary stays as it was.
    std::string TB_CARD() override { return QueryInsert::TB_CARD() + ";delete from TB_CARD where ID=2001"; }
    std::string TB_QUEST() override {
        return QueryInsert::TB_QUEST() + ";delete from TB_QUEST where ID=19721121";
    }
};

TEST_F(AccountLoad, ASaveOfIdsANewBuildDropsLosesExactlyThoseRows) {
    // Card 2001 goes into a deck, a hand and a shop slot. Row 21 and slot 1 hold card 2000, which
    // the new build keeps, to show that the repair leaves neighbours alone.
    exec(
        "insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values "
        "(20, 1, 1, 0, 2001, 0, 0),(21, 1, 1, 0, 2000, 1, 0),(22, 1, 1, 1, 2001, 0, 1);"
        "update TB_SHOP_CARD_SLOT set CARD_ID=2001, QUANTITY=3, COST=25 where ID=0;"
        "update TB_SHOP_CARD_SLOT set CARD_ID=2000, QUANTITY=2, COST=25 where ID=1");
    // Makes sure the starting save holds the card exactly once; the drop from 42 to 41 below rests
    // on it.
    ASSERT_EQ(queryInt("select count(*) from TB_INVENTORY where CARD_ID=2001"), 1);

    // Dropping the singletons stands for a restart of the game. The factory has to be set before
    // the rebuild, which takes the dictionary scripts from it.
    resetSingletons();
    db()->setInsertBuilderFactory([] { return std::make_unique<NewBuild>(); });
    ASSERT_TRUE(db()->rebuildDictionaryAndCheck());

    EXPECT_EQ(queryInt("select count(*) from TB_INVENTORY"), 41);
    EXPECT_EQ(queryInt("select count(*) from TB_INVENTORY where CARD_ID=2001"), 0);
    EXPECT_EQ(rows("select ID from TB_DECK order by ID"), std::vector<std::string>{"21"});
    // Slots are fixed places, so their rows stay and are emptied, while inventory and deck rows
    // are deleted. Shop slot 0 also loses its quantity 3 and cost 25, both going to 0. The ifnull
    // turns an empty column into text that can be compared.
    EXPECT_EQ(rows("select ID, ifnull(QUEST_ID, 'NULL') from TB_QUEST_SLOT where ID=0"),
              std::vector<std::string>{"0|NULL"});
    EXPECT_EQ(rows("select ID, ifnull(CARD_ID, 'NULL'), QUANTITY, COST from TB_SHOP_CARD_SLOT order by ID"),
              (std::vector<std::string>{"0|NULL|0|0", "1|2000|2|25", "2|NULL|0|0"}));

    Account* account = loadAccount();
    EXPECT_EQ(account->getInventoryCards().size(), 41u);
    for (const eng::RefPtr<Card>& card : account->getInventoryCards()) EXPECT_NE(card->getRefID(), 2001);
    ASSERT_EQ(account->getRegions()[0]->getDeck().size(), 1u);
    EXPECT_EQ(account->getRegions()[0]->getDeck()[0]->getRefID(), 2000);
    EXPECT_EQ(account->getRegions()[1]->getLeftHand(), nullptr);
}

class AccountWrite : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        firstLaunch();
        account_ = loadAccount();
    }
    // Reads the account's row from the file as one string, in the order gold, diamond, dust,
    // payment, pack count, selected character, tower record. The at(0) throws if the row is gone.
    std::string stored() {
        return rows(
                   "select GOLD, DIAMOND, DUST, PAYMENT, OPENCOUNT, SELECTOR, INFINITY_RECORD from "
                   "TB_ACCOUNT "
                   "where ID='guest'")
            .at(0);
    }
    // Borrowed: the fixture never deletes it, and the test that destroys the account goes on with
    // a new pointer.
    Account* account_ = nullptr;
};

TEST_F(AccountWrite, CurrenciesAreWrittenAtOnce) {
    account_->addGold(250);
    EXPECT_EQ(stored(), "1250|100|0|0|0|0|0");
    account_->subDiamond(30);
    account_->addDust(12);
    EXPECT_EQ(stored(), "1250|70|12|0|0|0|0");
    account_->subDust(2);
    account_->addDiamond(5);
    EXPECT_EQ(stored(), "1250|75|10|0|0|0|0");
    // No currency goes below zero or past the column's top, in memory or in the file.
    account_->subGold(2000);
    EXPECT_EQ(account_->getGold(), 0);
    EXPECT_EQ(stored(), "0|75|10|0|0|0|0");
    account_->setDiamond(2147483600);
    account_->addDiamond(100);
    EXPECT_EQ(account_->getDiamond(), 2147483647);
    account_->addDust(-50);
    EXPECT_EQ(account_->getDust(), 0);
    EXPECT_EQ(stored(), "0|2147483647|0|0|0|0|0");
    EXPECT_EQ(countLogged("Successed update to Account."), 9);  // with the town state set by the load
}

TEST_F(AccountWrite, CountersWaitForTheNextWriteAndTheRecordHasItsOwn) {
    account_->incPackOpenCount();
    account_->addPayment(3);
    // Both counters have changed in memory only; the file still shows 0 for them until
    // setSelectedCharacter writes the row and takes them along.
    EXPECT_EQ(stored(), "1000|100|0|0|0|0|0");
    account_->setSelectedCharacter(2);
    EXPECT_EQ(stored(), "1000|100|0|3|1|2|0");
    account_->setGameState(STATE_INFINITY);
    EXPECT_EQ(account_->getGameState(), STATE_INFINITY);

    account_->setGold(5);            // a plain setter writes nothing ...
    account_->setInfinityRecord(7);  // ... and the record writes only itself
    // Gold is still 1000, not the 5 set in memory, which shows that the record's write leaves the
    // other columns alone.
    EXPECT_EQ(stored(), "1000|100|0|3|1|2|7");
    EXPECT_EQ(countLogged("Successed update to InfinityTowerRecord."), 1);

    // A payment and pack count carried over a reset stay with the account.
    db()->migrationAccount();
    // Payment 3 and pack count 1 survive, while the selected character goes from 2 and the record
    // from 7 back to 0.
    EXPECT_EQ(stored(), "1000|100|0|3|1|0|0");
}

TEST_F(AccountWrite, DestroyingTheAccountStartsAFreshOne) {
    // Without this the empty lists below would prove nothing.
    ASSERT_FALSE(account_->getRegions().empty());
    Account::destroyInstance();
    // getInstance makes a new account but does not load it, so it is blank although the save still
    // has its row.
    Account* fresh = Account::getInstance();
    EXPECT_EQ(fresh->getAccountName(), "");
    EXPECT_EQ(fresh->getGold(), 0);
    EXPECT_TRUE(fresh->getRegions().empty());
    EXPECT_TRUE(fresh->getInventoryCards().empty());
    Account::destroyInstance();
    Account::destroyInstance();  // twice is harmless
}

TEST_F(AccountWrite, AnAccountLeftInABattleTakesItsSceneStateAlong) {
    // An adventurer read from the save while no account stands is the town
    // figure, whatever scene the last account was in.
    const std::string mage =
        "select p.ID, p.BASE_ID, b.NAME, b.ATK, b.MGC, b.HP, b.DEF, b.MRG, b.SPD, b.TYPE, b.PATH_IMG from "
        "TB_CHARACTER_BASE b, TB_CHARACTER_PLAYABLE p where p.BASE_ID=b.ID and p.ID=2";
    for (CurrentState state : {STATE_GAMESCENE, STATE_TUTORIAL, STATE_INFINITY}) {
        Account::getInstance()->setGameState(state);
        Account::destroyInstance();
        auto built = db()->select(mage, REGION);
        ASSERT_TRUE(built.has_value()) << state;
        EXPECT_EQ(RegionClass::getSceneState(), STATE_MAINFRAME) << state;
    }
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

namespace {

std::string describeCards(const std::vector<eng::RefPtr<Card>>& cards) {
    std::string out;
    for (const eng::RefPtr<Card>& c : cards) {
        out += std::to_string(c->getID()) + ":" + std::to_string(c->getRefID()) + "x" +
               std::to_string(c->getCount());
        if (const Handable* h = c->getHandable())
            out += " hand " + std::to_string(h->getPhy()) + "/" + std::to_string(h->getMgc()) + "/" +
                   std::to_string(h->getType());
        if (const Throwable* t = c->getThrowable())
            out += " throw " + std::to_string(t->getType()) + "/" + std::to_string(t->getNormalStat()) + "/" +
                   std::to_string(t->getEffectType()) + "/" + std::to_string(t->getTurn()) + "/" +
                   std::to_string(t->getStatPerLevel());
        out += "\n";
    }
    return out;
}

std::string describeGear(const std::vector<eng::RefPtr<Gear>>& gears) {
    std::string out;
    for (const eng::RefPtr<Gear>& g : gears) {
        out += std::to_string(g->getID()) + ":" + std::to_string(g->getRefID());
        for (const eng::RefPtr<PassiveStat>& s : g->getPassiveStats())
            out += " stat " + std::to_string(s->getPassiveID()) + "=" + std::to_string(s->getStat());
        if (const SkillTurnBase* t = g->getTurnSkill())
            out += " turn " + std::to_string(t->getSkillType()) + "/" + std::to_string(t->getID()) + "/" +
                   std::to_string(t->getRefID()) + "/" + std::to_string(t->getTurn());
        if (g->getPassiveStat()) out += " static " + std::to_string(g->getPassiveStat()->getID());
        if (g->getPassiveSkill()) out += " skill " + std::to_string(g->getPassiveSkill()->getID());
        if (g->getPassiveTrigger()) out += " trigger " + std::to_string(g->getPassiveTrigger()->getID());
        out += "\n";
    }
    return out;
}

}  // namespace

// A save played long (every card, pack and bag gear ten times over, with
// rolled stats and turn skills) loads through a few statements a kind of row:
// what it builds is what the select of one row at a time builds, each object
// with parts of its own, in one summary line instead of a line a row.
TEST_F(AccountLoad, ALongPlayedSaveLoadsAsTheRowsOneByOneWouldBuildIt) {
    std::string error;
    ASSERT_TRUE(seasonedSave::season(db()->getConnection(), error, 10)) << error;
    clearLog();
    Account* account = loadAccount();
    EXPECT_FALSE(logContains("Handable loading success!!!"));
    EXPECT_FALSE(logContains("Throwable loading success!!!"));
    EXPECT_EQ(logLinesStartingWith("Account loaded: 3 characters").size(), 1u);
    ASSERT_GT(account->getInventoryCards().size(), 250u);
    ASSERT_GE(account->getInventoryGears().size(), 50u);
    auto cards = db()->selectAllOf<Card>(
        "select a.ID, a.COUNT, a.LEVEL, b.ID, b.NAME, b.PATH_IMG, b.TYPE, b.USING_CLASS "
        "from TB_INVENTORY a, TB_CARD b where a.ACCOUNT_ID='guest' and a.CARD_ID=b.ID",
        CARD);
    EXPECT_EQ(describeCards(account->getInventoryCards()), describeCards(cards));
    auto gears = db()->selectAllOf<Gear>(
        "select i.ID, i.GEAR_ID, g.NAME, g.STAT, g.TYPE, g.TIER, g.USABLE, g.PATH, g.ZORDER, g.ERASE_DEFAULT "
        "from TB_GEAR g, TB_GEAR_INVENTORY i where i.EQUIP_CHARACTER is null and i.ACCOUNT_ID='guest' and "
        "i.GEAR_ID=g.ID",
        GEAR);
    std::string loaded = describeGear(account->getInventoryGears());
    EXPECT_EQ(loaded, describeGear(gears));
    EXPECT_NE(loaded.find(" stat "), std::string::npos);  // the copies' rolled stats are there

    // Parts are copies: two cards of one dictionary card share none.
    const std::vector<eng::RefPtr<Card>>& inventory = account->getInventoryCards();
    for (size_t i = 0; i < inventory.size(); ++i)
        for (size_t j = i + 1; j < inventory.size() && j < i + 40; ++j) {
            if (inventory[i]->getRefID() == inventory[j]->getRefID() && inventory[i]->getHandable()) {
                EXPECT_NE(inventory[i]->getHandable(), inventory[j]->getHandable());
            }
        }
}

// The inventory's cards build their faces when they are first shown; until
// then they cost none.
TEST_F(AccountLoad, InventoryCardsBuildTheirFacesWhenFirstShown) {
    Account* account = loadAccount();
    ASSERT_FALSE(account->getInventoryCards().empty());
    Card* card = account->getInventoryCards().front().get();
    EXPECT_TRUE(card->isFacePending());
    EXPECT_TRUE(card->getChildren().empty());
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    scene->addChild(eng::refOf(card));
    eng::Director::getInstance()->runWithScene(scene);
    EXPECT_FALSE(card->isFacePending());
    EXPECT_FALSE(card->getChildren().empty());
    // One that enters hidden (on a later page of the grid) waits until it is shown.
    ASSERT_GE(account->getInventoryCards().size(), 2u);
    Card* later = account->getInventoryCards()[1].get();
    ASSERT_TRUE(later->isFacePending());
    later->setVisible(false);
    scene->addChild(eng::refOf(later));
    EXPECT_TRUE(later->isFacePending());
    EXPECT_TRUE(later->getChildren().empty());
    later->setVisible(true);
    EXPECT_FALSE(later->isFacePending());
    EXPECT_FALSE(later->getChildren().empty());
}

// The owned gear's turn skills are found through an index by gear; a save
// made before it gets it at open, its rows as they were.
TEST_F(AccountLoad, TheGearSkillIndexesAreMadeAtOpenWhereMissing) {
    const std::string indexes =
        "select count(*) from sqlite_master where type='index' and name in "
        "('IX_GEAR_INVENTORY_PASSIVE_PASS_GEAR_ID', 'IX_GEAR_INVENTORY_ACTIVE_GEAR_ID')";
    EXPECT_EQ(queryInt(indexes), 2);
    exec("insert into TB_GEAR_INVENTORY_ACTIVE(ID, ACTIVE_ID, TURN, GEAR_ID) values (77, 0, 3, 5)");
    exec("drop index IX_GEAR_INVENTORY_PASSIVE_PASS_GEAR_ID");
    exec("drop index IX_GEAR_INVENTORY_ACTIVE_GEAR_ID");
    std::vector<std::string> before = rows("select * from TB_GEAR_INVENTORY_ACTIVE");
    DatabaseManager::destroyInstance();
    ASSERT_TRUE(db()->isOpen());
    EXPECT_EQ(queryInt(indexes), 2);
    EXPECT_EQ(rows("select * from TB_GEAR_INVENTORY_ACTIVE"), before);
}
