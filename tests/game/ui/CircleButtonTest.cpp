#include "game/ui/CircleButton.h"

#include "tests/game/EffectStageFixture.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace game::testing {
namespace {

using std::chrono::milliseconds;

class CircleButtonTest : public EffectStageFixture {
protected:
    /// A button posed at `scale` before it joins the stage, as a timeline poses it.
    std::shared_ptr<CircleButton> placed(double sx, double sy) {
        auto b = std::make_shared<CircleButton>();
        b->setScaleX(sx);
        b->setScaleY(sy);
        root().addChild(b);
        return b;
    }
};

TEST_F(CircleButtonTest, PulsesBetweenItsScaleAndFivePercentMoreWithASteadyBeat) {
    auto b = placed(2, 0.5);
    EXPECT_TRUE(b->isPulsing());
    double lowest = 10;
    double highest = 0;
    std::vector<std::uint64_t> peaks;
    for (std::uint64_t frame = 1; frame <= 45 * 4; ++frame) {
        frames(1);
        EXPECT_NEAR(b->scaleY() / 0.5, b->scaleX() / 2, 1e-12) << "both axes move together, frame " << frame;
        lowest = std::min(lowest, b->scaleX());
        highest = std::max(highest, b->scaleX());
        if (b->scaleX() == 2 * CircleButton::PULSE_SCALE)
            peaks.push_back(frame);
    }
    EXPECT_DOUBLE_EQ(lowest, 2);
    EXPECT_DOUBLE_EQ(highest, 2 * CircleButton::PULSE_SCALE);
    // 0.34 s out and 0.34 s back: a peak about every 31 frames at 45 per second, which must not
    // shorten as the pulse goes on.
    ASSERT_GE(peaks.size(), 5u);
    for (std::size_t i = 1; i < peaks.size(); ++i) {
        EXPECT_GE(peaks[i] - peaks[i - 1], 31u);
        EXPECT_LE(peaks[i] - peaks[i - 1], 33u);
    }
}

TEST_F(CircleButtonTest, StopRestoresTheScaleExactlyAndTweenStartsAgain) {
    auto b = placed(1.5, 1.5);
    advance(milliseconds(500));
    b->stop();
    EXPECT_FALSE(b->isPulsing());
    EXPECT_DOUBLE_EQ(b->scaleX(), 1.5);
    EXPECT_DOUBLE_EQ(b->scaleY(), 1.5);
    advance(milliseconds(500));
    EXPECT_DOUBLE_EQ(b->scaleX(), 1.5);

    b->tween();
    b->tween(); // a running pulse is not started twice
    advance(milliseconds(200));
    EXPECT_GT(b->scaleX(), 1.5);

    root().removeChild(b.get());
    EXPECT_FALSE(b->isPulsing()) << "leaving the stage ends the pulse";
    EXPECT_DOUBLE_EQ(b->scaleX(), 1.5);
    advance(milliseconds(500));
    EXPECT_DOUBLE_EQ(b->scaleX(), 1.5);
}

TEST_F(CircleButtonTest, AStopBeforeItJoinsTheStageCallsThePulseOff) {
    auto b = std::make_shared<CircleButton>();
    b->stop();
    root().addChild(b);
    advance(milliseconds(300));
    EXPECT_FALSE(b->isPulsing());
    EXPECT_DOUBLE_EQ(b->scaleX(), 1);
}

} // namespace
} // namespace game::testing
