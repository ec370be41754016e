#include "runtime/render/PathFlattener.h"

#include "runtime/render/Stroker.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <numbers>

namespace {

using namespace rt::render;

/// Largest distance of a polyline's points from the ellipse with the given centre and radii,
/// measured along the radius (close enough for small errors).
double ellipseError(const Polyline& line, double cx, double cy, double rx, double ry) {
    double worst = 0;
    const auto& p = line.points;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Check both the vertices and the chord midpoints, where flattening errs most.
        const Vec2 a = p[i], b = p[(i + 1) % p.size()];
        for (const Vec2 q : {a, Vec2{(a.x + b.x) / 2, (a.y + b.y) / 2}}) {
            const double dx = (q.x - cx) / rx, dy = (q.y - cy) / ry;
            const double r = std::hypot(dx, dy);
            worst = std::max(worst, std::abs(r - 1) * std::min(rx, ry));
        }
    }
    return worst;
}

TEST(PathFlattenerTest, CurvesStayWithinTolerance) {
    for (double tolerance : {0.05, 0.2, 1.0}) {
        PathFlattener f(tolerance);
        f.ellipse({10, 20, 200, 100});
        const auto lines = f.take();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].closed);
        EXPECT_LE(ellipseError(lines[0], 110, 70, 100, 50), tolerance * 1.05) << tolerance;
    }
    // A quadratic curve's chords stay within tolerance of the curve at their midpoints.
    PathFlattener f(0.1);
    f.moveTo({0, 0});
    f.quadTo({50, 100}, {100, 0});
    const auto line = f.take().at(0);
    EXPECT_FALSE(line.closed);
    EXPECT_FLOAT_EQ(line.points.back().x, 100);
    for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
        const Vec2 a = line.points[i], b = line.points[i + 1];
        // y = 2t(1-t)*100 with x = 100t: the curve is y = 2x(1 - x/100).
        const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        EXPECT_LE(std::abs(2 * mx * (1 - mx / 100) - my), 0.1 * 1.05);
    }
}

TEST(PathFlattenerTest, PrimitivesNormaliseAndClamp) {
    PathFlattener f;
    f.rect({10, 10, -4, -6});             // draws from (6, 4) to (10, 10)
    f.rect({0, 0, 0, 5});                 // no width: nothing
    f.roundRect({0, 0, 10, 4}, 100, 100); // corners clamp to a stadium 10 x 4
    const auto lines = f.take();
    ASSERT_EQ(lines.size(), 2u);
    float minX = 1e9f, minY = 1e9f;
    for (const Vec2& p : lines[0].points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    EXPECT_FLOAT_EQ(minX, 6);
    EXPECT_FLOAT_EQ(minY, 4);
    for (const Vec2& p : lines[1].points) {
        EXPECT_GE(p.x, -1e-4f);
        EXPECT_LE(p.x, 10 + 1e-4f);
        EXPECT_GE(p.y, -1e-4f);
        EXPECT_LE(p.y, 4 + 1e-4f);
    }
}

TEST(PathFlattenerTest, LineWithoutMoveStartsAtTheOrigin) {
    PathFlattener f;
    f.lineTo({5, 5});
    f.moveTo({9, 9});
    f.lineTo({9, 12});
    const auto lines = f.take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].points[0].x, 0);
    EXPECT_FLOAT_EQ(lines[1].points[0].y, 9);
}

class Area final : public SpanSink {
public:
    void row(int y, int x0, int count, const float* c) override {
        for (int i = 0; i < count; ++i) {
            total += c[i];
            cells[{x0 + i, y}] = c[i];
        }
    }
    void span(int y, int x0, int count, float c) override {
        for (int i = 0; i < count; ++i) {
            total += c;
            cells[{x0 + i, y}] = c;
        }
    }
    double total = 0;
    std::map<std::pair<int, int>, float> cells;
};

Area strokeArea(const Polyline& line, double width) {
    Stroker s(0.05);
    std::vector<Polyline> outline;
    s.stroke(line, width, outline);
    Rasterizer r;
    for (const auto& c : outline)
        r.addContour(c.points);
    Area a;
    r.sweep(FillRule::NonZero, {-1000, -1000, 1000, 1000}, a);
    return a;
}

TEST(StrokerTest, OutlineAreaMatchesThePen) {
    // An open segment: a rectangle plus two half discs (round caps).
    const double w = 6;
    const Area line = strokeArea({{{10, 10}, {60, 10}}, false}, w);
    EXPECT_NEAR(line.total, 50 * w + std::numbers::pi * 9, 1.5);
    // A closed square outline: the ring between two squares plus round outer corners.
    const Area square = strokeArea({{{10, 10}, {50, 10}, {50, 50}, {10, 50}}, true}, 4);
    const double ring = 44.0 * 44.0 - 36.0 * 36.0 - 4 * (4 - std::numbers::pi); // rounded outer corners
    EXPECT_NEAR(square.total, ring, 3.0);
    EXPECT_FLOAT_EQ(square.cells.count({30, 30}) ? square.cells.at({30, 30}) : 0.0f, 0.0f);
}

TEST(StrokerTest, SelfOverlappingStrokesHaveNoHoles) {
    // A path that doubles back on itself and crosses: everywhere the pen passed is solid.
    const Area a = strokeArea({{{0, 0}, {40, 40}, {40, 0}, {0, 40}, {20, 2}}, false}, 5);
    for (const auto& probe : std::vector<std::pair<int, int>>{{20, 20}, {40, 20}, {10, 10}, {30, 30}})
        EXPECT_FLOAT_EQ(a.cells.at(probe), 1.0f) << probe.first << "," << probe.second;
}

TEST(StrokerTest, DegenerateLinesDrawNothing) {
    EXPECT_EQ(strokeArea({{{5, 5}, {5, 5}, {5, 5}}, false}, 4).total, 0);
    EXPECT_EQ(strokeArea({{{5, 5}, {9, 5}}, false}, 0).total, 0);
    EXPECT_EQ(strokeArea({{{5, 5}, {9, 5}}, false}, NAN).total, 0);
}

} // namespace
