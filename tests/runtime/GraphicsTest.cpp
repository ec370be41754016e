/*
 * Checks that recorded drawing commands give the right hit areas and bounds. A Graphics object
 * keeps its commands in a list, and hit tests and bounds are answered from filled regions and
 * strokes. Shapes and sprites then add their transforms, visibility and masks to the same
 * question. Exact hits and box hits are kept apart, as a point can lie in the box but outside the
 * drawing.
 */
#include "runtime/Graphics.h"

#include "runtime/Shape.h"
#include "runtime/Sprite.h"

#include <gtest/gtest.h>
#include <memory>

namespace rt {
namespace {

TEST(Graphics, HitTestFollowsFilledRegionsHolesAndStrokes) {
    Graphics g;
    // A ring: the inner rectangle in the same fill cuts a hole.
    g.beginFill(0x00FF00);
    g.drawRect(0, 0, 100, 100);
    g.drawRect(25, 25, 50, 50);
    g.endFill();
    // A transparent fill is invisible but still hit.
    g.beginFill(0, 0);
    g.drawCircle(300, 50, 40);
    g.endFill();
    // An unfilled path only counts where it is stroked.
    g.lineStyle(4, 0x000000);
    g.moveTo(0, 200);
    g.lineTo(100, 200);
    // Without arguments this turns the stroke off, so the path that follows has neither fill nor
    // line.
    g.lineStyle();
    g.moveTo(0, 300);
    g.lineTo(100, 300);
    g.lineTo(100, 400);

    struct Case {
        Point p;
        bool hit;
    };
    // The circle has radius 40, so (300, 85) at distance 35 is hit, while (340, 90) is about 57
    // away. The line at y = 200 is 4 thick and reaches 2 to either side: 201.5 is on it, 203 is
    // not.
    const Case cases[] = {
        {{10, 10}, true},
        {{50, 50}, false} /* hole */,
        {{300, 50}, true},
        {{300, 85}, true},
        {{340, 90}, false} /* outside the circle, inside its box */,
        {{50, 201.5}, true},
        {{50, 203}, false},
        {{50, 350}, false} /* unfilled, unstroked */,
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.hitTest(c.p), c.hit) << c.p.x << "," << c.p.y;

    const auto bounds = g.bounds();
    ASSERT_TRUE(bounds);
    EXPECT_DOUBLE_EQ(bounds->x, -2) << "the stroke's half width sticks out left";
    EXPECT_DOUBLE_EQ(bounds->y, 0);
    // The circle sets this edge: 300 + 40. The stroke ends near 102.
    EXPECT_DOUBLE_EQ(bounds->right(), 340);
    EXPECT_DOUBLE_EQ(bounds->bottom(), 202)
        << "the stroke widens by half its thickness; the bare path adds nothing";
}

TEST(Graphics, RoundedCornersAndPolygonsAndClear) {
    Graphics g;
    g.beginFill(0xFFFFFF);
    // Corners are 40 across, so their radius is 20. The point (1, 1) is about 27 from the corner's
    // centre at (20, 20) and falls outside.
    g.drawRoundRect(0, 0, 100, 60, 40);
    g.drawPolygon({{200, 0}, {260, 60}, {140, 60}});
    EXPECT_FALSE(g.hitTest({1, 1})) << "cut away by the corner";
    EXPECT_TRUE(g.hitTest({20, 1}));
    // At y = 40 the triangle spans 160 to 240; at y = 10 only 190 to 210, which leaves out 150.
    // The fill is still open here and counts all the same.
    EXPECT_TRUE(g.hitTest({200, 40}));
    EXPECT_FALSE(g.hitTest({150, 10}));
    EXPECT_EQ(g.commands().size(), 3u);
    EXPECT_TRUE(std::holds_alternative<Graphics::DrawRoundRect>(g.commands()[1]));
    // With no height given, the corner height takes the value of the width.
    EXPECT_DOUBLE_EQ(std::get<Graphics::DrawRoundRect>(g.commands()[1]).ellipseHeight, 40);

    g.clear();
    EXPECT_TRUE(g.empty());
    EXPECT_FALSE(g.bounds());
    EXPECT_FALSE(g.hitTest({20, 1}));
}

TEST(Graphics, ShapeFlagTestsDrawnPixelsWhileBoundsTestTheBox) {
    auto holder = std::make_shared<Sprite>();
    auto ring = std::make_shared<Shape>();
    ring->graphics().beginFill(0);
    ring->graphics().drawCircle(50, 50, 50);
    ring->setX(100);
    holder->addChild(ring);
    // `holder` has no parent, yet its own scale counts in global points: the circle's centre lands
    // at (2 * (100 + 50), 50) = (300, 50).
    holder->setScaleX(2);

    // (2 * (100 + 5), 5) is inside the box but outside the circle.
    EXPECT_TRUE(ring->hitTestPoint(210, 5, false));
    EXPECT_FALSE(ring->hitTestPoint(210, 5, true));
    EXPECT_TRUE(ring->hitTestPoint(300, 50, true));
    EXPECT_TRUE(holder->hitTestPoint(300, 50, true));

    ring->setVisible(false);
    EXPECT_FALSE(holder->hitTestPoint(300, 50, true)) << "invisible children draw nothing";
    EXPECT_TRUE(holder->hitTestPoint(300, 50, false)) << "but still have bounds";
}

TEST(Graphics, MaskClipsShapeHits) {
    auto holder = std::make_shared<Sprite>();
    auto content = std::make_shared<Shape>();
    content->graphics().beginFill(0);
    content->graphics().drawRect(0, 0, 100, 100);
    auto window = std::make_shared<Shape>();
    window->graphics().beginFill(0);
    window->graphics().drawRect(0, 0, 50, 50);
    holder->addChild(content);
    holder->addChild(window);
    content->setMask(window);
    EXPECT_TRUE(holder->hitTestPoint(10, 10, true));
    // The point lies in the content but outside the 50 x 50 mask, so the content may not be hit
    // there.
    EXPECT_FALSE(holder->hitTestPoint(80, 80, true));
}

} // namespace
} // namespace rt
