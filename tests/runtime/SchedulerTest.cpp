/*
 * Runs the scheduler, and the timers built on it, on virtual time, so that long spans take no real
 * waiting. The scheduler tests pass an explicit now to runDue and record labels in a log whose
 * order is the result. The timer tests go through a whole runtime, where advance moves the clock
 * and runs what falls due, and their log entries carry the count and run time of each tick.
 * Together they fix the order of equal due times, what callbacks may change during a pass, and how
 * counts, restarts and late passes work out.
 */
#include "runtime/Scheduler.h"

#include "runtime/Timer.h"
#include "runtime/VirtualClock.h"
#include "tests/runtime/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using rt::Scheduler;
using rt::Timer;
using rt::VirtualClock;

class SchedulerTest : public ::testing::Test {
protected:
    // Declared before scheduler, which is constructed from it; members are initialised in
    // declaration order.
    VirtualClock clock;
    Scheduler scheduler{clock};
    std::vector<std::string> log;

    // Returns a callback that appends the label. The label is captured by value because the
    // callback runs after note has returned.
    auto note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

TEST_F(SchedulerTest, DueOrderThenSchedulingOrder) {
    scheduler.delay(20ms, note("c"));
    scheduler.delay(10ms, note("a"));
    scheduler.delay(10ms, note("b"));
    scheduler.at(20ms, note("d"));
    scheduler.delay(30ms, note("late"));
    // With now at 25 ms, a and b (10 ms) run in the order they were scheduled, then c and d (20
    // ms). Calls made through delay and at share one order, and the 30 ms call stays pending.
    scheduler.runDue(25ms);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(scheduler.pendingCount(), 1u);
    EXPECT_EQ(scheduler.nextDue(), 30ms);
}

TEST_F(SchedulerTest, CancelBeforeAndDuringAPass) {
    const auto gone = scheduler.delay(10ms, note("gone"));
    // Declared ahead and captured by reference, because the handle exists only after the callback
    // that cancels it has been scheduled.
    rt::TimerHandle second = 0;
    scheduler.delay(10ms, [&] {
        log.push_back("first");
        scheduler.cancel(second);
    });
    second = scheduler.delay(10ms, note("second"));
    scheduler.cancel(gone);
    // Cancelling a call a second time, or cancelling handle 0, does nothing.
    scheduler.cancel(gone);
    scheduler.cancel(0);
    EXPECT_FALSE(scheduler.isPending(gone));
    scheduler.runDue(10ms);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

// A call scheduled from a callback joins the running pass only when it is due by the pass's now.
TEST_F(SchedulerTest, DelaysSetInsideCallbacks) {
    scheduler.delay(10ms, [&] {
        log.push_back("outer");
        scheduler.delay(0ms, note("zero"));
        scheduler.delay(5ms, note("five"));
    });
    scheduler.delay(10ms, note("sibling"));
    // "zero" becomes due at 12 ms, the pass's now, so it still runs in this pass but after
    // "sibling", which was due at 10 ms.
    scheduler.runDue(12ms);
    // Delays count from the pass's now (12 ms), so "five" is due at 17 ms.
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "sibling", "zero"}));
    EXPECT_EQ(scheduler.nextDue(), 17ms);
    scheduler.runDue(17ms);
    EXPECT_EQ(log.back(), "five");
}

TEST_F(SchedulerTest, NestedRunDueIsIgnored) {
    scheduler.delay(1ms, [&] {
        log.push_back("a");
        // By its own now of 100 ms this call would run b, but a pass is already under way, so it
        // returns without running anything.
        scheduler.runDue(100ms);
    });
    scheduler.delay(50ms, note("b"));
    scheduler.runDue(1ms);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

class TimerTest : public rt::testing::RuntimeFixture {
protected:
    std::vector<std::string> log;

    // Builds a timer that logs entries such as "t1@250" for its first tick at 250 ms, and "t done"
    // on completion. A repeat of 0 sets no limit. The listener captures a raw pointer because a
    // shared one, stored in the timer's own listener, would keep the timer alive for ever.
    std::shared_ptr<Timer> timer(std::string name, std::chrono::milliseconds delay, int repeat = 0) {
        auto t = std::make_shared<Timer>(delay, repeat);
        t->addEventListener(Timer::TIMER, [this, name, t = t.get()](rt::Event&) {
            log.push_back(name + std::to_string(t->currentCount()) + "@" +
                          std::to_string(clock().runTime().count()));
        });
        t->addEventListener(Timer::TIMER_COMPLETE,
                            [this, name](rt::Event&) { log.push_back(name + " done"); });
        return t;
    }
};

TEST_F(TimerTest, EqualDueTimesTickInStartOrder) {
    auto b = timer("b", 100ms);
    auto a = timer("a", 100ms);
    b->start();
    a->start();
    // A single advance yields entries at 100 and at 200 ms, so advance halts the clock at each due
    // time on its way instead of jumping to the end.
    advance(200ms);
    EXPECT_EQ(log, (std::vector<std::string>{"b1@100", "a1@100", "b2@200", "a2@200"}));
}

TEST_F(TimerTest, RepeatCountCompletesAndStops) {
    auto t = timer("t", 250ms, 3);
    t->start();
    // The third tick at 750 ms uses up the repeat count; the rest of the two seconds passes
    // without a tick.
    advance(2s);
    EXPECT_EQ(log, (std::vector<std::string>{"t1@250", "t2@500", "t3@750", "t done"}));
    EXPECT_FALSE(t->running());
    EXPECT_EQ(t->currentCount(), 3);
    EXPECT_EQ(runtime().scheduler().pendingCount(), 0u);
}

TEST_F(TimerTest, StopKeepsCountResetClearsIt) {
    auto t = timer("t", 100ms, 2);
    t->start();
    advance(150ms);
    t->stop();
    // Run time goes from 150 to 1150 ms with the timer stopped. The half period that had passed
    // before the stop is lost, so the next tick comes at 1250 ms.
    advance(1s);
    EXPECT_EQ(t->currentCount(), 1);
    // Starting again takes a whole period from now and finishes the remaining tick.
    t->start();
    advance(100ms);
    EXPECT_EQ(log, (std::vector<std::string>{"t1@100", "t2@1250", "t done"}));

    log.clear();
    t->reset();
    EXPECT_EQ(t->currentCount(), 0);
    t->start();
    // Counting starts over at 1250 ms: both ticks come again, at 1350 and 1450 ms, and the last
    // 100 ms stay silent.
    advance(300ms);
    EXPECT_EQ(log, (std::vector<std::string>{"t1@1350", "t2@1450", "t done"}));
}

TEST_F(TimerTest, ListenersThatStopOrRestartDuringATick) {
    auto t = timer("t", 100ms, 2);
    // Added after the logging listener, so the second tick is logged as t2 before reset sets the
    // count to 0.
    t->addEventListener(Timer::TIMER, [&, raw = t.get()](rt::Event&) {
        if (raw->currentCount() == 2) {
            raw->reset();
            raw->start();
        }
    });
    t->start();
    advance(250ms);
    // The restart in the second tick suppresses its completion and starts a new round.
    EXPECT_EQ(log, (std::vector<std::string>{"t1@100", "t2@200"}));
    EXPECT_TRUE(t->running());
    EXPECT_EQ(t->currentCount(), 0);
}

TEST_F(TimerTest, ChangingTheDelayRestartsThePeriod) {
    auto t = timer("t", 1000ms);
    t->start();
    advance(400ms);
    // The new period runs from 400 ms, which gives ticks at 700 and 1000 ms; the clock ends at
    // 1100 ms.
    t->setDelay(300ms);
    advance(700ms);
    EXPECT_EQ(log, (std::vector<std::string>{"t1@700", "t2@1000"}));
    // Raised to 1 ms, since with a period of zero each tick would be due again at once.
    t->setDelay(0ms);
    EXPECT_EQ(t->delay(), 1ms);
}

// One pass over a long span (a stalled loop) ticks once instead of firing the missed ticks.
TEST_F(TimerTest, FallingBehindDropsMissedTicks) {
    auto t = timer("t", 1000ms);
    t->start();
    // Moves the clock alone and then makes one pass, unlike advance, which would stop at each of
    // the ten due times.
    clock().advance(10500ms);
    runtime().scheduler().runDue(clock().runTime());
    EXPECT_EQ(t->currentCount(), 1);
    advance(1000ms);
    // The next period counts from the late pass at 10500 ms, so the tick falls at 11500 and not on
    // the old grid at 11000.
    EXPECT_EQ(log.back(), "t2@11500");
}

TEST_F(TimerTest, DyingTimerCancelsItsTick) {
    {
        auto t = timer("t", 10ms);
        // The block holds the only reference, so leaving it destroys the timer while a tick is
        // still scheduled.
        t->start();
    }
    EXPECT_EQ(runtime().scheduler().pendingCount(), 0u);

    // A listener dropping the last reference mid-tick must not free the timer under itself.
    auto held = std::make_shared<Timer>(10ms, 1);
    bool completed = false;
    held->addEventListener(Timer::TIMER, [&](rt::Event&) { held.reset(); });
    // With a repeat count of 1 the first tick is also the last, so completion must still be sent
    // after the listener above has let go of the timer.
    held->addEventListener(Timer::TIMER_COMPLETE, [&](rt::Event&) { completed = true; });
    held->start();
    advance(20ms);
    EXPECT_EQ(held, nullptr);
    EXPECT_TRUE(completed);
}

TEST_F(TimerTest, AnHourOfSecondTicksOnVirtualTime) {
    auto t = std::make_shared<Timer>(1000ms);
    int ticks = 0;
    t->addEventListener(Timer::TIMER, [&](rt::Event&) { ++ticks; });
    t->start();
    advance(std::chrono::hours{1});
    // The tick due exactly at the end of the hour is included.
    EXPECT_EQ(ticks, 3600);
    EXPECT_EQ(clock().runTime(), std::chrono::hours{1});
}

} // namespace
