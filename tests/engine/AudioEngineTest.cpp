/*
 * Checks the static audio interface when no sound device is open: requests are still counted, and
 * the music state and last effect path are kept. Both tests compare with absolute counts such as 1
 * and 2, so they need counters that start from zero.
 */
#include "support/HeadlessFixture.h"

#include "engine/AudioEngine.h"
#include "engine/ResourceStats.h"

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
