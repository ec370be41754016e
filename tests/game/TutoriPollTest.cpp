/*
 * Checks the choice of tutorial hint with one table. A row takes a baseline set of facts, changes
 * the one or two that matter to it, and names the kind and the ball hint that choose() must
 * return. The stage 2 baseline is built from the stage 1 baseline, so a change to the first also
 * shifts the second. The facts are passed in as an argument, so no row depends on the row before
 * it.
 */
#include "game/TutoriPoll.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using Kind = TutoriPoll::Kind;
using Facts = TutoriPoll::Facts;

// A greeted player at stage 1 with prices 5, 20 and 999. Gold and the bought levels keep their
// defaults, on which the "no ball1 yet" row relies.
Facts stage1() {
    Facts f;
    f.stage = 1;
    f.greeted = true;
    f.paySec1 = 5;
    f.payQuality1 = 20;
    f.payKey = 999;
    return f;
}

// Everything of stage 1 is bought and a premium can is made, so a stage 2 row changes just the
// fact it is about.
Facts stage2() {
    Facts f = stage1();
    f.stage = 2;
    f.ball1 = f.sec1 = f.quality1 = 1;
    f.premiumMade = true;
    return f;
}

TEST(TutoriPoll, FollowsTheProgressInItsOrder) {
    struct Case {
        const char* what;
        Facts facts;
        Kind kind;
        std::optional<bool> ballHint;
    };
    // The facts come in by value, so a row alters its own copy of the baseline.
    auto with = [](Facts f, auto change) {
        change(f);
        return f;
    };
    // Gold is tried one below a price and exactly at it: 4 and 5 for sec1, 19 and 20 for quality1.
    // Reaching the price is enough to turn the hint from the ball to the shop.
    const Case cases[] = {
        {"the title ends the poll", with(stage1(), [](Facts& f) { f.onTitle = true; }), Kind::End, {}},
        {"stage 4 ends the poll", with(stage1(), [](Facts& f) { f.stage = 4; }), Kind::End, {}},
        {"stage 0 shows nothing", with(stage1(), [](Facts& f) { f.stage = 0; }), Kind::None, {}},
        {"stage 3 shows nothing", with(stage1(), [](Facts& f) { f.stage = 3; }), Kind::None, {}},
        {"stage 1 waits for the greeting",
         with(stage1(), [](Facts& f) { f.greeted = false; }),
         Kind::None,
         {}},
        {"no ball1 yet: the cover", stage1(), Kind::UpgradeFull, {}},
        {"sec1 out of reach: play ball", with(stage1(), [](Facts& f) { f.ball1 = 1, f.gold = 4; }),
         Kind::BallGuid, true},
        {"sec1 affordable: the shop", with(stage1(), [](Facts& f) { f.ball1 = 1, f.gold = 5; }),
         Kind::Upgrade, false},
        {"quality1 is the next target", with(stage1(), [](Facts& f) { f.ball1 = f.sec1 = 1, f.gold = 19; }),
         Kind::BallGuid, true},
        {"quality1 affordable", with(stage1(), [](Facts& f) { f.ball1 = f.sec1 = 1, f.gold = 20; }),
         Kind::Upgrade, false},
        {"every stage-1 type bought: nothing",
         with(stage1(), [](Facts& f) { f.ball1 = f.sec1 = f.quality1 = 1; }),
         Kind::None,
         {}},
        {"no premium can yet: the cycle",
         with(stage2(), [](Facts& f) { f.premiumMade = false; }),
         Kind::Cycle,
         {}},
        {"fever ready", with(stage2(), [](Facts& f) { f.feverReady = true; }), Kind::Fever, {}},
        {"below the key price, no doubling: the shop", stage2(), Kind::Upgrade, {}},
        {"below the key price after a doubling: the cycle",
         with(stage2(), [](Facts& f) { f.doublingClaimed = true; }),
         Kind::Cycle,
         {}},
        {"the key price reached: the escape",
         with(stage2(), [](Facts& f) { f.gold = 999; }),
         Kind::Tutori999,
         {}},
    };
    for (const auto& c : cases) {
        const auto choice = TutoriPoll::choose(c.facts);
        EXPECT_EQ(choice.kind, c.kind) << c.what;
        EXPECT_EQ(choice.ballHint, c.ballHint) << c.what;
    }
}

} // namespace
} // namespace game
