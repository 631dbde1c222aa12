#include "cards/CardsGameFixture.h"

#include "db/Account.h"
#include "gear/PassivePass.h"
#include "gear/PassiveStat.h"
#include "gear/SkillActive.h"

#include <algorithm>
#include <map>
#include <set>

// What a newly owned gear stores (its row, its turn skill, its rolled
// bonuses), how its wearer is stored, and that all of it reads back the same
// after the game is started again.

namespace {

class GearSaveTest : public CardsGameTest {
protected:
    void SetUp() override {
        CardsGameTest::SetUp();
        Account::destroyInstance();
        Account::getInstance()->setAccountName("guest");
    }
    void TearDown() override {
        Account::destroyInstance();
        CardsGameTest::TearDown();
    }
    eng::RefPtr<Gear> acquire(int id) {
        auto gear = loadGear(id);
        if (gear) gear->acquire();
        return gear;
    }
    // "passive id:stat" of each rolled bonus, in order.
    static std::vector<std::string> bonuses(const Gear* gear) {
        std::vector<std::string> out;
        for (auto& stat : gear->getPassiveStats())
            out.push_back(std::to_string(stat->getPassiveID()) + ":" + std::to_string(stat->getStat()));
        return out;
    }
    // The same, in passive id order: the load reads the rows by their key.
    static std::vector<std::string> sortedBonuses(const Gear* gear) {
        std::vector<std::string> out = bonuses(gear);
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(GearSaveTest, TheWearerIsStoredOrTheGearGoesBackToTheBag) {
    auto bagged = Gear::createGear(3, 4, "Mercenary's Shoulder", 1, GEAR_SHOULDER, 5, 1, "baba2", 1, false);
    db()->updateForGear(bagged.get(), 0);
    EXPECT_EQ(rows("select EQUIP_CHARACTER from TB_GEAR_INVENTORY where ID=3"),
              std::vector<std::string>{"0"});
    EXPECT_TRUE(logContains("Successed update for gear : 3"));
    db()->updateForGear(bagged.get(), -1);
    EXPECT_EQ(rows("select EQUIP_CHARACTER from TB_GEAR_INVENTORY where ID=3"),
              std::vector<std::string>{"NULL"});
    // Only that row changes.
    EXPECT_EQ(queryInt("select count(*) from TB_GEAR_INVENTORY where EQUIP_CHARACTER is null"), 1);
}

TEST_F(GearSaveTest, TheTurnSkillIsStoredWithTurnZero) {
    auto bag = loadGear(23);  // Shake, an active skill
    bag->setID(500);
    db()->insertTurnSkill(bag.get());
    SkillTurnBase* shake = bag->getTurnSkill();
    EXPECT_EQ(shake->getTurn(), 0);
    EXPECT_GE(shake->getID(), 0);
    EXPECT_EQ(rows("select ID, ACTIVE_ID, TURN, GEAR_ID from TB_GEAR_INVENTORY_ACTIVE"),
              std::vector<std::string>{std::to_string(shake->getID()) + "|0|0|500"});

    auto charm = loadGear(22);  // KEY KIT, a pass
    charm->setID(501);
    db()->insertTurnSkill(charm.get());
    EXPECT_EQ(rows("select PASSIVE_ID, TURN, GEAR_ID from TB_GEAR_INVENTORY_PASSIVE_PASS"),
              std::vector<std::string>{"1|0|501"});
    EXPECT_EQ(countLog("Gear Turn Skill insert success!!"), 2);

    auto helm = loadGear(0);  // no turn skill: nothing stored
    helm->setID(502);
    db()->insertTurnSkill(helm.get());
    EXPECT_EQ(countLog("Gear Turn Skill insert success!!"), 2);
}

TEST_F(GearSaveTest, AcquiringStoresTheRowAndPutsTheGearInTheBag) {
    auto ring = acquire(13);
    ASSERT_TRUE(ring);
    EXPECT_GE(ring->getID(), 0);
    EXPECT_EQ(rows("select GEAR_ID, EQUIP_CHARACTER, ACCOUNT_ID from TB_GEAR_INVENTORY where ID=" +
                   std::to_string(ring->getID())),
              std::vector<std::string>{"13|NULL|guest"});
    EXPECT_EQ(queryInt("select count(*) from TB_GEAR_INVENTORY_ACTIVE where GEAR_ID=" +
                       std::to_string(ring->getID())),
              1);
    std::vector<std::string> stored =
        rows("select PASSIVE_ID || ':' || STAT from TB_GEAR_INVENTORY_PASSIVE_STAT where GEAR_INVENTORY_ID=" +
             std::to_string(ring->getID()) + " order by rowid");
    EXPECT_EQ(stored, bonuses(ring.get()));
    EXPECT_FALSE(ring->getPassiveStats().empty());  // tier 3 always rolls
    auto& bag = Account::getInstance()->getInventoryGears();
    ASSERT_EQ(bag.size(), 1u);
    EXPECT_EQ(bag[0].get(), ring.get());
    EXPECT_EQ(ring->getCardPanelLines().back(), "Heal");  // owned: no "???" any more
}

TEST_F(GearSaveTest, RollsFollowTheTierOdds) {
    struct Tier {
        int gear;
        int tier;
        int minBonuses, maxBonuses;
    } tiers[] = {{13, 3, 1, 3}, {9, 4, 1, 3}, {0, 5, 0, 2}};
    std::map<int, std::string> poolTier;  // passive id -> tier, from the pool
    for (auto& row : rows("select ID, TIER, STAT_MIN, STAT_MAX from TB_GEAR_PASSIVE_STAT"))
        poolTier[std::stoi(row)] = row;

    for (const Tier& t : tiers) {
        std::map<int, int> histogram;  // number of bonuses -> gear
        for (int k = 0; k < 300; ++k) {
            auto gear = acquire(t.gear);
            const auto& stats = gear->getPassiveStats();
            int n = static_cast<int>(stats.size());
            ++histogram[n];
            ASSERT_GE(n, t.minBonuses);
            ASSERT_LE(n, t.maxBonuses);
            std::set<int> distinct;
            int tierThree = 0;
            for (auto& s : stats) {
                distinct.insert(s->getPassiveID());
                EXPECT_GE(s->getStat(), s->getStatMin());
                EXPECT_LE(s->getStat(), s->getStatMax());
                EXPECT_EQ(s->getGearID(), gear->getID());
                EXPECT_GE(s->getTier(), t.tier);  // never a rarer tier than the gear's own
                if (s->getTier() == 3) ++tierThree;
            }
            EXPECT_EQ(distinct.size(), stats.size());  // the stored key (gear, passive) needs it
            EXPECT_LE(tierThree, 1);
        }
        if (t.tier == 5) {
            // None with 1/2, one with 2/5, two with 1/10.
            EXPECT_NEAR(histogram[0] / 300.0, 0.5, 0.08);
            EXPECT_NEAR(histogram[1] / 300.0, 0.4, 0.08);
            EXPECT_NEAR(histogram[2] / 300.0, 0.1, 0.05);
        } else {
            EXPECT_EQ(histogram[0], 0);
            EXPECT_GT(histogram[1], 100);
            EXPECT_GT(histogram[3], 10);
        }
    }
    // Every bonus in memory is a stored row and the other way round.
    int inMemory = 0;
    for (auto& g : Account::getInstance()->getInventoryGears())
        inMemory += static_cast<int>(g->getPassiveStats().size());
    EXPECT_EQ(queryInt("select count(*) from TB_GEAR_INVENTORY_PASSIVE_STAT"), inMemory);
}

TEST_F(GearSaveTest, OtherTiersRollNothing) {
    for (int tier : {1, 2, 6}) {
        auto gear = Gear::createGear(-1, 0, "odd", 0, GEAR_HEAD, 5, 1, "baba1", 0, false);
        gear->setTier(tier);
        gear->setID(900 + tier);
        db()->settingGearSkill(gear.get());
        EXPECT_TRUE(gear->getPassiveStats().empty()) << tier;
    }
    EXPECT_EQ(queryInt("select count(*) from TB_GEAR_INVENTORY_PASSIVE_STAT"), 0);
    // A missing list stores nothing either.
    auto helm = loadGear(0);
    db()->pushBackPassiveStat(std::nullopt, helm.get());
    EXPECT_TRUE(helm->getPassiveStats().empty());
}

TEST_F(GearSaveTest, RolledBonusesReadBackTheSameAfterARestart) {
    std::map<int, std::vector<std::string>> rolled;  // gear id -> bonuses
    std::map<int, int> skills;                       // gear id -> turn skill row id
    for (int id : {13, 14, 15, 16, 17, 23, 9, 10, 22, 6, 7, 0, 1}) {
        auto gear = acquire(id);
        ASSERT_TRUE(gear);
        rolled[gear->getID()] = sortedBonuses(gear.get());
        if (gear->getTurnSkill()) skills[gear->getID()] = gear->getTurnSkill()->getID();
    }

    // The game ends and starts again: the file reopened, the dictionary
    // rebuilt and checked, the account loaded from the save.
    Account::destroyInstance();
    DatabaseManager::destroyInstance();
    ASSERT_TRUE(db()->rebuildDictionaryAndCheck());
    db()->selectAccount(Account::getInstance());

    int found = 0;
    for (auto& gear : Account::getInstance()->getInventoryGears()) {
        auto it = rolled.find(gear->getID());
        if (it == rolled.end()) continue;  // the starting save's bag gear
        ++found;
        EXPECT_EQ(sortedBonuses(gear.get()), it->second) << gear->getGearName();
        auto skill = skills.find(gear->getID());
        if (skill != skills.end()) {
            ASSERT_NE(gear->getTurnSkill(), nullptr) << gear->getGearName();
            EXPECT_EQ(gear->getTurnSkill()->getID(), skill->second);
            EXPECT_EQ(gear->getTurnSkill()->getTurn(), 0);
        }
    }
    EXPECT_EQ(found, static_cast<int>(rolled.size()));
}

}  // namespace
