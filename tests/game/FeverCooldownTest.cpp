/*
 * Checks the wait before the next fever on a bare save record, with the time, the server flag and
 * the day of the month given as arguments. start stamps the record and raises its count; check
 * works out the rest from them and may correct the record. A cooldown object also remembers the
 * time of its earlier checks, so a new object stands for a restarted run.
 */
#include "game/FeverCooldown.h"

#include "game/SaveRecord.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

constexpr double MINUTE = 60'000;
constexpr double NOON = 1'800'000'000'000;

TEST(FeverCooldownTest, TheWaitGrowsWithTheFeversStartedToday) {
    struct Case {
        double started;
        double minutes;
    };
    // Zero and one start share the 3 minutes, and from six starts on the wait stays at 240.
    const Case cases[] = {{0, 3}, {1, 3}, {2, 5}, {3, 10}, {4, 15}, {5, 60}, {6, 240}, {9, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.started);
        SaveRecord record;
        FeverCooldown cooldown;
        for (double i = 0; i < c.started; ++i)
            FeverCooldown::start(record, NOON, true, 5);
        EXPECT_EQ(record.fever_count, c.started);
        const auto right = cooldown.check(record, NOON, true, 5);
        // Without any start there is no stamp to wait from, so the rest is 0 although
        // cooldownMs(0) is 3 minutes. That value matters once a new day has emptied the count
        // while an old stamp remains.
        EXPECT_EQ(right.needMs, c.started == 0 ? 0 : c.minutes * MINUTE);
        EXPECT_EQ(FeverCooldown::cooldownMs(c.started), c.minutes * MINUTE);
        EXPECT_EQ(right.event, nullptr);
    }
}

TEST(FeverCooldownTest, ANewDayOfTheMonthRestartsTheCountButTheSameDayNextMonthDoesNot) {
    SaveRecord record;
    FeverCooldown cooldown;
    for (int i = 0; i < 6; ++i)
        FeverCooldown::start(record, NOON, true, 5);
    // Six starts ask for 240 minutes, and one has passed.
    EXPECT_EQ(cooldown.check(record, NOON + MINUTE, true, 5).needMs, 239 * MINUTE);

    const auto nextMonth = cooldown.check(record, NOON + 2 * MINUTE, true, 5);
    EXPECT_FALSE(nextMonth.save) << "only the day of the month is compared";
    EXPECT_EQ(nextMonth.needMs, 238 * MINUTE);

    const auto nextDay = cooldown.check(record, NOON + 2 * MINUTE, true, 6);
    EXPECT_TRUE(nextDay.save);
    EXPECT_EQ(record.fever_count, 0);
    EXPECT_EQ(record.fever_date, 6);
    EXPECT_EQ(nextDay.needMs, 1 * MINUTE) << "the pending 240 minutes shrink to 3 from the last start";
}

TEST(FeverCooldownTest, WithoutTheServerTheWaitIsTenMinutesAndTheCountIsLeftAlone) {
    SaveRecord record;
    record.fever_count = 1;
    record.fever_date = 5;
    record.time_fever = NOON;
    FeverCooldown cooldown;
    // Day 9 differs from the saved day 5 and would restart the count with the server; without it
    // the day is ignored.
    const auto c = cooldown.check(record, NOON, false, 9);
    EXPECT_EQ(c.needMs, 10 * MINUTE);
    EXPECT_FALSE(c.save);
    EXPECT_EQ(record.fever_date, 5);
}

TEST(FeverCooldownTest, AClockMovedBackRestartsTheWaitAndAStartInTheFutureIsReadyAtOnce) {
    SaveRecord record;
    FeverCooldown cooldown;
    FeverCooldown::start(record, NOON, true, 5);
    EXPECT_EQ(cooldown.check(record, NOON + 2 * MINUTE, true, 5).needMs, 1 * MINUTE);
    // The check before this one saw NOON + 2 minutes, so this time lies behind it. The stamp moves
    // to the new time and the full 3 minutes for one start run again.
    const auto back = cooldown.check(record, NOON - 10 * MINUTE, true, 5);
    EXPECT_STREQ(back.event, FeverCooldown::TIME_ABUSING_BACK);
    EXPECT_TRUE(back.save);
    EXPECT_EQ(back.needMs, 3 * MINUTE);
    EXPECT_EQ(record.time_fever, NOON - 10 * MINUTE);

    // A saved start far ahead, as right after a restart (no earlier check in the run).
    FeverCooldown fresh;
    record.time_fever = NOON + 60 * MINUTE;
    const auto ahead = fresh.check(record, NOON, true, 5);
    EXPECT_STREQ(ahead.event, FeverCooldown::TIME_ABUSING_AHEAD);
    EXPECT_EQ(ahead.needMs, 0);
    // The stamp is pulled back to the present less the 3-minute wait, so the wait ends exactly now
    // instead of an hour later.
    EXPECT_EQ(record.time_fever, NOON - 3 * MINUTE);
}

TEST(FeverCooldownTest, NeverStampedIsReady) {
    SaveRecord record;
    FeverCooldown cooldown;
    EXPECT_EQ(cooldown.check(record, NOON, true, 5).needMs, 0);
    // A stamp of 0 counts the same as a record that never had one.
    record.time_fever = 0;
    EXPECT_EQ(cooldown.check(record, NOON, true, 5).needMs, 0);
}

} // namespace
} // namespace game::testing
