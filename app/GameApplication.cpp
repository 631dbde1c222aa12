/*
 * Turns the platform's launch hooks into calls on the director. Launch is one ordered chain: the
 * ads kit, the frame size, the design resolution worked out from it, the view, the first scene and
 * last the database worker. Picture loading and the worker then overlap, and the loading scene
 * joins the worker before it moves on.
 */
#include "app/GameApplication.h"

#include "app/AnimationSpeed.h"
#include "app/BuildInfo.h"
#include "app/GameManager.h"
#include "app/SaveNoticePresenter.h"
#include "engine/AdsKit.h"
#include "engine/Director.h"
#include "engine/FrameView.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "db/SettingsKeys.h"
#include "engine/SettingsStore.h"

#include <memory>

void GameApplication::initDrawingSurfaceAttrs() {
    eng::DrawingSurfaceAttributes attributes;
    attributes.red = 8;
    attributes.green = 8;
    attributes.blue = 8;
    attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    attributes.multisampling = 0;
    eng::Director::getInstance()->setDrawingSurfaceAttributes(attributes);
}

void GameApplication::initAdsKit() {
    eng::AdsKit& kit = eng::AdsKit::getInstance();
    // Which cached ads serve the two rewarded placements of the game.
    kit.setPlacementAds("refill", {"refilled", "rewarded"});
    kit.setPlacementAds("repair", {"repaired"});

    kit.initNetworkPlugin();
    kit.cache("rewarded");
    kit.cache("repaired");
    kit.cacheOnNetwork(AD_NETWORK, "rewarded");
    kit.cacheOnNetwork(AD_NETWORK, "repaired");
    kit.init(BuildInfo::adsAppKey(), BuildInfo::adsAppSecret(), STORE_NAME);
}

LOADING_SCENE GameApplication::firstScene() {
    // A missing flag counts as not done. The choice is made before the worker starts, so a reset
    // during this launch does not change it.
    return eng::SettingsStore::getInstance().getBoolForKey(SettingsKeys::GAME_TUTORIAL, false)
               ? LOADING_MAINFRAME
               : LOADING_TUTORIAL;
}

bool GameApplication::applicationDidFinishLaunching() {
    initAdsKit();

    eng::Director* director = eng::Director::getInstance();
    eng::Size frame = director->getView() ? director->getView()->getFrameSize() : eng::Size();
    GameManager* manager = GameManager::getInstance();
    // Must come before getResolutionSize(), which depends on the notch flag set here: a 1080 x
    // 2340 frame gives 216, a notch screen. Without a view the size is zero and the flag stays as
    // it was.
    manager->setDeviceFrameSize(frame);
    eng::log("Size - width : %d, height : %d", static_cast<int>(frame.width), static_cast<int>(frame.height));

    eng::Size resolution = manager->getResolutionSize();
    if (!director->getView()) director->setView(std::make_unique<eng::FrameView>("Kestrelgate", resolution));

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    AnimationSpeed::apply();
    director->getView()->setDesignResolutionSize(resolution.width, resolution.height,
                                                 eng::ResolutionPolicy::SHOW_ALL);

    eng::RefPtr<eng::Scene> scene = LoadingScene::createScene(firstScene());
    if (!scene) {
        eng::log("The first loading scene could not be built");
        return false;
    }
    director->runWithScene(scene);
    // A write the save refuses is shown by the running scene, whichever it is.
    SaveNoticePresenter::install(director->getScheduler());
    // The layer owns the thread. Having one is also how successLoading() tells the launch from
    // later loading scenes, and only then does it look for a stored run or an --open request.
    if (auto* loading = scene->getChildByTag<LoadingScene>(LoadingScene::TAG_LOADING_LAYER))
        loading->callLoadingDatabaseThread();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
}

void GameApplication::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
}
