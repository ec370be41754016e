/*
 * Checks that TweenManager holds tweens only while they run and stops them when asked or when it
 * is destroyed. The fixture's virtual time drives tweens that write into local doubles, so a test
 * can read how far each one got.
 */
#include "game/utils/TweenManager.h"

#include "runtime/Easing.h"
#include "runtime/Tween.h"
#include "tests/runtime/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace std::chrono_literals;

class TweenManagerTest : public rt::testing::RuntimeFixture {
protected:
    // The tween runs evenly from 0 to 100 and holds a reference to value, which must outlive it.
    std::shared_ptr<rt::Tween> tweenOn(double& value, double seconds) {
        rt::TweenTarget target;
        target.get = [&value] { return value; };
        target.set = [&value](double v) { value = v; };
        return rt::Tween::create(std::move(target), rt::Easing::linear, 0, 100, seconds);
    }
};

TEST_F(TweenManagerTest, AFinishedTweenLeavesByItself) {
    TweenManager manager;
    double a = 0;
    double b = 0;
    manager.push(tweenOn(a, 0.5));
    manager.push(tweenOn(b, 2));
    EXPECT_EQ(manager.size(), 2u);
    // Past the end of the 0.5 s tween but well within the 2 s one, so exactly one leaves.
    advance(600ms);
    EXPECT_EQ(a, 100);
    EXPECT_EQ(manager.size(), 1u);
    advance(2s);
    EXPECT_EQ(b, 100);
    EXPECT_EQ(manager.size(), 0u);
}

TEST_F(TweenManagerTest, RemoveStopsEveryTweenWhereItIsWithoutAFinish) {
    TweenManager manager;
    double value = 0;
    auto tween = tweenOn(value, 1);
    int finishes = 0;
    tween->addEventListener(rt::Tween::FINISH, [&](rt::Event&) { ++finishes; });
    manager.push(tween);
    advance(500ms);
    manager.remove();
    // Halfway through the run, the value must lie between the ends and then stay there, with no
    // FINISH sent.
    const double stoppedAt = value;
    EXPECT_GT(stoppedAt, 0);
    EXPECT_LT(stoppedAt, 100);
    EXPECT_EQ(manager.size(), 0u);
    advance(2s);
    EXPECT_EQ(value, stoppedAt);
    EXPECT_EQ(finishes, 0);
    EXPECT_FALSE(tween->isPlaying());
}

TEST_F(TweenManagerTest, AManagerThatDiesStopsItsTweens) {
    double value = 0;
    auto tween = tweenOn(value, 1);
    {
        TweenManager manager;
        manager.push(tween);
    }
    advance(2s);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(tween->isPlaying());
}

} // namespace
} // namespace game
