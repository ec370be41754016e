/*
 * Checks the rules of playing, stopping and ending sounds on a back end that records what it is
 * asked to play. An end comes in two steps: the channel stops playing at once, and its
 * SOUND_COMPLETE event goes out at the next deliverEnded. The first group ends sounds by hand with
 * finish or stop; the timed group lets them run out on a virtual clock, which moves only when a
 * test advances it.
 */
#include "runtime/VirtualClock.h"
#include "runtime/audio/RecordingSoundSystem.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using rt::RecordingSoundSystem;
using rt::SoundChannel;
using rt::SoundEnd;

class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Files are required by default, and then this bare name would load as null.
        system->setRequireFiles(false);
        beep = system->load("beep.wav");
        ASSERT_TRUE(beep);
    }

    /// Records the end reasons a channel reports.
    static std::vector<SoundEnd>& watch(const std::shared_ptr<SoundChannel>& channel,
                                        std::vector<SoundEnd>& ends) {
        // The listener is stored in the channel, so a shared pointer in it would make the channel
        // own itself and never be freed. The vector is held by reference and must outlive the
        // delivery.
        std::weak_ptr<SoundChannel> weak = channel;
        channel->addEventListener(SoundChannel::SOUND_COMPLETE, [weak, &ends](rt::Event&) {
            if (auto c = weak.lock())
                ends.push_back(*c->endReason());
        });
        return ends;
    }

    std::shared_ptr<RecordingSoundSystem> system = std::make_shared<RecordingSoundSystem>();
    std::shared_ptr<rt::Sound> beep;
};

TEST_F(SoundSystemTest, RecordsWhatWasPlayedWithVolumesUnclipped) {
    auto a = system->play(beep, 3, 2.0);
    auto b = system->play(beep, -5, 0.3);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->id(), b->id());
    // The recorded name has lost its extension, a loop count below zero is recorded as 0, and the
    // volume of 2.0 stays as given.
    const std::vector<RecordingSoundSystem::Play> expected{{"beep", 3, 2.0}, {"beep", 0, 0.3}};
    EXPECT_EQ(system->plays(), expected);

    a->setVolume(3.0);
    EXPECT_EQ(a->volume(), 3.0);
    EXPECT_EQ(system->backEndVolume(*a), 3.0);
    // A sound that failed to load is null and may be passed on; the answer is then a null channel.
    EXPECT_EQ(system->play(nullptr, 0, 1.0), nullptr);
}

TEST_F(SoundSystemTest, EndIsDeliveredLaterOnceWithItsReason) {
    auto played = system->play(beep, 0, 1.0);
    auto stopped = system->play(beep, 0, 1.0);
    std::vector<SoundEnd> playedEnds, stoppedEnds;
    watch(played, playedEnds);
    watch(stopped, stoppedEnds);

    // finish stands for the sound running out and stop for a caller ending it, which gives the two
    // different reasons below.
    system->finish(*played);
    stopped->stop();
    EXPECT_FALSE(played->isPlaying());
    EXPECT_FALSE(stopped->isPlaying());
    // Never inside the call that ended it.
    EXPECT_TRUE(playedEnds.empty());
    EXPECT_TRUE(stoppedEnds.empty());

    system->deliverEnded();
    // The second call has nothing left to deliver; if it repeated an end, the vectors would hold
    // two entries.
    system->deliverEnded();
    EXPECT_EQ(playedEnds, std::vector<SoundEnd>{SoundEnd::PlayedOut});
    EXPECT_EQ(stoppedEnds, std::vector<SoundEnd>{SoundEnd::Stopped});
    EXPECT_EQ(system->activeChannelCount(), 0u);
}

TEST_F(SoundSystemTest, LateCallsOnAnEndedChannelNeverReachTheNextSound) {
    auto old = system->play(beep, 0, 0.5);
    system->finish(*old);
    system->deliverEnded();
    // Started after the old end was delivered, so whatever place the old channel had is free for
    // this one to take.
    auto next = system->play(beep, 0, 0.8);

    old->setVolume(0.0);
    old->stop();
    EXPECT_TRUE(next->isPlaying());
    // Still its own 0.8; the old handle's 0.0 must not show up here.
    EXPECT_EQ(system->backEndVolume(*next), 0.8);
    EXPECT_EQ(system->playingNames(), std::vector<std::string>{"beep"});
}

TEST_F(SoundSystemTest, StopAllEndsEveryChannelAndListenersMayPlayAgain) {
    auto a = system->play(beep, 0, 1.0);
    auto b = system->play(beep, 0, 1.0);
    std::shared_ptr<SoundChannel> replay;
    // Starts a sound while deliverEnded is still handing out ends, so the system must cope with a
    // new channel appearing during that work. The new sound came after stopAll and is not ended by
    // it.
    a->addEventListener(SoundChannel::SOUND_COMPLETE,
                        [&](rt::Event&) { replay = system->play(beep, 0, 1.0); });

    system->stopAll();
    system->deliverEnded();
    ASSERT_TRUE(replay);
    EXPECT_TRUE(replay->isPlaying());
    EXPECT_EQ(*b->endReason(), SoundEnd::Stopped);
    EXPECT_EQ(system->activeChannelCount(), 1u);
}

TEST_F(SoundSystemTest, AFireAndForgetChannelKeepsPlayingAndOutlivingTheSystemIsHarmless) {
    // The returned channel is dropped at once, so only the system can be keeping it alive.
    system->play(beep, 0, 1.0);
    EXPECT_EQ(system->playingNames().size(), 1u);
    auto kept = system->play(beep, 0, 1.0);
    // Destroys the system while a channel is still held. The channel must then report that it is
    // not playing, and the calls below must have no effect instead of reaching the system that is
    // gone.
    system.reset();
    EXPECT_FALSE(kept->isPlaying());
    kept->setVolume(0.2);
    kept->stop();
}

/// The recording back end on a clock: sounds of known length play out as the mixer plays them.
class TimedRecordingTest : public ::testing::Test {
protected:
    // Declared before the system, which holds a pointer to it: members are destroyed in reverse
    // order, so the clock outlives the system.
    rt::VirtualClock clock;
    std::shared_ptr<RecordingSoundSystem> system = std::make_shared<RecordingSoundSystem>(&clock);
    // 800 samples at 8 kHz: 100 ms a play.
    std::shared_ptr<rt::Sound> tone = system->load(std::string(QUILLFEN_TEST_DATA) + "/audio/tone.wav");
};

TEST_F(TimedRecordingTest, AVoiceEndsWhenItsSoundHasPlayedOutEveryLoop) {
    using namespace std::chrono_literals;
    ASSERT_TRUE(tone);
    struct Case {
        int loops;
        std::chrono::milliseconds lasts;
    };
    // A sound plays once and then once more per loop: 0 gives 100 ms, 2 gives (2 + 1) * 100 = 300
    // ms, and -4 counts as 0.
    for (const Case& c : {Case{0, 100ms}, Case{2, 300ms}, Case{-4, 100ms}}) {
        auto channel = system->play(tone, c.loops, 1.0);
        std::vector<SoundEnd> ends;
        std::weak_ptr<SoundChannel> weak = channel;
        channel->addEventListener(SoundChannel::SOUND_COMPLETE, [weak, &ends](rt::Event&) {
            if (auto ch = weak.lock())
                ends.push_back(*ch->endReason());
        });
        // One millisecond short of the end, where even a delivery must not end the channel.
        clock.advance(c.lasts - 1ms);
        system->deliverEnded();
        EXPECT_TRUE(channel->isPlaying()) << c.loops;
        EXPECT_TRUE(ends.empty()) << c.loops;
        clock.advance(1ms);
        // Already false before deliverEnded is called: the state follows the clock, and only the
        // event waits for the delivery.
        EXPECT_FALSE(channel->isPlaying()) << c.loops;
        // An ended channel has no volume in the back end any more, which is told apart from a
        // volume of 0.
        EXPECT_EQ(system->backEndVolume(*channel), std::nullopt) << c.loops;
        system->deliverEnded();
        EXPECT_EQ(ends, std::vector<SoundEnd>{SoundEnd::PlayedOut}) << c.loops;
        EXPECT_EQ(system->activeChannelCount(), 0u) << c.loops;
    }
}

TEST_F(TimedRecordingTest, EndsComeInStartOrderAndNothingStaysOpenAfterManyShortSounds) {
    using namespace std::chrono_literals;
    ASSERT_TRUE(tone);
    std::vector<SoundChannel::Id> order;
    auto record = [&order](const std::shared_ptr<SoundChannel>& channel) {
        std::weak_ptr<SoundChannel> weak = channel;
        channel->addEventListener(SoundChannel::SOUND_COMPLETE, [weak, &order](rt::Event&) {
            if (auto ch = weak.lock())
                order.push_back(ch->id());
        });
    };
    // A long loop that is stopped, sounds started later ending first, a sound stopped after it
    // played out but before its end was delivered, and hundreds of short ones.
    auto music = system->play(tone, 1000, 0.3);
    auto late = system->play(tone, 1, 1.0);
    auto early = system->play(tone, 0, 1.0);
    record(music);
    record(late);
    record(early);
    // At 150 ms the early sound, 100 ms long, is over; the late one, with one loop, lasts until
    // 200 ms.
    clock.advance(150ms);
    music->stop();
    system->deliverEnded();
    // The early sound was over at 100 ms and the music was stopped only at 150 ms, yet the music
    // comes first: ends of one delivery go out in the order the sounds were started.
    EXPECT_EQ(order, (std::vector<SoundChannel::Id>{music->id(), early->id()}));
    clock.advance(50ms);
    // The clock is now at 200 ms, exactly the end of this sound, so the stop comes too late and
    // the reason stays PlayedOut.
    late->stop();
    system->deliverEnded();
    EXPECT_EQ(*late->endReason(), SoundEnd::PlayedOut);
    // Keeps the handles of ended channels, so the count at the end must not depend on handles
    // being released.
    std::vector<std::shared_ptr<SoundChannel>> kept;
    for (int i = 0; i < 500; ++i) {
        system->play(tone, 0, 1.0); // fire and forget
        // Loops of 0, 1 and 2 last 100, 200 and 300 ms, and with a new pair every 20 ms many
        // sounds overlap.
        kept.push_back(system->play(tone, i % 3, 1.0));
        clock.advance(20ms);
        system->deliverEnded();
    }
    // The longest sound left needs at most 300 ms, so a second ends them all.
    clock.advance(1s);
    system->deliverEnded();
    EXPECT_EQ(system->activeChannelCount(), 0u);
    EXPECT_TRUE(system->playingNames().empty());
}

TEST(RecordingSoundSystemLoad, RequiresAReadableFileByDefault) {
    RecordingSoundSystem system;
    EXPECT_EQ(system.load(std::string(QUILLFEN_TEST_DATA) + "/audio/missing.wav"), nullptr);
    auto tone = system.load(std::string(QUILLFEN_TEST_DATA) + "/audio/tone.wav");
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->name(), "tone");
}

} // namespace
