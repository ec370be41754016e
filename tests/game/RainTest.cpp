/*
 * Follows single drops of Rain frame by frame, from their random start above a 640 by 960 stage to
 * the point below it where they remove themselves.
 */
#include "game/Rain.h"

#include "tests/game/EffectStageFixture.h"

#include <cmath>

namespace game::testing {
namespace {

class RainTest : public EffectStageFixture {};

TEST_F(RainTest, ADropStartsAboveTheStageFallsAndLeavesBelowIt) {
    // The start is random, so twenty drops are tried. One number, dy, sets speed, size and
    // opacity; a dy of 1.5 gives scale 1.5 but alpha 1.
    for (int i = 0; i < 20; ++i) {
        auto drop = std::make_shared<Rain>();
        root().addChild(drop);
        SCOPED_TRACE(i);
        const double dy = drop->dy();
        EXPECT_GE(dy, 0.4);
        EXPECT_LT(dy, 2.0);
        EXPECT_GE(drop->x(), 0);
        EXPECT_LT(drop->x(), 640);
        EXPECT_DOUBLE_EQ(drop->y(), -80);
        EXPECT_DOUBLE_EQ(std::abs(drop->scaleX()), dy);
        EXPECT_DOUBLE_EQ(std::abs(drop->scaleY()), dy);
        EXPECT_DOUBLE_EQ(drop->alpha(), std::min(dy, 1.0));
        frames(1);
        EXPECT_DOUBLE_EQ(drop->y(), -80 + dy);
        root().removeChild(drop.get());
    }
}

TEST_F(RainTest, ADropTakesItselfAwayMoreThan100BelowTheStageAndStops) {
    auto drop = std::make_shared<Rain>();
    root().addChild(drop);
    const double dy = drop->dy();
    int n = 0;
    // The cap only guards against an endless loop: the slowest drop covers the 1140 units in about
    // 2850 frames.
    while (drop->parent() && n < 10'000) {
        frames(1);
        ++n;
    }
    EXPECT_EQ(drop->parent(), nullptr);
    EXPECT_GT(drop->y(), 960 + 100);
    // Removal comes in the first frame past 1060, so the overshoot is at most one step.
    EXPECT_LE(drop->y(), 960 + 100 + dy);
    const double y = drop->y();
    frames(5);
    EXPECT_DOUBLE_EQ(drop->y(), y);
}

} // namespace
} // namespace game::testing
