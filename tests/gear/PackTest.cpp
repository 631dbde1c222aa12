#include "cards/CardsGameFixture.h"

#include "battle/Gold.h"
#include "db/Account.h"
#include "gear/CardPack.h"
#include "gear/GearPack.h"

#include "engine/ResourceStats.h"

#include <map>
#include <set>

// Card packs and gear packs against the seed dictionary: what each pack is,
// what it yields, and the tier-3 piece in every tenth gear pack.

namespace {

class PackTest : public CardsGameTest {
protected:
    void TearDown() override {
        Account::destroyInstance();
        CardsGameTest::TearDown();
    }
};

TEST_F(PackTest, PackTypesGiveTheirRewardsAndPicture) {
    struct Case {
        int type;
        int rewardCase;
        const char* picture;
    } cases[] = {
        {PACK_WEAPON, 16, "cardpack/weapon.png"}, {PACK_SKILL, 8, "cardpack/skill.png"},
        {PACK_POTION, 2, "cardpack/potion.png"},  {PACK_REWARD, 26, "cardpack/reward.png"},
        {PACK_ALL, 31, "cardpack/all.png"},       {PACK_TOOL, 4, "cardpack/tool.png"},
    };
    for (const Case& c : cases) {
        auto pack = CardPack::createCardPack(-1, 5000 + c.type, static_cast<PackType>(c.type));
        ASSERT_TRUE(pack) << c.type;
        EXPECT_EQ(pack->getRewardCase(), c.rewardCase);
        EXPECT_EQ(pack->getImagePath(), c.picture);
        EXPECT_EQ(pack->getDetailType(), 1);
    }
    // A pack of no known type cannot be made.
    EXPECT_FALSE(CardPack::createCardPack(-1, 5003, static_cast<PackType>(3)));
    EXPECT_FALSE(CardPack::createCardPack(-1, 5009, static_cast<PackType>(9)));
    // Every pack of the dictionary can.
    for (auto& row : rows("select ID, TYPE from TB_CARDPACK")) {
        int id = std::stoi(row.substr(0, row.find('|')));
        int type = std::stoi(row.substr(row.find('|') + 1));
        EXPECT_TRUE(CardPack::createCardPack(-1, id, static_cast<PackType>(type))) << row;
    }
    EXPECT_EQ(CardPack::getRewardKinds(31),
              (std::vector<int>{PACK_REWARD_GOLD, PACK_REWARD_FOOD, PACK_REWARD_TOOL, PACK_REWARD_SKILL,
                                PACK_REWARD_WEAPON}));
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(PackTest, ARandomCardIsATakeableCardOfTheTypeWithItsStartingCount) {
    const std::set<int> monsterOnly = {1006, 1007, 1008, 1009, 1010, 1011, 1106};
    struct Case {
        int type, count;
    } cases[] = {{CARD_GEAR, 0}, {CARD_SKILL, 1}, {CARD_TOOL, 5}, {CARD_FOOD, 1}};
    for (const Case& c : cases) {
        for (int draw = 0; draw < 15; ++draw) {
            auto card = db()->getRandomCardSelect(c.type);
            ASSERT_TRUE(card);
            EXPECT_EQ(card->getCardType(), c.type);
            EXPECT_EQ(card->getCount(), c.count);
            EXPECT_EQ(card->getID(), -1);
            EXPECT_EQ(card->getLevel(), 1);
            EXPECT_EQ(monsterOnly.count(card->getRefID()), 0u) << card->getRefID();
            EXPECT_NE(card->getThrowable(), nullptr);  // every takeable card has a throw part
            EXPECT_EQ(card->getHandable() != nullptr, c.type != CARD_SKILL);
        }
    }
    // A type without takeable cards draws nothing.
    EXPECT_FALSE(db()->getRandomCardSelect(7));
}

TEST_F(PackTest, ACardPackYieldsThreeItemsOfItsKinds) {
    struct Case {
        PackType type;
        std::set<int> cardTypes;
    } cases[] = {
        {PACK_WEAPON, {CARD_GEAR}},
        {PACK_SKILL, {CARD_SKILL}},
        {PACK_POTION, {CARD_FOOD}},
        {PACK_TOOL, {CARD_TOOL}},
        {PACK_REWARD, {CARD_FOOD, CARD_SKILL, CARD_GEAR}},
    };
    for (const Case& c : cases) {
        auto pack = CardPack::createCardPack(7, 5000, c.type);
        std::set<int> seen;
        for (int open = 0; open < 8; ++open) {
            auto items = CardPack::openCardPack(pack.get());
            ASSERT_EQ(items.size(), 3u) << c.type;
            for (auto& item : items) {
                auto card = item.cast<Card>();
                ASSERT_TRUE(card);
                seen.insert(card->getCardType());
            }
        }
        EXPECT_EQ(seen, c.cardTypes) << c.type;
    }
}

TEST_F(PackTest, AnAllPackMayGiveGoldCoins) {
    auto pack = CardPack::createCardPack(8, 5005, PACK_ALL);
    std::set<int> kinds;
    std::set<int> cardTypes;
    for (int open = 0; open < 20; ++open) {
        auto items = CardPack::openCardPack(pack.get());
        ASSERT_EQ(items.size(), 3u);
        for (auto& item : items) {
            kinds.insert(item->getDetailType());
            if (auto card = item.cast<Card>()) cardTypes.insert(card->getCardType());
            if (auto gold = item.cast<Gold>()) {
                EXPECT_EQ(gold->getGold(), 1);
            }
        }
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 4}));  // cards and gold
    EXPECT_EQ(cardTypes, (std::set<int>{CARD_GEAR, CARD_SKILL, CARD_TOOL, CARD_FOOD}));
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(PackTest, GearPacksHoldOneThreeOrFivePieces) {
    struct Case {
        int refID, count;
        const char* picture;
    } cases[] = {{0, 1, "cardpack/gear_1.png"},
                 {1, 3, "cardpack/gear_3.png"},
                 {2, 5, "cardpack/gear_5.png"},
                 {9, 1, "cardpack/gear_1.png"}};
    for (const Case& c : cases) {
        auto pack = GearPack::createGearPack(-1, c.refID);
        ASSERT_TRUE(pack);
        EXPECT_EQ(pack->getDetailType(), 3);
        EXPECT_EQ(pack->getImagePath(), c.picture);
        Account::getInstance()->setPackOpenCount(0);
        auto gear = GearPack::openGearPack(pack.get());
        EXPECT_EQ(static_cast<int>(gear.size()), c.count) << c.refID;
        for (auto& g : gear) {
            EXPECT_EQ(g->getID(), -1);
            EXPECT_TRUE(g->getTier() >= 3 && g->getTier() <= 5);
            EXPECT_EQ(queryInt("select TAKE from TB_GEAR where ID=" + std::to_string(g->getRefID())), 1);
        }
    }
}

TEST(GearPackRules, TheDrawClausesSplitTheDrawsAsTheOddsSay) {
    std::map<std::string, int> tiers;
    for (int c = 0; c < 100; ++c) ++tiers[GearPack::tierClauseFor(c)];
    EXPECT_EQ(tiers["TIER=3"], 10);
    EXPECT_EQ(tiers["TIER=5"], 55);
    EXPECT_EQ(tiers["TIER=4"], 35);
    EXPECT_STREQ(GearPack::tierClauseFor(15), "TIER=3");
    EXPECT_STREQ(GearPack::tierClauseFor(69), "TIER=3");
    EXPECT_STREQ(GearPack::tierClauseFor(60), "TIER=4");
    int artifacts = 0;
    for (int d = 0; d < 10; ++d) artifacts += std::string(GearPack::typeClauseFor(d)) == "TYPE=3";
    EXPECT_EQ(artifacts, 8);
}

// The count of openings on the account: the tenth carries the guarantee
// and starts the count over.
TEST(GearPackRules, EveryTenthOpeningCarriesTheGuarantee) {
    int count = 0;
    std::vector<int> guaranteed;
    for (int opening = 1; opening <= 25; ++opening)
        if (GearPack::countOpening(count)) guaranteed.push_back(opening);
    EXPECT_EQ(guaranteed, (std::vector<int>{10, 20}));
    EXPECT_EQ(count, 5);
    int late = 12;  // a count past the tenth (an old save) is honoured at once
    EXPECT_TRUE(GearPack::countOpening(late));
    EXPECT_EQ(late, 0);
    EXPECT_EQ(GearPack::drawQuery(9, 15),
              "select ID, NAME, STAT, TYPE, TIER, USABLE, PATH, TAKE, ZORDER, ERASE_DEFAULT from TB_GEAR "
              "where TIER=3 and TYPE<>3 and TAKE=1 order by random() limit 1");
    EXPECT_EQ(GearPack::drawQuery(0, 59),
              "select ID, NAME, STAT, TYPE, TIER, USABLE, PATH, TAKE, ZORDER, ERASE_DEFAULT from TB_GEAR "
              "where TIER=5 and TYPE=3 and TAKE=1 order by random() limit 1");
}

TEST_F(PackTest, EveryTenthGearPackStartsWithATierThreePiece) {
    Account* account = Account::getInstance();
    auto single = GearPack::createGearPack(-1, 0);
    auto five = GearPack::createGearPack(-1, 2);

    // The tenth single pack is exactly the guaranteed piece.
    account->setPackOpenCount(9);
    auto tenth = GearPack::openGearPack(single.get());
    ASSERT_EQ(tenth.size(), 1u);
    EXPECT_EQ(tenth[0]->getTier(), 3);
    EXPECT_EQ(account->getPackOpenCount(), 0);

    // A five-gear pack at that moment: the guaranteed piece and four drawn ones.
    account->setPackOpenCount(9);
    auto big = GearPack::openGearPack(five.get());
    ASSERT_EQ(big.size(), 5u);
    EXPECT_EQ(big[0]->getTier(), 3);
    EXPECT_EQ(account->getPackOpenCount(), 0);

    // The counter is in the account row as soon as it changes.
    account->setAccountName("guest");
    GearPack::openGearPack(single.get());
    EXPECT_EQ(queryInt("select OPENCOUNT from TB_ACCOUNT where ID='guest'"), 1);
    account->setPackOpenCount(0);

    // Counting on: packs one to nine carry no guarantee, the tenth again does.
    for (int k = 1; k <= 9; ++k) {
        GearPack::openGearPack(single.get());
        EXPECT_EQ(account->getPackOpenCount(), k);
    }
    // The seed has takeable tier-3 artifacts only: whichever kind is drawn,
    // the tenth pack still brings one.
    for (int round = 0; round < 40; ++round) {
        account->setPackOpenCount(9);
        auto gear = GearPack::openGearPack(single.get());
        ASSERT_EQ(gear.size(), 1u);
        EXPECT_EQ(gear[0]->getTier(), 3) << round;
    }
}

// The guarantee is a tier-3 piece whenever one can be taken: when none of
// the drawn kind exists, the other kind is asked rather than breaking the
// promise. Only when no takeable tier-3 piece exists at all does the tenth
// pack hold an ordinary piece (and the count still starts over).
TEST_F(PackTest, TheTenthPackAsksTheOtherKindWhenTheDrawnKindHasNoTierThreePiece) {
    struct Case {
        int kind, other;
        const char* drawnClause;
    } cases[] = {{0, 9, "TYPE=3"}, {7, 9, "TYPE=3"}, {8, 0, "TYPE<>3"}, {9, 0, "TYPE<>3"}};
    for (const Case& c : cases) {
        EXPECT_EQ(GearPack::otherKindDraw(c.kind), c.other) << c.kind;
        EXPECT_EQ(GearPack::guaranteedQuery(c.kind),
                  std::string("select ID, NAME, STAT, TYPE, TIER, USABLE, PATH, TAKE, ZORDER, ERASE_DEFAULT "
                              "from TB_GEAR where TIER=3 and ") +
                      c.drawnClause + " and TAKE=1 order by random() limit 1");
    }

    // Only one takeable tier-3 piece, and it is no artifact: artifacts are
    // drawn four times in five, and every tenth pack still brings it.
    int armour = queryInt("select ID from TB_GEAR where TYPE<>3 and TAKE=1 order by ID limit 1");
    ASSERT_GE(armour, 0);
    ASSERT_TRUE(db()->databaseExcute("update TB_GEAR set TAKE=0 where TIER=3", "fixture"));
    ASSERT_TRUE(
        db()->databaseExcute("update TB_GEAR set TIER=3 where ID=" + std::to_string(armour), "fixture"));
    Account* account = Account::getInstance();
    auto single = GearPack::createGearPack(-1, 0);
    for (int round = 0; round < 20; ++round) {
        account->setPackOpenCount(9);
        auto gear = GearPack::openGearPack(single.get());
        ASSERT_EQ(gear.size(), 1u) << round;
        EXPECT_EQ(gear[0]->getRefID(), armour) << round;
    }

    // No takeable tier-3 piece at all: an ordinary piece, the count reset.
    ASSERT_TRUE(db()->databaseExcute("update TB_GEAR set TAKE=0 where TIER=3", "fixture"));
    account->setPackOpenCount(9);
    auto gear = GearPack::openGearPack(single.get());
    ASSERT_EQ(gear.size(), 1u);
    EXPECT_NE(gear[0]->getTier(), 3);
    EXPECT_EQ(account->getPackOpenCount(), 0);
}

}  // namespace
