/*
 * Runs Shock on a sprite's x or y frame by frame and compares its path, resting place and lifetime
 * with fixed expectations. Shock::create moves the target at once, and each later frame makes one
 * more swing until the shake clears itself. The target's ENTER_FRAME listener holds the shake, so
 * a test may drop its own pointer.
 */
#include "game/transitions/Shock.h"

#include "game/transitions/Normal.h"
#include "runtime/Sprite.h"
#include "tests/game/EffectStageFixture.h"

#include <limits>
#include <memory>
#include <vector>

namespace game::testing {
namespace {

class ShockTest : public EffectStageFixture {
protected:
    /// The target's x after each frame until the shake stops (at most `limit` frames).
    std::vector<double> run(const std::shared_ptr<Shock>& shock, const rt::DisplayObject& target,
                            int limit = 40) {
        std::vector<double> xs;
        // The limit turns a shake that fails to end into a wrong frame count instead of an endless
        // loop.
        while (shock->isRunning() && limit-- > 0) {
            frames(1);
            xs.push_back(target.x());
        }
        return xs;
    }
};

TEST_F(ShockTest, PowerTenSwingsDownToNothingAndEndsWhereItBegan) {
    auto target = std::make_shared<rt::Sprite>();
    target->setX(100);
    auto shock = Shock::create(target, "x", Normal::easing(), 10);
    EXPECT_DOUBLE_EQ(target->x(), 90) << "the first swing comes at once";

    const std::vector<double> offsets = {10, -8, 8, -6, 6, -4, 4, -2, 2, 0, 0};
    const auto xs = run(shock, *target);
    ASSERT_EQ(xs.size(), offsets.size()) << "ten swings, and the eleventh frame ends it";
    for (std::size_t i = 0; i < xs.size(); ++i)
        EXPECT_DOUBLE_EQ(xs[i] - 100, offsets[i]) << "frame " << i + 1;
    EXPECT_FALSE(shock->isRunning());
    // The test still holds the sprite, so an expired pointer here means the shake itself dropped
    // it.
    EXPECT_TRUE(shock->target.expired()) << "an ended shake clears its fields";
    EXPECT_FALSE(target->hasEventListener(rt::Event::ENTER_FRAME));
    frames(5);
    EXPECT_DOUBLE_EQ(target->x(), 100);
}

TEST_F(ShockTest, EveryPowerEndsWhereItBegan) {
    struct Case {
        double power;
        std::size_t frames;
    };
    // An odd power is evened first (5 swings like 6); fractions are cut; nothing to shake ends
    // on the first frame without moving.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Power 5 becomes 6, which makes six swings plus the closing frame, 7 in all; 10.9 is cut to
    // 10 and takes 11.
    const Case cases[] = {{10, 11}, {5, 7}, {10.9, 11}, {1, 3}, {0, 1}, {-3, 1}, {nan, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.power);
        auto target = std::make_shared<rt::Sprite>();
        target->setY(-40);
        auto shock = Shock::create(target, "y", Normal::easing(), c.power);
        const auto ys = run(shock, *target);
        EXPECT_EQ(ys.size(), c.frames);
        EXPECT_DOUBLE_EQ(target->y(), -40);
    }
}

TEST_F(ShockTest, TwoShakesOnOneObjectBothRunWithoutAnyoneHoldingThem) {
    auto target = std::make_shared<rt::Sprite>();
    target->setX(320);
    Shock::create(target, "x", Normal::easing(), 10);
    frames(3);
    // The first shake has x at 328 when this one starts. Ending at 320 needs swings that shift the
    // current place; putting back the x seen at the start would leave 328.
    Shock::create(target, "x", Normal::easing(), 10);
    EXPECT_EQ(target->listenerCount(rt::Event::ENTER_FRAME), 2u);
    frames(20);
    EXPECT_EQ(target->listenerCount(rt::Event::ENTER_FRAME), 0u);
    EXPECT_DOUBLE_EQ(target->x(), 320);
}

TEST_F(ShockTest, ATargetThatDiesTakesItsShakeAlong) {
    auto target = std::make_shared<rt::Sprite>();
    auto shock = Shock::create(target, "x", Normal::easing(), 10);
    std::weak_ptr<Shock> weak = shock;
    // The listener now holds the last strong reference, so destroying the sprite must free the
    // shake as well.
    shock.reset();
    frames(2);
    EXPECT_FALSE(weak.expired()) << "the target's frame listener keeps it";
    target.reset();
    EXPECT_TRUE(weak.expired());
    frames(2);
    EXPECT_EQ(Shock::create(nullptr, "x", Normal::easing(), 10), nullptr);
}

} // namespace
} // namespace game::testing
