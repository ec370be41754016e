/*
 * Checks which sounds GameSound starts, at what loop count and volume, and when it stops them. The
 * fixture resolves each sound class to one test tone and records the plays, so nothing depends on
 * real audio. Tests call cues on an instance from make() and then read two views: plays() lists
 * the starts since the last clearing, while playing() counts the channels still sounding.
 * SoundMaster's volume and the saved mute option are shared state that decides how loud a cue is.
 */
#include "game/framework/GameSound.h"

#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/media/SoundMaster.h"
#include "runtime/DisplayObject.h"
#include "runtime/MovieClip.h"
#include "runtime/audio/RecordingSoundSystem.h"
#include "tests/runtime/RuntimeFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using game::Framework;
using game::GameSound;
using game::SoundMaster;
using Play = rt::RecordingSoundSystem::Play;

/// A headless run with a main stage and a save store; every sound class plays the test tone.
class GameSoundTest : public rt::testing::RuntimeFixture {
protected:
    /// The test's run: everything it makes goes with the fixture.
    Framework run_;

    void SetUp() override {
        // With one file behind all classes, playing("tone") counts channels of any cue, not of a
        // particular one.
        SoundMaster::setResolver([](const std::string&) -> std::optional<std::filesystem::path> {
            return std::filesystem::path(QUILLFEN_TEST_DATA) / "audio" / "tone.wav";
        });
        Framework::current().root = std::make_shared<rt::MovieClip>();
        // Must exist before make(), because a new GameSound takes the saved mute option from it.
        Framework::current().data = std::make_shared<game::GameData>();
    }
    // Destroys the cues while the framework and the runtime are still there.
    void TearDown() override { cues.reset(); }

    GameSound& make() {
        // On a second call the new instance is built before the old one is released, so both exist
        // for a moment.
        cues = std::make_shared<GameSound>();
        return *cues;
    }
    // The cast to a reference throws if the runtime uses another sound system, so a wrong setup
    // fails at once.
    rt::RecordingSoundSystem& sound() { return dynamic_cast<rt::RecordingSoundSystem&>(runtime().sound()); }
    std::size_t playing(const std::string& name) {
        const auto names = sound().playingNames();
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
    }

    std::shared_ptr<GameSound> cues;
};

TEST_F(GameSoundTest, MusicStartsOnceAndItsStopLetsItStartAgain) {
    auto& s = make();
    s.bgm();
    s.bgm();
    EXPECT_EQ(playing("tone"), 1u);
    EXPECT_EQ(sound().plays(), (std::vector<Play>{{"tone", 999999, 0.3}}));
    s.bgmStop();
    // A second stop with nothing held must do no harm.
    s.bgmStop();
    EXPECT_EQ(playing("tone"), 0u);
    s.bgm();
    EXPECT_EQ(playing("tone"), 1u);
}

TEST_F(GameSoundTest, AStopOfEverySoundKeepsHeldMusicUntilItsStop) {
    auto& s = make();
    s.ending_bgm();
    // This ends the channel behind the instance's back. GameSound still holds it, so the next call
    // starts nothing until endingStop lets go.
    SoundMaster::stopAll();
    s.ending_bgm();
    EXPECT_EQ(playing("tone"), 0u) << "the held channel still counts as held";
    s.endingStop();
    s.ending_bgm();
    EXPECT_EQ(playing("tone"), 1u);
}

TEST_F(GameSoundTest, CueTableLoopsAndFactors) {
    auto& s = make();
    const struct {
        void (GameSound::*cue)();
        int loops;
        double factor;
    } cases[] = {
        {&GameSound::title_bgm, 999999, 0.5},
        {&GameSound::ending2_bgm, 999999, 1},
        {&GameSound::fever_bgm, 999999, 1},
        {&GameSound::walzer, 0, 2},
        {&GameSound::grow, 0, 1},
        {&GameSound::chick, 1, 2},
        {&GameSound::closeDoor, 1, 1.5},
        {&GameSound::cashreg, 0, 1},
        {&GameSound::key, 0, 2},
        {&GameSound::cannot, 0, 1},
        {&GameSound::snare, 0, 1},
        {&GameSound::healing, 0, 1},
        {&GameSound::bonus, 0, 3},
        {&GameSound::applause, 0, 1},
        {&GameSound::zip2, 0, 1},
        {&GameSound::lv20, 0, 1},
        {&GameSound::knock, 0, 2},
        {&GameSound::btn1, 0, 0.66},
        {&GameSound::btn2, 0, 0.66},
        {&GameSound::water, 99999, 2},
        {&GameSound::candrop_loop, 2147483647, 0.3},
    };
    for (const auto& c : cases) {
        // Clears the record but stops no channel. Music from earlier rows stays held, which is
        // harmless because no cue appears twice.
        sound().clearPlays();
        (s.*c.cue)();
        ASSERT_EQ(sound().plays().size(), 1u);
        EXPECT_EQ(sound().plays()[0].loops, c.loops);
        // The master volume is 1 here, so the recorded volume equals the cue's own factor.
        EXPECT_DOUBLE_EQ(sound().plays()[0].volume, c.factor);
    }
    sound().clearPlays();
    s.candrop(2);
    EXPECT_DOUBLE_EQ(sound().plays().at(0).volume, 0.6);
}

TEST_F(GameSoundTest, HitPlaysTheHitAndOneNumberedHitAtAThird) {
    std::vector<std::string> classes;
    SoundMaster::setResolver([&](const std::string& name) -> std::optional<std::filesystem::path> {
        classes.push_back(name);
        return std::filesystem::path(QUILLFEN_TEST_DATA) / "audio" / "tone.wav";
    });
    auto& s = make();
    // The numbered hit is picked at random. With even, independent picks, 60 tries miss a given
    // one of the three with a chance of (2/3)^60, about 3 in 100 billion.
    for (int i = 0; i < 60; ++i) {
        sound().clearPlays();
        s.hit();
        ASSERT_EQ(sound().plays().size(), 2u);
        EXPECT_DOUBLE_EQ(sound().plays()[0].volume, 0.3);
        EXPECT_DOUBLE_EQ(sound().plays()[1].volume, 0.3);
    }
    // Sorted because the order of first use varies; a class looked up twice would still show as an
    // extra entry.
    std::sort(classes.begin(), classes.end());
    EXPECT_EQ(classes, (std::vector<std::string>{"sound_hit", "sound_hit1", "sound_hit2", "sound_hit3"}))
        << "every numbered hit comes up, each class looked up once";
}

TEST_F(GameSoundTest, CanDropLoopPlaysOnWhileCalledAndEndsAfterTheLastCall) {
    auto& s = make();
    // The calls span 2,900 ms, longer than the loop lasts after a single call, so each call has to
    // push the stop back without starting a second play.
    for (int i = 0; i < 30; ++i) {
        s.candrop_loop();
        advance(100ms);
    }
    EXPECT_EQ(sound().plays().size(), 1u);
    EXPECT_EQ(playing("tone"), 1u);
    advance(1350ms); // 1,450 ms after the last call
    EXPECT_EQ(playing("tone"), 1u);
    // Now 1,550 ms after the last call, so the stop falls between 1,450 and 1,550 ms.
    advance(100ms);
    EXPECT_EQ(playing("tone"), 0u);
    s.candrop_loop();
    EXPECT_EQ(playing("tone"), 1u);
}

TEST_F(GameSoundTest, WaterRestartsWithoutLeavingTheOldLoopBehind) {
    auto& s = make();
    s.water();
    s.water();
    // Unlike the music, a second call does start a new play; the old channel must be stopped for
    // the count below to stay at one.
    EXPECT_EQ(sound().plays().size(), 2u);
    EXPECT_EQ(playing("tone"), 1u);
    s.waterStop();
    EXPECT_EQ(playing("tone"), 0u);
}

TEST_F(GameSoundTest, BackgroundSilencesUnlessMuted) {
    // The instance is needed for its listeners, which react to the broadcasts.
    make();
    rt::DisplayObject::broadcast(rt::Event::DEACTIVATE);
    EXPECT_EQ(SoundMaster::volume(), 0);
    rt::DisplayObject::broadcast(rt::Event::ACTIVATE);
    EXPECT_EQ(SoundMaster::volume(), 1);

    Framework::current().data->option_mute = true;
    SoundMaster::setVolume(0); // as the options window sets it
    // Without the mute option this would raise the volume to 1, as above.
    rt::DisplayObject::broadcast(rt::Event::ACTIVATE);
    EXPECT_EQ(SoundMaster::volume(), 0);
    rt::DisplayObject::broadcast(rt::Event::DEACTIVATE);
    EXPECT_EQ(SoundMaster::volume(), 0);
}

TEST_F(GameSoundTest, AMuteSavedInAnEarlierRunHoldsFromTheStart) {
    // Set before the instance is made, since construction has to apply it.
    Framework::current().data->option_mute = true;
    make();
    EXPECT_EQ(SoundMaster::volume(), 0);
    make().bonus();
    // The cue is still played, but its factor of 3 times a master volume of 0 gives 0.
    EXPECT_EQ(sound().plays().back().volume, 0);
}

TEST_F(GameSoundTest, ADestroyedInstanceLeavesNoListenerOrPendingStop) {
    // Leaves a stop pending, so the instance is destroyed with work still scheduled.
    make().candrop_loop();
    cues.reset();
    // Goes past the time the pending stop would have run, which must not touch the destroyed
    // instance.
    advance(2000ms);
    rt::DisplayObject::broadcast(rt::Event::DEACTIVATE);
    EXPECT_EQ(SoundMaster::volume(), 1) << "the old instance no longer hears the stage";
}

} // namespace
