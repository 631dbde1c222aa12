/*
 * Simulates rewarded ads: names are cached, init() makes them available, and show() consumes one
 * and runs a countdown that ends in finishShowing(). The overlay and touch blocker exist for the
 * length of that countdown, while the result depends on the timer and secondsLeft_ alone. Events
 * pass through deliverAction() and deliverReward(), which queue them on the scheduler, so the
 * listener hears them in the order they were queued. One ad shows at a time, and showing_ guards
 * that.
 */
#include "engine/AdsKit.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TouchListener.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

constexpr const char* kCountdownKey = "ads_kit_countdown";
// Ahead of every other listener, so nothing under the ad hears a touch.
constexpr int kBlockerPriority = std::numeric_limits<int>::min() + 1;

// Builds the ad unit id: an empty network gives "kit:rewarded" for the ad "rewarded", a named one
// gives "AdMob:rewarded".
std::string unitName(const std::string& network, const std::string& adName) {
    return (network.empty() ? std::string("kit") : network) + ":" + adName;
}

}  // namespace

AdsKit* AdsKit::instance_ = nullptr;

AdsKit& AdsKit::getInstance() {
    if (!instance_) instance_ = new AdsKit();
    return *instance_;
}

// The scheduler holds a callback that captures this object, so its timers are removed before the
// delete. An ad in progress ends without a reward, and callbacks already queued find no instance
// and do nothing.
void AdsKit::destroyInstance() {
    if (!instance_) return;
    instance_->removeOverlay();
    if (Director* director = Director::existing())
        director->getScheduler()->unscheduleAllForTarget(instance_);
    delete instance_;
    instance_ = nullptr;
}

bool AdsKit::isHexDigits(const std::string& text, size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

void AdsKit::initNetworkPlugin() {
    // This flag gates cache() alone; cacheOnNetwork() works without it.
    history_.push_back("initNetworkPlugin");
    pluginReady_ = true;
    log("Ads kit: ad-network plugin ready");
}

void AdsKit::cache(const std::string& adName) {
    history_.push_back("cache " + adName);
    if (!pluginReady_) {
        log("Ads kit: cannot cache %s before the ad-network plugin is ready", adName.c_str());
        return;
    }
    // Duplicates are kept on purpose of counting: caching "rewarded" twice allows two showings.
    // Before init() the ad is stored silently, and init() reports it as LOADED.
    cached_.push_back(CachedAd{"", adName});
    if (initialized_) deliverAction(unitName("", adName), adName, LOADED);
}

void AdsKit::cacheOnNetwork(const std::string& network, const std::string& adName) {
    history_.push_back("cacheOnNetwork " + network + " " + adName);
    cached_.push_back(CachedAd{network, adName});
    if (initialized_) deliverAction(unitName(network, adName), adName, LOADED);
}

void AdsKit::init(const std::string& appKey, const std::string& appSecret, const std::string& storeName) {
    history_.push_back("init " + storeName);
    if (!isHexDigits(appKey, 32)) log("Ads kit: the application key is not 32 hexadecimal digits");
    if (!isHexDigits(appSecret, 16)) log("Ads kit: the application secret is not 16 hexadecimal digits");
    appKey_ = appKey;
    appSecret_ = appSecret;
    store_ = storeName;
    // A second init() replaces the credentials and the store but does not report the cached ads
    // again, since each was announced by the first init() or when it was cached.
    bool first = !initialized_;
    initialized_ = true;
    log("Ads kit: initialised for the store %s with %d ads cached", storeName.c_str(),
        static_cast<int>(cached_.size()));
    if (first)
        for (auto& ad : cached_) deliverAction(unitName(ad.network, ad.name), ad.name, LOADED);
}

bool AdsKit::hasCredentials(const std::string& appKey, const std::string& appSecret) const {
    return initialized_ && appKey == appKey_ && appSecret == appSecret_;
}

void AdsKit::setPlacementAds(const std::string& placement, const std::vector<std::string>& adNames) {
    placementAds_[placement] = adNames;
}

void AdsKit::setRewardAmount(const std::string& placement, float amount) {
    rewardAmounts_[placement] = amount;
}

void AdsKit::setShowSeconds(float seconds) {
    // At least one second, because show() passes the whole seconds less one as an unsigned repeat
    // count, and zero seconds would wrap round to a huge number.
    showSeconds_ = std::max(1.0f, seconds);
}

int AdsKit::getCachedCount(const std::string& adName) const {
    return static_cast<int>(
        std::count_if(cached_.begin(), cached_.end(), [&](const CachedAd& ad) { return ad.name == adName; }));
}

std::vector<std::string> AdsKit::adsFor(const std::string& placement) const {
    auto it = placementAds_.find(placement);
    // A configured list replaces the placement's own name; that name serves the placement only if
    // the list contains it.
    if (it != placementAds_.end()) return it->second;
    return {placement};
}

bool AdsKit::isAvailable(const std::string& placement) const {
    if (!initialized_ || placement.empty()) return false;
    for (auto& name : adsFor(placement))
        if (getCachedCount(name) > 0) return true;
    return false;
}

void AdsKit::show(const std::string& placement) {
    history_.push_back("show " + placement);
    // The refused call queues no event at all, so its caller gets no reward callback for it.
    if (showing_) {
        log("Ads kit: %s asked for while another ad shows; ignored", placement.c_str());
        return;
    }
    // The first cached ad that serves the placement, in order of preference.
    auto found = cached_.end();
    if (initialized_) {
        // Preference goes by the placement's list, not by caching order: with {"a", "b"} and "b"
        // cached first, "a" is still taken. Among ads of equal name the oldest goes first.
        for (auto& name : adsFor(placement)) {
            found = std::find_if(cached_.begin(), cached_.end(),
                                 [&](const CachedAd& ad) { return ad.name == name; });
            if (found != cached_.end()) break;
        }
    }
    if (found == cached_.end()) {
        log("Ads kit: no ad ready for %s", placement.c_str());
        // No ad was chosen, so the unit id is built from the placement. The failed reward still
        // follows, so a caller waiting for onRewardAction() is answered.
        std::string unit = unitName("", placement);
        deliverAction(unit, placement, LOAD_FAILED);
        deliverReward(unit, placement, 0.0f, false);
        return;
    }
    // Copied before the erase below, which invalidates the iterator.
    showingUnit_ = unitName(found->network, found->name);
    cached_.erase(found);  // an ad plays once; the game caches the next one
    showing_ = true;
    showingPlacement_ = placement;
    // Rounded up to whole ticks: 2.5 s gives a countdown of 3.
    secondsLeft_ = static_cast<int>(std::ceil(showSeconds_));
    log("Ads kit: showing %s (%s) for %d s", placement.c_str(), showingUnit_.c_str(), secondsLeft_);
    deliverAction(showingUnit_, placement, AD_STARTED);
    deliverAction(showingUnit_, placement, REWARD_STARTED);

    Director* director = Director::getInstance();
    // The overlay is optional. Without a running scene the countdown and the reward go on, with
    // nothing drawn.
    if (Scene* scene = director->getRunningScene()) {
        Size win = director->getWinSize();
        RefPtr<LayerColor> overlay = LayerColor::create(Color4B(12, 12, 16, 235), win.width, win.height);
        RefPtr<Label> title = Label::createWithTTF("Advertisement", "", 70, Size(), TextHAlignment::CENTER);
        RefPtr<Label> count =
            Label::createWithTTF(std::to_string(secondsLeft_), "", 160, Size(), TextHAlignment::CENTER);
        RefPtr<Label> note = Label::createWithTTF("Your reward arrives when the countdown ends", "", 40,
                                                  Size(), TextHAlignment::CENTER);
        if (overlay) {
            if (title) {
                title->setPosition(win.width * 0.5f, win.height * 0.5f + 220);
                overlay->addChild(title);
            }
            if (count) {
                count->setPosition(win.width * 0.5f, win.height * 0.5f);
                overlay->addChild(count);
            }
            if (note) {
                note->setTextColor(Color4B(190, 190, 190, 255));
                note->setPosition(win.width * 0.5f, win.height * 0.5f - 200);
                overlay->addChild(note);
            }
            scene->addChild(overlay, OVERLAY_Z);
            overlay_ = overlay;
            countdownLabel_ = count;
        }
    }
    blocker_ = TouchListener::create();
    blocker_->setSwallowTouches(true);
    // Claiming every touch at its start, together with swallowing, keeps it from the listeners
    // behind this one.
    blocker_->onTouchBegan = [](Touch*, Event*) { return true; };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(blocker_, kBlockerPriority);

    // The countdown runs on the kit's own timer, so a scene change during the
    // ad cannot lose the reward.
    director->getScheduler()->schedule([this](float) { countdownTick(); }, this, 1.0f,
                                       static_cast<unsigned>(secondsLeft_ - 1), 1.0f, false, kCountdownKey);
}

// With 3 seconds the label goes from 3 to 2, 1 and 0, and the third tick ends the ad. The timer
// needs no unscheduling then, because show() limited its repeats.
void AdsKit::countdownTick() {
    if (!showing_) return;
    --secondsLeft_;
    // The label is null when no scene was running or it could not be created; the count must go on
    // regardless.
    if (auto* label = dynamic_cast<Label*>(countdownLabel_.get()))
        label->setString(std::to_string(secondsLeft_));
    if (secondsLeft_ <= 0) finishShowing(true);
}

void AdsKit::cancelShowing() {
    if (!showing_) return;
    // Repeats are still due at this point, and the next ad uses the same key, so the old timer has
    // to go first.
    if (Director* director = Director::existing()) director->getScheduler()->unschedule(kCountdownKey, this);
    finishShowing(false);
}

void AdsKit::finishShowing(bool succeeded) {
    // The names are copied because the members are cleared before the events that carry them are
    // queued. With showing_ already false, a listener may call show() again from its callback.
    std::string placement = showingPlacement_;
    std::string unit = showingUnit_;
    showing_ = false;
    showingPlacement_.clear();
    showingUnit_.clear();
    removeOverlay();
    // A placement without a configured amount pays 1; an early close reports 0 whatever is
    // configured.
    float amount = 1.0f;
    auto it = rewardAmounts_.find(placement);
    if (it != rewardAmounts_.end()) amount = it->second;
    if (succeeded) {
        deliverAction(unit, placement, REWARD_ENDED);
        deliverAction(unit, placement, AD_ENDED);
    } else {
        deliverAction(unit, placement, REWARD_CANCELED);
        deliverAction(unit, placement, AD_CANCELED);
    }
    log("Ads kit: %s %s", placement.c_str(), succeeded ? "watched to the end" : "closed early");
    deliverReward(unit, placement, succeeded ? amount : 0.0f, succeeded);
}

// Can be called at any time, also twice: each part is checked and then reset. The blocker must
// leave the dispatcher, or touches would stay swallowed after the ad.
void AdsKit::removeOverlay() {
    if (blocker_) {
        if (Director* director = Director::existing())
            director->getEventDispatcher()->removeEventListener(blocker_.get());
        blocker_ = nullptr;
    }
    if (overlay_) {
        overlay_->removeFromParent();
        overlay_ = nullptr;
    }
    countdownLabel_ = nullptr;
}

void AdsKit::deliverAction(const std::string& adUnitId, const std::string& placement, int actionType) {
    Director* director = Director::existing();
    if (!director) return;
    // The strings are captured by value because the caller's may be gone when this runs. The
    // instance and listener are looked up at that moment, so a listener set in between gets the
    // event, and a cleared one is not called.
    director->getScheduler()->performFunctionInMainThread([adUnitId, placement, actionType] {
        if (instance_ && instance_->listener_)
            instance_->listener_->onAdAction(adUnitId, placement, actionType);
    });
}

void AdsKit::deliverReward(const std::string& adUnitId, const std::string& zoneId, float amount,
                           bool succeeded) {
    Director* director = Director::existing();
    if (!director) return;
    // Queued after the action events by both callers, so the listener hears how the ad ended
    // before it hears about the reward.
    director->getScheduler()->performFunctionInMainThread([adUnitId, zoneId, amount, succeeded] {
        if (instance_ && instance_->listener_)
            instance_->listener_->onRewardAction(adUnitId, zoneId, amount, succeeded);
    });
}

}  // namespace eng
