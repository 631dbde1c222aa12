#pragma once

#include "engine/RefPtr.h"

#include <map>
#include <string>
#include <vector>

namespace eng {

class Node;
class TouchListener;

// The phone's rewarded-video ads kit, as the game sees it: an ad-network
// plugin and a mediation plugin that fetch ("cache") ads by name, the kit's
// initialisation with the application key, secret and store, availability
// checks and showing of placements, and a listener told of ad events and of
// the reward. This desktop stand-in has no network: a cached ad is ready as
// soon as the kit is initialised, and showing a placement puts a full-screen
// countdown over the running scene for a few seconds of frame time (the same
// in every headless run) before the listener hears the reward. Callbacks
// always arrive on the main thread, at the end of a frame, never from inside
// the call that caused them. The key and secret are kept but never logged.
// Main thread only.
class AdsKit {
public:
    // Kinds of ad event reported to the listener.
    enum ActionType {
        LOADED = 0,
        LOAD_FAILED = 1,
        CLICKED = 2,
        REWARD_STARTED = 3,
        REWARD_ENDED = 4,
        REWARD_CANCELED = 5,
        AD_STARTED = 6,
        AD_CANCELED = 7,
        AD_ENDED = 8,
        ADACTIONTYPE_UNKNOWN = 9,
    };

    // Told of every ad event and of the end of every shown ad. The kit does
    // not own it; it must outlive its registration.
    class Listener {
    public:
        virtual void onAdAction(const std::string& adUnitId, const std::string& placement,
                                int actionType) = 0;
        virtual void onRewardAction(const std::string& adUnitId, const std::string& zoneId,
                                    float rewardAmount, bool succeeded) = 0;

    protected:
        ~Listener() = default;
    };

    static constexpr float DEFAULT_SHOW_SECONDS = 3.0f;
    static constexpr int OVERLAY_Z = 1 << 20;  // above everything a scene draws

    static AdsKit& getInstance();
    // For tests: forgets every cached ad, the listener and the credentials.
    static void destroyInstance();

    // ---- The calls of the launch sequence -----------------------------------
    void initNetworkPlugin();
    void cache(const std::string& adName);  // through the ad-network plugin
    void cacheOnNetwork(const std::string& network, const std::string& adName);  // through mediation
    // Key: 32 hexadecimal digits; secret: 16. Malformed ones are reported
    // (without their values) and kept anyway, as the phone's kit would.
    void init(const std::string& appKey, const std::string& appSecret, const std::string& storeName);
    bool isInitialized() const { return initialized_; }
    const std::string& getStoreName() const { return store_; }

    // ---- Configuration (the network's dashboard on the phone) --------------
    // Which cached ads serve a placement, in order of preference; a placement
    // without an entry is served by an ad of its own name.
    void setPlacementAds(const std::string& placement, const std::vector<std::string>& adNames);
    void setRewardAmount(const std::string& placement, float amount);  // 1 unless set
    void setShowSeconds(float seconds);

    // ---- Playing -------------------------------------------------------------
    void setListener(Listener* listener) { listener_ = listener; }
    Listener* getListener() const { return listener_; }
    // True when the kit is initialised and an ad that serves the placement is cached.
    bool isAvailable(const std::string& placement) const;
    // Shows the placement: the countdown overlay, then REWARD_ENDED, AD_ENDED
    // and the reward (succeeded). Without a ready ad: LOAD_FAILED and a reward
    // that did not succeed. While another ad shows the call is ignored.
    void show(const std::string& placement);
    bool isShowing() const { return showing_; }
    // Ends the ad early (the player closed it): AD_CANCELED and no reward.
    void cancelShowing();
    Node* getOverlay() const { return overlay_.get(); }

    // ---- What happened (tests and tools) -------------------------------------
    // One line per call: "initNetworkPlugin", "cache rewarded",
    // "cacheOnNetwork AdMob rewarded", "init googleplay", "show refill".
    const std::vector<std::string>& getCallHistory() const { return history_; }
    bool hasCredentials(const std::string& appKey, const std::string& appSecret) const;
    int getCachedCount(const std::string& adName) const;

    static bool isHexDigits(const std::string& text, size_t length);

private:
    AdsKit() = default;
    struct CachedAd {
        std::string network;  // empty for the ad-network plugin's own
        std::string name;
    };
    std::vector<std::string> adsFor(const std::string& placement) const;
    void countdownTick();
    void finishShowing(bool succeeded);
    void removeOverlay();
    // Hands a callback to the main thread's queue, so it never runs inside
    // the caller's own call.
    void deliverAction(const std::string& adUnitId, const std::string& placement, int actionType);
    void deliverReward(const std::string& adUnitId, const std::string& zoneId, float amount, bool succeeded);

    bool pluginReady_ = false;
    bool initialized_ = false;
    std::string appKey_;
    std::string appSecret_;
    std::string store_;
    std::vector<CachedAd> cached_;
    std::map<std::string, std::vector<std::string>> placementAds_;
    std::map<std::string, float> rewardAmounts_;
    float showSeconds_ = DEFAULT_SHOW_SECONDS;
    Listener* listener_ = nullptr;

    bool showing_ = false;
    std::string showingPlacement_;
    std::string showingUnit_;
    int secondsLeft_ = 0;
    RefPtr<Node> overlay_;  // on the running scene while an ad shows
    RefPtr<Node> countdownLabel_;
    RefPtr<TouchListener> blocker_;  // swallows every touch while an ad shows
    std::vector<std::string> history_;

    static AdsKit* instance_;
};

}  // namespace eng
