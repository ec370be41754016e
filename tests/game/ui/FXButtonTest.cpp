/*
 * Steps an FXButton on the stage through time and checks its two effects: a glow that swings
 * between 0 and GLOW through one filter, and sparkles that appear every half second, grow, shrink
 * and return to a pool. Removing the button from the stage stops both and hands back the sparkles
 * still showing.
 */
#include "game/ui/FXButton.h"

#include "game/transitions/FlashingBtn.h"
#include "runtime/Sprite.h"
#include "tests/game/EffectStageFixture.h"

#include <algorithm>
#include <memory>

namespace game::testing {
namespace {

using std::chrono::milliseconds;

class FXButtonTest : public EffectStageFixture {
protected:
    void SetUp() override {
        EffectStageFixture::SetUp();
        button_ = std::make_shared<FXButton>();
        button_->setX(300);
        root().addChild(button_);
    }
    std::shared_ptr<FXButton> button_;
};

TEST_F(FXButtonTest, GlowsBackAndForthThroughItsOwnSingleFilter) {
    double lowest = 100;
    double highest = -1;
    for (int frame = 0; frame < 45 * 2; ++frame) {
        frames(1);
        // The size is asserted first because the next line reads element 0; a glow that added a
        // filter per frame would fail here on the second frame.
        ASSERT_EQ(button_->filters().size(), 1u);
        EXPECT_EQ(button_->filters()[0], FlashingBtn::FLASHING_MATRIX(button_->value()));
        lowest = std::min(lowest, button_->value());
        highest = std::max(highest, button_->value());
    }
    EXPECT_DOUBLE_EQ(highest, FXButton::GLOW);
    EXPECT_NEAR(lowest, 0, 1e-9);
}

TEST_F(FXButtonTest, EverySparkleGrowsSpinsShrinksAndGoesBackToThePool) {
    ASSERT_TRUE(library().has(FXButton::SPARKLE));
    advance(milliseconds(499));
    EXPECT_TRUE(button_->sparkles().empty());
    advance(milliseconds(1));
    ASSERT_EQ(button_->sparkles().size(), 1u);
    // This copy of the pointer keeps the sparkle readable after the button has dropped it.
    const auto sparkle = button_->sparkles().front();
    EXPECT_EQ(button_->getChildIndex(sparkle.get()), button_->numChildren() - 1) << "on top of the art";
    EXPECT_GE(sparkle->x(), -80);
    EXPECT_LT(sparkle->x(), 80);
    EXPECT_GE(sparkle->y(), -30);
    EXPECT_LT(sparkle->y(), 30);
    EXPECT_DOUBLE_EQ(sparkle->scaleX(), 0.01);

    // This reaches 1020 ms: the first sparkle is 520 ms old and the second came at 1000 ms.
    advance(milliseconds(520));
    EXPECT_GT(sparkle->scaleX(), 0.9) << "grown, and now shrinking";
    EXPECT_EQ(button_->sparkles().size(), 2u) << "one more every half second";
    advance(milliseconds(520));
    EXPECT_EQ(sparkle->parent(), nullptr);
    const auto idle = FXButton::pool().deactiveList();
    EXPECT_NE(std::find(idle.begin(), idle.end(), sparkle), idle.end());
}

TEST_F(FXButtonTest, LeavingTheStageEndsEverythingAndHandsTheSparklesBack) {
    advance(milliseconds(1'200));
    // Copied, since the removal empties the button's own list.
    const auto onButton = button_->sparkles();
    ASSERT_FALSE(onButton.empty());
    root().removeChild(button_.get());
    EXPECT_FALSE(button_->isRunning());
    EXPECT_TRUE(button_->sparkles().empty());
    const auto idle = FXButton::pool().deactiveList();
    for (const auto& s : onButton) {
        EXPECT_EQ(s->parent(), nullptr);
        EXPECT_NE(std::find(idle.begin(), idle.end(), s), idle.end());
    }
    const double glow = button_->value();
    const int children = button_->numChildren();
    // If anything still ran, two seconds would bring about four more sparkles and a changing glow.
    advance(milliseconds(2'000));
    EXPECT_DOUBLE_EQ(button_->value(), glow);
    EXPECT_EQ(button_->numChildren(), children);
}

} // namespace
} // namespace game::testing
