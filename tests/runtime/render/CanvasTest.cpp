/*
 * Paints small pictures on a Canvas and reads single pixels back, covering solid and gradient
 * paints, clips, colour matrices, masks and images. Expected values are straight 0xAARRGGBB:
 * fromArgb converts them on the way in and argb() on the way out. Where blending or sampling may
 * round, expectNear allows a few steps per channel; elsewhere the match must be exact.
 */
#include "runtime/render/Canvas.h"

#include "runtime/render/GradientPaint.h"
#include "runtime/render/ImagePaint.h"
#include "runtime/render/SolidPaint.h"
#include "runtime/render/Texture.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using namespace rt::render;

/// Channels of a straight 0xAARRGGBB as {r, g, b, a}.
std::array<int, 4> channels(std::uint32_t argb) {
    return {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF), int(argb >> 24)};
}

// Channels are compared one by one, since a single step in a high channel would look huge if the
// packed values were subtracted. Alpha gets the same tolerance as the colours.
void expectNear(std::uint32_t actual, std::uint32_t expected, int tolerance, const char* what) {
    const auto a = channels(actual), e = channels(expected);
    for (int i = 0; i < 4; ++i)
        EXPECT_LE(std::abs(a[i] - e[i]), tolerance)
            << what << ": got " << std::hex << actual << " want " << expected << " (channel " << i << ")";
}

// Takes the route of an arbitrary shape, contour to rasterizer to canvas, so the canvas's clip
// applies.
void fillRect(Canvas& c, float x0, float y0, float x1, float y1, const Paint& paint) {
    Rasterizer r;
    const Vec2 quad[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    r.addContour(quad, 4);
    c.fill(r, FillRule::NonZero, paint);
}

TEST(CanvasTest, SourceOverBlendsStraightColours) {
    struct Case {
        std::uint32_t under;
        std::uint32_t rgb;
        double alpha;
        std::uint32_t expected;
    };
    // Over an opaque ground each channel is new * alpha + under * (1 - alpha). Quarter red on blue
    // gives red 255 * 0.25 = 64 (0x40) and blue 255 * 0.75 = 191 (0xBF).
    const Case cases[] = {
        {0xFFFFFFFF, 0xFF0000, 1.0, 0xFFFF0000},  // opaque replaces
        {0xFFFFFFFF, 0x000000, 0.5, 0xFF808080},  // half black on white
        {0xFF0000FF, 0xFF0000, 0.25, 0xFF4000BF}, // quarter red on blue
        {0x00000000, 0x00FF00, 0.5, 0x8000FF00},  // on transparent keeps the colour, half alpha
        {0xFF123456, 0xFFFFFF, 0.0, 0xFF123456},  // invisible
    };
    for (const Case& c : cases) {
        Canvas canvas(4, 4);
        canvas.clear(fromArgb(c.under));
        fillRect(canvas, 0, 0, 4, 4, SolidPaint::fromRgb(c.rgb, c.alpha));
        expectNear(canvas.argb(1, 1), c.expected, 2, "blend");
    }
}

TEST(CanvasTest, ClipLimitsFillsAndClear) {
    Canvas canvas(8, 8);
    // The four numbers are left, top, right and bottom, the last two excluded: (3, 3) is painted
    // and (4, 4) is not.
    canvas.setClip({2, 2, 4, 4});
    fillRect(canvas, 0, 0, 8, 8, SolidPaint(fromArgb(0xFFFF0000)));
    EXPECT_EQ(canvas.argb(3, 3), 0xFFFF0000u);
    EXPECT_EQ(canvas.argb(1, 1), 0u);
    EXPECT_EQ(canvas.argb(4, 4), 0u);
    // Pixel (7, 7) lay outside the earlier clip; with the full rectangle set, the clear must reach
    // it.
    canvas.setClip(canvas.rect());
    canvas.clear(fromArgb(0xFF0000FF));
    EXPECT_EQ(canvas.argb(7, 7), 0xFF0000FFu);
}

// The three looks the game builds from colour matrices must come out exactly: greyscale
// (saturation -100), the shop's dark silhouette and the flashing glow.
TEST(CanvasTest, ColorMatricesWorkOnStraightColour) {
    // The weights add up to 1, so a grey keeps its brightness. Pure red becomes 0.3086 * 255 = 79
    // (0x4F) and pure green 0.6094 * 255 = 155 (0x9B).
    const double w[3] = {0.3086, 0.6094, 0.082};
    const rt::ColorMatrixFilter greyscale(
        {w[0], w[1], w[2], 0, 0, w[0], w[1], w[2], 0, 0, w[0], w[1], w[2], 0, 0, 0, 0, 0, 1, 0});
    // Each row of five holds four weights and an offset on the 0 to 255 scale. With zero weights
    // only the offset is left, and 163.5 rounds to 0xA4.
    const rt::ColorMatrixFilter dark(
        {0, 0, 0, 0, 163.5, 0, 0, 0, 0, 163.5, 0, 0, 0, 0, 163.5, 0, 0, 0, 1, 0});
    // For 0xC01020 red would be 192 + 100 = 292 and clamps to 255, green is 16 + 100 = 0x74 and
    // blue 32 + 100 = 0x84.
    const rt::ColorMatrixFilter flashing(
        {1, 0, 0, 0, 100, 0, 1, 0, 0, 100, 0, 0, 1, 0, 100, 0, 0, 0, 1, 0.001});
    struct Case {
        const char* name;
        const rt::ColorMatrixFilter& filter;
        std::uint32_t in;
        std::uint32_t out;
    };
    const Case cases[] = {
        {"grey of red", greyscale, 0xFFFF0000, 0xFF4F4F4F},
        {"grey of half-transparent green", greyscale, 0x8000FF00, 0x809B9B9B},
        {"dark is flat whatever the colour", dark, 0xFF2040E0, 0xFFA4A4A4},
        {"dark keeps alpha", dark, 0x40FFFFFF, 0x40A4A4A4},
        {"flashing brightens and clamps", flashing, 0xFFC01020, 0xFFFF7484},
        {"flashing leaves transparent pixels invisible", flashing, 0x00000000, 0x00000000},
    };
    for (const Case& c : cases) {
        Canvas canvas(2, 1);
        // Written straight into the row, so that no blending alters the input.
        canvas.row(0)[0] = fromArgb(c.in);
        canvas.applyColorMatrix(c.filter, canvas.rect());
        // Opaque inputs must match within 1, the others within 3.
        expectNear(canvas.argb(0, 0), c.out, c.in >> 24 == 0xFF ? 1 : 3, c.name);
    }
}

TEST(CanvasTest, MaskKeepsOnlyCoveredPixels) {
    Canvas art(4, 1);
    art.clear(fromArgb(0xFFFF0000));
    Canvas mask(2, 1);
    mask.row(0)[0] = fromArgb(0xFFFFFFFF);
    mask.row(0)[1] = fromArgb(0x80FFFFFF);
    // The mask is two pixels wide and placed at x = 1, so it covers columns 1 and 2. Columns 0 and
    // 3 have no mask pixel and must end up empty.
    art.maskWith(mask.view(), 1, 0, art.rect());
    EXPECT_EQ(art.argb(0, 0), 0u);          // left of the mask
    EXPECT_EQ(art.argb(1, 0), 0xFFFF0000u); // fully covered
    expectNear(art.argb(2, 0), 0x80FF0000u, 1, "half covered");
    EXPECT_EQ(art.argb(3, 0), 0u); // right of the mask
}

TEST(CanvasTest, LinearAndRadialGradientsFollowTheBox) {
    const std::vector<GradientPaint::Stop> stops{{0xFF0000, 1, 0}, {0x0000FF, 1, 255}};
    // Box 100 wide at x 0: -819.2 .. 819.2 scaled by 100 / 1638.4, centred on 50.
    const double k = 100 / 1638.4;
    const rt::Matrix box(k, 0, 0, k, 50, 50);
    Canvas canvas(100, 100);
    fillRect(canvas, 0, 0, 100, 100, GradientPaint(false, stops, box, 1));
    // Columns 0 and 99 lie within a hundredth of the ends, at most about 3 steps from the pure
    // colours. The rows differ because a linear blend along x must not depend on y.
    expectNear(canvas.argb(0, 10), 0xFFFF0000, 8, "linear left end");
    expectNear(canvas.argb(99, 90), 0xFF0000FF, 8, "linear right end");
    expectNear(canvas.argb(50, 50), 0xFF800080, 8, "linear middle");
    // The radial paint is half transparent, so the linear picture would show through without this.
    canvas.clear();
    fillRect(canvas, 0, 0, 100, 100, GradientPaint(true, stops, box, 0.5));
    expectNear(canvas.argb(50, 50), 0x80FF0000, 8, "radial centre, half alpha");
    // The corner is about 70 from the centre and the circle's radius is 50.
    expectNear(canvas.argb(0, 0), 0x800000FF, 8, "radial beyond the circle keeps the end colour");
}

TEST(CanvasTest, TransformedImagesSampleAndTint) {
    Texture t(2, 2);
    t.data()[0] = fromArgb(0xFFFF0000);
    t.data()[1] = fromArgb(0xFF00FF00);
    t.data()[2] = fromArgb(0xFF0000FF);
    t.data()[3] = fromArgb(0x00000000);

    Canvas canvas(8, 8);
    // Nearest sampling, scaled 4x and mirrored horizontally: the red texel lands on the right.
    canvas.drawImage(t.view(), rt::Matrix(-4, 0, 0, 4, 8, 0), {.smoothing = false});
    // Here x = 8 - 4u, so texel column 0 covers x 4 to 8 and column 1 covers 0 to 4.
    EXPECT_EQ(canvas.argb(6, 1), 0xFFFF0000u);
    EXPECT_EQ(canvas.argb(1, 1), 0xFF00FF00u);
    EXPECT_EQ(canvas.argb(6, 6), 0xFF0000FFu);
    EXPECT_EQ(canvas.argb(1, 6), 0u);

    // Whole-pixel placement copies texels; tint multiplies, alpha fades.
    Texture white(1, 1);
    white.data()[0] = fromArgb(0xFFFFFFFF);
    canvas.clear();
    canvas.drawImage(white.view(), rt::Matrix(1, 0, 0, 1, 3, 2), {.alpha = 0.5, .tint = 0x336699});
    expectNear(canvas.argb(3, 2), 0x80336699, 2, "tinted half-alpha texel");
    EXPECT_EQ(canvas.argb(4, 2), 0u);

    // Bilinear between an opaque and a transparent texel does not darken the colour.
    Texture pair(2, 1);
    pair.data()[0] = fromArgb(0xFFFFFFFF);
    pair.data()[1] = 0;
    canvas.clear();
    canvas.drawImage(pair.view(), rt::Matrix(4, 0, 0, 4, 0, 0), {.smoothing = true});
    // The centre of pixel 4 falls at 4.5 / 4 = 1.125 texels, between the texel centres 0.5 and
    // 1.5, so alpha must be partial while red stays near full.
    const auto mid = channels(canvas.argb(4, 1));
    EXPECT_GT(mid[3], 40);
    EXPECT_LT(mid[3], 220);
    EXPECT_GE(mid[0], 250);
}

TEST(CanvasTest, UprightAndTurnedBilinearSamplingAgree) {
    // Upright images take a separable path; a turn too small to see takes the general one.
    Texture t(5, 4);
    // Red climbs to 19 * 12 = 228 while green falls and blue jumps between 0, 100 and 200, so a
    // wrong neighbour or weight shows. No channel overflows its byte.
    for (int i = 0; i < 20; ++i)
        t.data()[i] = fromArgb(0xFF000000u | (i * 12u << 16) | ((255 - i * 12u) << 8) | (i % 3 * 100u));
    for (const rt::Matrix& placement :
         {rt::Matrix(7.3, 0, 0, 5.1, 1.25, 2.5), rt::Matrix(-6, 0, 0, 4, 40, 3)}) {
        Canvas upright(48, 24), turned(48, 24);
        upright.drawImage(t.view(), placement, {.smoothing = true});
        rt::Matrix tilt = placement;
        // Across five texels this shifts y by at most 5e-7 of a pixel, but b is no longer zero.
        tilt.b = 1e-7;
        turned.drawImage(t.view(), tilt, {.smoothing = true});
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 48; ++x)
                expectNear(upright.argb(x, y), turned.argb(x, y), 2, "same picture");
    }
}

TEST(CanvasTest, LayerCompositesWithAlpha) {
    Canvas layer(2, 2);
    layer.clear(fromArgb(0xFF00FF00));
    Canvas canvas(4, 4);
    canvas.clear(fromArgb(0xFFFFFFFF));
    // The 2 x 2 layer covers pixels 1 and 2 in both directions, so the corners checked below must
    // stay white.
    canvas.drawImage(layer.view(), 1, 1, 0.5);
    expectNear(canvas.argb(1, 1), 0xFF80FF80, 2, "half green on white");
    EXPECT_EQ(canvas.argb(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.argb(3, 3), 0xFFFFFFFFu);
}

} // namespace
