#include "support/HeadlessFixture.h"

#include "engine/AudioEngine.h"
#include "engine/ResourceStats.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

using eng::AudioEngine;

namespace {

// The suite runs with the silent backend: no device, every request counted.
class SilentAudio : public HeadlessFixture {};

}  // namespace

TEST_F(SilentAudio, OpensNoDeviceYetCountsWhatWouldHavePlayed) {
    EXPECT_TRUE(AudioEngine::isSilent());
    EXPECT_FALSE(AudioEngine::isOpen());

    AudioEngine::playBackgroundMusic("bgm/city.mp3", true);
    EXPECT_EQ(AudioEngine::getMusicStartCount(), 1);
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    EXPECT_EQ(AudioEngine::getBackgroundMusicPath(), "bgm/city.mp3");
    AudioEngine::stopBackgroundMusic();
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());

    unsigned first = AudioEngine::playEffect("sound/coin.wav");
    unsigned second = AudioEngine::playEffect("sound/drop.wav", true, 1.2f, -0.5f, 0.7f);
    // Zero is what a failed request returns, as the next test shows, so a started effect needs a
    // non-zero handle of its own.
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(AudioEngine::getEffectPlayCount(), 2);
    EXPECT_EQ(AudioEngine::getLastEffectPath(), "sound/drop.wav");
    AudioEngine::stopEffect(second);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}

TEST_F(SilentAudio, AMissingFileIsCountedAsAskedForAndAsAFailure) {
    // Counting does not depend on success: one effect and one music start are recorded though
    // neither file exists, and the two failures add up to 2.
    EXPECT_EQ(AudioEngine::playEffect("sound/no_such_sound.wav"), 0u);
    AudioEngine::playBackgroundMusic("bgm/no_such_track.mp3", false);
    EXPECT_EQ(AudioEngine::getEffectPlayCount(), 1);
    EXPECT_EQ(AudioEngine::getMusicStartCount(), 1);
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 2);
}

namespace {

// The mixer itself, on SDL's dummy device (no sound card needed): what the
// volumes make of the mixer's own channel and music volumes.
class MixerAudio : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        AudioEngine::close();
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        opened_ = AudioEngine::open(false);
    }
    void TearDown() override {
        AudioEngine::setBackgroundMusicVolume(1.0f);
        AudioEngine::setMusicMasterVolume(1.0f);
        AudioEngine::setEffectsVolume(1.0f);
        AudioEngine::close();
        AudioEngine::open(true);  // the rest of the suite stays silent
        HeadlessFixture::TearDown();
    }
    // The mixer volume (0 to 128) of the one channel playing, or -1.
    static int playingChannelVolume() {
        int found = -1;
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
            if (Mix_Playing(channel)) {
                EXPECT_EQ(found, -1) << "more than one channel plays";
                found = Mix_Volume(channel, -1);
            }
        return found;
    }
    bool opened_ = false;
};

}  // namespace

TEST_F(MixerAudio, PlayingMusicAndEffectsFollowTheirVolumes) {
    ASSERT_TRUE(opened_) << "the dummy audio device did not open";
    ASSERT_TRUE(AudioEngine::isOpen());

    AudioEngine::setBackgroundMusicVolume(0.5f);
    AudioEngine::playBackgroundMusic("bgm/city.mp3", true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    AudioEngine::setBackgroundMusicVolume(0.25f);  // while it plays
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    AudioEngine::setBackgroundMusicVolume(7.0f);  // held to the range
    EXPECT_FLOAT_EQ(AudioEngine::getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    // The player's master volume scales whatever level the track has.
    AudioEngine::setMusicMasterVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    AudioEngine::setBackgroundMusicVolume(0.5f);  // a scene sets its level: still under the master
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    AudioEngine::playBackgroundMusic("bgm/cave.mp3", true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);

    AudioEngine::setEffectsVolume(0.5f);
    unsigned loop = AudioEngine::playEffect("sound/foot_step.wav", true, 1.0f, 0.0f, 0.5f);
    ASSERT_NE(loop, 0u);
    EXPECT_EQ(playingChannelVolume(), 32);  // its gain times the volume
    AudioEngine::setEffectsVolume(1.0f);    // the loop follows at once
    EXPECT_EQ(playingChannelVolume(), 64);
    AudioEngine::setEffectsVolume(0.0f);
    EXPECT_EQ(playingChannelVolume(), 0);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectsVolume(), 0.0f);
    AudioEngine::stopAllEffects();
    AudioEngine::stopBackgroundMusic();
    EXPECT_EQ(eng::ResourceStats::getFailureCount(), 0);
}
