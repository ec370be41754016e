#include "game/ui/CpsSampler.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using std::chrono::milliseconds;

// Feeds one sample per second (just past the period) and returns the sampler.
struct Feed {
    CpsSampler sampler;
    milliseconds now{0};
    bool sample(double gold) {
        now += CpsSampler::PERIOD + milliseconds(1);
        return sampler.frame(now, gold);
    }
};

TEST(CpsSampler, TheFirstSampleSetsTheBaseAndLaterRisesAverage) {
    Feed f;
    EXPECT_FALSE(f.sample(10));
    EXPECT_EQ(f.sampler.cps(), 0);
    EXPECT_TRUE(f.sample(15));
    EXPECT_EQ(f.sampler.cps(), 5);
    EXPECT_TRUE(f.sample(30));
    EXPECT_EQ(f.sampler.cps(), 10);
}

TEST(CpsSampler, SamplesAtMostOnceAPeriodHowEverOftenCalled) {
    CpsSampler s;
    ASSERT_FALSE(s.frame(milliseconds(1001), 10));
    // Still within the period of the last sample: the rise is not seen yet.
    EXPECT_FALSE(s.frame(milliseconds(1500), 50));
    EXPECT_FALSE(s.frame(milliseconds(2001), 50));
    EXPECT_TRUE(s.frame(milliseconds(2002), 50));
    EXPECT_EQ(s.cps(), 40);
}

TEST(CpsSampler, SpendsAndAnEmptyPurseAddNoGainAndLowerTheBase) {
    struct Case {
        const char* what;
        double gold[4];
        double cps;
    };
    const Case cases[] = {
        {"a spend keeps the average, the next rise counts from the lower purse",
         {100, 110, 50, 53},
         (10 + 3) / 2.0},
        {"no change keeps the average", {100, 104, 104, 104}, 4},
        {"a rise from an empty purse is not a gain", {100, 0, 500, 505}, 5},
    };
    for (const auto& c : cases) {
        Feed f;
        for (double g : c.gold)
            f.sample(g);
        EXPECT_DOUBLE_EQ(f.sampler.cps(), c.cps) << c.what;
    }
}

TEST(CpsSampler, OnlyTheThirtyNewestGainsCount) {
    Feed f;
    double gold = 1;
    f.sample(gold);
    gold += 1000; // the oldest gain, pushed out by thirty later ones
    f.sample(gold);
    for (int i = 0; i < 29; ++i)
        f.sample(gold += 10);
    EXPECT_DOUBLE_EQ(f.sampler.cps(), (1000 + 29 * 10) / 30.0);
    f.sample(gold += 10);
    EXPECT_DOUBLE_EQ(f.sampler.cps(), 10);
}

} // namespace
} // namespace game
