#pragma once

#include <string>

// The player's three switches (music, sound effects, vibration) and the two
// volumes (music, sound effects; 0 to 100), kept in the persistent settings
// store, and the one way the game plays music and effects and vibrates the
// device, so that a switch turned off is honoured everywhere and the engine
// plays at the volumes chosen. Each switch reads as on and each volume as
// 100 until the player changes it; the save reset leaves them alone. Created
// on first use, main thread only.
class SettingOption {
public:
    static constexpr const char* KEY_VIBRATE = "Setting_Vibrate";
    static constexpr const char* KEY_MUSIC = "Setting_Music";
    static constexpr const char* KEY_SOUND = "Setting_Sound";
    static constexpr const char* KEY_MUSIC_VOLUME = "Setting_Music_Volume";
    static constexpr const char* KEY_SOUND_VOLUME = "Setting_Sound_Volume";
    static constexpr int VOLUME_MAX = 100;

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

    // Held to 0-100 and handed to the engine at once (what plays follows);
    // written to the store unless `persist` is false (a slider being dragged
    // writes once, when it is let go). A switch that is off stays off.
    void setMusicVolume(int volume, bool persist = true);
    void setSoundVolume(int volume, bool persist = true);
    int getMusicVolume() const { return musicVolume_; }
    int getSoundVolume() const { return soundVolume_; }
    static int clampVolume(int volume);

    // Each does nothing while its switch is off.
    void actionVibrate(float seconds);
    void playBackgroundMusic(const std::string& path, bool loop);
    void playEffect(const std::string& path, bool loop, float pitch, float pan, float gain);

private:
    SettingOption();

    bool vibrate_ = true;
    bool music_ = true;
    bool sound_ = true;
    int musicVolume_ = VOLUME_MAX;
    int soundVolume_ = VOLUME_MAX;

    static SettingOption* instance_;
};
