/*
 * Presses and releases buttons built from a small art library and checks how their scale moves
 * over time. SetUp() puts one holder with three buttons on the stage; the tests then send pointer
 * events at stage coordinates and move the clock with advance() or frames(). A press tweens a
 * button up to 1.1 times its placed scale, and a release drops it at once to 0.9 times and tweens
 * it back. The pointer positions in the tests depend on the places and shapes given in the art.
 */
#include "game/ui/TouchButton.h"

#include "runtime/MouseEvent.h"
#include "runtime/Sprite.h"
#include "tests/game/EffectStageFixture.h"

#include <memory>

namespace game::testing {
namespace {

using std::chrono::milliseconds;

// On the stage "half" covers x 295 to 345 and y 470 to 490, since its 100 by 40 shape is halved
// around (320, 480). "other" covers x 270 to 370 around y 100. "withHit" has its art at x 220 to
// 320 and its hit child at x 320 to 420, side by side, so a press can land on one without the
// other.
constexpr const char* ART = R"({"symbols": {
  "Test_hit_area": {"kind": "sprite", "shape": [["fill", "#00f"], ["rect", 0, -20, 100, 40]]},
  "Test_touch": {"class": "TouchButton", "shape": [["fill", "#f00"], ["rect", -50, -20, 100, 40]]},
  "Test_touch_hit": {"class": "TouchButton", "layers": [[
    {"shape": [["fill", "#0f0"], ["rect", -100, -20, 100, 40]], "name": "art"},
    {"sym": "Test_hit_area", "name": "hit"}]]},
  "Test_holder": {"kind": "sprite", "children": [
    {"sym": "Test_touch", "name": "half", "at": [320, 480], "scale": 0.5},
    {"sym": "Test_touch", "name": "other", "at": [320, 100]},
    {"sym": "Test_touch_hit", "name": "withHit", "at": [320, 800]}]}
}})";

class TouchButtonTest : public EffectStageFixture {
protected:
    void SetUp() override {
        EffectStageFixture::SetUp();
        // The art names its class by string, and the cast in button() relies on this factory
        // making a real TouchButton.
        library().registerClass("TouchButton", [] { return std::make_shared<TouchButton>(); });
        ASSERT_TRUE(library().loadText(ART, QUILLFEN_TEST_DATA, "touch button art"));
        holder_ = library().createDisplayObject("Test_holder");
        ASSERT_TRUE(holder_);
        root().addChild(holder_);
    }

    // Gives null when the name is missing or the child is not a TouchButton.
    std::shared_ptr<TouchButton> button(const char* name) {
        return std::dynamic_pointer_cast<TouchButton>(
            std::static_pointer_cast<rt::Sprite>(holder_)->getChildByName(name));
    }
    void expectScale(const TouchButton& b, double x, double y) {
        EXPECT_DOUBLE_EQ(b.scaleX(), x);
        EXPECT_DOUBLE_EQ(b.scaleY(), y);
    }

    // Held here so that the buttons outlive removeChild() and the same holder can be added again.
    std::shared_ptr<rt::DisplayObject> holder_;
};

TEST_F(TouchButtonTest, PressGrowsAndReleaseDropsAndGrowsBackFromThePlacedScale) {
    auto b = button("half");
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->baseScaleX(), 0.5) << "the baseline is the scale the art places it at";

    stage().pointerDown(320, 480);
    EXPECT_TRUE(b->isPressed());
    // The press does not jump: it starts at the placed 0.5 and needs time to reach 0.5 * 1.1 =
    // 0.55.
    expectScale(*b, 0.5, 0.5);
    advance(milliseconds(100));
    EXPECT_GT(b->scaleX(), 0.5);
    EXPECT_LT(b->scaleX(), 0.55);
    advance(milliseconds(150));
    expectScale(*b, 0.55, 0.55);

    // Released anywhere on the stage, not only over the button.
    stage().pointerUp(10, 10);
    EXPECT_FALSE(b->isPressed());
    // The release does jump, to 0.5 * 0.9 = 0.45, before growing back.
    expectScale(*b, 0.45, 0.45);
    advance(milliseconds(250));
    expectScale(*b, 0.5, 0.5);
}

TEST_F(TouchButtonTest, AnEarlyReleaseCutsThePressTweenOff) {
    auto b = button("half");
    stage().pointerDown(320, 480);
    // Short enough to leave the press tween unfinished.
    advance(milliseconds(90));
    const double midway = b->scaleX();
    EXPECT_GT(midway, 0.5);
    stage().pointerUp(320, 480);
    expectScale(*b, 0.45, 0.45);
    double highest = 0;
    // Looks at the scale after each frame, because a press tween still running could push it above
    // 0.5 for a moment and the end value alone would not show it.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        highest = std::max(highest, b->scaleX());
    }
    EXPECT_DOUBLE_EQ(highest, 0.5) << "the press tween must not resume after the release";
    expectScale(*b, 0.5, 0.5);
}

TEST_F(TouchButtonTest, OnlyThePressedButtonReactsAndOnlyToItsHitChild) {
    auto half = button("half");
    auto other = button("other");
    auto withHit = button("withHit");

    // A release with no press of its own changes nothing.
    stage().pointerDown(320, 100);
    EXPECT_TRUE(other->isPressed());
    stage().pointerUp(320, 100);
    advance(milliseconds(300));
    expectScale(*half, 0.5, 0.5);
    EXPECT_FALSE(half->isPressed());

    // The art beside the hit child takes the press, but the button does not grow.
    stage().pointerDown(250, 800);
    // x 250 is on the art but left of the hit child, which begins at 320.
    advance(milliseconds(250));
    expectScale(*withHit, 1, 1);
    stage().pointerUp(250, 800);
    advance(milliseconds(250));
    expectScale(*withHit, 1, 1);

    stage().pointerDown(370, 800);
    advance(milliseconds(250));
    expectScale(*withHit, 1.1, 1.1);
    stage().pointerUp(370, 800);
}

TEST_F(TouchButtonTest, TheBaselineIgnoresLaterScalesAndLeavingTheStageResetsAndUnwiresIt) {
    auto b = button("half");
    // Counted while the three buttons are on the stage, so the count after removal can be compared
    // with it.
    const auto stageListeners = stage().listenerCount(rt::MouseEvent::MOUSE_UP);
    b->setScaleX(2);
    b->setScaleY(2);
    stage().pointerDown(320, 480);
    advance(milliseconds(50));
    EXPECT_LT(b->scaleX(), 0.55) << "the press grows from the construction scale, not from 2";

    // Taken away mid-press (a pooled shop row leaving with its window): back at its own size.
    root().removeChild(holder_.get());
    EXPECT_FALSE(b->isPressed());
    expectScale(*b, 0.5, 0.5);
    // Longer than the tweens take, so one left running would show in the scale.
    advance(milliseconds(300));
    expectScale(*b, 0.5, 0.5);
    EXPECT_EQ(stage().listenerCount(rt::MouseEvent::MOUSE_UP), stageListeners - 3)
        << "each of the three buttons took its release listener off the stage";
    stage().pointerUp(320, 480);
    expectScale(*b, 0.5, 0.5);
}

TEST_F(TouchButtonTest, AButtonPutBackOnTheStageAnimatesAgain) {
    auto b = button("half");
    const auto stageListeners = stage().listenerCount(rt::MouseEvent::MOUSE_UP);
    // Several rounds, so that a listener left behind by a removal would add up.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        root().removeChild(holder_.get());
        root().addChild(holder_);
        EXPECT_EQ(stage().listenerCount(rt::MouseEvent::MOUSE_UP), stageListeners) << "wired once, not twice";
        stage().pointerDown(320, 480);
        advance(milliseconds(250));
        EXPECT_DOUBLE_EQ(b->scaleX(), 0.55);
        stage().pointerUp(320, 480);
        EXPECT_DOUBLE_EQ(b->scaleX(), 0.45);
        advance(milliseconds(250));
        expectScale(*b, 0.5, 0.5);
    }
}

TEST_F(TouchButtonTest, DisableStopsPressesAndAbleRestoresThemWithoutFilters) {
    auto b = button("other");
    int clicks = 0;
    b->addEventListener(rt::MouseEvent::CLICK, [&](rt::Event&) { ++clicks; });
    // Set before disable(), so that the empty list after able() shows a removal and not a list
    // that was empty all along.
    b->setFilters({rt::ColorMatrixFilter()});

    b->disable();
    EXPECT_FALSE(b->isTouch());
    stage().pointerDown(320, 100);
    stage().pointerUp(320, 100);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->isPressed());

    b->able();
    EXPECT_TRUE(b->isTouch());
    EXPECT_TRUE(b->filters().empty());
    stage().pointerDown(320, 100);
    EXPECT_TRUE(b->isPressed());
    stage().pointerUp(320, 100);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace game::testing
