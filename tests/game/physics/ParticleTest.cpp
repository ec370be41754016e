/*
 * Works single steps of the particle motion by hand. Gravity is added to the velocity first,
 * resistance then scales it, and the position moves by the result. The last test carries such a
 * step over to a sprite.
 */
#include "game/physics/DisplayElement.h"
#include "runtime/Sprite.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(Particle, FallsByGravityAndSlowsByResistance) {
    Particle p;
    p.velocity = {10, 0};
    p.spin = 3;
    p.step();
    const double k = 1 - Particle::RESISTANCE;
    EXPECT_DOUBLE_EQ(p.position.x, 10 * k);
    EXPECT_DOUBLE_EQ(p.position.y, Particle::GRAVITY * k);
    // previous keeps the place held before the step.
    EXPECT_EQ(p.previous, rt::Point(0, 0));
    EXPECT_EQ(p.rotation, 3);
}

TEST(Particle, SwitchesAndTheFloor) {
    Particle still;
    still.useGravity = false;
    still.useResistance = false;
    still.velocity = {2, 0};
    still.step();
    EXPECT_EQ(still.position, rt::Point(2, 0));

    Particle ball;
    ball.useResistance = false;
    ball.useBounce = true;
    ball.floorY = 10;
    ball.position = {0, 8};
    ball.velocity = {0, 4}; // 5 with gravity: would end at 13, 3 below the floor
    ball.step();
    // The 3 units below the floor are turned back above it, scaled by bounce; the speed of 5 is
    // reversed and scaled likewise.
    EXPECT_DOUBLE_EQ(ball.position.y, 10 - 3 * ball.bounce);
    EXPECT_DOUBLE_EQ(ball.velocity.y, -5 * ball.bounce);
}

TEST(DisplayElement, CarriesItsObjectUntilTheObjectIsGone) {
    auto view = std::make_shared<rt::Sprite>();
    view->setX(5);
    view->setY(7);
    DisplayElement e(view);
    e.useGravity = false;
    e.useResistance = false;
    e.velocity = {1, 2};
    e.spin = 10;
    ASSERT_TRUE(e.update());
    EXPECT_EQ(view->x(), 6);
    EXPECT_EQ(view->y(), 9);
    EXPECT_EQ(view->rotation(), 10);
    // This was the last owner. The element does not keep its sprite alive, and update() returns
    // false once it has gone.
    view.reset();
    EXPECT_FALSE(e.update());
}

} // namespace
} // namespace game
