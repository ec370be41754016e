/*
 * Checks two decisions behind the milestone prompts by calling them directly, with no game
 * running: which table row is due for an amount of gold, and whether enough time has passed since
 * a stored moment. Each test walks a list of cases and prints the failing inputs.
 */
#include "game/framework/MilestonePrompts.h"

#include "game/MarkFlag.h"

#include <gtest/gtest.h>
#include <set>

namespace game {
namespace {

TEST(MilestonePromptsTest, TheFirstOpenRowInTableOrderWhoseNeedIsMet) {
    struct Case {
        double gold;
        std::set<int> done;
        std::optional<std::size_t> row;
    };
    const Case cases[] = {
        {9, {}, std::nullopt},
        {10, {}, 0},
        {150, {}, 0},
        {150, {MarkFlag::ASK_10}, 1},
        {150, {MarkFlag::ASK_10, MarkFlag::ASK_100}, std::nullopt},
        // Ten million at the first check still begins with the first row.
        {1e7, {}, 0},
        {1e7,
         {MarkFlag::ASK_10, MarkFlag::ASK_100, MarkFlag::ASK_1000, MarkFlag::ASK_10000, MarkFlag::ASK_100000,
          MarkFlag::ASK_1000000},
         6},
        {1e6,
         {MarkFlag::ASK_10, MarkFlag::ASK_100, MarkFlag::ASK_1000, MarkFlag::ASK_10000, MarkFlag::ASK_100000,
          MarkFlag::ASK_1000000},
         std::nullopt},
    };
    for (const auto& c : cases) {
        // The callback answers whether a mark is still open, so the set stands in for the saved
        // marks. With 150 gold row 0 wins while ASK_10 is open; once it is done, row 1 is next.
        const auto row =
            MilestonePrompts::candidate(c.gold, [&](int mark) { return !c.done.contains(mark); });
        EXPECT_EQ(row, c.row) << c.gold << " with " << c.done.size() << " done";
    }
    EXPECT_EQ(MilestonePrompts::rows()[6].reward, MilestonePrompts::Reward::OneKey);
    EXPECT_STREQ(MilestonePrompts::rows()[5].textKey, "PopAsk-msg7");
}

TEST(MilestonePromptsTest, SpacingOfTenSecondsOnTheServerClock) {
    struct Case {
        double stored;
        double now;
        bool passes;
        std::optional<double> store;
    };
    const double hour = 3600000;
    // The gap must exceed 10000 ms: 1000 to 11000 is refused, 11001 passes and is stored. A stored
    // 0 passes at once.
    const Case cases[] = {
        {0, 5000, true, 5000},
        {1000, 11000, false, std::nullopt},
        {1000, 11001, true, 11001},
        {20000, 15000, false, std::nullopt},
        // A stored time an hour ahead: the wait starts again from now, passing 1 ms later.
        {50000 + hour, 50000, false, 40000},
    };
    for (const auto& c : cases) {
        const auto s = MilestonePrompts::checkSpacing(c.stored, c.now);
        EXPECT_EQ(s.passes, c.passes) << c.stored << " at " << c.now;
        EXPECT_EQ(s.store, c.store) << c.stored << " at " << c.now;
    }
    // Carries on from the 40000 stored by the last case: 50001 is 10001 ms later.
    EXPECT_TRUE(MilestonePrompts::checkSpacing(40000, 50001).passes);
}

} // namespace
} // namespace game
