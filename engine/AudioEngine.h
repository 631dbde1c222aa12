#pragma once

#include <map>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

// Background music and sound effects through SDL_mixer. Music: one track at
// a time, looping or not, stopped without unloading so it can restart at
// once. Effects: fire and forget with loop, pitch, pan and gain. Music (a
// track's level and the player's master volume) and effects each have a
// volume (0 to 1) that what plays follows at once. When
// no audio device can be opened (a server without sound) everything still
// works and is recorded, silently. Tests and headless runs ask for silence from the
// start: no device and no mixer thread at all (so nothing to wait for at
// exit), with every request still checked for its file and counted. The
// counters let tests see what was asked to play. Main thread only.
class AudioEngine {
public:
    // At start-up. `silent`: no device, only the bookkeeping. Returns false
    // when no sound will be heard (silent, or no device could be opened).
    static bool open(bool silent);
    static void close();
    static bool isOpen();    // a mixer is playing to a device
    static bool isSilent();  // opened silent on purpose

    static void playBackgroundMusic(const std::string& path, bool loop);
    static void stopBackgroundMusic(bool releaseData = false);
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static bool isBackgroundMusicPlaying();  // started and not stopped
    static const std::string& getBackgroundMusicPath();
    static void setBackgroundMusicVolume(float volume);  // 0 to 1, the track's own level
    static float getBackgroundMusicVolume();
    // 0 to 1, the player's over every track: music plays at the track's
    // level times this one.
    static void setMusicMasterVolume(float volume);
    static float getMusicMasterVolume();

    // Returns an id for stopEffect, or 0 when the file could not be played
    // (silent: an id whenever the file exists).
    static unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                               float pan = 0.0f, float gain = 1.0f);
    static void stopEffect(unsigned id);
    static void stopAllEffects();
    // 0 to 1, times each effect's own gain; effects playing now follow too.
    static void setEffectsVolume(float volume);
    static float getEffectsVolume();

    // ---- What was asked for (for tests and tools) ----------------------
    static int getMusicStartCount();
    static int getEffectPlayCount();
    static const std::string& getLastEffectPath();
    static void resetCounters();

private:
    static Mix_Chunk* chunkFor(const std::string& path, float pitch);
};

}  // namespace eng
