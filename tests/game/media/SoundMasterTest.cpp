/*
 * Checks the master sound control against a back end that records plays. A sound name goes through
 * the resolver to a file, and play returns a channel that follows the master volume times its own
 * factor by listening for CHANGE on the shared dispatcher. Sounds that were found are cached by
 * name, and a follower goes away after its channel has ended. The last test stands apart and loads
 * the generated sound files.
 */
#include "game/media/SoundMaster.h"

#include "game/framework/Framework.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/audio/RecordingSoundSystem.h"
#include "tests/runtime/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using game::SoundMaster;
using Play = rt::RecordingSoundSystem::Play;

/// A runtime with the recording sound back end; every class name but "missing" is a sound.
class SoundMasterTest : public rt::testing::RuntimeFixture {
protected:
    /// The test's run: the master volume, the loaded sounds and the followers go with it.
    game::Framework run_;

    // The resolver counts its calls, which lets a test tell a cached sound from a new lookup.
    // Every name that is found leads to the same file, so plays differ only by name and arguments.
    void SetUp() override {
        SoundMaster::setResolver([this](const std::string& name) -> std::optional<std::filesystem::path> {
            ++lookups;
            if (name == "missing")
                return std::nullopt;
            return std::filesystem::path(QUILLFEN_TEST_DATA) / "audio" / "tone.wav";
        });
    }

    // The cast to a reference throws if another back end is in use, so a wrong setup cannot pass
    // unnoticed.
    rt::RecordingSoundSystem& sound() { return dynamic_cast<rt::RecordingSoundSystem&>(runtime().sound()); }
    void nextFrame() { runtime().frameLoop().advanceFrames(1); }

    int lookups = 0;
};

TEST_F(SoundMasterTest, VolumeIsClampedToTheUnitRange) {
    // NaN needs its own care: all comparisons with it are false, so an ordinary clamp would let it
    // through. Here it has to become 0.
    const struct {
        double set;
        double stored;
    } cases[] = {{1.5, 1}, {-2, 0}, {0.25, 0.25}, {0, 0}, {1, 1}, {std::nan(""), 0}};
    for (const auto& c : cases) {
        SoundMaster::setVolume(c.set);
        EXPECT_EQ(SoundMaster::volume(), c.stored) << c.set;
    }
}

TEST_F(SoundMasterTest, ChannelsFollowTheMasterWithTheirFactorUnclamped) {
    auto loud = SoundMaster::play("sound_bonus", 0, 2);
    ASSERT_TRUE(loud);
    EXPECT_EQ(loud->volume(), 2);
    // Going through 0 and back to 1 shows that the factor 2 is kept apart from the current volume;
    // scaling the last volume could never leave 0.
    SoundMaster::setVolume(0);
    EXPECT_EQ(sound().backEndVolume(*loud), 0);
    SoundMaster::setVolume(1);
    EXPECT_EQ(sound().backEndVolume(*loud), 2);

    // A channel started later takes the master into account at once: 0.5 times 3 is 1.5, above 1
    // and not cut.
    SoundMaster::setVolume(0.5);
    auto later = SoundMaster::play("sound_grow", 0, 3);
    EXPECT_EQ(later->volume(), 1.5);
}

TEST_F(SoundMasterTest, LoopCountsAreTruncatedTowardsZero) {
    // The fraction is dropped, so 1.9 becomes 1 and -0.7 becomes 0. 1e12 does not fit an int, and
    // converting it directly would be undefined, so it is held at 2147483647.
    const struct {
        double loops;
        int expected;
    } cases[] = {{0.3, 0},          {1.9, 1}, {-0.7, 0}, {999999, 999999}, {2147483647.0, 2147483647},
                 {1e12, 2147483647}};
    for (const auto& c : cases)
        ASSERT_TRUE(SoundMaster::play("x", c.loops, 1));
    // Plays are recorded in the order they were made, so play i belongs to case i.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(sound().plays()[i].loops, cases[i].expected) << cases[i].loops;
}

TEST_F(SoundMasterTest, OneSoundPerNameAndMissingClassesAreLookedUpAgain) {
    auto a = SoundMaster::play("sound_hit", 0, 1);
    auto b = SoundMaster::play("sound_hit", 0, 1);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->id(), b->id());
    EXPECT_EQ(lookups, 1) << "the second play reuses the cached sound";
    a->stop();
    EXPECT_TRUE(b->isPlaying());

    EXPECT_EQ(SoundMaster::play("missing"), nullptr);
    EXPECT_EQ(SoundMaster::play("missing"), nullptr);
    // One lookup for sound_hit and one for each try of the missing name make three: a failed
    // lookup is not cached, and it makes no play.
    EXPECT_EQ(lookups, 3);
    EXPECT_EQ(sound().plays().size(), 2u);
}

TEST_F(SoundMasterTest, AFollowerEndsWithItsChannelAndADroppedChannelStillFollows) {
    SoundMaster::play("sound_chick", 1, 2); // dropped by the caller at once
    auto kept = SoundMaster::play("sound_key", 0, 1);
    ASSERT_EQ(SoundMaster::dispatcher()->listenerCount(rt::Event::CHANGE), 2u);

    SoundMaster::setVolume(0.5);
    const auto names = sound().playingNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(sound().backEndVolume(*kept), 0.5);

    // One channel ends by itself and the other by stopAll. The followers are counted after the
    // next frame, and a later volume change must not bring a channel back.
    sound().finish(*kept);
    SoundMaster::stopAll();
    nextFrame();
    EXPECT_EQ(SoundMaster::dispatcher()->listenerCount(rt::Event::CHANGE), 0u);
    SoundMaster::setVolume(1);
    EXPECT_FALSE(kept->isPlaying());
}

TEST(SoundMasterLibrary, EveryCueClassHasAGeneratedSound) {
    rt::SymbolLibrary library;
    library.setRoot("generated", QUILLFEN_GENERATED_DIR);
    ASSERT_TRUE(library.load(std::filesystem::path(QUILLFEN_ASSET_DIR) / "library" / "sounds.json"));
    for (const char* name :
         {"sound_bgm",     "sound_ending", "sound_killing",  "sound_bgm_fever", "sound_can_loop",
          "sound_water",   "sound_walzer", "sound_grow",     "sound_chick",     "sound_closeDoor",
          "sound_cashreg", "sound_key",    "sound_cannot",   "sound_can",       "sound_snare",
          "sound_healing", "sound_bonus",  "sound_applause", "sound_zip2",      "sound_lv20",
          "sound_knock",   "sound_hit",    "sound_hit1",     "sound_hit2",      "sound_hit3",
          "sound_btn1",    "sound_btn2"}) {
        const auto file = library.soundPath(name);
        // An empty path means that the library has no such sound; the test stops there, as loading
        // it would tell nothing more.
        ASSERT_FALSE(file.empty()) << name;
        rt::RecordingSoundSystem system;
        EXPECT_TRUE(system.load(file)) << name << " at " << file;
    }
}

} // namespace
