// The renderer keeps still images and still layers as the pixels they left and skips the clear
// under an opaque backdrop; none of that may change a picture. Every frame of a scene where
// some things move and others stay is drawn twice: by a renderer that has been drawing all
// along, and from scratch (fresh caches, a plain clear first). The two must agree exactly.

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/FontLibrary.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/gpu/GpuImage.h"
#include "runtime/gpu/GpuLayer.h"
#include "runtime/gpu/GpuRenderer.h"
#include "runtime/gpu/GpuSprite.h"
#include "runtime/gpu/Texture.h"
#include "runtime/render/Canvas.h"
#include "runtime/render/Renderer.h"
#include "tests/runtime/RuntimeFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using rt::gpu::GpuImage;
using rt::gpu::GpuSprite;
using rt::render::Canvas;
using rt::render::Renderer;

/// An atlas: an opaque gradient on the left half, translucent rings on the right half.
std::shared_ptr<rt::BitmapData> atlas() {
    // Starts fully transparent. The fixture cuts two 32 x 32 textures out of it, at x 0 and x 32.
    auto data = std::make_shared<rt::BitmapData>(64, 32, true, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The largest value is 31 * 8 = 248, so each channel stays within its byte.
            data->setPixel32(x, y, 0xFF000000u | (x * 8u << 16) | (y * 8u << 8) | ((x ^ y) * 8u));
            const int dx = x - 16, dy = y - 16, d = dx * dx + dy * dy;
            // Working on the squared distance makes the rings narrower towards the edge. Alpha
            // climbs from 15 to 59 * 4 + 15 = 251, then starts over, and is 0 from d = 200
            // outwards.
            const std::uint32_t a = d < 200 ? (d % 60) * 4u + 15u : 0u;
            data->setPixel32(32 + x, y, (a << 24) | 0x30A0F0u);
        }
    return data;
}

// The fill is translucent and the outline opaque, so what lies behind a star affects its pixels.
std::shared_ptr<rt::Shape> star(std::uint32_t rgb) {
    auto s = std::make_shared<rt::Shape>();
    s->graphics().beginFill(rgb, 0.8);
    s->graphics().lineStyle(2, 0x202020);
    s->graphics().drawPolygon({{0, -12}, {4, -4}, {12, -3}, {6, 3}, {8, 12}, {0, 7}, {-8, 12}, {-6, 3}});
    return s;
}

rt::ColorMatrixFilter greyscale() {
    const double r = 0.3086, g = 0.6094, b = 0.082;
    return rt::ColorMatrixFilter({r, g, b, 0, 0, r, g, b, 0, 0, r, g, b, 0, 0, 0, 0, 0, 1, 0});
}

// Builds one scene with GPU images at the bottom and, over them, a turned bitmap, a filtered
// sprite, a masked sprite and a text field. Members keep hold of the parts that the test changes
// between frames.
class FrameCacheTest : public rt::testing::RuntimeFixture {
protected:
    FrameCacheTest() {
        // 64 x 96 units over a port of 160 x 240 make 2.5 pixels per unit both ways.
        layer->setStageSize(64, 96);
        layer->start();
        advance(1ms);
        auto sheet = atlas();
        auto opaque = std::make_shared<rt::gpu::Texture>(sheet, rt::Rectangle{0, 0, 32, 32}, 0.5);
        auto rings = std::make_shared<rt::gpu::Texture>(sheet, rt::Rectangle{32, 0, 32, 32}, 1.0);
        backdrop = std::make_shared<GpuImage>(opaque); // 64 x 64 units, stretched over the port
        // 64 units * 1.5 = 96, the full stage height, so the opaque backdrop covers the whole port
        // until a later step moves it.
        backdrop->setScaleY(1.5);
        layer->root()->addChild(backdrop);
        // The rings differ in one property each: the first is plain, the second tinted, the third
        // half transparent and the fourth turned. Their fractional positions keep most edges off
        // whole pixels.
        for (int i = 0; i < 4; ++i) {
            auto ring = std::make_shared<GpuImage>(rings);
            ring->setX(5 + i * 13.3);
            ring->setY(10 + i * 17.7);
            ring->setRotation(i == 3 ? 0.4 : 0.0);
            ring->setAlpha(i == 2 ? 0.5 : 1.0);
            ring->setColor(i == 1 ? 0xFFC080 : 0xFFFFFF);
            layer->root()->addChild(ring);
            rings_.push_back(ring);
        }

        auto picture = std::make_shared<rt::BitmapData>(8, 8, true, 0x80FF4000);
        for (int i = 0; i < 8; ++i)
            picture->setPixel32(i, 7 - i, 0xFF0040FF);
        // The same pixel data is shown twice, by the turned bitmap and by a child of the filtered
        // sprite, so one edit to it must show in both places.
        pictureData = picture;
        bitmap = std::make_shared<rt::Bitmap>(picture, true);
        bitmap->setX(20.25);
        bitmap->setY(130.5);
        bitmap->setScaleX(3.3);
        bitmap->setScaleY(2.1);
        bitmap->setRotation(17);
        stage->addChild(bitmap);

        greyed = std::make_shared<rt::Sprite>();
        greyed->graphics().beginFill(0x3388EE);
        greyed->graphics().drawRoundRect(0, 0, 60, 30, 10);
        greyed->setX(90);
        greyed->setY(40.5);
        greyed->setFilters({greyscale()});
        // Kept as a member so that a step can move this child without touching the filtered
        // parent, whose kept pixels must then be given up all the same.
        inner = star(0xFFCC00);
        inner->setX(20);
        inner->setY(15);
        greyed->addChild(inner);
        greyed->addChild(std::make_shared<rt::Bitmap>(picture));
        stage->addChild(greyed);

        masked = std::make_shared<rt::Sprite>();
        masked->addChild(star(0x20C040));
        masked->getChildAt(0)->setScaleX(3);
        masked->getChildAt(0)->setScaleY(3);
        masked->setX(60);
        masked->setY(180);
        window = std::make_shared<rt::Shape>();
        window->graphics().beginFill(0);
        window->graphics().drawCircle(0, 0, 18);
        // The mask sits at the same point as the sprite it cuts. Its radius is 18, while the star
        // reaches 12 * 3 = 36 from the centre, so the circle really trims it.
        window->setX(60);
        window->setY(180);
        stage->addChild(window);
        masked->setMask(window);
        stage->addChild(masked);

        counter = std::make_shared<rt::TextField>();
        rt::TextFormat format;
        format.size = 14;
        format.color = 0x502000;
        counter->setDefaultTextFormat(format);
        counter->setWidth(120);
        counter->setHeight(24);
        counter->setX(10);
        counter->setY(200);
        counter->setText("Lemons 1");
        stage->addChild(counter);
    }

    /// Draws the frame with the long-lived renderer and from scratch, and counts the pixels in
    /// which they differ.
    int differences() {
        warm.renderFrame(canvas, *stage);
        // A new canvas and a new renderer on each call have no earlier pixels to reuse. The size
        // follows the long-lived canvas, because one step resizes that.
        Canvas fresh(canvas.width(), canvas.height());
        fresh.clear(rt::render::packPixel(255, 255, 255, 255));
        // The warm renderer runs this itself through setUnderlay. Here it has to be called by
        // hand, after the clear and before the stage is drawn, or the GPU images would be missing
        // or on top.
        rt::gpu::GpuRenderer::underlay()(fresh);
        Renderer scratch(rt::FontLibrary::instance());
        scratch.draw(fresh, *stage, stage->matrix());
        int differing = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (canvas.row(y)[x] != fresh.row(y)[x]) {
                    // Only the first differing pixel is reported with its place; a wholly wrong
                    // frame could otherwise print 160 * 240 = 38400 failures.
                    if (differing == 0)
                        ADD_FAILURE() << "first difference at " << x << "," << y << std::hex << ": 0x"
                                      << canvas.argb(x, y) << " instead of 0x" << fresh.argb(x, y);
                    ++differing;
                }
        return differing;
    }

    // Members are initialised in the order they are declared, and the layer takes the stage, so
    // the stage must stay first.
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>(160, 240);
    std::shared_ptr<rt::gpu::GpuLayer> layer = std::make_shared<rt::gpu::GpuLayer>(
        stage, [] { return std::make_shared<GpuSprite>(); }, rt::Rectangle{0, 0, 160, 240});
    Canvas canvas{160, 240};
    // Lives as long as the fixture, so what it keeps from one frame is there for the next.
    Renderer warm{rt::FontLibrary::instance()};
    std::shared_ptr<GpuImage> backdrop;
    std::vector<std::shared_ptr<GpuImage>> rings_;
    std::shared_ptr<rt::BitmapData> pictureData;
    std::shared_ptr<rt::Bitmap> bitmap;
    std::shared_ptr<rt::Sprite> greyed;
    std::shared_ptr<rt::Shape> inner;
    std::shared_ptr<rt::Sprite> masked;
    std::shared_ptr<rt::Shape> window;
    std::shared_ptr<rt::TextField> counter;
};

TEST_F(FrameCacheTest, CachedFramesMatchFramesDrawnFromScratch) {
    // Must come before the first frame, or the warm picture would lack the GPU images that the
    // scratch picture has.
    warm.setUnderlay(rt::gpu::GpuRenderer::underlay());
    // What changes before each frame; a frame with nothing lets the still art come from the
    // caches.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"first frame", [] {}},
        {"still", [] {}},
        {"still again", [] {}},
        {"a ring moves by a fraction", [this] { rings_[0]->setX(rings_[0]->x() + 0.37); }},
        {"the counter counts", [this] { counter->setText("Lemons 2"); }},
        {"a child of the filtered sprite moves", [this] { inner->setX(inner->x() + 1.5); }},
        {"still after the move", [] {}},
        {"the filter changes",
         [this] {
             // Greying twice looks the same as greying once, apart from rounding, because the
             // weights add up to 1. It is the list of filters that changes.
             greyed->setFilters({greyscale(), greyscale()});
         }},
        {"the mask moves", [this] { window->setX(window->x() + 4.25); }},
        {"the bitmap's pixels change in place", [this] { pictureData->setPixel32(3, 3, 0xFF00FF00); }},
        {"the bitmap turns", [this] { bitmap->setRotation(bitmap->rotation() + 5); }},
        {"the backdrop slides down and uncovers the top rows", [this] { backdrop->setY(7.5); }},
        {"still, rows uncovered", [] {}},
        {"the backdrop narrows to part of each row", [this] { backdrop->setScaleX(0.5); }},
        {"still, narrowed", [] {}},
        {"the screen changes size", [this] { canvas.resize(150, 230); }},
        {"still at the new size", [] {}},
        {"everything fades",
         [this] {
             // With the root at 0.6 the backdrop is no longer opaque, so the white clear shows
             // through and cannot be skipped.
             layer->root()->setAlpha(0.6);
             stage->getChildAt(0)->setAlpha(0.7);
         }},
        {"still, faded", [] {}},
    };
    // Changes pile up: each step starts from the scene and the kept pixels that the earlier ones
    // left, so reordering the table changes what is tested.
    for (const auto& [what, change] : steps) {
        change();
        EXPECT_EQ(differences(), 0) << what;
    }
    // Equal pictures alone would also come from a renderer that kept nothing. These counts show
    // that patches were recorded and layers reused.
    EXPECT_GT(warm.patches().recorded(), 0u);
    EXPECT_GT(warm.layers().reused(), 0u);
}

} // namespace
