/*
 * Checks calendar conversion and the virtual clock on fixed moments. Local time comes from a named
 * zone or, when set, from a fixed offset in minutes that takes precedence. Run time and device
 * time are kept apart: run time only moves forward, while device time can be set to any moment.
 */
#include "runtime/Clock.h"

#include "runtime/VirtualClock.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using rt::CalendarTime;
using rt::VirtualClock;

// 2024-03-01 12:00:00.250 UTC, a Friday.
constexpr std::chrono::milliseconds kFriday{1709294400250};
// 2024-07-01 03:30:00 UTC, a Monday (summer time in New York).
constexpr std::chrono::milliseconds kJuly{1719804600000};

// In the expected value, the last two numbers are the weekday, counted from Sunday as 0, and the
// offset from UTC in minutes.
struct ZoneCase {
    const char* zone;
    std::chrono::milliseconds at;
    CalendarTime expected;
};

TEST(ClockTest, LocalCalendarInANamedZone) {
    // In the July row for New York, 03:30 less 240 minutes is 23:30 of the day before, so date,
    // month and weekday all step back.
    const ZoneCase cases[] = {
        {"UTC", kFriday, {2024, 3, 1, 12, 0, 0, 250, 5, 0}},
        {"Asia/Seoul", kFriday, {2024, 3, 1, 21, 0, 0, 250, 5, 540}},
        {"America/New_York", kFriday, {2024, 3, 1, 7, 0, 0, 250, 5, -300}},
        {"America/New_York", kJuly, {2024, 6, 30, 23, 30, 0, 0, 0, -240}},
        {"Pacific/Kiritimati", kJuly, {2024, 7, 1, 17, 30, 0, 0, 1, 840}},
    };
    const char* before = std::getenv("TZ");
    for (const auto& c : cases) {
        VirtualClock clock(c.at);
        clock.setTimeZone(c.zone);
        EXPECT_EQ(clock.localCalendar(), c.expected) << c.zone;
    }
    // The zone is swapped in only for the conversion.
    const char* after = std::getenv("TZ");
    // Only the presence of TZ is compared, not its text.
    EXPECT_EQ(before == nullptr, after == nullptr);
}

TEST(ClockTest, FixedOffsetWinsOverTheZone) {
    VirtualClock clock(kFriday);
    clock.setTimeZone("Asia/Seoul");
    clock.setUtcOffset(std::chrono::minutes{-150});
    // 12:00 less 150 minutes is 09:30. Clearing the offset brings back the Seoul zone, 12 + 9 =
    // 21.
    EXPECT_EQ(clock.localCalendar(), (CalendarTime{2024, 3, 1, 9, 30, 0, 250, 5, -150}));
    clock.setUtcOffset(std::nullopt);
    EXPECT_EQ(clock.localCalendar().hour, 21);
}

TEST(ClockTest, MomentsBeforeTheEpoch) {
    VirtualClock clock;
    clock.setUtcOffset(std::chrono::minutes{0});
    // One millisecond before 1970 must round down to the last instant of Wednesday 31 December.
    // Division toward zero would land in the wrong second.
    EXPECT_EQ(clock.localCalendar(-1ms), (CalendarTime{1969, 12, 31, 23, 59, 59, 999, 3, 0}));
}

TEST(ClockTest, VirtualRunTimeNeverGoesBackAndDeviceTimeMovesFreely) {
    VirtualClock clock(kFriday);
    clock.advance(1500ms);
    EXPECT_EQ(clock.runTime(), 1500ms);
    EXPECT_EQ(clock.deviceTime(), kFriday + 1500ms);
    // A negative step and a target of 100 ms, behind the 1500 ms already reached, both leave run
    // time as it is.
    clock.advance(-1000ms);
    clock.advanceTo(100ms);
    EXPECT_EQ(clock.runTime(), 1500ms);
    // The user sets the device clock back a day: run time is unaffected, then both move on.
    clock.setDeviceTime(kFriday - 24h);
    clock.advance(1s);
    EXPECT_EQ(clock.runTime(), 2500ms);
    EXPECT_EQ(clock.deviceTime(), kFriday - 24h + 1s);
}

} // namespace
