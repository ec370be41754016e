/*
 * Builds small display trees on a 64 x 64 stage, renders them and checks single pixels of the
 * canvas. The fixture's stage, canvas and renderer live for one test, so a second render() in the
 * same test shows what the renderer kept from the first, through its counters of conversions,
 * rasterised shapes and rendered text. Two tests draw a clip straight into a BitmapData instead of
 * rendering the stage. Expected colours are worked out by hand from alpha blending, mostly over
 * the white background.
 */
#include "runtime/render/Renderer.h"

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/FontLibrary.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/render/BitmapDrawer.h"
#include "runtime/render/SolidPaint.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace rt::render;
using rt::Matrix;

// The position goes into the drawn geometry, not into the shape's x and y, which keep their
// defaults. A later setX() or a parent's transform therefore adds to these coordinates.
std::shared_ptr<rt::Shape> rect(double x, double y, double w, double h, std::uint32_t rgb, double alpha = 1) {
    auto s = std::make_shared<rt::Shape>();
    s->graphics().beginFill(rgb, alpha);
    s->graphics().drawRect(x, y, w, h);
    return s;
}

// Each row of five holds the weights of red, green, blue and alpha plus an offset. The three
// colour rows are equal, so every pixel turns grey: pure red gives 255 x 0.3086 = 79. The last row
// passes alpha through unchanged.
rt::ColorMatrixFilter greyscale() {
    const double r = 0.3086, g = 0.6094, b = 0.082;
    return rt::ColorMatrixFilter({r, g, b, 0, 0, r, g, b, 0, 0, r, g, b, 0, 0, 0, 0, 0, 1, 0});
}

class RendererTest : public ::testing::Test {
protected:
    // Canvas and stage have the same size, so the tests can use stage coordinates as pixel
    // coordinates.
    RendererTest()
        : stage(std::make_shared<rt::Stage>(64, 64)), canvas(64, 64), renderer(rt::FontLibrary::instance()) {}

    void render() { renderer.renderFrame(canvas, *stage); }
    /// Whether the pixel is within `tolerance` of the colour on every channel.
    ::testing::AssertionResult at(int x, int y, std::uint32_t argb, int tolerance = 3) const {
        // Channels are compared one by one because a difference of 1 in red is 0x10000 in the
        // whole number. Alpha is checked as well, and the first channel out of tolerance ends the
        // check.
        const std::uint32_t a = canvas.argb(x, y);
        for (int shift : {0, 8, 16, 24})
            if (std::abs(int((a >> shift) & 0xFF) - int((argb >> shift) & 0xFF)) > tolerance)
                return ::testing::AssertionFailure()
                       << "(" << x << "," << y << ") is " << std::hex << a << ", not " << argb;
        return ::testing::AssertionSuccess();
    }

    std::shared_ptr<rt::Stage> stage;
    Canvas canvas;
    Renderer renderer;
};

TEST_F(RendererTest, UnderlayThenDisplayListThenOverlay) {
    renderer.setUnderlay([](Canvas& c) {
        Rasterizer r;
        const Vec2 quad[4] = {{0, 0}, {32, 0}, {32, 64}, {0, 64}};
        r.addContour(quad, 4);
        c.fill(r, FillRule::NonZero, SolidPaint(fromArgb(0xFFFF0000)));
    });
    // Covers x 16 to 48, so it overlaps the red underlay between 16 and 32, where the next checks
    // look for the drawing order.
    stage->addChild(rect(16, 0, 32, 32, 0x0000FF));
    auto overlay = std::make_shared<rt::Sprite>();
    overlay->addChild(rect(0, 0, 8, 8, 0x00FF00));
    overlay->setX(20);
    overlay->setY(20);
    renderer.setOverlay(overlay);
    render();
    EXPECT_TRUE(at(4, 40, 0xFFFF0000));  // underlay only
    EXPECT_TRUE(at(18, 4, 0xFF0000FF));  // display list over underlay
    EXPECT_TRUE(at(24, 24, 0xFF00FF00)); // overlay over both
    EXPECT_TRUE(at(50, 50, 0xFFFFFFFF)); // background
    // An overlay put on the tree is drawn there, once.
    stage->addChildAt(overlay, 0);
    render();
    // At index 0 the overlay lies beneath the blue rectangle. Green here would mean that it was
    // also painted on top as an overlay.
    EXPECT_TRUE(at(24, 24, 0xFF0000FF));
}

// The overlap tells the two ways of fading apart. Child by child, 0.25 black leaves 191 of white
// and 0.5 black over that leaves 96, or 0x60. If the group were flattened first, the opaque second
// child would hide the first and the result would be 0x80.
TEST_F(RendererTest, AlphaMultipliesDownAndEachChildFadesOnItsOwn) {
    auto group = std::make_shared<rt::Sprite>();
    group->setAlpha(0.5);
    auto a = rect(0, 0, 40, 40, 0x000000);
    a->setAlpha(0.5);
    group->addChild(a);
    group->addChild(rect(20, 20, 40, 40, 0x000000, 1));
    stage->addChild(group);
    render();
    EXPECT_TRUE(at(10, 10, 0xFFBFBFBF));    // 0.25 black
    EXPECT_TRUE(at(50, 50, 0xFF808080));    // 0.5 black
    EXPECT_TRUE(at(30, 30, 0xFF606060, 4)); // both, one over the other
}

TEST_F(RendererTest, RotationMirrorAndNesting) {
    auto outer = std::make_shared<rt::Sprite>();
    outer->setX(32);
    outer->setY(32);
    outer->setRotation(90); // clockwise: +x points down
    auto inner = std::make_shared<rt::Sprite>();
    inner->setScaleX(-1); // and mirrored: +x of the shape points up
    // The mirror turns x 4..24 into -24..-4. The clockwise quarter turn then maps (x, y) to (32 -
    // y, 32 + x), so the bar lands on x 28..32, y 8..28.
    inner->addChild(rect(4, 0, 20, 4, 0xFF0000));
    outer->addChild(inner);
    stage->addChild(outer);
    render();
    EXPECT_TRUE(at(30, 20, 0xFFFF0000));
    // This pixel would be red if the mirror were lost, as the bar would then reach down over y
    // 36..56.
    EXPECT_TRUE(at(30, 44, 0xFFFFFFFF));
    // This pixel would be red if the mirror flipped y as well as x, which would put the bar on x
    // 32..36.
    EXPECT_TRUE(at(34, 20, 0xFFFFFFFF));
}

TEST_F(RendererTest, HiddenObjectsAndMasksAreNotDrawn) {
    auto hidden = rect(0, 0, 64, 64, 0x000000);
    hidden->setVisible(false);
    stage->addChild(hidden);
    auto art = std::make_shared<rt::Sprite>();
    art->addChild(rect(0, 0, 64, 64, 0xFF0000));
    auto mask = std::make_shared<rt::Shape>();
    mask->graphics().beginFill(0x00FF00);
    mask->graphics().drawCircle(32, 32, 16);
    stage->addChild(art);
    stage->addChild(mask);
    // The mask stays a child of the stage and comes after the art, so drawing it as a normal child
    // would cover the middle in green.
    art->setMask(mask);
    render();
    EXPECT_TRUE(at(32, 32, 0xFFFF0000)); // inside the mask: the art, not the mask's green
    EXPECT_TRUE(at(4, 4, 0xFFFFFFFF));   // outside: nothing
    // 20 pixels above the centre of a circle of radius 16.
    EXPECT_TRUE(at(32, 12, 0xFFFFFFFF));
    // The mask follows its own place on the tree.
    mask->setX(-20);
    render();
    EXPECT_TRUE(at(12, 32, 0xFFFF0000));
    // 8 pixels from the mask's old centre, but 28 from the new one at (12, 32). The art itself has
    // not moved.
    EXPECT_TRUE(at(40, 32, 0xFFFFFFFF));
}

TEST_F(RendererTest, FiltersRecolourTheWholeSubtree) {
    auto button = std::make_shared<rt::Sprite>();
    button->addChild(rect(0, 0, 30, 30, 0xFF0000));
    button->addChild(rect(30, 0, 30, 30, 0x00FF00));
    // The filter and the alpha both sit on the parent, so the children are filtered together and
    // the result is faded once. For the red part that gives (79 + 255) / 2 = 167, or 0xA7.
    button->setFilters({greyscale()});
    button->setAlpha(0.5);
    stage->addChild(button);
    render();
    // Grey of red (79) and of green (155), then half over white.
    EXPECT_TRUE(at(10, 10, 0xFFA7A7A7, 4));
    EXPECT_TRUE(at(40, 10, 0xFFCDCDCD, 4));
    EXPECT_TRUE(at(40, 50, 0xFFFFFFFF));
    // Both children share one layer; they do not get one each.
    EXPECT_EQ(renderer.stats().layers, 1u);
    // Dark silhouette: every colour becomes 163.5.
    button->setAlpha(1);
    button->setFilters(
        {rt::ColorMatrixFilter({0, 0, 0, 0, 163.5, 0, 0, 0, 0, 163.5, 0, 0, 0, 0, 163.5, 0, 0, 0, 1, 0})});
    render();
    EXPECT_TRUE(at(10, 10, 0xFFA4A4A4, 1));
    EXPECT_TRUE(at(40, 10, 0xFFA4A4A4, 1));
    EXPECT_TRUE(at(40, 50, 0xFFFFFFFF)); // transparent parts of the layer stay transparent
}

TEST_F(RendererTest, BitmapsAreConvertedOnlyWhenTheyChange) {
    auto data = std::make_shared<rt::BitmapData>(2, 2, true, 0xFF0000FF);
    // Half-transparent red. Each source pixel covers 8 x 8 canvas pixels after scaling, so this
    // one fills x and y from 8 to 16 and is the one sampled at (12, 12).
    data->setPixel32(1, 1, 0x80FF0000);
    auto bitmap = std::make_shared<rt::Bitmap>(data);
    bitmap->setScaleX(8);
    bitmap->setScaleY(8);
    stage->addChild(bitmap);
    render();
    render();
    // Two frames, one conversion: the second frame reuses the converted bitmap. The write to a
    // pixel further down must raise the count to two, or the old blue would stay on screen.
    EXPECT_EQ(renderer.textures().conversions(), 1u);
    EXPECT_TRUE(at(4, 4, 0xFF0000FF));
    EXPECT_TRUE(at(12, 12, 0xFFFF7F7F, 3)); // half red over white, nearest sampling
    data->setPixel32(0, 0, 0xFF00FF00);
    render();
    EXPECT_EQ(renderer.textures().conversions(), 2u);
    EXPECT_TRUE(at(4, 4, 0xFF00FF00));
}

TEST_F(RendererTest, StillArtIsCompositedFromCacheAndOnlyWhatChangesIsRasterisedAgain) {
    auto still = rect(0, 0, 20, 20, 0xFF0000);
    auto moving = std::make_shared<rt::Shape>();
    moving->graphics().beginFill(0x0000FF);
    moving->graphics().drawCircle(0, 0, 6);
    auto counter = std::make_shared<rt::TextField>();
    // Keeps the text below the pixels that are sampled at the end.
    counter->setY(30);
    counter->setText("1");
    stage->addChild(still);
    stage->addChild(moving);
    stage->addChild(counter);
    render();
    // The first frame fills the caches. Later checks compare with these totals, so only the work
    // added by each further frame counts.
    const auto shapes = renderer.shapes().rasterised();
    const auto runs = renderer.text().rendered();
    render();
    EXPECT_EQ(renderer.shapes().rasterised(), shapes);
    EXPECT_EQ(renderer.text().rendered(), runs);
    // A move by a fraction of a pixel changes the coverage along the circle's edge, so its cached
    // picture no longer fits. The rectangle keeps its place and must come from the cache.
    moving->setX(40.5);
    counter->setText("2");
    render();
    EXPECT_EQ(renderer.shapes().rasterised(), shapes + 1); // only the circle
    if (rt::FontLibrary::instance().available()) {
        EXPECT_EQ(renderer.text().rendered(), runs + 1); // only the new number
    }
    EXPECT_TRUE(at(10, 10, 0xFFFF0000));
    EXPECT_TRUE(at(40, 1, 0xFF0000FF));
}

TEST_F(RendererTest, DrawIntoBitmapDataKeepsWhatWasThere) {
    rt::BitmapData target(20, 10, true, 0xFFFFFFFF);
    // The left half becomes transparent and the right half stays white. The clip lands on x 8..12,
    // so one drawing tests blending over both.
    target.fillRect({0, 0, 10, 10}, 0x00000000);
    rt::Sprite clip;
    clip.setX(500); // ignored: the given matrix places the clip
    clip.addChild(rect(0, 0, 4, 4, 0xFF0000, 0.5));
    const auto before = target.version();
    renderer.drawToBitmap(target, clip, Matrix(1, 0, 0, 1, 8, 3));
    EXPECT_GT(target.version(), before);
    EXPECT_EQ(target.getPixel32(0, 0), 0x00000000u);            // untouched, still transparent
    EXPECT_EQ(target.getPixel32(15, 8), 0xFFFFFFFFu);           // untouched white
    EXPECT_NEAR(double(target.getPixel32(8, 4) >> 24), 128, 2); // half red on transparent
    // The colour must be full red even though alpha is about 128. A value still multiplied by its
    // alpha would read about 0x80 here.
    EXPECT_EQ(target.getPixel32(8, 4) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(target.getPixel32(11, 4), 0xFFFF7F7Fu); // half red on white
    // An opaque bitmap stays opaque.
    rt::BitmapData opaque(4, 4, false, 0xFF000000);
    rt::Shape glass;
    glass.graphics().beginFill(0xFFFFFF, 0.5);
    glass.graphics().drawRect(0, 0, 4, 4);
    renderer.drawToBitmap(opaque, glass);
    // Half-transparent white drawn over the bitmap must change its colour only, never its alpha.
    EXPECT_EQ(opaque.getPixel32(1, 1) >> 24, 0xFFu);
}

TEST(BitmapDrawerTest, DrawsTextAndShapesOfAClipIntoBitmapData) {
    if (!rt::FontLibrary::instance().available())
        GTEST_SKIP() << "no font files on this machine";
    rt::Sprite clip;
    clip.addChild(rect(0, 0, 8, 40, 0x0000FF));
    auto label = std::make_shared<rt::TextField>();
    rt::TextFormat format;
    format.size = 24;
    format.color = 0x000000;
    label->setDefaultTextFormat(format);
    label->setText("Share");
    label->setX(10);
    clip.addChild(label);
    rt::BitmapData picture(100, 40, true, 0xFFFFFFFF);
    // The matrix shifts the clip 2 pixels right, so the bar covers x 2..10 and the label starts at
    // 12. That is why column 1 must stay white and the count below begins at 12.
    rt::render::BitmapDrawer::draw(picture, clip, Matrix(1, 0, 0, 1, 2, 0));
    EXPECT_EQ(picture.getPixel32(5, 20), 0xFF0000FFu);
    EXPECT_EQ(picture.getPixel32(1, 20), 0xFFFFFFFFu);
    // Counts pixels with a low blue value, which black text has and white paper has not. The limit
    // is loose because glyph shapes depend on the fonts installed.
    int dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 12; x < 100; ++x)
            dark += (picture.getPixel32(x, y) & 0xFF) < 128;
    EXPECT_GT(dark, 30);
}

} // namespace
