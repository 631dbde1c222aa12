// The random dictionary lookups of the shop, the quest board and the
// infinity tower, on the game's seed with the fixture's fixed seed.
#include "db/SaveFixture.h"

#include "battle/Monster.h"
#include "cards/Card.h"
#include "gear/CardPack.h"
#include "gear/Gear.h"
#include "gear/GearPack.h"

#include <set>

// Exercises the lookups that draw goods, rewards and monsters from the dictionary. Since a draw is
// random, the shop tests repeat it many times and collect what came up in a set, then compare that
// with the full range expected; other checks look the drawn id up again with queryInt. Tests that
// remove dictionary rows do so after their normal draws, to see what a lookup returns when it has
// nothing to choose from. Every test starts from a launched save with its account loaded.
class Bridge : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        firstLaunch();
        loadAccount();
    }
    DatabaseBridge* bridge() { return DatabaseBridge::getInstance(); }
};

TEST_F(Bridge, GearPricesFollowTierAndKind) {
    struct Case {
        int tier;
        int surcharge;
        int price;
    };
    // Tier 5 costs 300 and tier 4 costs 600; tiers 3 and 1 both cost 900, so the price stops
    // rising there. The surcharge is added on top: tier 1 with 200 gives 900 + 200 = 1100.
    for (const Case& c : {Case{5, 0, 300}, Case{4, 0, 600}, Case{5, 200, 500}, Case{4, 200, 800},
                          Case{3, 0, 900}, Case{1, 200, 1100}}) {
        EXPECT_EQ(DatabaseBridge::gearPrice(c.tier, c.surcharge), c.price) << c.tier << " " << c.surcharge;
    }
}

TEST_F(Bridge, ShopGearIsTierFourOrFiveAtFourPrices) {
    std::set<int> prices;
    bool artifact = false;
    bool other = false;
    for (int n = 0; n < 200; ++n) {
        // The price comes back through the argument. It starts at -1, which is not among the
        // expected prices, so a draw that failed to set it would show in the set.
        int price = -1;
        eng::RefPtr<Gear> gear = bridge()->requestGearForShop(price);
        ASSERT_TRUE(gear);
        // Goods drawn for the shop carry -1 in place of a save id; their reference id names the
        // dictionary row.
        EXPECT_EQ(gear->getID(), -1);
        EXPECT_GE(gear->getTier(), 4);
        EXPECT_EQ(queryInt("select TAKE from TB_GEAR where ID=" + std::to_string(gear->getRefID())), 1);
        (gear->getGearType() == GEAR_ARTIFACT ? artifact : other) = true;
        prices.insert(price);
    }
    // Tiers 5 and 4 without the surcharge give 300 and 600, with it 500 and 800. The 200 draws are
    // there so that all four turn up.
    EXPECT_EQ(prices, (std::set<int>{300, 500, 600, 800}));
    EXPECT_TRUE(artifact && other);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(Bridge, ShopCardPacksAreNeverSkillOrRewardPacks) {
    std::set<int> packs;
    for (int n = 0; n < 100; ++n) {
        int price = -1;
        eng::RefPtr<CardPack> pack = bridge()->requestCardPackForShop(price);
        ASSERT_TRUE(pack);
        packs.insert(pack->getRefID());
        EXPECT_EQ(price, pack->getRefID() == 5005 ? 0 : 25) << pack->getRefID();
    }
    EXPECT_EQ(packs, (std::set<int>{5000, 5002, 5005}));

    // Removes the types the shop draws from. The lookup then returns no pack and leaves the
    // caller's price as it was, which the odd value 77 makes visible.
    exec("delete from TB_CARDPACK where TYPE in (0, 2, 5)");
    int price = 77;
    EXPECT_FALSE(bridge()->requestCardPackForShop(price));
    EXPECT_EQ(price, 77);
}

TEST_F(Bridge, ShopCardsComeAsAStackOfOneCard) {
    std::set<size_t> sizes;
    for (int n = 0; n < 40; ++n) {
        auto stack = bridge()->requestCardForShop();
        ASSERT_TRUE(stack.has_value());
        sizes.insert(stack->size());
        int refID = stack->front()->getRefID();
        EXPECT_EQ(queryInt("select TAKE from TB_CARD where ID=" + std::to_string(refID)), 1);
        for (const eng::RefPtr<Card>& card : *stack) {
            EXPECT_EQ(card->getRefID(), refID);
            EXPECT_EQ(card->getID(), -1);
            // The copies must agree: either all of them have a throwable part or none has.
            EXPECT_EQ(card->getThrowable() != nullptr, stack->front()->getThrowable() != nullptr);
        }
    }
    EXPECT_EQ(sizes, (std::set<size_t>{2, 3, 4}));
    // TAKE marks the cards the shop may draw, so with it cleared everywhere the result is empty
    // rather than a stack of no cards.
    exec("update TB_CARD set TAKE=0");
    EXPECT_FALSE(bridge()->requestCardForShop().has_value());
}

TEST_F(Bridge, GearPacksForTheShopAndForDiamonds) {
    int price = -1;
    eng::RefPtr<GearPack> pack = bridge()->requestGearPackForShop(price);
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->getRefID(), 0);
    EXPECT_EQ(price, 500);

    // Occupies id 0 in the pack inventory, so the premium pack has to come with another id that is
    // still free, not with -1 like shop goods.
    exec("insert into TB_INVEN_GEARPACK(ID, GEARPACK_ID, ACCOUNT_ID) values (0, 1, 'guest')");
    eng::RefPtr<GearPack> premium = bridge()->requestGearPackForPremium(2);
    ASSERT_TRUE(premium);
    EXPECT_EQ(premium->getRefID(), 2);
    EXPECT_GE(premium->getID(), 0);
    EXPECT_EQ(queryInt("select count(*) from TB_INVEN_GEARPACK where ID=" + std::to_string(premium->getID())),
              0);
    EXPECT_FALSE(bridge()->requestGearPackForPremium(99));

    // The shop offers pack 0 only, so deleting that one row leaves it nothing, even though other
    // packs remain.
    exec("delete from TB_GEARPACK where ID=0");
    price = 77;
    EXPECT_FALSE(bridge()->requestGearPackForShop(price));
    EXPECT_EQ(price, 77);
}

TEST_F(Bridge, TowerRewardsByBlock) {
    struct Case {
        int floor;
        std::vector<int> gearPacks;  // none when empty
    };
    // Rewards go by blocks of five floors, floor / 5: floors 10 and 14 are both block 2 and give
    // the same pack, 15 is block 3 with two packs, 20 is block 4. Floors 4 and 25, in blocks 0 and
    // 5, have no reward, nor has a negative floor.
    for (const Case& c : {Case{4, {}}, Case{5, {0}}, Case{10, {0}}, Case{14, {0}}, Case{15, {0, 0}},
                          Case{20, {1}}, Case{25, {}}, Case{-3, {}}}) {
        auto rewards = bridge()->requestRewardForInfinityTower(c.floor);
        if (c.gearPacks.empty()) {
            EXPECT_FALSE(rewards.has_value()) << c.floor;
            continue;
        }
        ASSERT_TRUE(rewards.has_value()) << c.floor;
        std::vector<int> ids;
        for (const eng::RefPtr<CustomSprite>& reward : *rewards) {
            // Detail type 3 is a gear pack; checking it first makes the cast below valid.
            ASSERT_EQ(reward->getDetailType(), 3);
            auto pack = reward.cast<GearPack>();
            EXPECT_EQ(pack->getID(), -1);
            ids.push_back(pack->getRefID());
        }
        EXPECT_EQ(ids, c.gearPacks) << c.floor;
        if (rewards->size() == 2) {
            EXPECT_NE((*rewards)[0], (*rewards)[1]);  // two pickups, two objects
        }
    }
}

TEST_F(Bridge, TowerCardRewardsComeOnePerUnitInOrder) {
    // FLOOR in these tables is the block, not the floor: the rows with 1 are paid at floor 7 (7 /
    // 5 = 1), the row with 3 at floor 15. COUNT 2 yields two separate cards, not one card counting
    // two.
    exec(
        "insert into TB_INFINITY_REWARD_CARD(FLOOR, CARD_ID, COUNT) values (1, 3002, 2),(3, 1000, 1);"
        "insert into TB_INFINITY_REWARD_CARDPACK(FLOOR, CARDPACK_ID, COUNT) values (1, 5000, 1)");
    auto rewards = bridge()->requestRewardForInfinityTower(7);
    ASSERT_TRUE(rewards.has_value());
    std::vector<int> kinds;
    for (const auto& reward : *rewards) kinds.push_back(reward->getDetailType());
    EXPECT_EQ(kinds, (std::vector<int>{0, 0, 1, 3}));  // two keys, a card pack, a gear pack
    auto key = (*rewards)[0].cast<Card>();
    EXPECT_EQ(key->getID(), -1);
    EXPECT_EQ(key->getRefID(), 3002);
    EXPECT_EQ(key->getCount(), 5);  // tools come with five charges
    EXPECT_EQ(key->getLevel(), 1);
    ASSERT_NE(key->getHandable(), nullptr);
    EXPECT_EQ(key->getHandable()->getType(), HAND_TOOL);
    EXPECT_NE((*rewards)[0], (*rewards)[1]);
    EXPECT_EQ((*rewards)[1].cast<Card>()->getRefID(), 3002);
    EXPECT_EQ((*rewards)[2].cast<CardPack>()->getRefID(), 5000);

    rewards = bridge()->requestRewardForInfinityTower(15);
    ASSERT_TRUE(rewards.has_value());
    // The inserted hammer comes first, followed by the two gear packs the seed already gives for
    // block 3.
    ASSERT_EQ(rewards->size(), 3u);
    auto hammer = (*rewards)[0].cast<Card>();
    ASSERT_TRUE(hammer);
    EXPECT_EQ(hammer->getRefID(), 1000);
    EXPECT_EQ(hammer->getCount(), 0);  // an undamaged weapon
    ASSERT_NE(hammer->getThrowable(), nullptr);
    EXPECT_EQ(hammer->getHandable()->getPhy(), queryInt("select PHY from TB_HANDABLE where ID=1000"));
}

TEST_F(Bridge, TowerMonstersComeFromTheFloorsLevel) {
    // The seed holds levels 0 to 9: from floor 50 up (level 10) the tower
    // draws from level 9 instead of finding nothing.
    ASSERT_EQ(DatabaseBridge::getTopTowerLevel(), 9);
    struct Case {
        int level, drawn;
    };
    // The first number is the level asked for, the second the level whose monsters are used: up to
    // 9 they are equal, and 10 or 999 fall back to 9.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{9, 9}, Case{10, 9}, Case{999, 9}}) {
        int level = c.drawn;
        auto monsters = bridge()->requestDungeonMonster(c.level);
        ASSERT_TRUE(monsters.has_value()) << c.level;
        ASSERT_EQ(monsters->size(), 1u);
        Monster* monster = monsters->front().get();
        EXPECT_EQ(monster->getID(), -1);
        // The drawn monster must match one row in both base id and level; FLOOR holds the tower
        // level here.
        EXPECT_EQ(queryInt("select count(*) from TB_INFINITY_APPEARMON where FLOOR=" + std::to_string(level) +
                           " and BASE_ID=" + std::to_string(monster->getRefID()) +
                           " and LEVEL=" + std::to_string(monster->getLevel())),
                  1);
        EXPECT_EQ(monster->getHp(), monster->getTotalHp());
    }
    // Below zero the level is raised to 0. A top of -1 means the table is empty, and then there is
    // no limit to apply: 12 stays 12.
    EXPECT_EQ(DatabaseBridge::clampTowerLevel(-1, 9), 0);
    EXPECT_EQ(DatabaseBridge::clampTowerLevel(12, -1), 12);
    // With no rows left the top is -1, so level 3 is not clamped and the lookup itself finds
    // nothing, without counting as a failure.
    exec("delete from TB_INFINITY_APPEARMON");
    EXPECT_EQ(DatabaseBridge::getTopTowerLevel(), -1);
    EXPECT_FALSE(bridge()->requestDungeonMonster(3).has_value());
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}
