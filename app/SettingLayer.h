#pragma once

#include "db/Account.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/ModalLayer.h"
#include "engine/Slider.h"
#include "engine/Sprite.h"

#include <string>

// The settings panel of the town, the dungeon battle and the battle
// tutorial: the three switches (vibration, music, sound effects) with their
// pictures and labels, a volume slider (0-100) each for music and sound
// effects under them, the two guide pages, one action that depends on the
// running scene (reset the save in town, restart the tutorial, or leave a run
// for the town), close, and beside close the animation speed and the record
// of runs. Every button acts on release and only while the
// panel is touchable: not while it fades, and not while its scene shows the
// battle guide (30004) or a guide or pop-up opened over it (55000).
class SettingLayer : public eng::ModalLayer {
public:
    static constexpr int TAG = 53000;
    static constexpr int Z_ORDER = 30;
    static constexpr float FADE_SECONDS = 0.3f;
    static constexpr int TAG_VIBRATE_LABEL = 0;
    static constexpr int TAG_MUSIC_LABEL = 1;
    static constexpr int TAG_SOUND_LABEL = 2;
    static constexpr int TAG_MUSIC_VOLUME_LABEL = 3;  // the music slider's number
    static constexpr int TAG_SOUND_VOLUME_LABEL = 4;
    static constexpr int TAG_BATTLE_GUIDE = 30004;
    static constexpr int TAG_OVERLAY = 55000;

    // The scene action follows the account's game state.
    static eng::RefPtr<SettingLayer> create();
    // Opens the panel over the scene the usual way (tag 53000, z 30, fading
    // in over 0.3 s). Null when one is open already or a picture is missing.
    static SettingLayer* showOn(eng::Node* scene);

    // "Data reset" in town, "reset" in the tutorial, "go to pub" in a run.
    static std::string sceneActionTitle(CurrentState state);
    // The guide buttons' titles.
    static const char* battleGuideTitle() { return "Battle Description"; }
    static const char* cardGuideTitle() { return "Card Description"; }
    // What the data reset asks before it resets anything.
    static const char* dataResetQuestion();
    const std::string& stateWord(bool on) const { return on ? on_ : off_; }

    bool isTouchable() const;

    eng::Sprite* getPanel() const { return panel_.get(); }
    eng::Button* getVibrateButton() const { return vibrateButton_.get(); }
    eng::Button* getMusicButton() const { return musicButton_.get(); }
    eng::Button* getSoundButton() const { return soundButton_.get(); }
    eng::Slider* getMusicSlider() const { return musicSlider_.get(); }
    eng::Slider* getSoundSlider() const { return soundSlider_.get(); }
    eng::Button* getBattleGuideButton() const { return battleGuideButton_.get(); }
    eng::Button* getCardGuideButton() const { return cardGuideButton_.get(); }
    eng::Button* getSceneActionButton() const { return sceneButton_.get(); }
    eng::Button* getCloseButton() const { return closeButton_.get(); }
    // Beside close: the animation speed (1x/2x, see AnimationSpeed).
    eng::Button* getSpeedButton() const { return speedButton_.get(); }
    // Beside close on the other side: the record of runs (RunHistoryLayer).
    eng::Button* getHistoryButton() const { return historyButton_.get(); }

private:
    SettingLayer() = default;
    bool initWithState(CurrentState state);
    eng::RefPtr<eng::Button> addButton(const std::string& image, float x, float y,
                                       void (SettingLayer::*handler)());
    eng::RefPtr<eng::Label> addSwitchLabel(const std::string& text, float x, int tag);
    // A row of caption, slider and number at height y; the slider hears
    // only while the panel is touchable.
    eng::RefPtr<eng::Slider> addVolumeRow(const std::string& caption, float y, int value, int numberTag,
                                          void (SettingLayer::*handler)(int, bool));

    void onVibrate();
    void onMusic();
    void onSound();
    void onMusicVolume(int volume, bool finished);
    void onSoundVolume(int volume, bool finished);
    void onBattleGuide();
    void onCardGuide();
    void onSceneAction();
    void onClose();
    void onSpeed();
    void onHistory();

    void openGuide(int first, int second);
    void askDataReset();
    void askTutorialReset();
    void leaveRun();

    std::string off_ = "off";
    std::string on_ = "on";
    CurrentState state_ = STATE_MAINFRAME;

    eng::RefPtr<eng::Sprite> panel_;
    eng::RefPtr<eng::Button> vibrateButton_;
    eng::RefPtr<eng::Button> musicButton_;
    eng::RefPtr<eng::Button> soundButton_;
    eng::RefPtr<eng::Slider> musicSlider_;
    eng::RefPtr<eng::Slider> soundSlider_;
    eng::RefPtr<eng::Button> battleGuideButton_;
    eng::RefPtr<eng::Button> cardGuideButton_;
    eng::RefPtr<eng::Button> sceneButton_;
    eng::RefPtr<eng::Button> closeButton_;
    eng::RefPtr<eng::Button> speedButton_;
    eng::RefPtr<eng::Button> historyButton_;
};
