/*
 * Plays sounds through a real SDL mixer and checks that a channel handle affects its own sound and
 * no other. A handle maps to a numbered mixer channel while its sound plays, and the mixer gives
 * that number to a later sound once it is free. A sound stops counting as playing as soon as it
 * ends, and the tests read its end reason after deliverEnded.
 */
#include "runtime/audio/MixerSoundSystem.h"

#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using rt::MixerSoundSystem;
using rt::SoundEnd;

// Runs on SDL's dummy audio driver (set by CTest); the mixer's thread runs, so sounds loop a
// thousand times to be sure none ends on its own during a test.
class MixerSoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // open also gives null while another mixer is open, so the system of one test must be gone
        // before the next SetUp.
        system = MixerSoundSystem::open();
        if (!system)
            GTEST_SKIP() << "no audio device";
        tone = system->load(std::string(QUILLFEN_TEST_DATA) + "/audio/tone.wav");
        ASSERT_TRUE(tone);
    }

    std::shared_ptr<MixerSoundSystem> system;
    std::shared_ptr<rt::Sound> tone;
};

TEST_F(MixerSoundSystemTest, UnreadableFilesGiveNoSound) {
    EXPECT_EQ(system->load(std::string(QUILLFEN_TEST_DATA) + "/audio/not-a-sound.wav"), nullptr);
    EXPECT_EQ(system->load(std::string(QUILLFEN_TEST_DATA) + "/audio/missing.wav"), nullptr);
    EXPECT_EQ(MixerSoundSystem::open(), nullptr) << "only one mixer at a time";
}

TEST_F(MixerSoundSystemTest, VolumesAreClippedOnlyAtTheMixer) {
    // The mixer's scale runs from 0 to 128: 0.5 becomes 64, 2.0 and 3.0 are held at 128, and -1.0
    // at 0.
    const struct {
        double volume;
        int mixer;
    } cases[] = {{0.5, 64}, {1.0, 128}, {2.0, 128}, {3.0, 128}, {0.0, 0}, {-1.0, 0}};
    for (const auto& c : cases) {
        auto channel = system->play(tone, 1000, c.volume);
        ASSERT_TRUE(channel);
        // The handle keeps the volume as asked for, even where the mixer got a clipped one.
        EXPECT_EQ(channel->volume(), c.volume);
        EXPECT_EQ(MixerSoundSystem::mixerVolumeOf(*system->mixerChannelOf(*channel)), c.mixer) << c.volume;
        channel->stop();
        system->deliverEnded();
    }
}

TEST_F(MixerSoundSystemTest, AReusedMixerChannelIsNotReachedThroughTheOldHandle) {
    auto old = system->play(tone, 1000, 0.5);
    // Noted before the stop, to be compared with the number the next sound gets.
    const int mixerChannel = *system->mixerChannelOf(*old);
    old->stop();
    auto next = system->play(tone, 1000, 0.75);
    ASSERT_EQ(*system->mixerChannelOf(*next), mixerChannel) << "the mixer hands the channel on";

    old->setVolume(0.0);
    old->stop();
    EXPECT_TRUE(next->isPlaying());
    EXPECT_TRUE(Mix_Playing(mixerChannel));
    // 0.75 * 128 = 96. A zero here would mean that the old handle had reached the new sound.
    EXPECT_EQ(MixerSoundSystem::mixerVolumeOf(mixerChannel), 96);

    system->deliverEnded();
    // The second stop, made after the channel number had changed hands, does not alter the reason.
    EXPECT_EQ(*old->endReason(), SoundEnd::Stopped);
    EXPECT_FALSE(next->endReason());
}

TEST_F(MixerSoundSystemTest, AFinishReportedByTheMixerEndsOnlyThatSound) {
    auto first = system->play(tone, 1000, 1.0);
    auto second = system->play(tone, 1000, 1.0);
    // The mixer's own finish report, as its thread sends it when a sound plays out.
    Mix_HaltChannel(*system->mixerChannelOf(*first));
    // Halting the channel directly goes past the handle's stop, so the system learns of it from
    // the mixer's report alone and takes it for a sound that played out.
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());

    system->deliverEnded();
    EXPECT_EQ(*first->endReason(), SoundEnd::PlayedOut);
    EXPECT_FALSE(second->endReason());
    // The first sound has already ended, so this reaches only the second.
    system->stopAll();
    system->deliverEnded();
    EXPECT_EQ(*second->endReason(), SoundEnd::Stopped);
}

} // namespace
