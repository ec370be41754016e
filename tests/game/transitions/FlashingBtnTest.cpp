/*
 * Checks the handle for a highlighted control. The handle knows a target, whose first filter it
 * takes off on removal, and a pressable object, which is the target itself unless another is
 * given. Removal also lets go of both objects and sends COMPLETE once, even when there is no
 * filter or the target is already gone. Listeners may drop the handle or make the next one inside
 * that event. The default flashing matrix is checked by its values and on a pixel.
 */
#include "game/transitions/FlashingBtn.h"

#include "runtime/Sprite.h"

#include <gtest/gtest.h>
#include <memory>

namespace game {
namespace {

// An identity matrix that only adds to red; the different amounts let a test tell which filter was
// left.
rt::ColorMatrixFilter tint(double red) {
    return rt::ColorMatrixFilter({1, 0, 0, 0, red, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
}

TEST(FlashingBtn, RemoveTakesTheFirstFilterAndCompletesOnce) {
    auto target = std::make_shared<rt::Sprite>();
    target->setFilters({tint(10), tint(20)});
    auto pressable = std::make_shared<rt::Sprite>();
    auto handle = std::make_shared<FlashingBtn>(target, pressable);
    EXPECT_EQ(handle->target(), target);
    EXPECT_EQ(handle->btn(), pressable);
    EXPECT_EQ(target->filters().size(), 2u) << "making a handle shows nothing";

    int completes = 0;
    handle->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { ++completes; });
    handle->remove();
    ASSERT_EQ(target->filters().size(), 1u);
    EXPECT_EQ(target->filters()[0], tint(20));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(handle->target(), nullptr);
    EXPECT_EQ(handle->btn(), nullptr);

    handle->remove();
    EXPECT_EQ(target->filters().size(), 1u) << "a second remove takes nothing more";
    EXPECT_EQ(completes, 1);
}

TEST(FlashingBtn, WithoutFiltersOrTargetItOnlyCompletes) {
    auto bare = std::make_shared<rt::Sprite>();
    auto handle = std::make_shared<FlashingBtn>(bare);
    EXPECT_EQ(handle->btn(), bare) << "the pressable object defaults to the target";
    int completes = 0;
    handle->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { ++completes; });
    handle->remove();
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(bare->filters().empty());

    // The handle does not keep its control alive, and still completes after it is gone.
    auto gone = std::make_shared<rt::Sprite>();
    auto orphan = std::make_shared<FlashingBtn>(gone);
    // This was the last owner, so the sprite is destroyed here unless the handle holds on to it.
    gone.reset();
    int orphanCompletes = 0;
    orphan->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { ++orphanCompletes; });
    orphan->remove();
    EXPECT_EQ(orphanCompletes, 1);
}

TEST(FlashingBtn, ACompleteListenerMayDropTheHandleAndChainTheNextOne) {
    // The customisation window's chain: when the first highlight completes, the next control
    // gets one; the first handle is dropped inside its own COMPLETE.
    auto first = std::make_shared<rt::Sprite>();
    auto second = std::make_shared<rt::Sprite>();
    auto handle = std::make_shared<FlashingBtn>(first);
    std::shared_ptr<FlashingBtn> next;
    handle->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) {
        // Drops the only owning pointer while remove() is still running, so the handle must keep
        // itself alive until the event has been sent.
        handle.reset();
        next = std::make_shared<FlashingBtn>(second);
    });
    // A raw pointer, so that it does not keep the handle alive and spoil the case. It must not be
    // used after remove() returns.
    auto keep = handle.get();
    keep->remove();
    EXPECT_EQ(handle, nullptr);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->target(), second);
}

TEST(FlashingBtn, FlashingMatrixRaisesColourAndBarelyAlpha) {
    const auto defaults = FlashingBtn::FLASHING_MATRIX();
    // Four rows of five, for red, green, blue and alpha; the fifth value in a row is the amount
    // added.
    const rt::ColorMatrixFilter::Values want = {1, 0, 0, 0, 100, 0, 1, 0, 0, 100,
                                                0, 0, 1, 0, 100, 0, 0, 0, 1, 0.001};
    EXPECT_EQ(defaults.matrix(), want);
    // With 25 added, 10 becomes 35 and 200 becomes 225, while 250 would reach 275 and is held at
    // 255. The 0.001 on alpha is too small to change 90.
    const auto pixel = FlashingBtn::FLASHING_MATRIX(25).apply({10, 200, 250, 90});
    EXPECT_EQ(pixel[0], 35);
    EXPECT_EQ(pixel[1], 225);
    EXPECT_EQ(pixel[2], 255);
    EXPECT_EQ(pixel[3], 90);
}

} // namespace
} // namespace game
