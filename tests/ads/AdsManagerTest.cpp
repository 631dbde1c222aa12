// Rewarded ads: the daily counts on the local date, readiness and its single
// re-cache, refills and repairs written where the card lies, and rewards that
// must not be trusted (a card the player no longer owns, a bad amount).
#include "db/SaveFixture.h"

#include "ads/AdsManager.h"
#include "app/GameApplication.h"
#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "engine/AdsKit.h"
#include "engine/Clock.h"
#include "engine/SettingsStore.h"

#include <cmath>
#include <limits>

TEST(AdsRules, RepairPointsAreTheTruncatedAmountWithinTheDamage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float amount;
        int damage;
        int points;
    } cases[] = {{2.7f, 5, 2}, {3.0f, 1, 1}, {1.0f, 0, 0},  {-4.0f, 5, 0},
                 {nan, 5, 0},  {inf, 5, 0},  {1e30f, 6, 6}, {0.9f, 5, 0}};
    for (const auto& c : cases) EXPECT_EQ(AdsManager::repairPoints(c.amount, c.damage), c.points) << c.amount;
}

TEST(AdsRules, DateNumberAndActionNames) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 126, 11 and 24 give 2026 * 10000 + 12 *
    // 100 + 24 = 20261224.
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 24;
    EXPECT_EQ(AdsManager::dateNumber(t), 20261224);
    EXPECT_STREQ(AdsManager::actionName(4), "REWARD_ENDED");
    // A number without a name yields the text "null", not a null pointer.
    EXPECT_STREQ(AdsManager::actionName(12), "null");
}

// Both singletons are dropped before and after each test, so that no count, mode or call history
// passes from one test to the next. The account is loaded in SetUp because the helpers read its
// decks and inventory.
class AdsTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        firstLaunch();
        loadAccount();
        AdsManager::destroyInstance();
        eng::AdsKit::destroyInstance();
    }
    void TearDown() override {
        AdsManager::destroyInstance();
        eng::AdsKit::destroyInstance();
        SaveTest::TearDown();
    }
    void readyKit() {
        GameApplication::initAdsKit();
        // A shown ad lasts one second, so a test has to step past that before the reward arrives.
        eng::AdsKit::getInstance().setShowSeconds(1.0f);
    }
    void setDate(const char* when) {
        std::tm t{};
        ASSERT_TRUE(eng::Clock::parse(when, t));
        eng::Clock::setFixedStart(t);
    }
    eng::SettingsStore& store() { return eng::SettingsStore::getInstance(); }
    AdsManager* ads() { return AdsManager::getInstance(); }
    RegionClass* hero() { return Account::getInstance()->getRegions().front().get(); }
    // A dagger in the first adventurer's weapon deck, worn by `damage`.
    Card* weaponInDeck(int damage) {
        // The damage goes into COUNT, the column a repair lowers. The row reaches the deck through
        // the reload that follows, so take card pointers after this call, not before.
        exec("insert into TB_DECK(ID, COUNT, LEVEL, PLAYABLE_ID, CARD_ID, PRIORITY, EQUIP) values (880, " +
             std::to_string(damage) + ", 1, 0, 1000, 0, 0)");
        loadAccount();
        for (auto& card : hero()->getDeck())  // the loaded deck, before the town sorts it
            if (card->getID() == 880) return card.get();
        return nullptr;
    }
    Card* toolInInventory() {
        for (auto& card : Account::getInstance()->getInventoryCards())
            if (card->getCardType() == CARD_TOOL) return card.get();
        return nullptr;
    }
};

TEST_F(AdsTest, TheFirstCheckStoresTodayAndCountsGoDownOnlyWithRewards) {
    setDate("2026-12-22 10:00:00");
    EXPECT_TRUE(ads()->isCheckCount(ADS_REFILL));
    EXPECT_EQ(store().getIntegerForKey(AdsManager::KEY_TIME, 0), 20261222);
    EXPECT_EQ(ads()->getRefillCount(), 5);
    // Written behind the manager's back, so loadCheckCount has to fetch it. With one ad left, a
    // single reward is enough to reach 0 and close the refill.
    store().setIntegerForKey(AdsManager::KEY_COUNT_REFILL, 1);
    ads()->loadCheckCount();
    EXPECT_TRUE(ads()->isCheckCount(ADS_REFILL));
    ads()->playAds(ADS_REFILL, nullptr);
    ads()->onRewardAction("unit", "zone", 1.0f, true);  // no tools needed: the ad still counts
    EXPECT_EQ(ads()->getRefillCount(), 0);
    EXPECT_EQ(store().getIntegerForKey(AdsManager::KEY_COUNT_REFILL, -1), 0);
    EXPECT_FALSE(ads()->isCheckCount(ADS_REFILL));
    EXPECT_TRUE(ads()->isCheckCount(ADS_REPAIR));  // the counts are independent
    EXPECT_EQ(ads()->getRepairCount(), 5);
    // The stored 20261222 is later than this date, so a reset that looked only for a newer day
    // would leave the count at 0.
    setDate("2026-12-21 23:00:00");  // a date set back resets too
    EXPECT_TRUE(ads()->isCheckCount(ADS_REFILL));
    EXPECT_EQ(ads()->getRefillCount(), 5);
}

TEST_F(AdsTest, ARefillAddsTwoToEveryToolWatchedThroughTheKit) {
    readyKit();
    // The rows are set to 3 first and the account reloaded after, so memory and save agree before
    // the ad. The tool is looked up only after the reload.
    for (auto& card : Account::getInstance()->getInventoryCards())
        if (card->getCardType() == CARD_TOOL)
            exec("update TB_INVENTORY set COUNT=3 where ID=" + std::to_string(card->getID()));
    loadAccount();
    Card* tool = toolInInventory();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(ads()->requestAds(ADS_REFILL, nullptr), "");
    EXPECT_EQ(ads()->getMode(), ADS_REFILL);
    // Outlasts the one-second show, so the reward comes from the kit itself and not from a direct
    // onRewardAction call. The tool then goes from 3 to 5 both in memory and in its row.
    step(1.5);
    EXPECT_EQ(ads()->getMode(), ADS_NONE);
    EXPECT_EQ(tool->getCount(), 5);
    EXPECT_EQ(queryInt("select COUNT from TB_INVENTORY where ID=" + std::to_string(tool->getID())), 5);
    EXPECT_EQ(ads()->getRefillCount(), 4);
}

// A stop between the save and the settings: the spent count and a note of
// what the rows hold once kept are written before the save, and the launch
// sets the count from what the save actually holds.
TEST_F(AdsTest, ARewardCutShortBetweenTheSaveAndTheCountsIsSetRightAtLaunch) {
    readyKit();
    Card* tool = toolInInventory();
    ASSERT_NE(tool, nullptr);
    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    ASSERT_TRUE(ads()->isCheckCount(ADS_REFILL));
    const int count = tool->getCount();
    const std::string id = std::to_string(tool->getID());

    // Stopped before the save kept the charges: the count is given back.
    tool->setCount(count + 2);
    store.setStringForKey(AdsManager::KEY_PENDING, AdsManager::pendingNote(ADS_REFILL, {{tool, true}}));
    store.setIntegerForKey(AdsManager::KEY_COUNT_REFILL, 4);
    tool->setCount(count);
    AdsManager::repairFromSave(db());
    EXPECT_EQ(store.getIntegerForKey(AdsManager::KEY_COUNT_REFILL, -1), 5);
    EXPECT_FALSE(store.hasKey(AdsManager::KEY_PENDING));

    // Stopped after the save kept them: the spent count stands.
    exec("update TB_INVENTORY set COUNT=" + std::to_string(count + 2) + " where ID=" + id);
    tool->setCount(count + 2);
    store.setStringForKey(AdsManager::KEY_PENDING, AdsManager::pendingNote(ADS_REFILL, {{tool, true}}));
    store.setIntegerForKey(AdsManager::KEY_COUNT_REFILL, 4);
    AdsManager::repairFromSave(db());
    EXPECT_EQ(store.getIntegerForKey(AdsManager::KEY_COUNT_REFILL, -1), 4);
    EXPECT_EQ(ads()->getRefillCount(), 4);
    EXPECT_FALSE(store.hasKey(AdsManager::KEY_PENDING));
}

TEST_F(AdsTest, ARefillTheSaveRefusesKeepsTheChargesAndTheCount) {
    readyKit();
    Card* tool = toolInInventory();
    ASSERT_NE(tool, nullptr);
    const int count = tool->getCount();
    exec("create trigger refuse_refill before update on TB_INVENTORY begin select raise(abort, 'no'); end");
    EXPECT_EQ(ads()->requestAds(ADS_REFILL, nullptr), "");
    step(1.5);
    EXPECT_EQ(tool->getCount(), count);
    EXPECT_EQ(ads()->getRefillCount(), 5);
    EXPECT_EQ(eng::SettingsStore::getInstance().getIntegerForKey(AdsManager::KEY_COUNT_REFILL, -1), 5);
    EXPECT_FALSE(eng::SettingsStore::getInstance().hasKey(AdsManager::KEY_PENDING));
}

TEST_F(AdsTest, RepairsAreWrittenWhereTheCardLies) {
    Card* inDeck = weaponInDeck(4);
    ASSERT_NE(inDeck, nullptr);
    ads()->playAds(ADS_REPAIR, inDeck);
    // 2.7 truncates to 2 points, so the damage of 4 drops to 2.
    ads()->onRewardAction("unit", "zone", 2.7f, true);
    EXPECT_EQ(inDeck->getCount(), 2);
    EXPECT_EQ(queryInt("select COUNT from TB_DECK where ID=" + std::to_string(inDeck->getID())), 2);
    EXPECT_EQ(ads()->getRepairCount(), 4);
    EXPECT_EQ(ads()->getCard(), nullptr);

    eng::RefPtr<Card> owned =
        Card::createCard(990, 1, 1, 1000, "Dagger", "weapon/dagger.png", CARD_GEAR, PANEL_CARD, 1, 0);
    ASSERT_TRUE(owned);
    // The new card needs both its row and its place in the account's inventory, since the test
    // reads the repair back from the object and from TB_INVENTORY.
    db()->insert(owned.get(), CARD);
    Account::getInstance()->getInventoryCards().push_back(owned);
    ads()->playAds(ADS_REPAIR, owned.get());
    ads()->onRewardAction("unit", "zone", 3.0f, true);
    EXPECT_EQ(owned->getCount(), 0);
    EXPECT_EQ(queryInt("select COUNT from TB_INVENTORY where ID=990"), 0);
}

TEST_F(AdsTest, UntrustedRewardsChangeNothing) {
    Card* inDeck = weaponInDeck(4);
    ASSERT_NE(inDeck, nullptr);
    // Kept now because the account is destroyed below, after which the row is checked by this
    // number and inDeck is no longer read.
    const int id = inDeck->getID();
    // Left before the end.
    ads()->playAds(ADS_REPAIR, inDeck);
    ads()->onRewardAction("unit", "zone", 3.0f, false);
    EXPECT_EQ(inDeck->getCount(), 4);
    EXPECT_EQ(ads()->getMode(), ADS_NONE);
    EXPECT_EQ(ads()->getRepairCount(), 5);
    // A reward amount that is no number.
    ads()->playAds(ADS_REPAIR, inDeck);
    ads()->onRewardAction("unit", "zone", std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_EQ(inDeck->getCount(), 4);
    EXPECT_EQ(ads()->getRepairCount(), 4);  // watched to the end: it counts, but repairs nothing
    // The reward arrives after a data reset: the card is not the player's any more.
    ads()->playAds(ADS_REPAIR, inDeck);
    // The reload builds new card objects, so the card of the pending repair is not in the account
    // even though its row still exists. Its damage stays 4, and unlike the NaN reward above this
    // one does not use up a repair.
    Account::destroyInstance();
    loadAccount();
    ads()->onRewardAction("unit", "zone", 3.0f, true);
    EXPECT_EQ(queryInt("select COUNT from TB_DECK where ID=" + std::to_string(id)), 4);
    EXPECT_EQ(ads()->getRepairCount(), 4);
    // A repair without a card shows no ad.
    ads()->playAds(ADS_REPAIR, nullptr);
    EXPECT_TRUE(logContains("수리인데 왜 카드가 없니?"));
}

TEST_F(AdsTest, PressingAgainWhileNothingIsReadyLeavesOneRecache) {
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(ads()->isReadyAds(ADS_REFILL));
    EXPECT_TRUE(ads()->isRecachePending());
    EXPECT_EQ(ads()->requestAds(ADS_REFILL, nullptr), "The ads is not ready.");
    // Long enough for the pending re-cache to run and clear its flag.
    step(6.5);
    EXPECT_FALSE(ads()->isRecachePending());
    int caches = 0;
    // rfind from position 0 matches only at the start of the call, and the comparison adds 1 or 0.
    for (const std::string& call : eng::AdsKit::getInstance().getCallHistory())
        caches += call.rfind("cacheOnNetwork AdMob", 0) == 0;
    // Five requests came in while nothing was ready; a re-cache for each would have given a
    // multiple of these three calls.
    EXPECT_EQ(caches, 3);  // refilled, rewarded, repaired: once
    EXPECT_TRUE(logContains("cache refill again"));
}
