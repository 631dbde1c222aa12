/*
 * Holds the three switches in memory as a copy of the settings store. The constructor reads them
 * once, each setter changes both copy and store, and the play and vibrate calls look only at the
 * copy before they pass the request to the engine.
 */
#include "app/SettingOption.h"

#include "engine/AudioEngine.h"
#include "engine/SettingsStore.h"
#include "engine/Vibrator.h"

SettingOption* SettingOption::instance_ = nullptr;

SettingOption* SettingOption::getInstance() {
    if (!instance_) instance_ = new SettingOption();
    return instance_;
}

void SettingOption::destroyInstance() {
    delete instance_;
    // Without this the next getInstance() would return the deleted object instead of building a
    // new one.
    instance_ = nullptr;
}

SettingOption::SettingOption() {
    eng::SettingsStore& store = eng::SettingsStore::getInstance();
    // The second argument is the answer for a key that has not been stored yet.
    vibrate_ = store.getBoolForKey(KEY_VIBRATE, true);
    music_ = store.getBoolForKey(KEY_MUSIC, true);
    sound_ = store.getBoolForKey(KEY_SOUND, true);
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
    if (music_) eng::AudioEngine::playBackgroundMusic(path, loop);
}

void SettingOption::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (sound_) eng::AudioEngine::playEffect(path, loop, pitch, pan, gain);
}
