/*
 * Checks the wait between gold bonuses against a save record filled by hand, with run time and
 * server time passed in as plain numbers, so that no clock is needed. A manager carries state from
 * one getNeedTime call to the next, so the calls on one manager come in order of rising run time.
 * Each test reads the returned rest and, where it matters, what was written back into the record.
 */
#include "game/ADGoldManager.h"

#include "game/SaveRecord.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

constexpr double HOUR = ADGoldManager::NEED_TIME;
constexpr double SERVER = 1'800'000'000'000;

TEST(ADGoldManagerTest, TheFirstBonusIsAllowedAtOnceAndTheNextAnHourLaterByTheServer) {
    SaveRecord record;
    ADGoldManager manager;
    EXPECT_EQ(manager.getNeedTime(record, 5'000, true, SERVER).leftMs, 0);
    record.time_ad_gold = SERVER;
    // One second after the stamp the rest is HOUR - 1000; at exactly HOUR it is 0, so the end of
    // the wait counts as finished.
    EXPECT_EQ(manager.getNeedTime(record, 5'000, true, SERVER + 1000).leftMs, HOUR - 1000);
    EXPECT_EQ(manager.getNeedTime(record, 6'000, true, SERVER + HOUR).leftMs, 0);
}

TEST(ADGoldManagerTest, WithoutTheServerTheSavedRestCountsDownOnRunTimeAndIsRenewedAfterTenSeconds) {
    SaveRecord record;
    record.time_ad_gold = SERVER;
    record.time_ad_gold_offline = HOUR / 2;
    ADGoldManager manager;
    // The first call only fixes the starting point at run time 1,000, so the whole saved rest
    // comes back and nothing is written.
    auto first = manager.getNeedTime(record, 1'000, false, 0);
    EXPECT_EQ(first.leftMs, HOUR / 2);
    EXPECT_FALSE(first.save);
    EXPECT_EQ(manager.getNeedTime(record, 11'000, false, 0).leftMs, HOUR / 2 - 10'000);
    EXPECT_EQ(record.time_ad_gold_offline, HOUR / 2) << "10 s is not more than 10 s";
    auto renewed = manager.getNeedTime(record, 11'001, false, 0);
    EXPECT_TRUE(renewed.save);
    EXPECT_EQ(record.time_ad_gold_offline, HOUR / 2 - 10'001);
    // Counting goes on from the renewal at 11,001: another 1,000 ms comes off HOUR / 2 - 10,001.
    EXPECT_EQ(manager.getNeedTime(record, 12'001, false, 0).leftMs, HOUR / 2 - 11'001);
}

TEST(ADGoldManagerTest, ASavedOfflineRestOfZeroIsAFinishedWaitAndAMissingOneAFullHour) {
    SaveRecord record;
    record.time_ad_gold = SERVER;
    record.time_ad_gold_offline = 0;
    ADGoldManager manager;
    EXPECT_EQ(manager.getNeedTime(record, 1'000, false, 0).leftMs, 0);
    EXPECT_EQ(record.time_ad_gold_offline, 0);

    record.time_ad_gold_offline.reset();
    ADGoldManager fresh;
    const auto check = fresh.getNeedTime(record, 1'000, false, 0);
    EXPECT_TRUE(check.save);
    EXPECT_EQ(check.leftMs, HOUR);
}

TEST(ADGoldManagerTest, TheDayKeyAndTheCountText) {
    // The key is month * 100 + day: 12 * 100 + 31 = 1231.
    EXPECT_EQ(ADGoldManager::dayKey(12, 31), 1231);
    EXPECT_EQ(ADGoldManager::dayKey(1, 1), 101);
    EXPECT_EQ(ADGoldManager::dayKey(3, 1), 301);
    struct Case {
        double n;
        const char* text;
    };
    for (const Case& c : {Case{1, "1 Time"}, Case{2, "2 Times"}, Case{5, "5 Times"}, Case{6, "Next Day"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ADGoldManager::countText(c.n), c.text);
    }

    SaveRecord record;
    record.ad_time_prev = 1231;
    record.ad_count_daily = 5;
    bool save = false;
    EXPECT_EQ(ADGoldManager::dayCount(record, 1231, save), 5);
    EXPECT_FALSE(save);
    // A different key empties the count of 5 and replaces the stored day, which has to be saved.
    EXPECT_EQ(ADGoldManager::dayCount(record, 101, save), 0);
    EXPECT_TRUE(save);
    EXPECT_EQ(record.ad_time_prev, 101);
}

} // namespace
} // namespace game::testing
