/*
 * Checks the timed boost of AD2xManager: how added time is counted and capped, when the boost
 * switches on or off, and how many change events go out. The tests move the clock by hand, then
 * compare the remaining time, which follows the stored end, with the on state, which changes at a
 * grant or at a periodic check. The manager does its checks only once it has been started, so the
 * order of reads and clock moves matters.
 */
#include "game/AD2xManager.h"

#include "game/utils/SharedMemory.h"
#include "runtime/EventDispatcher.h"
#include "tests/game/ServiceFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>

namespace game::testing {
namespace {

using std::chrono::minutes;

class AD2xManagerTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        hear();
    }
    // Starts the count afresh and listens on the dispatcher; a test that counts events after a
    // restart has to call it again.
    void hear() {
        changes_ = 0;
        AD2xManager::dispatcher()->addEventListener(AD2xManager::EVENT_CHANGE,
                                                    [this](rt::Event&) { ++changes_; });
    }
    /// An end time as an earlier run left it.
    void storeEnd(std::chrono::milliseconds end) {
        // Goes straight to the store, which neither starts the manager nor sends an event as a
        // grant would.
        SharedMemory(AD2xManager::STORE_NAME).load()[AD2xManager::KEY_END_TIME] =
            static_cast<double>(end.count());
    }

    int changes_ = 0;
};

TEST_F(AD2xManagerTest, WithNoBoostEverGrantedNothingRunsAndNothingIsSent) {
    // Reading the remaining time also starts the manager, so checks do run during the advance
    // below.
    EXPECT_EQ(AD2xManager::getRemainingTime(), ms{0});
    advance(ms{3000});
    EXPECT_FALSE(AD2xManager::isEnable());
    EXPECT_EQ(changes_, 0);
}

TEST_F(AD2xManagerTest, AddTimeExtendsFromNowOrFromTheEndAndCapsAtThirtyFiveMinutes) {
    struct Case {
        std::optional<minutes> left;
        minutes added;
        minutes expected;
    };
    // The case without an end time must stay first: a restart keeps the stored end, and the later
    // cases overwrite it. With 6 minutes left, adding 30 gives 36, cut to 35. An end 60 minutes
    // past counts from now, giving 5 and not -55.
    const Case cases[] = {
        {std::nullopt, minutes{5}, minutes{5}}, {minutes{4}, minutes{30}, minutes{34}},
        {minutes{5}, minutes{30}, minutes{35}}, {minutes{6}, minutes{30}, minutes{35}},
        {-minutes{60}, minutes{5}, minutes{5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.count());
        restart();
        hear();
        if (c.left)
            storeEnd(deviceNow() + *c.left);
        AD2xManager::addTime(c.added);
        EXPECT_EQ(AD2xManager::getRemainingTime(), c.expected);
        EXPECT_TRUE(AD2xManager::isEnable()) << "on at once, without waiting for the check";
        EXPECT_EQ(changes_, 1);
    }
}

TEST_F(AD2xManagerTest, ABoostThatEndedLongAgoStaysOff) {
    storeEnd(deviceNow() - std::chrono::hours{24 * 365});
    // The time left goes below zero and is not cut off there; the bound leaves a day of slack.
    EXPECT_LT(AD2xManager::getRemainingTime(), -std::chrono::hours{24 * 364});
    advance(ms{3000});
    EXPECT_FALSE(AD2xManager::isEnable());
    EXPECT_EQ(changes_, 0);
}

TEST_F(AD2xManagerTest, ARunningBoostIsSeenOnlyAfterTheManagerStartedAndOneCheckRan) {
    storeEnd(deviceNow() + minutes{10});
    advance(ms{5000});
    EXPECT_FALSE(AD2xManager::isEnable()) << "not started yet";
    // This read is what starts the manager, yet the state stays off until a check has run.
    EXPECT_GT(AD2xManager::getRemainingTime(), ms{0});
    EXPECT_FALSE(AD2xManager::isEnable()) << "started, not yet checked";
    advance(AD2xManager::CHECK_PERIOD);
    EXPECT_TRUE(AD2xManager::isEnable());
    EXPECT_EQ(changes_, 0) << "switching on at a check sends nothing";
}

TEST_F(AD2xManagerTest, TheEndOfARunningBoostIsAnnouncedOnce) {
    AD2xManager::addTime(minutes{5});
    ASSERT_EQ(changes_, 1);
    advance(minutes{5} - ms{1000});
    EXPECT_TRUE(AD2xManager::isEnable());
    // Goes from one second before the end to one second after it, which must be enough for a check
    // to notice. The count of 2 is the grant plus the end.
    advance(ms{2000});
    EXPECT_FALSE(AD2xManager::isEnable());
    EXPECT_EQ(changes_, 2);
    advance(minutes{2});
    EXPECT_EQ(changes_, 2);
}

TEST_F(AD2xManagerTest, ADeviceClockMovedBackCannotStretchTheBoost) {
    AD2xManager::addTime(minutes{30});
    // Moving the clock back two hours would leave 150 minutes of a 30 minute boost.
    clock().setDeviceTime(deviceNow() - std::chrono::hours{2});
    advance(AD2xManager::CHECK_PERIOD);
    EXPECT_LE(AD2xManager::getRemainingTime(), AD2xManager::MAX_SPAN);
    // The lower bound shows that the time was cut to the cap and not dropped; two seconds allow
    // for the clock moving on after the cut.
    EXPECT_GT(AD2xManager::getRemainingTime(), AD2xManager::MAX_SPAN - ms{2000});
}

TEST_F(AD2xManagerTest, AGrantedBoostSurvivesARestartOfTheApp) {
    AD2xManager::addTime(minutes{5});
    restart();
    EXPECT_EQ(AD2xManager::getRemainingTime(), minutes{5}) << "the device clock starts where it did";
    // The read above started the manager again, so one period is enough for the stored boost to
    // switch on.
    advance(AD2xManager::CHECK_PERIOD);
    EXPECT_TRUE(AD2xManager::isEnable());
}

} // namespace
} // namespace game::testing
