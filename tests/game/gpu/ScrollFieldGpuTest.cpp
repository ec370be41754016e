/*
 * Checks a camera that scrolls an area sideways so that a target stays inside a dead zone. fix
 * names the target and may give the zone; after that, each GPU frame, or a direct call of step,
 * moves the area a quarter of the distance still missing. The ground's edges limit the movement,
 * and a target that is off the ground is first put back onto it.
 */
#include "game/gpu/ScrollFieldGpu.h"

#include "runtime/gpu/GpuQuad.h"
#include "runtime/gpu/GpuSprite.h"
#include "tests/game/gpu/GpuFieldFixture.h"

namespace {

using game::ScrollFieldGpu;
using rt::gpu::GpuQuad;
using rt::gpu::GpuSprite;

/// A field of plain quads on the GPU root: a scrolling area holding a ground ("map") and a
/// target, both 10 high, placed by their left edges and widths in screen units.
class ScrollFieldGpuTest : public game::testing::GpuFieldFixture {
protected:
    void build(double mapX, double mapWidth, double targetX, double targetWidth) {
        holder = std::make_shared<GpuSprite>();
        area = std::make_shared<GpuSprite>();
        auto map = std::make_shared<GpuQuad>(mapWidth, 10);
        map->setName("map");
        map->setX(mapX);
        target = std::make_shared<GpuQuad>(targetWidth, 10);
        target->setX(targetX);
        area->addChild(map);
        area->addChild(target);
        holder->addChild(area);
        root->addChild(holder);
    }
    std::shared_ptr<GpuSprite> holder;
    std::shared_ptr<GpuSprite> area;
    std::shared_ptr<GpuQuad> target;
};

// In the first case the target's right edge is at 540, 50 past 490, which gives -12.5. With ground
// 650 wide only 10 can be scrolled, so the same step ends at -10. A target at 600 and 100 wide
// reaches 700; it is set to 550 so that its end meets 650.
TEST_F(ScrollFieldGpuTest, OneFrameOfTheCamera) {
    // Dead zone 150 .. 490; the screen is 640 wide; a quarter of the way per frame.
    const struct {
        const char* what;
        double mapX, mapWidth, targetX, targetWidth;
        double areaX, targetMovedTo;
    } cases[] = {
        {"beyond the right edge, ground sticking out", 0, 1000, 500, 40, -12.5, 500},
        {"the step stops where the ground meets the screen edge", 0, 650, 500, 40, -10, 500},
        {"ground already at the screen edge", 0, 640, 500, 40, 0, 500},
        {"before the left edge, ground sticking out", -200, 800, 100, 40, 12.5, 100},
        {"the step stops where the ground meets x 0", -5, 800, 100, 40, 5, 100},
        {"ground narrower than the screen never moves", 100, 400, 100, 40, 0, 100},
        {"inside the dead zone", -200, 1200, 300, 40, 0, 300},
        {"off the ground's right end: pulled back onto it", 0, 650, 600, 100, -10, 550},
        {"off the ground's left end: pulled back onto it", 20, 700, 0, 40, 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        build(c.mapX, c.mapWidth, c.targetX, c.targetWidth);
        // A new camera and a direct step keep every case to one movement, with no frame run in
        // between.
        ScrollFieldGpu camera(area);
        camera.fix(target);
        camera.step();
        EXPECT_DOUBLE_EQ(area->x(), c.areaX);
        EXPECT_DOUBLE_EQ(target->x(), c.targetMovedTo);
        root->removeChild(holder.get());
    }
}

TEST_F(ScrollFieldGpuTest, TheCameraEasesOnEveryGpuFrameUntilItIsGone) {
    build(0, 2000, 790, 40);
    auto camera = std::make_unique<ScrollFieldGpu>(area);
    camera->fix(target);
    frames(1);
    EXPECT_DOUBLE_EQ(area->x(), -85); // (490 - 830) / 4
    frames(1);
    EXPECT_DOUBLE_EQ(area->x(), -85 - 63.75); // the rest, 255, a quarter again
    // The target's right edge is still at 681.25 on the screen, well past 490, so a camera that
    // was still at work would move the area in these three frames.
    camera.reset();
    frames(3);
    EXPECT_DOUBLE_EQ(area->x(), -148.75);
}

TEST_F(ScrollFieldGpuTest, TheDeadZoneMayBeGiven) {
    build(0, 2000, 300, 40);
    ScrollFieldGpu camera(area);
    // The right limit is now 100 + 200 = 300, and the target ends at 340. The default zone, 150 to
    // 490, would have left this target alone.
    camera.fix(target, rt::Rectangle{100, 0, 200, 960});
    camera.step();
    EXPECT_DOUBLE_EQ(area->x(), -10); // (300 - 340) / 4
    EXPECT_EQ(camera.rect(), (rt::Rectangle{100, 0, 200, 960}));
    EXPECT_EQ(ScrollFieldGpu::defaultDeadZone(), (rt::Rectangle{150, 75, 340, 810}));
}

} // namespace
