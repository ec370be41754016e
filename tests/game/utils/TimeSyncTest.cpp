/*
 * Checks a clock that takes its time from a server and carries on without one. The fixture starts
 * TimeSync on a stage, and the tests play the server with reply() and fail() and move time with
 * advance(). An answer sets the clock, wakes the functions waiting through initEvent and restarts
 * the ten-second storing rhythm. Failures lead to a limited number of retries, and a stage
 * activation asks again. The stored time lets a later run begin near the last known value.
 */
#include "game/utils/TimeSync.h"

#include "game/utils/SharedMemory.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Settings.h"
#include "runtime/net/Url.h"
#include "tests/game/ServiceFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace game::testing {
namespace {

/// The time the service answers with: some hours after the device's clock, as a device set
/// wrong would be.
constexpr double SERVER_TIME = 1709300000000.0;

std::string answer(double timestamp) {
    // The cast to an integer matters: to_string on the double itself would append six decimals to
    // the timestamp.
    return R"({"Result":{"Timestamp":)" + std::to_string(static_cast<long long>(timestamp)) + "}}";
}

class TimeSyncTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        withStage();
    }
    void begin() { TimeSync::init(Framework::current().root); }
    // Reads the saved clock through a SharedMemory of its own, and gives 0 when no time has been
    // stored.
    double stored() {
        const auto& data = SharedMemory(TimeSync::STORE_NAME).load();
        return data.contains(TimeSync::KEY_TIME) ? data[TimeSync::KEY_TIME].get<double>() : 0;
    }
    double device() { return static_cast<double>(deviceNow().count()); }
};

TEST_F(TimeSyncTest, TheRequestAsksTheServiceWithACacheBreaker) {
    begin();
    ASSERT_EQ(waiting(), 1u);
    const auto request = transport().waiting().front().request;
    // No time passes between begin() and this line, so the dummy value equals the device time at
    // the moment of sending.
    EXPECT_EQ(request.fullUrl(), runtime().settings().getString("SERVER_BASE_URL") + TimeSync::PATH +
                                     "?dummy=" + std::to_string(deviceNow().count()));
}

TEST_F(TimeSyncTest, BeforeAnyAnswerTheClockCountsFromTheStoredValueOrFromZero) {
    begin();
    advance(ms{3000});
    EXPECT_EQ(TimeSync::getTime(), 3000) << "nothing stored: the seconds since start";
    EXPECT_FALSE(TimeSync::isEnable());

    // The value is saved in the first run, and the restart makes TimeSync pick it up as its
    // starting point.
    SharedMemory(TimeSync::STORE_NAME).save({{TimeSync::KEY_TIME, SERVER_TIME}});
    restart();
    withStage();
    begin();
    advance(ms{2000});
    EXPECT_EQ(TimeSync::getTime(), SERVER_TIME + 2000);
}

TEST_F(TimeSyncTest, AnAnswerSetsTheClockAndWakesTheWaitersOnce) {
    int woken = 0;
    begin();
    TimeSync::initEvent([&] { ++woken; });
    advance(ms{1000});
    reply(answer(SERVER_TIME));
    EXPECT_TRUE(TimeSync::isEnable());
    EXPECT_EQ(TimeSync::getTime(), SERVER_TIME);
    EXPECT_EQ(woken, 1);
    int late = 0;
    TimeSync::initEvent([&] { ++late; });
    EXPECT_EQ(late, 1) << "a known clock runs the function at once";
    // A COMPLETE sent by hand would raise woken to 2 if the waiter were still registered after its
    // first call.
    TimeSync::dispatcher()->dispatchEvent(rt::Event(rt::Event::COMPLETE));
    EXPECT_EQ(woken, 1);
}

TEST_F(TimeSyncTest, ThreeFailuresInARowRetryAfterOneAndTwoSecondsAndThenStop) {
    int woken = 0;
    begin();
    TimeSync::initEvent([&] { ++woken; });
    fail();
    // The tolerance of one second allows for a small gap between the two clocks.
    EXPECT_NEAR(TimeSync::getTime(), device(), 1000) << "the device clock from the first failure on";
    EXPECT_FALSE(TimeSync::isEnable());
    EXPECT_EQ(waiting(), 0u);
    advance(ms{1000});
    ASSERT_EQ(waiting(), 1u) << "the second request, 1 s after the first failure";
    fail();
    // Only one of the two seconds has passed, so nothing may be waiting yet.
    advance(ms{1000});
    EXPECT_EQ(waiting(), 0u);
    advance(ms{1000});
    ASSERT_EQ(waiting(), 1u) << "the third, 2 s after the second failure";
    fail();
    // Far longer than either earlier delay, so a fourth automatic attempt would show up here.
    advance(ms{10'000});
    EXPECT_EQ(waiting(), 0u);
    EXPECT_EQ(transport().sent().size(), 3u);
    EXPECT_EQ(woken, 0) << "a failure wakes nobody";

    stage()->activate();
    EXPECT_EQ(waiting(), 1u) << "an activation asks again";
    fail();
    advance(ms{5000});
    // Three requests from the start plus one from the activation make four.
    EXPECT_EQ(transport().sent().size(), 4u) << "and its failure schedules nothing";
}

TEST_F(TimeSyncTest, AfterAnAnswerFailuresLeaveTheClockCountingFromIt) {
    begin();
    reply(answer(SERVER_TIME));
    advance(ms{3000});
    // The clock counts 3 s, stands still for the five minutes in the background, and the failed
    // request after activation must not replace it with device time.
    stage()->deactivate();
    advance(std::chrono::minutes{5});
    stage()->activate();
    fail();
    EXPECT_EQ(TimeSync::getTime(), SERVER_TIME + 3000) << "background time is not counted";
}

TEST_F(TimeSyncTest, UnreadableAnswersCountAsAnswersButLeaveTheClockAndTheWaiters) {
    // The bodies range from empty text and broken JSON to a missing result, a timestamp that is
    // text, one far out of range, and an array.
    for (const char* body : {"", "not json", R"({"Other":1})", R"({"Result":{"Timestamp":"soon"}})",
                             R"({"Result":{"Timestamp":1e300}})", "[1,2]"}) {
        SCOPED_TRACE(body);
        restart();
        withStage();
        int woken = 0;
        begin();
        TimeSync::initEvent([&] { ++woken; });
        advance(ms{2000});
        reply(body);
        EXPECT_TRUE(TimeSync::isEnable());
        // The clock still counts from zero, so only the 2 s since the start show.
        EXPECT_EQ(TimeSync::getTime(), 2000);
        EXPECT_EQ(woken, 0);
    }
}

TEST_F(TimeSyncTest, TheClockIsStoredEveryTenSecondsCountedFromTheLastAnswer) {
    begin();
    reply(answer(SERVER_TIME));
    advance(ms{10'000});
    EXPECT_EQ(stored(), SERVER_TIME + 10'000);
    // The answer arrives 17 s after the first one. Nine seconds later the old rhythm would already
    // have stored at 20 s, but the new one is due only at 27 s, with 60 s + 10 s on top of
    // SERVER_TIME.
    advance(ms{7000});
    stage()->activate();
    reply(answer(SERVER_TIME + 60'000));
    advance(ms{9000});
    EXPECT_EQ(stored(), SERVER_TIME + 10'000) << "the phase starts again at the answer";
    advance(ms{1000});
    EXPECT_EQ(stored(), SERVER_TIME + 70'000);
}

} // namespace
} // namespace game::testing
