#pragma once

#include <string>

// The player's three switches (music, sound effects, vibration), kept in the
// persistent settings store, and the one way the game plays music and
// effects and vibrates the device, so that a switch turned off is honoured
// everywhere. Each switch reads as on until the player turns it off; the
// save reset leaves them alone. Created on first use, main thread only.
class SettingOption {
public:
    static constexpr const char* KEY_VIBRATE = "Setting_Vibrate";
    static constexpr const char* KEY_MUSIC = "Setting_Music";
    static constexpr const char* KEY_SOUND = "Setting_Sound";

    static SettingOption* getInstance();
    // For tests: the next getInstance() reads the store again.
    static void destroyInstance();

    // Set and persist the switch at once; nothing else (turning music off
    // does not stop the music playing now; the settings panel does that).
    void setVibrate(bool on);
    void setMusic(bool on);
    void setSound(bool on);
    bool isVibrate() const { return vibrate_; }
    bool isMusic() const { return music_; }
    bool isSound() const { return sound_; }

    // Each does nothing while its switch is off.
    void actionVibrate(float seconds);
    void playBackgroundMusic(const std::string& path, bool loop);
    void playEffect(const std::string& path, bool loop, float pitch, float pan, float gain);

private:
    SettingOption();

    bool vibrate_ = true;
    bool music_ = true;
    bool sound_ = true;

    static SettingOption* instance_;
};
