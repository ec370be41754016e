/*
 * Drives the frame loop on a virtual clock and checks when frames fall and what runs within each.
 * Advancing the clock runs due timers and frames in time order, and a frame passes through fixed
 * phases, each with its own hooks. Frame times are whole milliseconds, yet the long-run rate must
 * stay exact. Further tests change hooks during a frame, try to advance from inside a callback,
 * and switch to the real clock, where advancing is refused.
 */
#include "runtime/FrameLoop.h"

#include "runtime/Scheduler.h"
#include "runtime/Tween.h"
#include "runtime/TweenEngine.h"
#include "tests/runtime/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using rt::FramePhase;

class FrameLoopTest : public rt::testing::RuntimeFixture {
protected:
    rt::FrameLoop& loop() { return runtime().frameLoop(); }
};

// `frames` is the number expected after `span`, counted from a fresh start at time zero.
struct PulseCase {
    double rate;
    std::chrono::milliseconds span;
    std::uint64_t frames;
};

TEST_F(FrameLoopTest, PulseCountsOverVirtualSeconds) {
    // At 45 fps a frame is due every 22.2 ms, rounded up, so the first comes at 23 ms and not at
    // 22. Repeating 23 ms steps would give only 43 frames in a second, so due times have to follow
    // the exact rate.
    const PulseCase cases[] = {
        {45.0, 1000ms, 45}, {45.0, 10s, 450}, {45.0, 22ms, 0}, {45.0, 23ms, 1},
        {1.0, 1000ms, 1},   {1.0, 999ms, 0},  {1.0, 60s, 60},  {60.0, 1s, 60},
    };
    for (const auto& c : cases) {
        // A new runtime for each case, as the clock and the frame count would otherwise carry
        // over.
        rt::testing::TestRuntime test;
        auto& frameLoop = test.runtime().frameLoop();
        frameLoop.setFrameRate(c.rate);
        test.advance(c.span);
        EXPECT_EQ(frameLoop.frameCount(), c.frames) << c.rate << " fps over " << c.span.count() << " ms";
    }
}

// Going to the background drops to 1 fps from the next frame, and back again.
TEST_F(FrameLoopTest, RateReadFromTheSourceTakesEffectFromTheNextFrame) {
    double rate = 45.0;
    // The source is installed once and reads the variable by reference, so assigning `rate` is
    // enough to change the speed.
    loop().setRateSource([&] { return rate; });
    advance(1s);
    EXPECT_EQ(loop().frameCount(), 45u);
    rate = 1.0;
    advance(10s);
    EXPECT_EQ(loop().frameCount(), 55u);
    rate = 45.0;
    advance(1s);
    EXPECT_EQ(loop().frameCount(), 100u);
    // The counts add up as 45 + 10 + 45 = 100 frames at 12 s. The next is due 22.2 ms later,
    // rounded up to 23, so the slow stretch leaves no offset.
    EXPECT_EQ(loop().nextFrameTime(), 12000ms + 23ms);
}

TEST_F(FrameLoopTest, PhasesRunInTheirFixedOrder) {
    std::vector<std::string> order;
    // Added in reverse on purpose: the phase decides, not the order of registration.
    loop().addHook(FramePhase::AfterFrame, [&] { order.push_back("after"); });
    loop().addHook(FramePhase::Tweens, [&] { order.push_back("tweens hook"); });
    loop().addHook(FramePhase::Gpu, [&] { order.push_back("gpu"); });
    loop().addHook(FramePhase::DisplayList, [&] { order.push_back("display"); });
    loop().addHook(FramePhase::Timers, [&] { order.push_back("timers hook"); });
    // Due at 23 ms, the same moment as the first frame, so the timer and the frame meet in one
    // step.
    runtime().scheduler().delay(23ms, [&] { order.push_back("timer"); });
    double value = 0;
    auto tween = rt::Tween::create({[&] { return value; }, [&](double v) { value = v; }, {}},
                                   rt::Easing::linear, 0, 1, 1.0);
    tween->addEventListener(rt::Tween::CHANGE, [&](rt::Event&) { order.push_back("tween"); });
    advance(23ms);
    // Within a phase the built-in work comes before the hooks: the timer before the timers hook,
    // the tween before the tweens hook.
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "timers hook", "display", "gpu", "tween",
                                               "tweens hook", "after"}));
}

// Timers between frames run at their own due times, with the clock showing that time.
TEST_F(FrameLoopTest, TimersBetweenFramesRunAtTheirDueTimes) {
    loop().setFrameRate(1.0);
    std::vector<long long> seen;
    for (auto due : {250ms, 1000ms, 1600ms})
        runtime().scheduler().delay(due, [&] { seen.push_back(clock().runTime().count()); });
    std::vector<long long> frames;
    loop().addHook(FramePhase::DisplayList, [&] { frames.push_back(clock().runTime().count()); });
    advance(2s);
    // A callback at 250 ms must read 250, not 2000, although the clock is asked to advance by 2 s
    // in one call.
    EXPECT_EQ(seen, (std::vector<long long>{250, 1000, 1600}));
    EXPECT_EQ(frames, (std::vector<long long>{1000, 2000}));
}

TEST_F(FrameLoopTest, HooksAddedOrRemovedDuringAFrame) {
    std::vector<std::string> order;
    rt::FrameHookId second = 0;
    loop().addHook(FramePhase::DisplayList, [&] {
        order.push_back("first");
        if (second != 0) {
            // Removal takes effect at once, even for a hook later in the phase that is running, so
            // "second" is missing from the first frame too.
            loop().removeHook(second);
            second = 0;
        }
    });
    second = loop().addHook(FramePhase::DisplayList, [&] { order.push_back("second"); });
    bool added = false;
    loop().addHook(FramePhase::Gpu, [&] {
        // The flag limits this to one addition. The new hook waits for the next frame, so two
        // frames give a single "late".
        if (!added) {
            added = true;
            loop().addHook(FramePhase::Gpu, [&] { order.push_back("late"); });
        }
    });
    loop().advanceFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "first", "late"}));
}

TEST_F(FrameLoopTest, NestedAdvanceIsRefused) {
    // Starts as true so that a hook that did not run would fail the test as well.
    bool nested = true;
    loop().addHook(FramePhase::DisplayList, [&] { nested = loop().advance(1s); });
    runtime().scheduler().delay(5ms, [&] { EXPECT_FALSE(loop().advance(1s)); });
    advance(30ms);
    EXPECT_FALSE(nested);
    // Had a nested call moved the clock, the time would be more than a second.
    EXPECT_EQ(clock().runTime(), 30ms);
}

TEST_F(FrameLoopTest, AnHourAtFullRate) {
    std::uint64_t enterFrames = 0;
    loop().addHook(FramePhase::DisplayList, [&] { ++enterFrames; });
    advance(std::chrono::hours{1});
    // Over an hour rounding errors would add up: steps of 23 ms would give 156,521 frames instead
    // of 162,000.
    EXPECT_EQ(enterFrames, 45u * 3600u);
}

TEST(FrameLoopRealClockTest, AdvanceNeedsTheVirtualClock) {
    rt::testing::TestRuntime test([](rt::RuntimeOptions& options) { options.virtualClock = false; });
    EXPECT_FALSE(test.runtime().frameLoop().advance(1s));
    EXPECT_EQ(test.runtime().virtualClock(), nullptr);
}

} // namespace
