/*
 * Creates currency labels on the fixture's stage, runs virtual time through their rise and checks
 * place, text, removal and reuse. A label joins the root when it is created, rises for a time that
 * depends on its class, then leaves its parent and may be handed out again by a later create.
 * Labels taken off early go back the same way.
 */
#include "game/FXGold.h"

#include "game/FXGem.h"
#include "game/FXKey.h"
#include "runtime/TextField.h"
#include "tests/game/EffectStageFixture.h"

#include <functional>
#include <string>

namespace game::testing {
namespace {

using std::chrono::milliseconds;

class FXGoldTest : public EffectStageFixture {
protected:
    /// The pools live for the whole test program, so labels of earlier tests may wait before
    /// `wanted`: takes labels until `wanted` comes back (null when it does not).
    static std::shared_ptr<FXGold> takeUntil(const std::shared_ptr<FXGold>& wanted) {
        // No time passes in this loop, so the labels already taken keep rising and are not handed
        // out twice. The limit ends the search when `wanted` never comes.
        for (int i = 0; i < 500; ++i) {
            auto label = FXGold::create(10, 10);
            if (label == wanted)
                return label;
        }
        return nullptr;
    }
};

TEST_F(FXGoldTest, ALabelAtTheOriginRisesFromTheCentreAndLeavesAfterItsRise) {
    auto label = FXGold::create();
    EXPECT_EQ(label->parent(), &root());
    // The last child index puts the label in front of everything else on the root.
    EXPECT_EQ(root().getChildIndex(label.get()), root().numChildren() - 1);
    EXPECT_DOUBLE_EQ(label->x(), 320);
    EXPECT_DOUBLE_EQ(label->y(), 480);
    advance(milliseconds(500));
    // Half of the rise covers 25 of its 50 pixels: 480 - 25 = 455. The tolerance leaves room for
    // the frame steps.
    EXPECT_NEAR(label->y(), 455, 1.5);
    advance(milliseconds(520));
    EXPECT_EQ(label->parent(), nullptr);
    EXPECT_DOUBLE_EQ(label->x(), 320);
    EXPECT_DOUBLE_EQ(label->y(), 430);
    EXPECT_FALSE(label->isRising());
}

TEST_F(FXGoldTest, OneZeroCoordinateStaysZero) {
    auto label = FXGold::create(0, 200);
    // Centring needs both coordinates to be zero; a single zero is a real position at the edge.
    EXPECT_DOUBLE_EQ(label->x(), 0);
    EXPECT_DOUBLE_EQ(label->y(), 200);
}

TEST_F(FXGoldTest, EachCurrencyShowsItsOwnTextAndRiseTime) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<FXGold>()> create;
        double value;
        std::string text;
        milliseconds rise;
    };
    // Lemons are shortened or given two decimals, while gems and keys show the whole number: 1500
    // is "+1.50a" in one and "+1500" in the other.
    const Case cases[] = {
        {"lemons", [] { return FXGold::create(100, 100); }, 1500, "+1.50a", milliseconds(1'000)},
        {"lemons below 10", [] { return FXGold::create(100, 100); }, 0.40002, "+0.40", milliseconds(1'000)},
        {"gems", [] { return FXGem::create(100, 100); }, 1500, "+1500", milliseconds(2'000)},
        {"keys", [] { return FXKey::create(100, 100); }, 10, "+10", milliseconds(2'000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = c.create();
        label->setValue(c.value);
        EXPECT_DOUBLE_EQ(label->value(), c.value);
        ASSERT_TRUE(label->textField());
        EXPECT_EQ(label->textField()->text(), c.text);
        // Looks 50 ms before and 50 ms after the end, for lemons at 950 and 1,050 ms, so a wrong
        // rise time fails on one side.
        advance(c.rise - milliseconds(50));
        EXPECT_TRUE(label->isRising());
        advance(milliseconds(100));
        EXPECT_FALSE(label->isRising());
        EXPECT_EQ(label->parent(), nullptr);
    }
}

TEST_F(FXGoldTest, APooledLabelComesBackPlainAndEachClassKeepsItsOwnPool) {
    auto first = FXGold::create(10, 10);
    // Leaves text and scale behind on purpose, to show that reuse clears them.
    first->setValue(1234);
    first->setScaleX(2);
    first->setScaleY(2);
    advance(milliseconds(1'100));

    auto gem = FXGem::create(10, 10);
    // The gold label has just become free, so a shared pool could have handed it out here.
    EXPECT_NE(std::static_pointer_cast<FXGold>(gem), first);

    auto again = takeUntil(first);
    ASSERT_EQ(again, first);
    EXPECT_DOUBLE_EQ(again->scaleX(), 1);
    EXPECT_DOUBLE_EQ(again->scaleY(), 1);
    EXPECT_EQ(again->textField()->text(), "");
    EXPECT_TRUE(again->isRising());

    // Two at once: the pool gives a second label rather than the one still rising.
    auto other = FXGold::create(10, 10);
    EXPECT_NE(other, again);
}

TEST_F(FXGoldTest, ALabelTakenOffEarlyStopsAndGoesBackToItsPool) {
    auto label = FXGold::create(50, 300);
    advance(milliseconds(300));
    const double y = label->y();
    root().removeChild(label.get());
    EXPECT_FALSE(label->isRising());
    // This second would have completed the rise; the unchanged y shows that the movement ended
    // with the removal.
    advance(milliseconds(1'000));
    EXPECT_DOUBLE_EQ(label->y(), y);
    EXPECT_EQ(label->parent(), nullptr);
    EXPECT_EQ(takeUntil(label), label);
}

TEST_F(FXGoldTest, LabelsTakeNoPresses) {
    auto label = FXGold::create(320, 480);
    label->setValue(99);
    EXPECT_FALSE(label->mouseEnabled());
    EXPECT_FALSE(label->mouseChildren());
}

} // namespace
} // namespace game::testing
