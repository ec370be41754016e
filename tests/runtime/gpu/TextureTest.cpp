/*
 * Checks how textures relate units to pixels: at scale 2 a texture has two pixels per unit. One
 * test draws a classic shape into a new texture, the other cuts a region out of an existing one
 * and disposes the source.
 */
#include "runtime/gpu/Texture.h"

#include "runtime/BitmapData.h"
#include "runtime/Shape.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using rt::gpu::Texture;

TEST(TextureTest, AClassicClipDrawnIntoABitmapBecomesATexture) {
    // As the falling key's texture is made: the clip drawn shifted into a bitmap of its size.
    rt::Shape key;
    key.graphics().beginFill(0xFF0000);
    key.graphics().drawRect(0, 0, 10, 10);
    // The shift of 5 units puts the square at 5 to 15 units, which is pixels 10 to 30 of 40.
    const auto texture = Texture::fromDisplayObject(key, 20, 20, rt::Matrix(1, 0, 0, 1, 5, 5), 2.0);
    ASSERT_NE(texture, nullptr);
    EXPECT_DOUBLE_EQ(texture->width(), 20);
    EXPECT_EQ(texture->bitmapData()->width(), 40);
    EXPECT_EQ(texture->bitmapData()->getPixel32(20, 20), 0xFFFF0000u);
    // The top byte is alpha; zero means nothing was drawn there.
    EXPECT_EQ(texture->bitmapData()->getPixel32(5, 5) >> 24, 0u);
    EXPECT_EQ(texture->bitmapData()->getPixel32(35, 35) >> 24, 0u);
}

TEST(TextureTest, RegionsStayInsideTheirParentAndDisposeDropsThePixels) {
    const auto atlas = Texture::fromBitmapData(std::make_shared<rt::BitmapData>(64, 32), 2.0);
    ASSERT_NE(atlas, nullptr);
    EXPECT_DOUBLE_EQ(atlas->width(), 32);
    const auto part = Texture::fromTexture(*atlas, {10, 4, 40, 40});
    // The region is in pixels: (10, 4) doubles to (20, 8), and the 80 x 80 asked for is cut to 64
    // - 20 = 44 by 32 - 8 = 24.
    EXPECT_EQ(part->region(), (rt::Rectangle{20, 8, 44, 24}));
    EXPECT_EQ(part->bitmapData(), atlas->bitmapData());
    EXPECT_EQ(Texture::fromBitmapData(nullptr), nullptr);
    atlas->dispose();
    EXPECT_TRUE(atlas->isDisposed());
    EXPECT_FALSE(part->isDisposed());
}

} // namespace
