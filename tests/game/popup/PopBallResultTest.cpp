/*
 * Checks the hit panel shown during and after a game, and the daily best kept in the save record.
 * The tests put a count and its shadow into the shared game data, call create() or update(), and
 * read back the panel's text fields, its badge and the record. A refresh compares the saved date
 * with the clock's date first, then the count with the best, so the tests either set the date to
 * today() or move the clock past midnight. Until a panel has been created, update() and gameover()
 * have no effect.
 */
#include "game/popup/PopBallResult.h"

#include "game/framework/Framework.h"
#include "game/utils/ShadowGuard.h"
#include "runtime/CalendarTime.h"
#include "runtime/Clock.h"
#include "runtime/TextField.h"
#include "runtime/VirtualClock.h"
#include "tests/game/EffectStageFixture.h"

#include <string>

namespace game::testing {
namespace {

using std::chrono::milliseconds;

class PopBallResultTest : public EffectStageFixture {
protected:
    void SetUp() override { EffectStageFixture::SetUp(); }
    void TearDown() override { EffectStageFixture::TearDown(); }

    /// The running game's hit count, with a sound shadow.
    void setHits(double n) {
        // Count and shadow have to change together: a count whose shadow does not match is shown
        // as 0 and sets no best.
        data().ball_count = n;
        data().ball_count_key = ShadowGuard::shadow(n);
    }
    std::string text(const char* name) const {
        auto panel = PopBallResult::instance();
        auto field = panel ? std::dynamic_pointer_cast<rt::TextField>(panel->getChildByName(name)) : nullptr;
        return field ? field->text() : "<none>";
    }
    std::string score() const { return text(PopBallResult::TF_SCORE); }
    std::string best() const { return text(PopBallResult::TF_BEST); }
    // Also false when there is no panel or no badge child, so a false result says nothing about
    // whether the panel exists.
    bool badge() const {
        auto panel = PopBallResult::instance();
        auto badge = panel ? panel->getChildByName(PopBallResult::MC_NEW) : nullptr;
        return badge && badge->visible();
    }
    SaveRecord& record() { return data().memoryLoad(); }
};

TEST_F(PopBallResultTest, TheFirstGameOfADayStartsTheBestAtZeroAndTheFirstHitSetsIt) {
    record().best_ball = 57;
    record().best_ball_key = ShadowGuard::shadow(57);
    // 2024 is a leap year, so this is the day just before the test clock's 2024-3-1. The 57 is
    // therefore a best of an earlier day and has to give way to 0, although its shadow matches.
    record().best_ball_date = "2024-2-29";
    setHits(0);
    auto panel = PopBallResult::create();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->parent(), &root());
    EXPECT_EQ(score(), "0");
    EXPECT_EQ(best(), "0");
    EXPECT_FALSE(badge());
    EXPECT_EQ(record().best_ball_date, "2024-3-1");

    // 1 beats the day's fresh 0, so the smallest possible count already raises the best and shows
    // the badge.
    setHits(1);
    PopBallResult::update();
    EXPECT_EQ(score(), "1");
    EXPECT_EQ(best(), "1");
    EXPECT_TRUE(badge());
    EXPECT_EQ(record().best_ball_key, ShadowGuard::shadow(1));
    // The new best is in the store, not only in memory.
    EXPECT_FALSE(data().hasPending());
}

TEST_F(PopBallResultTest, TheBadgeHidesOnATieAndShowsAgainOnTheNextHit) {
    record().best_ball = 3;
    record().best_ball_key = ShadowGuard::shadow(3);
    // With today's date the stored 3 survives the first refresh; an older date would reset it to 0
    // and the first hit would already show the badge.
    record().best_ball_date = PopBallResult::today();
    setHits(0);
    PopBallResult::create();
    struct Step {
        double hits;
        bool badge;
        const char* best;
    };
    // The badge needs a count strictly above the best saved so far: 3 against 3 hides it, 4
    // against 3 shows it and saves 4, and 5 then has to beat that 4.
    const Step steps[] = {{1, false, "3"}, {2, false, "3"}, {3, false, "3"}, {4, true, "4"}, {5, true, "5"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.hits);
        setHits(step.hits);
        PopBallResult::update();
        EXPECT_EQ(badge(), step.badge);
        EXPECT_EQ(best(), step.best);
    }
    // A game that ends below the day's best leaves it alone.
    setHits(2);
    PopBallResult::create();
    EXPECT_FALSE(badge());
    EXPECT_EQ(record().best_ball, 5);
}

TEST_F(PopBallResultTest, AGameRunningPastMidnightStartsTheNewDayAtZero) {
    auto& clock = *test().runtime().virtualClock();
    clock.setDeviceTime(milliseconds(1709337599000)); // 2024-03-01 23:59:59 UTC
    setHits(0);
    PopBallResult::create();
    setHits(8);
    PopBallResult::update();
    EXPECT_EQ(best(), "8");

    clock.setDeviceTime(milliseconds(1709337601000)); // 2024-03-02 00:00:01
    // The count is still 8 from before midnight, so this one refresh has to notice the new date
    // and also rate the running count.
    PopBallResult::update();
    EXPECT_EQ(record().best_ball_date, "2024-3-2");
    EXPECT_EQ(best(), "8");
    EXPECT_EQ(record().best_ball, 8);
    // The badge proves the reset to 0: measured against yesterday's 8, the count of 8 would be a
    // tie and the badge would be hidden.
    EXPECT_TRUE(badge());

    // The refresh above started the day at 0 and set it again from the running count; the
    // next game's first refresh on the same day keeps it.
    setHits(0);
    PopBallResult::create();
    EXPECT_EQ(best(), "8");
    EXPECT_FALSE(badge());
}

TEST_F(PopBallResultTest, ACountWithABadShadowShowsZeroAndSetsNoBest) {
    record().best_ball_date = PopBallResult::today();
    data().ball_count = 12;
    // The shadow belongs to 11 while the count is 12, so the pair does not match.
    data().ball_count_key = ShadowGuard::shadow(11);
    PopBallResult::create();
    EXPECT_EQ(score(), "0");
    EXPECT_EQ(best(), "0");
    EXPECT_FALSE(badge());
}

TEST_F(PopBallResultTest, ABestWithABadShadowIsShownButNeverRaised) {
    record().best_ball = 2;
    // The shadow belongs to 40, not 2. The count of 30 set below is sound and higher than 2, so
    // only the mismatch keeps the best from rising.
    record().best_ball_key = ShadowGuard::shadow(40);
    record().best_ball_date = PopBallResult::today();
    setHits(0);
    PopBallResult::create();
    setHits(30);
    PopBallResult::update();
    EXPECT_EQ(best(), "2");
    EXPECT_EQ(record().best_ball, 2);
    EXPECT_EQ(score(), "30");
}

TEST_F(PopBallResultTest, AMissingShadowIsTakenFromTheBest) {
    record().best_ball = 6;
    // An absent shadow is treated differently from a wrong one: it is filled in from the stored 6,
    // after which 7 can raise the best as usual.
    record().best_ball_key.reset();
    record().best_ball_date = PopBallResult::today();
    setHits(7);
    PopBallResult::create();
    EXPECT_EQ(best(), "7");
    EXPECT_TRUE(badge());
}

TEST_F(PopBallResultTest, DatesHaveNoLeadingZeros) {
    EXPECT_EQ(PopBallResult::dateText({.year = 2024, .month = 3, .day = 7}), "2024-3-7");
    EXPECT_EQ(PopBallResult::dateText({.year = 2024, .month = 12, .day = 25}), "2024-12-25");
}

TEST_F(PopBallResultTest, ThePanelLeavesASecondAfterTheGameUnlessTheNextGameShowsItFirst) {
    setHits(0);
    auto panel = PopBallResult::create();
    PopBallResult::gameover();
    // 990 ms is just short of the one-second delay, and the 20 ms that follow bring the total to
    // 1,010, just past it.
    advance(milliseconds(990));
    EXPECT_EQ(panel->parent(), &root());
    advance(milliseconds(20));
    EXPECT_EQ(panel->parent(), nullptr);

    // A new game within that second keeps its panel.
    PopBallResult::create();
    PopBallResult::gameover();
    advance(milliseconds(500));
    // create() hands back the same panel and calls off the pending removal. The checks end 1,500
    // ms after gameover(), well past the moment when the panel would have left.
    EXPECT_EQ(PopBallResult::create(), panel);
    advance(milliseconds(1'000));
    EXPECT_EQ(panel->parent(), &root());
}

TEST_F(PopBallResultTest, UpdateAndGameoverBeforeTheFirstPanelDoNothing) {
    PopBallResult::update();
    PopBallResult::gameover();
    // Runs past the one-second delay, so a removal started without a panel would have had its
    // chance to fire.
    advance(milliseconds(1'100));
    EXPECT_FALSE(PopBallResult::instance());
    EXPECT_EQ(root().numChildren(), 0);
}

} // namespace
} // namespace game::testing
