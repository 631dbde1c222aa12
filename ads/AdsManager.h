#pragma once

#include "engine/AdsKit.h"
#include "engine/RefPtr.h"

#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class Card;
class DatabaseManager;

// The kind of a rewarded ad; each kind maps to one placement of the kit.
enum ADS_MODE {
    ADS_REPAIR = 0,  // "repair": one worn gear card loses damage points
    ADS_REFILL = 1,  // "refill": every tool card in the inventory gains two charges
    ADS_NONE = 2,    // no ad pending
};

// Rewarded video ads: the daily counts of refills and repairs (five of each
// per local calendar day, kept in the settings store, not in the save, so a
// data reset leaves them), the readiness check with its re-cache a few seconds
// later, starting an ad, and granting its reward when the kit reports that it
// was watched to its end. A repair ad holds the card it will repair and
// checks that the player still owns it when the reward comes; a reward amount
// that is not a sane number repairs nothing. Created on first use; lives for
// the process. Main thread only.
class AdsManager final : public eng::AdsKit::Listener {
public:
    static constexpr int kDailyAds = 5;
    static constexpr int kRefillCharges = 2;
    static constexpr float kRecacheDelay = 6.0f;
    static constexpr const char* KEY_TIME = "ADS_TIME";
    static constexpr const char* KEY_COUNT_REFILL = "ADS_COUNT_REFILL";
    static constexpr const char* KEY_COUNT_REPAIR = "ADS_COUNT_REPAIR";
    // A reward on its way into the save: the kind, and the count each card
    // row holds once the save has kept it. Written, with the lowered daily
    // count, before the save; removed after it.
    static constexpr const char* KEY_PENDING = "ADS_PENDING";

    static AdsManager* getInstance();
    // At launch: a reward the game was stopped in the middle of storing. When
    // the save kept it, the lowered count stands; when it did not, the count
    // is given back. Either way the pending note goes.
    static void repairFromSave(DatabaseManager* db);
    // The pending note of a reward: its kind and, for each card, its table
    // (the inventory or a deck) with its id and the count the save will hold.
    static std::string pendingNote(ADS_MODE mode, const std::vector<std::pair<Card*, bool>>& cards);
    // For tests: the next getInstance() starts over from the store.
    static void destroyInstance();

    void loadCheckCount();
    bool isCheckCount(ADS_MODE mode);
    bool isReadyAds(ADS_MODE mode);
    void playAds(ADS_MODE mode, Card* card);
    // What an ads button does: the daily count, then the kit's readiness,
    // then the ad. Empty when the ad started, else the message to show.
    std::string requestAds(ADS_MODE mode, Card* card);

    void onAdAction(const std::string& adUnitId, const std::string& placement, int actionType) override;
    void onRewardAction(const std::string& adUnitId, const std::string& zoneId, float rewardAmount,
                        bool succeeded) override;

    // The rules, without the kit or the store.
    // year x 10000 + month x 100 + day of the local time.
    static int dateNumber(const std::tm& local);
    static const char* placementOf(ADS_MODE mode);
    static const char* actionName(int actionType);
    // The damage points a repair of that reported amount removes from a card
    // with `damage` points: the amount truncated, within [0, damage]; a
    // non-finite amount repairs nothing.
    static int repairPoints(float amount, int damage);

    ADS_MODE getMode() const { return mode_; }
    Card* getCard() const { return card_.get(); }
    int getRefillCount() const { return refillCount_; }
    int getRepairCount() const { return repairCount_; }
    bool isRecachePending() const;

private:
    AdsManager();
    ~AdsManager();
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    void grantRefill();
    void grantRepair(float amount);
    // The save's writes of a reward, with the daily count it spends: the
    // count and the pending note first, then the writes as one unit, then
    // the note removed; a refused save gives the count back.
    bool storeReward(ADS_MODE mode, const std::vector<std::pair<Card*, bool>>& cards,
                     const std::function<void()>& writes);

    eng::RefPtr<Card> card_;
    ADS_MODE mode_ = ADS_NONE;
    int refillCount_ = kDailyAds;
    int repairCount_ = kDailyAds;

    static AdsManager* instance_;
};
