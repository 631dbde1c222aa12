/*
 * Keeps the player's switches and volumes in memory, loaded from the settings store when the
 * instance is first asked for. The setters change the value in memory and write it back; the
 * volume setters also pass it to the audio engine, and write only when persist is true. The play
 * and vibrate calls check their switch first, so callers need not.
 */
#include "app/SettingOption.h"

#include "engine/AudioEngine.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Vibrator.h"

#include <algorithm>
#include <utility>

SettingOption* SettingOption::instance_ = nullptr;

SettingOption* SettingOption::getInstance() {
    // The first call also applies the stored volumes to the audio engine, through the constructor.
    if (!instance_) instance_ = new SettingOption();
    return instance_;
}

void SettingOption::destroyInstance() {
    delete instance_;
    // Cleared so that the next getInstance builds a new object from the store; pointers handed out
    // earlier are dead.
    instance_ = nullptr;
}

SettingOption::SettingOption() {
    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    vibrate_ = store.getBoolForKey(KEY_VIBRATE, true);
    music_ = store.getBoolForKey(KEY_MUSIC, true);
    sound_ = store.getBoolForKey(KEY_SOUND, true);
    // A volume the store holds out of range (an edited file) is held to it.
    for (auto [key, volume] :
         {std::pair{KEY_MUSIC_VOLUME, &musicVolume_}, std::pair{KEY_SOUND_VOLUME, &soundVolume_}}) {
        // A missing key counts as full volume. A stored 130 is used as 100 and a stored -5 as 0;
        // the store itself is not rewritten here.
        int stored = store.getIntegerForKey(key, VOLUME_MAX);
        *volume = clampVolume(stored);
        if (*volume != stored)
            eng::log("Settings: %s %d is out of 0-%d; %d is used", key, stored, VOLUME_MAX, *volume);
    }
    // The cast comes before the division: 35 of 100 gives 0.35, where whole numbers would give 0
    // for anything below the maximum.
    eng::AudioEngine::setMusicMasterVolume(static_cast<float>(musicVolume_) / VOLUME_MAX);
    eng::AudioEngine::setEffectsVolume(static_cast<float>(soundVolume_) / VOLUME_MAX);
}

int SettingOption::clampVolume(int volume) {
    return std::clamp(volume, 0, VOLUME_MAX);
}

void SettingOption::setMusicVolume(int volume, bool persist) {
    musicVolume_ = clampVolume(volume);
    eng::AudioEngine::setMusicMasterVolume(static_cast<float>(musicVolume_) / VOLUME_MAX);
    if (persist) eng::SettingsStore::getInstance().setIntegerForKey(KEY_MUSIC_VOLUME, musicVolume_);
}

void SettingOption::setSoundVolume(int volume, bool persist) {
    soundVolume_ = clampVolume(volume);
    eng::AudioEngine::setEffectsVolume(static_cast<float>(soundVolume_) / VOLUME_MAX);
    if (persist) eng::SettingsStore::getInstance().setIntegerForKey(KEY_SOUND_VOLUME, soundVolume_);
}

void SettingOption::setVibrate(bool on) {
    vibrate_ = on;
    eng::SettingsStore::getInstance().setBoolForKey(KEY_VIBRATE, on);
}

void SettingOption::setMusic(bool on) {
    music_ = on;
    eng::SettingsStore::getInstance().setBoolForKey(KEY_MUSIC, on);
}

void SettingOption::setSound(bool on) {
    sound_ = on;
    eng::SettingsStore::getInstance().setBoolForKey(KEY_SOUND, on);
}

void SettingOption::actionVibrate(float seconds) {
    if (vibrate_) eng::Vibrator::vibrate(seconds);
}

void SettingOption::playBackgroundMusic(const std::string& path, bool loop) {
    // The switch is looked at only when a track starts; one already playing is not stopped here.
    if (music_) eng::AudioEngine::playBackgroundMusic(path, loop);
}

void SettingOption::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (sound_) eng::AudioEngine::playEffect(path, loop, pitch, pan, gain);
}
