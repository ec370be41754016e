#include "runtime/render/ShapePainter.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using namespace rt::render;
using rt::Graphics;
using rt::Matrix;

class ShapePainterTest : public ::testing::Test {
protected:
    ShapePainterTest() : canvas(64, 64) { canvas.clear(fromArgb(0xFFFFFFFF)); }

    void draw(const Graphics& g, const Matrix& m = {}, double alpha = 1) {
        painter.draw(canvas, g, m, alpha);
    }
    bool near(int x, int y, std::uint32_t argb, int tolerance = 2) const {
        const std::uint32_t a = canvas.argb(x, y);
        for (int shift : {0, 8, 16, 24})
            if (std::abs(int((a >> shift) & 0xFF) - int((argb >> shift) & 0xFF)) > tolerance)
                return false;
        return true;
    }

    Canvas canvas;
    ShapePainter painter;
};

TEST_F(ShapePainterTest, FillRegionsAreEvenOddAndStrokesLieOnTop) {
    Graphics g;
    g.lineStyle(4, 0x0000FF);
    g.beginFill(0xFF0000);
    g.drawRect(10, 10, 40, 40);
    g.drawRect(20, 20, 20, 20); // same fill: cuts a hole
    g.endFill();
    draw(g);
    EXPECT_TRUE(near(15, 15, 0xFFFF0000)) << std::hex << canvas.argb(15, 15);
    EXPECT_TRUE(near(30, 30, 0xFFFFFFFF)) << std::hex << canvas.argb(30, 30); // the hole
    EXPECT_TRUE(near(10, 30, 0xFF0000FF)) << std::hex << canvas.argb(10, 30); // stroke over fill edge
    EXPECT_TRUE(near(20, 30, 0xFF0000FF)) << std::hex << canvas.argb(20, 30); // hole's rim stroked too
    EXPECT_TRUE(near(5, 5, 0xFFFFFFFF));
}

TEST_F(ShapePainterTest, OpenPathsCloseForFillingButNotForStroking) {
    Graphics g;
    g.lineStyle(2, 0x000000);
    g.beginFill(0x00FF00);
    g.moveTo(10, 10);
    g.lineTo(50, 10);
    g.lineTo(50, 50); // the fill closes back to (10, 10); the stroke does not
    g.endFill();
    draw(g);
    EXPECT_TRUE(near(45, 20, 0xFF00FF00)) << std::hex << canvas.argb(45, 20);
    // On the closing diagonal there is fill but no stroke.
    EXPECT_FALSE(near(30, 30, 0xFF000000, 60));
    EXPECT_TRUE(near(50, 30, 0xFF000000, 60)) << std::hex << canvas.argb(50, 30);
}

TEST_F(ShapePainterTest, TransformAndAlphaApply) {
    Graphics g;
    g.beginFill(0x000000);
    g.drawCircle(0, 0, 5);
    // Mirrored, stretched 3x horizontally, moved to (32, 32); half alpha.
    draw(g, Matrix(-3, 0, 0, 1, 32, 32), 0.5);
    EXPECT_TRUE(near(44, 32, 0xFF808080, 3)) << std::hex << canvas.argb(44, 32); // 12 px right: inside
    EXPECT_TRUE(near(20, 32, 0xFF808080, 3));
    EXPECT_TRUE(near(32, 39, 0xFFFFFFFF)); // 7 px down: outside the 5 px radius
    // Edges are anti-aliased: some pixel on the rim is between the two colours.
    bool partial = false;
    for (int x = 44; x < 50; ++x) {
        const int grey = int(canvas.argb(x, 32) & 0xFF);
        partial = partial || (grey > 140 && grey < 240);
    }
    EXPECT_TRUE(partial);
}

TEST_F(ShapePainterTest, HairlinesStayOnePixelWideWhenScaled) {
    Graphics g;
    g.lineStyle(0, 0x000000);
    g.moveTo(0, 0);
    g.lineTo(10, 0);
    draw(g, Matrix(5, 0, 0, 5, 5, 20.5)); // 50 px long, centred on row 20
    EXPECT_TRUE(near(30, 20, 0xFF000000, 8)) << std::hex << canvas.argb(30, 20);
    EXPECT_TRUE(near(30, 22, 0xFFFFFFFF));
    EXPECT_TRUE(near(30, 18, 0xFFFFFFFF));
}

TEST_F(ShapePainterTest, FlatteningIsSharedAcrossMovesAndIdenticalDrawings) {
    Graphics a, b, c;
    for (Graphics* g : {&a, &b}) {
        g->beginFill(0x336699);
        g->drawEllipse(0, 0, 20, 10);
    }
    c.beginFill(0x336699);
    c.drawEllipse(0, 0, 20, 11);
    draw(a, Matrix(1, 0, 0, 1, 3, 3));
    draw(a, Matrix(0.8, 0, 0, 0.8, 30, 30)); // same octave of scale
    draw(b);
    EXPECT_EQ(painter.cachedDrawings(), 1u);
    draw(c);
    draw(a, Matrix(4, 0, 0, 4, 0, 0)); // finer flattening for a larger scale
    EXPECT_EQ(painter.cachedDrawings(), 3u);
    // Unused drawings leave the cache after a few frames.
    for (int i = 0; i < 5; ++i)
        painter.endFrame();
    EXPECT_EQ(painter.cachedDrawings(), 0u);
}

TEST_F(ShapePainterTest, GradientFillUsesItsBoxInLocalSpace) {
    Graphics g;
    g.beginGradientFill(Graphics::GradientType::Linear, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255},
                        Matrix::createGradientBox(40, 40, 0, 0, 0));
    g.drawRect(0, 0, 40, 40);
    draw(g, Matrix(1, 0, 0, 1, 10, 10));
    EXPECT_TRUE(near(11, 30, 0xFFFF0000, 16)) << std::hex << canvas.argb(11, 30);
    EXPECT_TRUE(near(48, 30, 0xFF0000FF, 16)) << std::hex << canvas.argb(48, 30);
}

} // namespace
