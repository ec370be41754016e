/*
 * Checks that GaugeSegments splits a price into ten widths, each RATIO times the one before, and
 * reads an amount as full segments plus the filled share of the next.
 */
#include "game/ui/GaugeSegments.h"

#include <gtest/gtest.h>
#include <numeric>

namespace game {
namespace {

TEST(GaugeSegmentsTest, TenGrowingSegmentsSpanThePrice) {
    const auto& w = GaugeSegments::widths();
    // The start value must be 0.0; an int 0 would cut the partial sums to whole numbers.
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0), 1.0, 1e-12);
    const double bounds[] = {0.04925, 0.10589, 0.17103, 0.24593, 0.33208,
                             0.43114, 0.54506, 0.67607, 0.82674, 1.0};
    double sum = 0;
    for (std::size_t k = 0; k < w.size(); ++k) {
        sum += w[k];
        EXPECT_NEAR(sum, bounds[k], 5e-6) << k;
        if (k > 0) {
            EXPECT_NEAR(w[k] / w[k - 1], GaugeSegments::RATIO, 1e-12) << k;
        }
    }
}

TEST(GaugeSegmentsTest, ReadsAnAmountAsFullSegmentsAndTheFillOfTheNext) {
    struct Case {
        double have;
        double price;
        int count;
        double fill;
    };
    // For 50 of 100, six segments reach 0.43114 and the next ends at 0.54506, so its fill is
    // 0.06886 / 0.11392 = 0.6045. With a price of 0, an amount of 1 counts as full and 0 as empty.
    const Case cases[] = {
        {0, 100, 0, 0},      {4, 100, 0, 0.8122}, {50, 100, 6, 0.6045}, {99.9, 100, 9, 0.9942},
        {100, 100, 10, 1},   {250, 100, 10, 1},   {-3, 100, 0, 0},      {4.925, 100, 0, 0.99996},
        {5, 100, 1, 0.0132}, {0, 0, 0, 0},        {1, 0, 10, 1},
    };
    for (const auto& c : cases) {
        const auto r = GaugeSegments::read(c.have, c.price);
        EXPECT_EQ(r.count, c.count) << c.have << " of " << c.price;
        EXPECT_NEAR(r.fill, c.fill, 1e-3) << c.have << " of " << c.price;
    }
}

} // namespace
} // namespace game
