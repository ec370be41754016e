/*
 * Draws small GPU trees into a software canvas and compares single pixels, mostly one inside an
 * edge and one just outside it. The fixture starts a layer, waits for its root and clears the
 * canvas to white, so an untouched pixel is recognisable. Tests then add objects in layer units
 * and read the result in canvas pixels, twice as large unless the view port is changed. The last
 * test goes through the classic renderer with the GPU drawing hooked in as its underlay.
 */
#include "runtime/gpu/GpuRenderer.h"

#include "runtime/BitmapData.h"
#include "runtime/FontLibrary.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/gpu/GpuImage.h"
#include "runtime/gpu/GpuLayer.h"
#include "runtime/gpu/GpuQuad.h"
#include "runtime/gpu/GpuSprite.h"
#include "runtime/gpu/Texture.h"
#include "runtime/render/Canvas.h"
#include "runtime/render/Renderer.h"
#include "tests/runtime/RuntimeFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;
using rt::gpu::GpuImage;
using rt::gpu::GpuLayer;
using rt::gpu::GpuQuad;
using rt::gpu::GpuRenderer;
using rt::gpu::GpuSprite;
using rt::gpu::Texture;

// Position and size are in layer units; double them to find the pixels.
std::shared_ptr<GpuQuad> quad(double x, double y, double w, double h, std::uint32_t rgb) {
    auto q = std::make_shared<GpuQuad>(w, h, rgb);
    q->setX(x);
    q->setY(y);
    return q;
}

/// A 100 x 100 stage; the GPU layer's 50 x 50 units fill it, two pixels per unit.
class GpuRendererTest : public rt::testing::RuntimeFixture {
protected:
    GpuRendererTest()
        : stage(std::make_shared<rt::Stage>(100, 100)),
          layer(std::make_shared<GpuLayer>(
              stage, [] { return std::make_shared<GpuSprite>(); }, rt::Rectangle{0, 0, 100, 100})),
          canvas(100, 100) {
        layer->setStageSize(50, 50);
        layer->start();
        // The root is built on a later turn of the loop, so it can be fetched only after this.
        advance(1ms);
        root = layer->root();
        canvas.clear(rt::render::packPixel(255, 255, 255, 255));
    }

    // Does not clear the canvas, so a test that draws twice has to do that itself between the two.
    void draw() { gpu.drawLayer(canvas, *layer); }
    ::testing::AssertionResult at(int x, int y, std::uint32_t argb, int tolerance = 3) const {
        const std::uint32_t got = canvas.argb(x, y);
        // Compares alpha, red, green and blue one byte at a time, so a small rounding difference
        // in one channel cannot carry into the next.
        for (int shift = 0; shift < 32; shift += 8) {
            // The cast to int comes before the subtraction; unsigned values would wrap when the
            // drawn channel is the darker one.
            if (std::abs(int((got >> shift) & 0xFF) - int((argb >> shift) & 0xFF)) > tolerance)
                return ::testing::AssertionFailure()
                       << std::hex << "at " << std::dec << x << "," << y << " got 0x" << std::hex << got
                       << ", expected 0x" << argb;
        }
        return ::testing::AssertionSuccess();
    }

    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<GpuLayer> layer;
    std::shared_ptr<GpuSprite> root;
    GpuRenderer gpu;
    rt::render::Canvas canvas;
};

TEST_F(GpuRendererTest, QuadsAndImagesAreDrawnThroughTheViewPort) {
    root->addChild(quad(10, 10, 10, 10, 0xFF0000));
    auto pixels = std::make_shared<rt::BitmapData>(8, 8, true, 0xFF0000FF);
    // 8 pixels at scale 2 make 4 units, drawn again as 8 pixels. At x 30 the image covers pixels
    // 60 to 68, so 64 is blue and 70 is white.
    auto image = std::make_shared<GpuImage>(Texture::fromBitmapData(pixels, 2.0)); // 4 x 4 units
    image->setX(30);
    root->addChild(image);
    auto faded = quad(0, 40, 10, 10, 0x000000);
    faded->setAlpha(0.5);
    root->addChild(faded);
    auto hidden = quad(40, 40, 10, 10, 0x00FF00);
    hidden->setVisible(false);
    root->addChild(hidden);
    draw();
    // The quad's 10 to 20 units are pixels 20 to 40: (30, 30) is its middle and (19, 19) lies one
    // pixel before its corner.
    EXPECT_TRUE(at(30, 30, 0xFFFF0000));
    EXPECT_TRUE(at(19, 19, 0xFFFFFFFF));
    EXPECT_TRUE(at(64, 4, 0xFF0000FF));
    EXPECT_TRUE(at(70, 4, 0xFFFFFFFF));
    // Black at half alpha over white gives about 0x80 in each colour channel.
    EXPECT_TRUE(at(10, 90, 0xFF808080));
    EXPECT_TRUE(at(90, 90, 0xFFFFFFFF));
}

TEST_F(GpuRendererTest, NothingIsDrawnOutsideTheViewPort) {
    layer->setViewPort({0, 0, 50, 50});
    root->addChild(quad(0, 0, 200, 200, 0xFF0000)); // far beyond the GPU stage
    draw();
    EXPECT_TRUE(at(25, 25, 0xFFFF0000));
    EXPECT_TRUE(at(75, 25, 0xFFFFFFFF));
    EXPECT_TRUE(at(25, 75, 0xFFFFFFFF));
}

TEST_F(GpuRendererTest, AMaskCutsTheObjectAndIsNotDrawnItself) {
    auto group = std::make_shared<GpuSprite>();
    group->setY(25);
    group->addChild(quad(0, 0, 20, 20, 0x00FF00));
    root->addChild(group);
    // A mask on the tree: it keeps its own place and is not drawn.
    auto mask = quad(5, 30, 5, 5, 0xFF0000);
    root->addChild(mask);
    // The group's quad covers pixels (0, 50) to (40, 90) and the mask (10, 60) to (20, 70). (15,
    // 65) lies in both; (5, 55) and (35, 85) lie in the quad alone and must stay white. Red at a
    // checked pixel would mean the mask had been drawn.
    group->setMask(mask);
    draw();
    EXPECT_TRUE(at(15, 65, 0xFF00FF00));
    EXPECT_TRUE(at(5, 55, 0xFFFFFFFF));
    EXPECT_TRUE(at(35, 85, 0xFFFFFFFF));

    // Without a parent the mask lies in the masked object's space: (5, 5)-(10, 10) there.
    root->removeChild(mask.get());
    // The group's own y of 25 now counts too: 25 + 5 = 30, the place the mask had before, so the
    // same pixels are expected.
    mask->setY(5);
    // Without this the green of the first drawing would still be there and the check would pass
    // even if nothing were drawn.
    canvas.clear(rt::render::packPixel(255, 255, 255, 255));
    draw();
    EXPECT_TRUE(at(15, 65, 0xFF00FF00));
    EXPECT_TRUE(at(5, 55, 0xFFFFFFFF));
}

TEST_F(GpuRendererTest, TheUnderlayDrawsTheLayerBeneathTheDisplayList) {
    root->addChild(quad(0, 0, 50, 50, 0x0000FF));
    auto shape = std::make_shared<rt::Shape>();
    shape->graphics().beginFill(0xFF0000);
    shape->graphics().drawRect(0, 0, 50, 100);
    stage->addChild(shape);
    rt::render::Renderer renderer(rt::FontLibrary::instance());
    renderer.setUnderlay(GpuRenderer::underlay());
    // The blue layer fills the canvas and the red shape its left half. Red at x 25 shows the
    // display list lies on top; blue at x 75 shows the layer was drawn at all.
    renderer.renderFrame(canvas, *stage);
    EXPECT_TRUE(at(25, 50, 0xFFFF0000));
    EXPECT_TRUE(at(75, 50, 0xFF0000FF));
}

} // namespace
