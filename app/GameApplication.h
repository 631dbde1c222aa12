#pragma once

#include "app/LoadingScene.h"
#include "engine/Application.h"

// The game's side of the platform's hooks. Launching sets up the ads kit, the
// screen geometry and the frame rate, and shows the first loading scene (the
// battle tutorial for a new player, the town for everyone else) with the
// database worker running. Going to the background stops the frame loop and
// coming back restarts it; nothing needs saving then, because every change
// was written when it was made.
class GameApplication : public eng::Application {
public:
    static constexpr const char* STORE_NAME = "googleplay";
    static constexpr const char* AD_NETWORK = "AdMob";

    void initDrawingSurfaceAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The first destination: the town once the battle tutorial is done.
    static LOADING_SCENE firstScene();
    // Sets the ads kit up as the launch does: the placements' ads, their
    // caching and the kit's credentials.
    static void initAdsKit();
};
