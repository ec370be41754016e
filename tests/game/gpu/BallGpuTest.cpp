/*
 * Runs a ball between walls on the headless GPU layer, advancing frames and comparing position,
 * velocity and the number of wall events. Turning back is a matter of velocity alone: the ball is
 * not pushed back inside the line it crossed. Wall events come from a dispatcher shared by the
 * class, so listeners are added per test and removed at its end. Other tests cover gravity,
 * pausing, walls taken from a quad, the fever look and leaving the stage.
 */
#include "game/gpu/BallGpu.h"

#include "runtime/gpu/GpuImage.h"
#include "runtime/gpu/GpuQuad.h"
#include "runtime/gpu/Texture.h"
#include "tests/game/gpu/GpuFieldFixture.h"

namespace {

using game::BallGpu;

/// A ball in walls 0 .. 300 wide and 0 .. 400 high, on the GPU root; it turns 104 from a wall.
class BallGpuTest : public game::testing::GpuFieldFixture {
protected:
    void SetUp() override {
        GpuFieldFixture::SetUp();
        ball = BallGpu::create();
        ball->setWalls({0, 0, 300, 400});
        root->addChild(ball);
        BallGpu::dispatcher()->addEventListener(BallGpu::BOUND_RIGHT, [this](rt::Event&) { ++rights; });
        BallGpu::dispatcher()->addEventListener(BallGpu::BOUND_BOTTOM, [this](rt::Event&) { ++bottoms; });
    }
    void TearDown() override {
        // The dispatcher is static and the listeners capture this fixture, so any left behind
        // would count into a destroyed object.
        BallGpu::dispatcher()->removeAllEventListeners();
        ball.reset();
        GpuFieldFixture::TearDown();
    }
    void place(double x, double y, double dx, double dy) {
        ball->setX(x);
        ball->setY(y);
        ball->dx = dx;
        ball->dy = dy;
    }
    std::shared_ptr<BallGpu> ball;
    int rights = 0;
    int bottoms = 0;
};

TEST_F(BallGpuTest, WallsCeilingAndFloor) {
    // The turning lines lie 104 inside the walls: x 104 and 196, y 104 and 296. From 191 at speed
    // 5 the ball reaches 196, which is not yet past the line, then 201, where dx flips to -5 and
    // one event goes out.
    const struct {
        const char* what;
        double x, y, dx, dy;
        int frames;
        double endX, endY, endDx, endDy;
        int rights, bottoms;
    } cases[] = {
        {"no gravity: the velocity holds", 150, 200, 2, -1, 3, 156, 197, 2, -1, 0, 0},
        {"the right wall turns it and is announced", 191, 200, 5, 0, 2, 201, 200, -5, 0, 1, 0},
        {"moving away from the right wall it goes on", 250, 200, -3, 0, 1, 247, 200, -3, 0, 0, 0},
        {"the left wall turns it silently", 110, 200, -5, 0, 2, 100, 200, 5, 0, 0, 0},
        {"below the floor line every frame is announced, no bounce", 150, 300, 0, 0, 3, 150, 300, 0, 0, 0, 3},
        {"the ceiling turns it down", 150, 108, 0, -5, 1, 150, 103, 0, 5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rights = bottoms = 0;
        place(c.x, c.y, c.dx, c.dy);
        frames(c.frames);
        EXPECT_DOUBLE_EQ(ball->x(), c.endX);
        EXPECT_DOUBLE_EQ(ball->y(), c.endY);
        EXPECT_DOUBLE_EQ(ball->dx, c.endDx);
        EXPECT_DOUBLE_EQ(ball->dy, c.endDy);
        EXPECT_EQ(rights, c.rights);
        EXPECT_EQ(bottoms, c.bottoms);
    }
}

TEST_F(BallGpuTest, GravityComesAfterTheMoveAndPauseHoldsTheBall) {
    BallGpu::current().gravity = 0.25;
    place(150, 200, 0, -2);
    frames(2);
    EXPECT_DOUBLE_EQ(ball->y(), 196.25); // -2, then -1.75
    EXPECT_DOUBLE_EQ(ball->dy, -1.5);
    // Pause stops gravity as well as the move, so dy does not build up while the ball is held.
    ball->pause = true;
    frames(3);
    EXPECT_DOUBLE_EQ(ball->y(), 196.25);
    EXPECT_DOUBLE_EQ(ball->dy, -1.5);
}

TEST_F(BallGpuTest, TheWallsAreARectangleMeasuredWhereTheBallIsToGo) {
    auto holder = std::make_shared<rt::gpu::GpuSprite>();
    // The quad's left edge is at -100 + 10 = -90 on the stage but at 10 inside the holder, so the
    // same call gives different walls once the ball is a child of the holder.
    holder->setX(-100);
    auto rect = std::make_shared<rt::gpu::GpuQuad>(50, 60);
    rect->setX(10);
    holder->addChild(rect);
    root->addChild(holder);
    auto loose = BallGpu::create();
    loose->initRect(*rect);
    EXPECT_EQ(loose->walls(), (rt::Rectangle{-90, 0, 50, 60})) << "no parent: GPU stage coordinates";
    holder->addChild(loose);
    loose->initRect(*rect);
    EXPECT_EQ(loose->walls(), (rt::Rectangle{10, 0, 50, 60}));
}

TEST_F(BallGpuTest, TheFeverLookAndTheImagesLeavingWithTheBall) {
    ASSERT_TRUE(BallGpu::normalTexture());
    ASSERT_TRUE(BallGpu::feverTexture());
    auto normal = std::dynamic_pointer_cast<rt::gpu::GpuImage>(ball->getChildAt(0));
    auto fever = std::dynamic_pointer_cast<rt::gpu::GpuImage>(ball->getChildAt(1));
    ASSERT_TRUE(normal && fever);
    EXPECT_TRUE(normal->visible());
    EXPECT_FALSE(fever->visible());
    ball->setFever();
    EXPECT_FALSE(normal->visible());
    EXPECT_TRUE(fever->visible());
    ball->setFever(false);
    EXPECT_TRUE(normal->visible());

    place(150, 200, 2, 0);
    ball->removeFromParent(true);
    EXPECT_EQ(ball->numChildren(), 0);
    EXPECT_FALSE(BallGpu::normalTexture()->isDisposed()) << "the next ball uses the textures again";
    // Had the ball still been moving, two frames at dx 2 would have brought it to 154.
    root->addChild(ball);
    frames(2);
    EXPECT_DOUBLE_EQ(ball->x(), 150) << "a ball that left the stage moves no more";
}

} // namespace
