// The clips of the main document with frame scripts of their own, on the real library.
#include "game/framework/Res_fx_getKey.h"
#include "game/framework/Res_mc_ending2_dark.h"
#include "game/framework/Res_popBike.h"
#include "game/framework/agg.h"
#include "game/framework/can_big_1.h"
#include "game/upgrade/UpgradeManager.h"
#include "game/utils/LinkageManager.h"
#include "runtime/MovieClip.h"
#include "runtime/Sprite.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Steps clips by hand with timeline pulses, so each check can fall on an exact frame without
// waiting on a clock.
class StoryClipsTest : public testing::GameFixture {
protected:
    /// Frame pulses until the clip stands on `frame` (at most `limit` pulses).
    static bool pulseTo(const rt::MovieClip& clip, int frame, int limit = 400) {
        // Tests the frame before each pulse, so a clip already standing there is not moved. The
        // limit turns a clip that stops short into a false result instead of an endless loop.
        for (int i = 0; i < limit && clip.currentFrame() != frame; ++i)
            rt::MovieClip::advanceTimelines();
        return clip.currentFrame() == frame;
    }
    static void pulses(int n) {
        for (int i = 0; i < n; ++i)
            rt::MovieClip::advanceTimelines();
    }
};

TEST_F(StoryClipsTest, TheKeyGainAndTheDarkeningAnnounceCompletionOnceAtTheirLastFrame) {
    struct Case {
        const char* linkage;
        int frame;
    };
    for (const Case& c : {Case{Res_fx_getKey::LINKAGE, Res_fx_getKey::FRAME_DONE},
                          Case{Res_mc_ending2_dark::LINKAGE, Res_mc_ending2_dark::FRAME_DONE}}) {
        auto clip = LinkageManager::getClip(c.linkage);
        ASSERT_TRUE(clip) << c.linkage;
        int completes = 0;
        clip->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { ++completes; });
        // Stopping one frame early separates the two halves of the check: no COMPLETE so far, and
        // exactly one after the next pulse.
        ASSERT_TRUE(pulseTo(*clip, c.frame - 1)) << c.linkage;
        EXPECT_EQ(completes, 0) << c.linkage;
        pulses(1);
        EXPECT_EQ(completes, 1) << c.linkage;
        // Sixty more pulses would bring a second COMPLETE if the clip looped or ran its last
        // frame's script again.
        pulses(60);
        EXPECT_EQ(completes, 1) << c.linkage << " stays on its last frame";
        EXPECT_EQ(clip->currentFrame(), c.frame);
        EXPECT_FALSE(clip->isPlaying());
    }
}

TEST_F(StoryClipsTest, TheBicycleNoticeWaitsOnItsFirstFrameAndLeavesAtItsLast) {
    auto parent = std::make_shared<rt::Sprite>();
    auto notice = LinkageManager::getClip(Res_popBike::LINKAGE);
    ASSERT_TRUE(notice);
    parent->addChild(notice);
    // Pulses alone must not start the notice; it leaves frame 1 only after play().
    pulses(10);
    EXPECT_EQ(notice->currentFrame(), 1);
    notice->play();
    ASSERT_TRUE(pulseTo(*notice, Res_popBike::FRAME_DONE));
    // The notice has taken itself off its parent, while the local pointer keeps it alive for these
    // checks.
    EXPECT_FALSE(notice->parent());
    EXPECT_FALSE(notice->isPlaying());
}

TEST_F(StoryClipsTest, TheEggWaitsThenHatchesWithOneChirpAndStaysOpen) {
    auto egg = LinkageManager::getClip("agg");
    ASSERT_TRUE(egg);
    pulses(200);
    EXPECT_EQ(egg->currentFrame(), agg::FRAME_WAIT);
    // Only the difference counts, so chirps played earlier do not affect the result.
    const auto chirps = played("sound_chick");
    egg->gotoAndPlay(std::string_view(agg::OPEN));
    pulses(200);
    EXPECT_EQ(egg->currentFrame(), agg::FRAME_OPEN);
    EXPECT_EQ(played("sound_chick") - chirps, 1u);
}

TEST_F(StoryClipsTest, TheBigCanPopsInAtFrameTenAndHoldsAtEighteen) {
    auto can = LinkageManager::getClip("can_big_1");
    ASSERT_TRUE(can);
    // Stops on the last hidden frame, so that a single pulse shows the change to visible.
    ASSERT_TRUE(pulseTo(*can, can_big_1::FRAME_SHOW - 1));
    EXPECT_FALSE(can->visible());
    pulses(1);
    EXPECT_TRUE(can->visible());
    pulses(40);
    EXPECT_EQ(can->currentFrame(), can_big_1::FRAME_STILL);
}

TEST_F(StoryClipsTest, ThePetRidesItsBicycleOnlyOnceTheThirdCanUpgradeIsBought) {
    // The level is set before the clip is fetched, and the pulses let its frame script act on it.
    // At level 0 the image must be hidden and the clip away from frame 1; at level 1 the image
    // shows and the clip stands on frame 1.
    for (std::uint32_t level : {0u, 1u}) {
        UpgradeManager::data().setLevel(UpgradeManager::TYPE_QUALITY3, level);
        auto pet = LinkageManager::getClip("pet_state_bicycle");
        ASSERT_TRUE(pet);
        pulses(3);
        EXPECT_EQ(pet->getChildByName("img")->visible(), level > 0) << "level " << level;
        EXPECT_EQ(pet->currentFrame() == 1, level > 0) << "level " << level;
    }
}

} // namespace
} // namespace game
