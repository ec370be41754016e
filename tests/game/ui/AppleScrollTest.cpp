/*
 * Drives AppleScroll with simulated presses, moves and releases and checks where the content comes
 * to rest. A press on drawn pixels starts a drag, each frame then moves the content part of the
 * way to the finger, and a release lets it glide until it slows down or meets an end. The content
 * keeps its scroller alive, so a test may drop the returned pointer. The scroller starts when its
 * content is on the stage, and once the content leaves, it does not start again.
 */
#include "game/ui/AppleScroll.h"

#include "runtime/MouseEvent.h"
#include "runtime/Sprite.h"
#include "tests/game/EffectStageFixture.h"

#include <memory>

namespace game::testing {
namespace {

/// A window at the stage's origin holding a list of twelve 80-unit rows, 100 apart (the gaps
/// are not drawn), 1180 high, in a viewport from y 100 to 600.
class AppleScrollTest : public EffectStageFixture {
protected:
    static constexpr rt::Rectangle VIEWPORT{0, 100, 640, 500};
    static constexpr double LIST_HEIGHT = 1180;

    void SetUp() override {
        EffectStageFixture::SetUp();
        window_ = std::make_shared<rt::Sprite>();
        list_ = makeList(12);
        list_->setY(100);
        window_->addChild(list_);
        root().addChild(window_);
    }

    // The height is 100 * (rows - 1) + 80, so 12 rows give 1180, more than the viewport's 500, and
    // one row gives 80, which fits inside it.
    static std::shared_ptr<rt::Sprite> makeList(int rows) {
        auto list = std::make_shared<rt::Sprite>();
        list->graphics().beginFill(0x808080);
        for (int i = 0; i < rows; ++i)
            list->graphics().drawRect(0, i * 100, 600, 80);
        list->graphics().endFill();
        return list;
    }

    std::shared_ptr<AppleScroll> scroller() {
        auto ap = AppleScroll::create(list_, VIEWPORT);
        ap->direction = AppleScroll::VERTICAL;
        ap->strength = 100;
        frames(1); // the first frame rests the list's top 0.1 above the viewport's
        return ap;
    }

    /// A press, a move by (dx, dy), `hold` frames with the finger down, and the release.
    void drag(double x, double y, double dx, double dy, int hold) {
        stage().pointerDown(x, y);
        stage().pointerMove(x + dx, y + dy);
        // A hold of one frame releases the list while it is still catching up, so it glides on; a
        // long hold lets it stop first.
        frames(static_cast<std::uint64_t>(hold));
        stage().pointerUp(x + dx, y + dy);
    }

    // Bounds are measured in the window, which sits at the stage's origin, so they compare
    // directly with VIEWPORT.
    double top() const { return list_->getBounds(window_.get()).top(); }
    double bottom() const { return list_->getBounds(window_.get()).bottom(); }

    std::shared_ptr<rt::Sprite> window_;
    std::shared_ptr<rt::Sprite> list_;
};

TEST_F(AppleScrollTest, TheListFollowsTheFingerWithALagAndStopsWithIt) {
    auto ap = scroller();
    EXPECT_NEAR(top(), 99.9, 1e-9);
    stage().pointerDown(300, 340);
    EXPECT_TRUE(ap->isDragging());
    stage().pointerMove(300, 240);
    frames(1);
    EXPECT_NEAR(list_->y(), 99.9 - 50, 1e-9) << "half the gap to the finger in the first frame";
    frames(1);
    // After the first frame 50 of the 100 units are left, and half of those bring the second frame
    // to 75.
    EXPECT_NEAR(list_->y(), 99.9 - 75, 1e-9);
    frames(30);
    EXPECT_NEAR(list_->y(), 99.9 - 100, 0.2) << "a finger held still stops the list";
    const double held = list_->y();
    stage().pointerUp(300, 240);
    EXPECT_FALSE(ap->isDragging());
    frames(30);
    EXPECT_DOUBLE_EQ(list_->y(), held) << "no glide after a held finger";
}

TEST_F(AppleScrollTest, AReleaseGlidesAboutTwoThirdsOfTheLastStep) {
    scroller();
    stage().pointerDown(300, 340);
    stage().pointerMove(300, 240);
    frames(1);
    const double afterStep = list_->y();
    stage().pointerUp(300, 240);
    frames(40);
    // The one held frame moved 50 units, so the glide adds about 33.3 after the release and stops
    // short of where the finger was.
    EXPECT_NEAR(afterStep - list_->y(), 50 * 2.0 / 3.0, 0.2);
}

TEST_F(AppleScrollTest, TheEndsHoldTheListJustBeyondTheViewport) {
    struct Case {
        const char* name;
        double dy;
        bool atTop;
    };
    // Without the ends, the drag by -900 would take the bottom from 1279.9 to 379.9; it must stop
    // at 600.1 instead. The drag by 300 must leave the top at 99.9.
    const Case cases[] = {{"dragged down past its top", 300, true}, {"dragged up past its end", -900, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list_->setY(100);
        // Each case needs a new scroller, because the previous one ended when the window left the
        // stage.
        auto ap = scroller();
        // In small steps, as a finger moves, and on for a while after the release.
        for (int step = 1; step <= 10; ++step) {
            if (step == 1)
                stage().pointerDown(300, 340);
            stage().pointerMove(300, 340 + c.dy * step / 10);
            frames(2);
        }
        frames(20);
        stage().pointerUp(300, 340 + c.dy);
        frames(40);
        if (c.atTop)
            EXPECT_NEAR(top(), VIEWPORT.top() - 0.1, 1e-9);
        else
            EXPECT_NEAR(bottom(), VIEWPORT.bottom() + 0.1, 1e-9);
        EXPECT_DOUBLE_EQ(ap->acc.y, 0);
        root().removeChild(window_.get()); // ends this scroller
        root().addChild(window_);
    }
}

TEST_F(AppleScrollTest, OnlyDrawnPixelsStartADragAndOnlyTheChosenAxisMoves) {
    auto ap = scroller();
    // 85 units into the list lies the gap between the first two rows.
    stage().pointerDown(300, 99.9 + 85);
    EXPECT_FALSE(ap->isDragging());
    stage().pointerMove(300, 120);
    frames(10);
    stage().pointerUp(300, 120);
    EXPECT_NEAR(top(), 99.9, 1e-9);

    drag(300, 340, 200, 0, 20);
    EXPECT_DOUBLE_EQ(list_->x(), 0);
    EXPECT_DOUBLE_EQ(ap->acc.x, 0);

    ap->enable = false;
    stage().pointerDown(300, 340);
    EXPECT_FALSE(ap->isDragging()) << "a switched-off scroller ignores presses";
    stage().pointerMove(300, 240);
    frames(10);
    stage().pointerUp(300, 240);
    EXPECT_NEAR(top(), 99.9, 1e-9);
}

TEST_F(AppleScrollTest, CompleteComesOncePerSettlingAndChangeWhileMoving) {
    auto ap = scroller();
    int completes = 0;
    int changes = 0;
    // The listeners are added after scroller() has run its first frame, so the COMPLETE of that
    // first settling is not counted.
    ap->dispatcher->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { ++completes; });
    ap->dispatcher->addEventListener(rt::Event::CHANGE, [&](rt::Event&) { ++changes; });
    frames(10);
    EXPECT_EQ(completes, 0) << "the first frame already announced the settling";
    drag(300, 340, 0, -100, 1);
    frames(40);
    EXPECT_EQ(completes, 1);
    EXPECT_GT(changes, 3);
    frames(40);
    EXPECT_EQ(completes, 1);
}

TEST_F(AppleScrollTest, ASmallContentSpringsBackToTheViewportsCorner) {
    auto small = makeList(1);
    small->setX(40);
    small->setY(300);
    window_->addChild(small);
    // Created directly because scroller() would limit it to the vertical axis; here x has to go
    // from 40 to 0 and y from 300 to 100.
    auto ap = AppleScroll::create(small, VIEWPORT);
    frames(60);
    const auto b = small->getBounds(window_.get());
    EXPECT_NEAR(b.top(), VIEWPORT.top(), 0.2);
    EXPECT_GE(b.top(), VIEWPORT.top());
    EXPECT_NEAR(b.left(), VIEWPORT.left(), 0.2);
}

TEST_F(AppleScrollTest, StartsWhenTheContentReachesTheStageAndStopsForGoodWhenItLeaves) {
    // A list whose window is not on the stage yet waits for it.
    auto offWindow = std::make_shared<rt::Sprite>();
    auto list = makeList(12);
    list->setY(100);
    offWindow->addChild(list);
    // The returned pointer dies at the end of this statement, so the weak pointer tells whether
    // the content alone keeps the scroller.
    std::weak_ptr<AppleScroll> weak = AppleScroll::create(list, VIEWPORT);
    ASSERT_FALSE(weak.expired()) << "the waiting content keeps its scroller";
    EXPECT_FALSE(weak.lock()->isRunning());
    // Counted before the content reaches the stage, so the checks below see just the one listener
    // added and later removed, whatever else listens there.
    const auto releases = stage().listenerCount(rt::MouseEvent::MOUSE_UP);
    root().addChild(offWindow);
    ASSERT_FALSE(weak.expired());
    EXPECT_TRUE(weak.lock()->isRunning());
    EXPECT_EQ(stage().listenerCount(rt::MouseEvent::MOUSE_UP), releases + 1);

    offWindow->removeChild(list.get());
    EXPECT_TRUE(weak.expired()) << "a stopped scroller nobody holds is gone";
    EXPECT_EQ(stage().listenerCount(rt::MouseEvent::MOUSE_UP), releases);
    offWindow->addChild(list);
    EXPECT_FALSE(list->hasEventListener(rt::Event::ENTER_FRAME));

    // A scroller that a screen keeps is not used again after its content left.
    auto kept = scroller();
    window_->removeChild(list_.get());
    EXPECT_FALSE(kept->isRunning());
    window_->addChild(list_);
    list_->setY(300);
    frames(10);
    // A running scroller would have pulled the top back to 99.9.
    EXPECT_DOUBLE_EQ(list_->y(), 300);
}

} // namespace
} // namespace game::testing
