/*
 * Pins the fixed tables of the upgrade economy: type numbers and their names, the order lists, and
 * the price and value rows. The numbers and names are compared with literals written out here, so
 * a change in the tables has to be repeated in the test. The order lists and the table share one
 * position scheme, in which ball, sec and quality take turns and three positions make a tier.
 */
#include "game/upgrade/UpgradeManager.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace game {
namespace {

using UM = UpgradeManager;

// Tier 1 and tier 2 number their families in a different order (quality, ball, sec against ball,
// sec, quality), so a number cannot be worked out from family and tier by one formula.
TEST(UpgradeTypes, NumbersAndNames) {
    const struct {
        std::uint32_t type;
        std::uint32_t number;
        const char* name;
    } cases[] = {
        {UM::TYPE_QUALITY1, 0, "quality1"},
        {UM::TYPE_BALL1, 1, "ball1"},
        {UM::TYPE_SEC1, 2, "sec1"},
        {UM::TYPE_KEY, 3, "key"},
        {UM::TYPE_BALL2, 4, "ball2"},
        {UM::TYPE_SEC2, 5, "sec2"},
        {UM::TYPE_QUALITY2, 6, "quality2"},
        {UM::TYPE_BALL7, 19, "ball7"},
        {UM::TYPE_SEC10, 29, "sec10"},
        {UM::TYPE_QUALITY12, 36, "quality12"},
        {UM::TYPE_BALL15, 43, "ball15"},
        {UM::TYPE_SEC15, 44, "sec15"},
        {UM::TYPE_QUALITY15, 45, "quality15"},
        {UM::TYPE_SEC_RATE, 99, "sec_rate"},
        {UM::TYPE_SUPER_AGG, 100, "super_agg"},
        {UM::TYPE_SUPER_FACTORY, 101, "super_factory"},
        {UM::TYPE_SUPER_SALE, 102, "super_sale"},
        {UM::TYPE_SUPER_KEY, 103, "super_key"},
        {UM::TYPE_SUPER_BALL, 104, "super_ball"},
        {UM::TYPE_SUPER_SEC, 105, "super_sec"},
        {UM::TYPE_SUPER_PREMIUM, 106, "super_premium"},
    };
    for (const auto& c : cases) {
        // The constant and the name are checked against the literal number separately, so
        // renumbering a constant fails even if its name moves along with it.
        EXPECT_EQ(c.type, c.number) << c.name;
        EXPECT_EQ(UM::typeToString(c.number), c.name);
    }
    // These lie at the edges of the named ranges: 46 follows the last tier type, 98 comes before
    // 99, and 107 follows 106. Such numbers give an empty name.
    for (std::uint32_t nameless : {46u, 50u, 98u, 107u, std::numeric_limits<std::uint32_t>::max()})
        EXPECT_EQ(UM::typeToString(nameless), "") << nameless;
}

TEST(UpgradeTypes, OrderListsFollowFamilyAndTier) {
    // Position p gives family p % 3 and tier p / 3 + 1: p = 7 is family 1, tier 3, so "sec3".
    const char* families[] = {"ball", "sec", "quality"};
    for (std::size_t p = 0; p < UM::AR_TYPE.size(); ++p)
        EXPECT_EQ(UM::typeToString(UM::AR_TYPE[p]), families[p % 3] + std::to_string(p / 3 + 1)) << p;
    // Each family list is every third entry of the common list: tier index 2 of the sec list is
    // position 7.
    for (std::size_t tier = 0; tier < 15; ++tier) {
        EXPECT_EQ(UM::AR_TYPE_BALL[tier], UM::AR_TYPE[3 * tier]);
        EXPECT_EQ(UM::AR_TYPE_SEC[tier], UM::AR_TYPE[3 * tier + 1]);
        EXPECT_EQ(UM::AR_TYPE_QUALITY[tier], UM::AR_TYPE[3 * tier + 2]);
    }
    // 103 and 105 (super_key and super_sec) are named types but not part of this list.
    const std::array<std::uint32_t, 5> keyShop = {100, 101, 102, 104, 106};
    EXPECT_EQ(UM::AR_TYPE_SUPER, keyShop);

    // The caller gets its own copy, so changing it must leave the shared order list as it was.
    auto copy = UM::getArrayTutori();
    ASSERT_EQ(copy.size(), 45u);
    copy[0] = 99;
    EXPECT_EQ(UM::AR_TYPE[0], UM::TYPE_BALL1);
}

// A row is found by its position p in the order list, not by its type number. The first three
// rows, tier 1, hold -1 as their value.
TEST(UpgradeTypes, PriceAndValueTable) {
    // Rows pinned from the design table, spread over every family and the 32-bit edge.
    const struct {
        std::size_t p;
        double pay;
        double value;
    } rows[] = {
        {0, 1, -1},
        {1, 4, -1},
        {2, 10, -1},
        {3, 250, 10},
        {4, 1500, 32},
        {5, 20000, 200},
        {9, 18000000, 260000},
        {12, 4200000000, 30000000},
        {16, 5400000000000, 8000000000},
        {20, 7000000000000000, 22000000000000},
        {21, 4e16, 80000000000000},
        {25, 6e19, 3e16},
        {31, 3.3e24, 1.2e21},
        {37, 7.8e28, 3.7e24},
        {40, 3.5e31, 2.4e26},
        {42, 5.1e33, 3.9e27},
        {43, 6.2e34, 1.6e28},
        {44, 1.9e36, 6.5e28},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(UM::CONFIG[row.p].pay, row.pay) << "row " << row.p;
        EXPECT_EQ(UM::CONFIG[row.p].value, row.value) << "row " << row.p;
    }

    // The sums in row order, taken from the design table apart from the code: one wrong digit
    // in any of the 90 entries moves them.
    double pay = 0;
    // Double addition rounds at each step and the comparison is exact, so the rows have to be
    // added in table order to reach the same last digit.
    double value = 0;
    for (const auto& row : UM::CONFIG) {
        pay += row.pay;
        value += row.value;
    }
    EXPECT_EQ(pay, 1.967558466263948e+36);
    EXPECT_EQ(value, 8.618126152903792e+28);

    // Every price rises along the unlock order, and every tier-2-plus value within its family.
    for (std::size_t p = 1; p < UM::CONFIG.size(); ++p)
        EXPECT_LT(UM::CONFIG[p - 1].pay, UM::CONFIG[p].pay) << p;
    // Three positions back is the same family one tier lower. Starting at 6 compares tier 3 with
    // tier 2 and keeps the -1 values of tier 1 out.
    for (std::size_t p = 6; p < UM::CONFIG.size(); ++p)
        EXPECT_LT(UM::CONFIG[p - 3].value, UM::CONFIG[p].value) << p;
}

} // namespace
} // namespace game
