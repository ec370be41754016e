/*
 * Checks the two washing effects: a clip that plays its start sequence to the end, and water drops
 * that are drawn from a shared pool. A drop is created, placed on a sprite and started; when its
 * flight ends, or when it leaves the stage earlier, it goes back to the pool. The pool outlives a
 * single drop, so some tests empty it first.
 */
#include "game/gpu/WashingGpu.h"
#include "game/gpu/WaterGpu.h"
#include "runtime/gpu/GpuSprite.h"
#include "tests/game/gpu/GpuFieldFixture.h"

namespace {

using game::WashingGpu;
using game::WaterGpu;

class WashingTest : public game::testing::GpuFieldFixture {
protected:
    void SetUp() override {
        GpuFieldFixture::SetUp();
        area = std::make_shared<rt::gpu::GpuSprite>();
        root->addChild(area);
    }
    std::shared_ptr<rt::gpu::GpuSprite> area;
};

TEST_F(WashingTest, TheWashingPlaysItsStartSequenceToItsEnd) {
    auto washing = std::make_shared<WashingGpu>();
    EXPECT_EQ(washing->currentSequence(), WashingGpu::SEQUENCE);
    int ends = 0;
    washing->addEventListener(rt::gpu::GpuClip::SEQUENCE_END, [&](rt::Event&) { ++ends; });
    area->addChild(washing);
    const auto* start = washing->symbol()->sequence(WashingGpu::SEQUENCE);
    ASSERT_TRUE(start);
    // Going from frame `from` to frame `to` takes to - from steps. One step fewer must bring no
    // end event, and the last step exactly one.
    frames(static_cast<std::uint64_t>(start->to - start->from - 1));
    EXPECT_EQ(ends, 0);
    frames(1);
    EXPECT_EQ(ends, 1);
}

TEST_F(WashingTest, ADropFliesDownAndAsideThenGoesBackToThePool) {
    auto drop = WaterGpu::create();
    area->addChild(drop);
    drop->start(200, 100);
    // The start point is scattered by up to 10 on both axes, and the same offsets stretch the
    // flight. With jx 4 the drop starts at 204 and ends at 204 - 50 + 12 = 166; with jy 4 it
    // starts at 104 and falls towards 216.
    const double jx = drop->x() - 200;
    const double jy = drop->y() - 100;
    EXPECT_GE(jx, -10);
    EXPECT_LT(jx, 10);
    EXPECT_GE(jy, -10);
    EXPECT_LT(jy, 10);
    const std::size_t idle = WaterGpu::idleCount();
    advance(std::chrono::milliseconds(320));
    EXPECT_DOUBLE_EQ(drop->x(), 200 + jx - 50 + 3 * jx);
    // The fall ends with the flight aside: its last step may be cut off with the drop.
    EXPECT_GT(drop->y(), 100 + jy + (100 + 3 * jy) * 0.85);
    EXPECT_LE(drop->y(), 100 + jy + 100 + 3 * jy);
    EXPECT_EQ(drop->parent(), nullptr);
    EXPECT_EQ(WaterGpu::idleCount(), idle + 1);
}

TEST_F(WashingTest, ADropTakenOffMidFlightIsReusedAtOnce) {
    // Empty the pool first, so the next drop handed out is the one returned.
    std::vector<std::shared_ptr<WaterGpu>> taken;
    while (WaterGpu::idleCount() > 0)
        taken.push_back(WaterGpu::create());
    auto drop = WaterGpu::create();
    area->addChild(drop);
    drop->start(200, 100);
    advance(std::chrono::milliseconds(100));
    // Taking the drop off is enough to end its flight and hand it back; the 400 ms after it show
    // that x no longer changes.
    drop->removeFromParent();
    EXPECT_FALSE(drop->isFlying());
    const double x = drop->x();
    advance(std::chrono::milliseconds(400));
    EXPECT_DOUBLE_EQ(drop->x(), x) << "its flight stopped";
    EXPECT_EQ(WaterGpu::create(), drop);
}

TEST_F(WashingTest, ADropOnAFieldThatGoesLeavesItForThePool) {
    std::vector<std::shared_ptr<WaterGpu>> taken;
    while (WaterGpu::idleCount() > 0)
        taken.push_back(WaterGpu::create());
    auto drop = WaterGpu::create();
    area->addChild(drop);
    drop->start(200, 100);
    // Removing the area also takes the drop out of it, so the pooled drop keeps no parent and can
    // be placed on another sprite.
    root->removeChild(area.get());
    EXPECT_EQ(drop->parent(), nullptr);
    auto again = WaterGpu::create();
    EXPECT_EQ(again, drop);
    auto other = std::make_shared<rt::gpu::GpuSprite>();
    root->addChild(other);
    other->addChild(again);
    EXPECT_EQ(WaterGpu::idleCount(), 0u) << "placing it does not hand it back";
}

} // namespace
