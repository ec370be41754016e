#include "game/utils/ArrayFunc.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

namespace game {
namespace {

TEST(ArrayFuncTest, ShuffleIsAPermutationAndLeavesTheInputAlone) {
    rt::Random random(7);
    std::vector<int> a(20);
    std::iota(a.begin(), a.end(), 0);
    const auto original = a;
    bool moved = false;
    for (int round = 0; round < 5; ++round) {
        auto s = ArrayFunc::shuffle(a, random);
        EXPECT_EQ(a, original);
        moved = moved || s != a;
        std::sort(s.begin(), s.end());
        EXPECT_EQ(s, original);
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(ArrayFunc::shuffle(std::vector<int>{}, random).empty());
}

// Each step takes floor(draw × count left) out of what is left: the same seed gives the same
// order as that rule followed by hand.
TEST(ArrayFuncTest, ShuffleFollowsTheDrawsInOrder) {
    const std::vector<char> a = {'a', 'b', 'c', 'd', 'e'};
    rt::Random byHand(42);
    std::vector<char> left = a;
    std::vector<char> expected;
    while (!left.empty()) {
        const auto i = static_cast<std::size_t>(byHand.next() * static_cast<double>(left.size()));
        expected.push_back(left[i]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
    }
    rt::Random random(42);
    EXPECT_EQ(ArrayFunc::shuffle(a, random), expected);
}

} // namespace
} // namespace game
