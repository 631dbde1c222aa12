/*
 * Carries a rewarded ad from the button press to the stored reward. requestAds() checks the day's
 * count, then the kit's readiness, and playAds() leaves the kind and card in mode_ and card_,
 * where onRewardAction() finds them when the kit reports back. The grants change the cards in
 * memory first, then storeReward() writes them as one transaction framed by a note in the settings
 * store. repairFromSave() compares that note with the database to settle a reward that was
 * interrupted. The counts live both in members and in the store, so code that changes one has to
 * bring the other in line.
 */
#include "ads/AdsManager.h"

#include "battle/RegionClass.h"
#include "cards/Card.h"
#include "db/Account.h"
#include "db/AccountNotice.h"
#include "db/DatabaseManager.h"
#include "db/SaveTransaction.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

namespace {

const char* const kRecacheKey = "once";
const char* const kNetwork = "AdMob";

// Where an owned card lies: the inventory, a character's lists, or nowhere.
enum class Place { NOWHERE, INVENTORY, DECK };

// Compares object identity, not card ids, so another object for the same row does not count as a
// match.
bool holds(const std::vector<eng::RefPtr<Card>>& list, const Card* card) {
    return std::any_of(list.begin(), list.end(),
                       [card](const eng::RefPtr<Card>& c) { return c.get() == card; });
}

// Searches the inventory first, then the characters' lists and their two hands, which are separate
// pointers and not lists. The answer later picks the table that grantRepair() writes to.
Place placeOf(const Card* card) {
    Account* account = Account::getInstance();
    if (holds(account->getInventoryCards(), card)) return Place::INVENTORY;
    for (const eng::RefPtr<RegionClass>& region : account->getRegions()) {
        if (!region) continue;
        for (auto* list : {&region->getGearCards(), &region->getSkillCards(), &region->getToolCards(),
                           &region->getFoodCards(), &region->getDeck()})
            if (holds(*list, card)) return Place::DECK;
        if (region->getLeftHand() == card || region->getRightHand() == card) return Place::DECK;
    }
    return Place::NOWHERE;
}

}  // namespace

AdsManager* AdsManager::instance_ = nullptr;

AdsManager* AdsManager::getInstance() {
    if (!instance_) instance_ = new AdsManager();
    return instance_;
}

void AdsManager::destroyInstance() {
    delete instance_;
}

AdsManager::AdsManager() {
    eng::AdsKit::getInstance().setListener(this);
    loadCheckCount();
}

AdsManager::~AdsManager() {
    if (auto* director = eng::Director::getInstance())
        director->getScheduler()->unschedule(kRecacheKey, this);
    // Another listener may have been set since the constructor ran; it is left in place. Otherwise
    // the kit has to let go of this object before its memory goes.
    if (eng::AdsKit::getInstance().getListener() == this) eng::AdsKit::getInstance().setListener(nullptr);
    if (instance_ == this) instance_ = nullptr;
}

int AdsManager::dateNumber(const std::tm& local) {
    // tm_year counts from 1900 and tm_mon from 0, so 9 March 2024 arrives as 124, 2, 9 and gives
    // 20240309.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

const char* AdsManager::placementOf(ADS_MODE mode) {
    switch (mode) {
        case ADS_REFILL:
            return "refill";
        case ADS_REPAIR:
            return "repair";
        case ADS_NONE:
            break;
    }
    return "";
}

const char* AdsManager::actionName(int actionType) {
    static const char* const kNames[] = {
        "LOADED",          "LOAD_FAILED", "CLICKED",     "REWARD_STARTED", "REWARD_ENDED",
        "REWARD_CANCELED", "AD_STARTED",  "AD_CANCELED", "AD_ENDED",       "ADACTIONTYPE_UNKNOWN"};
    return actionType >= 0 && actionType <= 9 ? kNames[actionType] : "null";
}

int AdsManager::repairPoints(float amount, int damage) {
    if (!std::isfinite(amount) || amount <= 0.0f || damage <= 0) return 0;
    // Tested before the cast, because converting a float beyond the range of int is undefined.
    // With 5 damage an amount of 7.0 returns 5, while 2.9 goes on to the cast and returns 2.
    if (amount >= static_cast<float>(damage)) return damage;
    return static_cast<int>(amount);  // truncated toward zero
}

void AdsManager::loadCheckCount() {
    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    refillCount_ = store.getIntegerForKey(KEY_COUNT_REFILL, kDailyAds);
    repairCount_ = store.getIntegerForKey(KEY_COUNT_REPAIR, kDailyAds);
}

bool AdsManager::isCheckCount(ADS_MODE mode) {
    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    const int today = dateNumber(eng::Clock::now());
    // The fallback date is not today, so a store without a date gets full counts too. The reset
    // waits for the first check of a day, whatever the mode, so until then the getters still show
    // the counts loaded before.
    if (store.getIntegerForKey(KEY_TIME, 19000101) != today) {
        // The counts before the date: a stop in between only resets them again.
        store.setIntegerForKey(KEY_COUNT_REFILL, kDailyAds);
        store.setIntegerForKey(KEY_COUNT_REPAIR, kDailyAds);
        store.setIntegerForKey(KEY_TIME, today);
        loadCheckCount();
    }
    if (mode == ADS_REFILL) {
        eng::log("Refill Count : %d", refillCount_);
        return refillCount_ >= 1;
    }
    if (mode == ADS_REPAIR) {
        eng::log("Repair Count : %d", repairCount_);
        return repairCount_ >= 1;
    }
    return false;
}

bool AdsManager::isRecachePending() const {
    auto* director = eng::Director::getInstance();
    return director && director->getScheduler()->isScheduled(kRecacheKey, this);
}

bool AdsManager::isReadyAds(ADS_MODE mode) {
    const std::string placement = placementOf(mode);
    eng::AdsKit& kit = eng::AdsKit::getInstance();
    if (!placement.empty() && kit.isAvailable(placement)) return true;
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    // One timer serves both kinds: repeated presses during the wait neither restart it nor add
    // another.
    if (!scheduler->isScheduled(kRecacheKey, this)) {
        // The callback copies the placement because the local string is gone when it runs. For
        // "refill" the first name it caches is "refilled".
        scheduler->schedule(
            [placement](float) {
                eng::log("cache %s again", placement.c_str());
                eng::AdsKit& ads = eng::AdsKit::getInstance();
                ads.cacheOnNetwork(kNetwork, placement + "ed");
                ads.cacheOnNetwork(kNetwork, "rewarded");
                ads.cacheOnNetwork(kNetwork, "repaired");
            },
            this, 0.0f, 0, kRecacheDelay, false, kRecacheKey);
    }
    return false;
}

// Sets mode_ and card_ before show(), since onRewardAction() decides from them what to grant. A
// refill drops a card passed in or left over from before.
void AdsManager::playAds(ADS_MODE mode, Card* card) {
    mode_ = mode;
    std::string placement;
    switch (mode) {
        case ADS_NONE:
            return;
        case ADS_REFILL:
            if (card) eng::log("이건 리필이다..!");
            card_ = nullptr;
            placement = "refill";
            break;
        case ADS_REPAIR:
            if (!card) {
                eng::log("수리인데 왜 카드가 없니?");
                return;
            }
            card_ = eng::RefPtr<Card>(card);  // held until the reward comes
            placement = "repair";
            break;
    }
    eng::log("play ads : %s", placement.c_str());
    eng::AdsKit::getInstance().show(placement);
}

std::string AdsManager::requestAds(ADS_MODE mode, Card* card) {
    // The count comes first so that a spent day schedules no re-cache. It is tested here but
    // lowered in storeReward(), so an ad left early costs nothing.
    if (!isCheckCount(mode)) return "You watched all the ads today.";
    if (!isReadyAds(mode)) return "The ads is not ready.";
    playAds(mode, card);
    return "";
}

void AdsManager::onAdAction(const std::string& adUnitId, const std::string& placement, int actionType) {
    eng::log("onAdAction, ad_unit_id: %s, zone_location_place_you_name_it: %s, action_type: %s",
             adUnitId.c_str(), placement.c_str(), actionName(actionType));
}

void AdsManager::onRewardAction(const std::string& adUnitId, const std::string& zoneId, float rewardAmount,
                                bool succeeded) {
    eng::log("onRewardAction, ad_unit_id: %s, zone_id: %s, reward_amount: %0.2f, reward_succeed: %s",
             adUnitId.c_str(), zoneId.c_str(), static_cast<double>(rewardAmount), succeeded ? "YES" : "NO");
    if (!succeeded) {
        eng::log("광고 도중 이탈");
    } else if (mode_ == ADS_REFILL) {
        grantRefill();
    } else if (mode_ == ADS_REPAIR) {
        grantRepair(rewardAmount);
    }
    // Cleared on success and failure alike: a second report for the same ad finds ADS_NONE and
    // grants nothing, and the hold on the card ends.
    card_ = nullptr;
    mode_ = ADS_NONE;
}

void AdsManager::repairFromSave(DatabaseManager* db) {
    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    if (!db || !store.hasKey(KEY_PENDING)) return;
    std::istringstream note(store.getStringForKey(KEY_PENDING));
    int mode = ADS_NONE;
    note >> mode;
    bool kept = mode == ADS_REFILL || mode == ADS_REPAIR;
    std::string entry;
    // One differing row settles it, because the rows of a reward were written in one transaction.
    // For "1 I:12:7", a stored count of 5 in inventory row 12 shows that the save did not keep the
    // reward; a note without rows counts as kept.
    while (kept && note >> entry) {
        // "I:id:count" for an inventory row, "D:id:count" for a deck row.
        char table = 0;
        long long id = -1, count = -1;
        if (std::sscanf(entry.c_str(), "%c:%lld:%lld", &table, &id, &count) != 3) {
            kept = false;
            break;
        }
        // Stays -1 when the row does not exist, which then differs from the noted count.
        long long stored = -1;
        db->forEachRow(table == 'D' ? "select COUNT from TB_DECK where ID=?"
                                    : "select COUNT from TB_INVENTORY where ID=?",
                       {id}, "ads pending", [&stored](const RowReader& r) { stored = r.getInt64(0); });
        kept = stored == count;
    }
    if (!kept && (mode == ADS_REFILL || mode == ADS_REPAIR)) {
        const char* key = mode == ADS_REFILL ? KEY_COUNT_REFILL : KEY_COUNT_REPAIR;
        // The store already holds the lowered count, so 2 left becomes 3; the cap keeps a count
        // that was reset in between from passing five.
        const int given = std::min(kDailyAds, store.getIntegerForKey(key, kDailyAds) + 1);
        eng::log("An ad reward was cut short before the save kept it; its count is given back");
        store.setIntegerForKey(key, given);
    }
    store.removeKey(KEY_PENDING);
    if (instance_) instance_->loadCheckCount();
}

// Reads the counts the cards have now, so call it after they were changed in memory. A repair of
// deck row 31 down to 2 damage gives "0 D:31:2".
std::string AdsManager::pendingNote(ADS_MODE mode, const std::vector<std::pair<Card*, bool>>& cards) {
    std::string note = std::to_string(static_cast<int>(mode));
    for (const auto& [card, inInventory] : cards)
        if (card)
            note += std::string(" ") + (inInventory ? "I:" : "D:") + std::to_string(card->getID()) + ":" +
                    std::to_string(card->getCount());
    return note;
}

bool AdsManager::storeReward(ADS_MODE mode, const std::vector<std::pair<Card*, bool>>& cards,
                             const std::function<void()>& writes) {
    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    const char* key = mode == ADS_REFILL ? KEY_COUNT_REFILL : KEY_COUNT_REPAIR;
    // The member keeps the old count until the commit succeeds. With 3 left the store gets 2 at
    // once; success lowers the member to 2, failure writes 3 back to the store.
    int& count = mode == ADS_REFILL ? refillCount_ : repairCount_;
    const std::string note = pendingNote(mode, cards);
    // The spent count and the note reach the settings before the save: a
    // stop after the save keeps both, one before it is undone at launch.
    store.setStringForKey(KEY_PENDING, note);
    store.setIntegerForKey(key, count - 1);
    SaveTransaction reward(mode == ADS_REFILL ? "Refill reward" : "Repair reward");
    writes();
    const bool kept = reward.commit();
    if (kept) {
        --count;
    } else {
        store.setIntegerForKey(key, count);
    }
    // Removed after the count is settled on either branch; a note left behind would be judged
    // again at the next launch.
    store.removeKey(KEY_PENDING);
    return kept;
}

void AdsManager::grantRefill() {
    std::vector<Card*> tools;
    for (const eng::RefPtr<Card>& card : Account::getInstance()->getInventoryCards())
        if (card && card->getCardType() == CARD_TOOL) tools.push_back(card.get());
    std::vector<std::pair<Card*, bool>> rows;
    for (Card* tool : tools) {
        // Raised before storeReward(), since the note must carry the new counts; a refused save
        // takes the same charges off again.
        tool->addCount(kRefillCharges);
        rows.emplace_back(tool, true);
    }
    DatabaseManager* db = DatabaseManager::getInstance();
    if (!storeReward(ADS_REFILL, rows, [&] {
            for (Card* tool : tools) db->update(tool, CARD, tool->getID());
        })) {
        for (Card* tool : tools) tool->subCount(kRefillCharges);
        return;
    }
    AccountNotice::post(AccountChange::CARD_COUNTS);
}

void AdsManager::grantRepair(float amount) {
    Card* card = card_.get();
    if (!card || card->getCardType() != CARD_GEAR) return;
    const Place place = placeOf(card);
    // The held reference keeps the object alive, not the ownership: the card may have left the
    // player's lists while the ad ran.
    if (place == Place::NOWHERE) {
        eng::log("The repaired card is no longer the player's: nothing repaired");
        return;
    }
    const int points = repairPoints(amount, card->getCount());
    const int before = card->getCount();
    card->subCount(points);
    DatabaseManager* db = DatabaseManager::getInstance();
    const bool inInventory = place == Place::INVENTORY;
    if (!storeReward(ADS_REPAIR, {{card, inInventory}},
                     [&] { db->update(card, inInventory ? CARD : DECK, card->getID()); })) {
        // Adds back the difference actually removed: from 5 down to 3 it restores 2.
        card->addCount(before - card->getCount());
        return;
    }
    card->selfConstruct();
}
