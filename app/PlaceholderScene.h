#pragma once

#include "app/BackgroundMusicProtocol.h"
#include "app/LoadingScene.h"
#include "db/Account.h"
#include "engine/Button.h"
#include "engine/Scene.h"

#include <string>

// A plain stand-in for a destination that is not built yet (the town, a
// dungeon battle, the infinity tower, the battle tutorial): it names where
// the player has arrived, plays that scene's music and offers the settings
// button, so the start-up flow runs from launch to a playable screen. It sets
// the account's game state as the real scene will.
class PlaceholderScene : public eng::Scene, public BackgroundMusicProtocol {
public:
    static eng::RefPtr<eng::Scene> createScene(LOADING_SCENE destination);
    static std::string destinationName(LOADING_SCENE destination);
    // The game state the real scene sets when it starts.
    static CurrentState stateOf(LOADING_SCENE destination);

    std::string getMusicPath() const override;
    LOADING_SCENE getDestination() const { return destination_; }
    eng::Button* getSettingButton() const { return settingButton_.get(); }

    void onEnterTransitionDidFinish() override;

private:
    PlaceholderScene() = default;
    bool initWithDestination(LOADING_SCENE destination);
    void openSettings();

    LOADING_SCENE destination_ = LOADING_MAINFRAME;
    eng::RefPtr<eng::Button> settingButton_;
};
