/*
 * Plays one music track and many short effects through SDL_mixer, with all state in a single
 * AudioState shared by the static functions. open() must succeed before anything is heard; without
 * it, calls still record paths, counts and volumes but leave the mixer alone. Music is loaded one
 * track at a time and kept until another replaces it or it is released. Effects are decoded once
 * into a cache, with pitched copies beside the originals, and each playing effect is known by an
 * id that maps to its mixer channel.
 */
#include "engine/AudioEngine.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ResourceStats.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

namespace eng {
namespace {

// open and silent are never both true; both are false before open() and after a failed one.
// musicPath is the track last asked for, while loadedMusicPath is the one held in music, so they
// differ when a file is missing or no device is open.
struct AudioState {
    bool open = false;
    bool silent = false;
    std::string musicPath;
    Mix_Music* music = nullptr;
    std::string loadedMusicPath;
    bool musicPlaying = false;
    float musicVolume = 1.0f;        // the track's own level (a scene's choice)
    float musicMasterVolume = 1.0f;  // the player's, over every track
    float effectsVolume = 1.0f;
    std::map<std::string, Mix_Chunk*> chunks;
    struct Playing {
        int channel = -1;
        float gain = 1.0f;  // the effect's own, before the effects volume
    };
    std::map<unsigned, Playing> channels;  // effect id -> where it plays
    unsigned nextId = 1;
    int musicStarts = 0;
    int effectPlays = 0;
    std::string lastEffect;
    std::set<std::string> reported;
};

AudioState& state() {
    static AudioState s;
    return s;
}

// The mixer's volume (0 to 128) of a gain times a volume, each 0 to 1.
int mixerVolume(float gain, float volume) {
    // The product is clamped before scaling, so a gain above 1 can make up for a low volume but
    // not exceed the maximum: 2.0 times 0.4 gives 102, and 0.5 times 0.5 gives 32.
    return static_cast<int>(std::lround(std::clamp(gain * volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool exists(const std::string& path) {
    if (FileUtils::isFileExist(path)) return true;
    // insert() reports true only for a new path, so a missing file is logged and recorded once
    // however often it is asked for.
    if (state().reported.insert(path).second) {
        log("Sound not found: %s", path.c_str());
        ResourceStats::recordFailure("sound", path);
    }
    return false;
}

// A copy of a 16-bit chunk resampled so that it plays at `pitch` times the speed.
Mix_Chunk* resampled(const Mix_Chunk* source, float pitch) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Loaded chunks are in the mixer's output format, so that format describes the source samples.
    // Anything but native 16-bit gives null, and chunkFor() then uses the unpitched sound.
    if (!Mix_QuerySpec(&frequency, &format, &channels) || (format != AUDIO_S16SYS) || channels < 1)
        return nullptr;
    const auto* in = reinterpret_cast<const int16_t*>(source->abuf);
    size_t frames = source->alen / sizeof(int16_t) / static_cast<size_t>(channels);
    // A frame is one sample for every channel. One second of stereo at 22050 Hz is 88200 bytes or
    // 22050 frames; at pitch 2 it shrinks to 11025 frames and lasts half a second.
    size_t outFrames = static_cast<size_t>(static_cast<double>(frames) / pitch);
    // This also catches an empty source, which keeps frames - 1 below from wrapping around.
    if (outFrames == 0) return nullptr;
    // The buffer must come from SDL's allocator, because Mix_FreeChunk will release it with SDL's
    // free.
    auto* out =
        static_cast<int16_t*>(SDL_malloc(outFrames * static_cast<size_t>(channels) * sizeof(int16_t)));
    if (!out) return nullptr;
    for (size_t f = 0; f < outFrames; ++f) {
        // Picks the source frame at or just before the wanted position, without blending. At pitch
        // 1.5, output frames 0, 1, 2 and 3 read source frames 0, 1, 3 and 4.
        size_t from = std::min(frames - 1, static_cast<size_t>(static_cast<double>(f) * pitch));
        for (int c = 0; c < channels; ++c)
            out[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                in[from * static_cast<size_t>(channels) + static_cast<size_t>(c)];
    }
    Mix_Chunk* chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out),
                          static_cast<Uint32>(outFrames * static_cast<size_t>(channels) * sizeof(int16_t)));
    if (!chunk) {
        SDL_free(out);
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the samples with the chunk
    return chunk;
}

}  // namespace

bool AudioEngine::open(bool silent) {
    AudioState& s = state();
    // A second call changes nothing, even when it asks for silence; close() has to come first.
    if (s.open) return true;
    if (silent) {
        // Even SDL's dummy device runs a mixing thread that sleeps a buffer's
        // length before it can be joined: a silent run opens nothing.
        s.silent = true;
        return false;
    }
    s.silent = false;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("Audio: no audio device (%s); sound stays silent", SDL_GetError());
            return false;
        }
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // 22050 Hz, 16-bit stereo, with a buffer of 1024 frames, which is about 46 ms of sound.
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
        log("Audio: cannot open the mixer (%s); sound stays silent", Mix_GetError());
        return false;
    }
    // At most 16 effects sound at once; when all channels are busy, playEffect() gets no channel
    // and returns 0.
    Mix_AllocateChannels(16);
    s.open = true;
    return true;
}

void AudioEngine::close() {
    AudioState& s = state();
    s.silent = false;
    if (!s.open) return;
    // Playback stops before any sample memory is freed, and chunks and music are freed before the
    // mixer closes. Volumes, counters and nextId survive, so ids handed out after reopening do not
    // repeat old ones.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : s.chunks) Mix_FreeChunk(entry.second);
    s.chunks.clear();
    s.channels.clear();
    if (s.music) Mix_FreeMusic(s.music);
    s.music = nullptr;
    s.loadedMusicPath.clear();
    Mix_CloseAudio();
    Mix_Quit();
    s.open = false;
}

bool AudioEngine::isOpen() {
    return state().open;
}

bool AudioEngine::isSilent() {
    return state().silent;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    AudioState& s = state();
    ++s.musicStarts;
    s.musicPath = path;
    s.musicPlaying = true;
    // The request is recorded above even if nothing can play, so the path, the start count and the
    // playing flag show what the game asked for, with or without a device.
    if (!exists(path) || !s.open) return;
    // Asking for the loaded track again skips the decoding and simply restarts it.
    if (!s.music || s.loadedMusicPath != path) {
        if (s.music) {
            Mix_HaltMusic();
            Mix_FreeMusic(s.music);
        }
        // By content, not by extension: a track may be stored in another
        // format than its name says.
        SDL_RWops* file = SDL_RWFromFile(FileUtils::fullPathForFilename(path).c_str(), "rb");
        // The last argument makes the mixer close the file itself, on failure too.
        s.music = file ? Mix_LoadMUSType_RW(file, MUS_NONE, 1) : nullptr;
        s.loadedMusicPath = s.music ? path : "";
        if (!s.music) {
            log("Music cannot be decoded: %s (%s)", path.c_str(), Mix_GetError());
            ResourceStats::recordFailure("music", path);
            return;
        }
    }
    Mix_VolumeMusic(mixerVolume(s.musicVolume, s.musicMasterVolume));
    // Mix_PlayMusic counts how many times to play, so 1 means once; Mix_PlayChannel in
    // playEffect() counts extra repeats, so there 0 means once.
    Mix_PlayMusic(s.music, loop ? -1 : 1);
}

// Without releaseData the decoded track stays loaded, and playing the same path again needs no
// file access.
void AudioEngine::stopBackgroundMusic(bool releaseData) {
    AudioState& s = state();
    s.musicPlaying = false;
    if (!s.open) return;
    Mix_HaltMusic();
    if (releaseData && s.music) {
        Mix_FreeMusic(s.music);
        s.music = nullptr;
        s.loadedMusicPath.clear();
    }
}

// Pausing leaves musicPlaying set, so isBackgroundMusicPlaying() stays true for a paused track.
void AudioEngine::pauseBackgroundMusic() {
    if (state().open) Mix_PauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (state().open) Mix_ResumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() {
    return state().musicPlaying;
}

const std::string& AudioEngine::getBackgroundMusicPath() {
    return state().musicPath;
}

// The track's level and the player's level are stored apart and multiplied for the mixer, so
// changing one keeps the other: 0.8 and 0.5 give a mixer volume of 51.
void AudioEngine::setBackgroundMusicVolume(float volume) {
    AudioState& s = state();
    s.musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (s.open) Mix_VolumeMusic(mixerVolume(s.musicVolume, s.musicMasterVolume));
}

float AudioEngine::getBackgroundMusicVolume() {
    return state().musicVolume;
}

void AudioEngine::setMusicMasterVolume(float volume) {
    AudioState& s = state();
    s.musicMasterVolume = std::clamp(volume, 0.0f, 1.0f);
    if (s.open) Mix_VolumeMusic(mixerVolume(s.musicVolume, s.musicMasterVolume));
}

float AudioEngine::getMusicMasterVolume() {
    return state().musicMasterVolume;
}

Mix_Chunk* AudioEngine::chunkFor(const std::string& path, float pitch) {
    AudioState& s = state();
    auto it = s.chunks.find(path);
    Mix_Chunk* base = nullptr;
    if (it != s.chunks.end()) {
        base = it->second;
    } else {
        base = Mix_LoadWAV(FileUtils::fullPathForFilename(path).c_str());
        // A failure is not cached, so the next call tries the file again and logs again.
        if (!base) {
            log("Sound cannot be decoded: %s (%s)", path.c_str(), Mix_GetError());
            ResourceStats::recordFailure("sound", path);
            return nullptr;
        }
        s.chunks[path] = base;
    }
    // Pitches within a hundredth of 1 use the original, and zero or negative ones do too, which
    // keeps them out of the division in resampled().
    if (std::fabs(pitch - 1.0f) < 0.01f || pitch <= 0.0f) return base;
    // Pitched copies share the cache under a key with the pitch in hundredths, such as
    // "hit.wav@150" for 1.5. Pitches that round to the same hundredth share the copy made first.
    std::string key = path + "@" + std::to_string(static_cast<int>(std::lround(pitch * 100)));
    auto pitched = s.chunks.find(key);
    if (pitched != s.chunks.end()) return pitched->second;
    Mix_Chunk* made = resampled(base, pitch);
    if (!made) return base;
    s.chunks[key] = made;
    return made;
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    AudioState& s = state();
    ++s.effectPlays;
    s.lastEffect = path;
    if (!exists(path)) return 0;
    // The id handed out in silent mode has no entry in channels, so stopping it later does
    // nothing.
    if (s.silent) return s.nextId++;  // as good as played
    if (!s.open) return 0;
    Mix_Chunk* chunk = chunkFor(path, pitch);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return 0;
    float p = std::clamp(pan, -1.0f, 1.0f);
    // One side stays at full level while the other fades: pan 0 gives 255 and 255, pan 0.5 gives
    // 128 left and 255 right, pan -1 gives 255 and 0.
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    // A channel freed by an effect that ended is taken again: forget the old id.
    for (auto it = s.channels.begin(); it != s.channels.end();)
        it = it->second.channel == channel ? s.channels.erase(it) : std::next(it);
    // Set on every play, because a channel keeps the volume of the effect it carried before.
    Mix_Volume(channel, mixerVolume(gain, s.effectsVolume));
    // Ids start at 1, which leaves 0 free to mean that nothing was played.
    unsigned id = s.nextId++;
    s.channels[id] = {channel, gain};
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    AudioState& s = state();
    auto it = s.channels.find(id);
    // An effect that ended by itself keeps its entry until its channel is reused. playEffect()
    // drops the old id at that point, so a stale id cannot halt a newer effect.
    if (it == s.channels.end()) return;
    if (s.open) Mix_HaltChannel(it->second.channel);
    s.channels.erase(it);
}

void AudioEngine::stopAllEffects() {
    AudioState& s = state();
    // Channel -1 means every channel; music plays outside the channels and continues, and the
    // cached chunks stay loaded.
    if (s.open) Mix_HaltChannel(-1);
    s.channels.clear();
}

void AudioEngine::setEffectsVolume(float volume) {
    AudioState& s = state();
    s.effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    // Effects already playing (a loop) follow at once.
    if (s.open)
        for (const auto& entry : s.channels)
            Mix_Volume(entry.second.channel, mixerVolume(entry.second.gain, s.effectsVolume));
}

float AudioEngine::getEffectsVolume() {
    return state().effectsVolume;
}

// These counts include requests for missing files and requests made while silent or closed.
int AudioEngine::getMusicStartCount() {
    return state().musicStarts;
}
int AudioEngine::getEffectPlayCount() {
    return state().effectPlays;
}
const std::string& AudioEngine::getLastEffectPath() {
    return state().lastEffect;
}

// Clears the records only: music and effects in the mixer continue, and the cache, the volumes and
// the ids are kept. Paths already reported as missing stay reported.
void AudioEngine::resetCounters() {
    AudioState& s = state();
    s.musicStarts = 0;
    s.effectPlays = 0;
    s.lastEffect.clear();
    s.musicPath.clear();
    s.musicPlaying = false;
}

}  // namespace eng
