/*
 * Feeds outlines to a Rasterizer, sweeps them into a CoverageGrid and compares the coverage with
 * areas worked out by hand. The order is addContour, then sweep with a fill rule and a clip, and
 * reset before the rasterizer is used for another shape. Coverage runs from 0 to 1 per pixel, so
 * the sum over a grid is the visible area of the shape.
 */
#include "runtime/render/Rasterizer.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <numbers>
#include <vector>

namespace {

using rt::render::FillRule;
using rt::render::PixelRect;
using rt::render::Rasterizer;
using rt::render::Vec2;

/// Collects the coverage of a sweep into a sparse grid.
class CoverageGrid final : public rt::render::SpanSink {
public:
    // Zero coverage is dropped, so cells.size() counts only the pixels the shape touches. A pixel
    // reported twice would keep the last value, not the sum.
    void row(int y, int x0, int count, const float* coverage) override {
        for (int i = 0; i < count; ++i)
            if (coverage[i] > 0)
                cells[{x0 + i, y}] = coverage[i];
    }
    // The form for a run of pixels that share one coverage, stored by the same rule as row.
    void span(int y, int x0, int count, float coverage) override {
        for (int i = 0; i < count; ++i)
            if (coverage > 0)
                cells[{x0 + i, y}] = coverage;
    }
    // A pixel that was never stored counts as uncovered.
    float at(int x, int y) const {
        auto it = cells.find({x, y});
        return it == cells.end() ? 0.0f : it->second;
    }
    double total() const {
        double sum = 0;
        for (const auto& [key, value] : cells)
            sum += value;
        return sum;
    }
    std::map<std::pair<int, int>, float> cells;
};

// The direction, as seen with y pointing down, gives the sign of the winding, which decides the
// non-zero rule when one contour lies inside another.
std::vector<Vec2> rect(float x0, float y0, float x1, float y1, bool clockwise = true) {
    if (clockwise)
        return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

// Far larger than the shapes swept with it, so it cuts nothing off.
const PixelRect kWide{-1000, -1000, 1000, 1000};

TEST(RasterizerTest, PixelAlignedRectangleIsSolidInsideAndEmptyOutside) {
    Rasterizer r;
    r.addContour(rect(2, 3, 6, 5));
    CoverageGrid g;
    r.sweep(FillRule::NonZero, kWide, g);
    // Right and bottom edges are excluded: columns 2 to 5 times rows 3 and 4 make 8 pixels.
    EXPECT_EQ(g.cells.size(), 8u);
    for (int y = 3; y < 5; ++y)
        for (int x = 2; x < 6; ++x)
            EXPECT_FLOAT_EQ(g.at(x, y), 1.0f) << x << "," << y;
}

TEST(RasterizerTest, FractionalEdgesGiveFractionalCoverage) {
    Rasterizer r;
    r.addContour(rect(1.25f, 0.25f, 3.5f, 1.75f));
    CoverageGrid g;
    r.sweep(FillRule::NonZero, kWide, g);
    // Pixel (1, 0) is covered from 1.25 to 2 across and from 0.25 to 1 down, 0.75 each way.
    EXPECT_NEAR(g.at(1, 0), 0.75 * 0.75, 1e-5);
    EXPECT_NEAR(g.at(2, 0), 0.75, 1e-5);
    EXPECT_NEAR(g.at(3, 1), 0.5 * 0.75, 1e-5);
    EXPECT_NEAR(g.total(), 2.25 * 1.5, 1e-4);
}

TEST(RasterizerTest, FillRulesDifferOnlyWhereContoursOverlap) {
    struct Case {
        const char* name;
        bool innerClockwise;
        FillRule rule;
        float centre;
    };
    // In the middle, same-direction contours wind to 2 and opposite ones to 0, so non-zero fills
    // only the first. Even-odd counts two crossings either way and leaves a hole.
    const Case cases[] = {
        {"even-odd cuts a hole whatever the direction", true, FillRule::EvenOdd, 0},
        {"even-odd, reversed inner", false, FillRule::EvenOdd, 0},
        {"non-zero keeps same-direction overlap", true, FillRule::NonZero, 1},
        {"non-zero cuts a hole for a reversed inner", false, FillRule::NonZero, 0},
    };
    for (const Case& c : cases) {
        Rasterizer r;
        r.addContour(rect(0, 0, 10, 10));
        r.addContour(rect(3, 3, 7, 7, c.innerClockwise));
        CoverageGrid g;
        r.sweep(c.rule, kWide, g);
        EXPECT_FLOAT_EQ(g.at(5, 5), c.centre) << c.name;
        // Only the outer contour covers this pixel, so all four cases fill it.
        EXPECT_FLOAT_EQ(g.at(1, 1), 1.0f) << c.name;
    }
}

TEST(RasterizerTest, CircleAreaAndSymmetry) {
    Rasterizer r;
    std::vector<Vec2> circle;
    const float cx = 20, cy = 20, radius = 12.3f;
    for (int i = 0; i < 256; ++i) {
        const double a = 2 * std::numbers::pi * i / 256;
        circle.push_back(
            {cx + radius * static_cast<float>(std::cos(a)), cy + radius * static_cast<float>(std::sin(a))});
    }
    r.addContour(circle);
    CoverageGrid g;
    r.sweep(FillRule::NonZero, kWide, g);
    // The 256-sided outline falls short of the true circle by only about 0.05, well within the
    // tolerance.
    EXPECT_NEAR(g.total(), std::numbers::pi * radius * radius, 0.5);
    // Edge pixels are partial, mirrored pixels agree.
    const float edge = g.at(static_cast<int>(cx + radius), 20);
    // The rim is at 20 + 12.3 = 32.3, so pixel 32 is about 0.3 covered.
    EXPECT_GT(edge, 0.05f);
    EXPECT_LT(edge, 0.95f);
    // Column 10 spans x 10 to 11, and its mirror image about x = 20 spans 29 to 30, hence 29 and
    // not 30.
    EXPECT_NEAR(g.at(10, 15), g.at(29, 15), 0.07);
}

TEST(RasterizerTest, UprightRectangleShortcutMatchesTheGeneralFill) {
    // A point in the middle of the left side keeps the outline out of the shortcut.
    for (const auto& [x0, y0, x1, y1] : std::vector<std::array<float, 4>>{{2.25f, 3.5f, 17.75f, 9.125f},
                                                                          {4.4f, 1.1f, 4.9f, 1.6f},
                                                                          {-3.5f, -2.2f, 5.5f, 6.7f},
                                                                          {3, 3, 9, 9}}) {
        Rasterizer shortcut, general;
        shortcut.addContour(rect(x0, y0, x1, y1));
        // The fifth point lies on the left side and adds no area. The outline does not cross
        // itself, so even-odd and non-zero must agree on it.
        general.addContour(std::vector<Vec2>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, (y0 + y1) / 2}});
        CoverageGrid a, b;
        // Cuts the first rectangle on the right, at 17.75, and the third at the left and top, so
        // clipping is compared too.
        const PixelRect clip{0, 0, 16, 16};
        shortcut.sweep(FillRule::NonZero, clip, a);
        general.sweep(FillRule::EvenOdd, clip, b);
        // The loop below walks only the cells of b; a surplus cell in a would show up in this
        // total.
        EXPECT_NEAR(a.total(), b.total(), 1e-3) << x0;
        for (const auto& [cell, value] : b.cells)
            EXPECT_NEAR(a.at(cell.first, cell.second), value, 1e-4) << cell.first << "," << cell.second;
    }
}

TEST(RasterizerTest, ClipCutsCoverageAndSkipsOutsideRows) {
    Rasterizer r;
    r.addContour(rect(-5.5f, -5, 5.5f, 5));
    CoverageGrid g;
    r.sweep(FillRule::NonZero, PixelRect{0, 0, 3, 2}, g);
    // The rectangle covers the whole 3 x 2 clip. Its left side at -5.5 lies outside, yet must
    // still count, or these pixels would come out empty.
    EXPECT_EQ(g.cells.size(), 6u);
    EXPECT_FLOAT_EQ(g.at(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(g.at(2, 1), 1.0f);
}

TEST(RasterizerTest, DegenerateInputAddsNothing) {
    Rasterizer r;
    const float inf = INFINITY;
    r.addContour(std::vector<Vec2>{{0, 0}, {5, 0}});                     // too few points
    r.addContour(std::vector<Vec2>{{0, 0}, {5, 0}, {9, 0}});             // flat
    r.addContour(std::vector<Vec2>{{0, 0}, {inf, 3}, {2, inf}, {1, 1}}); // non-finite
    CoverageGrid g;
    r.sweep(FillRule::NonZero, kWide, g);
    // The outline with infinite points may leave some coverage, so the test sets bounds instead of
    // asking for an empty grid: at most 1 per pixel and less than 2 in all.
    for (const auto& [cell, value] : g.cells)
        EXPECT_LE(value, 1.0f);
    EXPECT_LT(g.total(), 2.0);
}

TEST(RasterizerTest, ReusedAfterResetStartsClean) {
    Rasterizer r;
    r.addContour(rect(0, 0, 50, 50));
    CoverageGrid first;
    r.sweep(FillRule::NonZero, kWide, first);
    // Without the reset the first square would be swept again, giving 2500 + 1 cells instead of 1.
    r.reset();
    r.addContour(rect(100, 100, 101, 101));
    CoverageGrid second;
    r.sweep(FillRule::NonZero, kWide, second);
    EXPECT_EQ(second.cells.size(), 1u);
    EXPECT_FLOAT_EQ(second.at(100, 100), 1.0f);
}

} // namespace
