/*
 * Checks filtered colours and stored pixels against exact integers. A filter is built from four
 * rows of five numbers and run on packed ARGB values or on four separate channels; bitmaps are
 * written, filled and read back through packed ARGB. The tests share no state.
 */
#include "runtime/ColorMatrixFilter.h"

#include "runtime/BitmapData.h"

#include <gtest/gtest.h>
#include <limits>

namespace rt {
namespace {

TEST(ColorMatrixFilter, AppliesRowsWithOffsetsAndClamps) {
    const ColorMatrixFilter identity;
    EXPECT_EQ(identity.applyArgb(0x80336699), 0x80336699u);

    // Grey: every colour the weighted sum; alpha kept.
    const ColorMatrixFilter grey({0.3086, 0.6094, 0.082, 0, 0, 0.3086, 0.6094, 0.082, 0, 0,
                                  0.3086, 0.6094, 0.082, 0, 0, 0,      0,      0,     1, 0});
    // Only red contributes: 255 * 0.3086 = 78.69, which must round to 79, not be cut to 78.
    const auto g = grey.apply({255, 0, 0, 200});
    EXPECT_EQ(g[0], 79);
    EXPECT_EQ(g[1], 79);
    EXPECT_EQ(g[2], 79);
    EXPECT_EQ(g[3], 200);

    // Brightness offset past white clamps; a NaN entry gives 0 instead of undefined behaviour.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ColorMatrixFilter bright({1, 0, 0, 0, 100, 0, 1, 0, 0, 100, 0, 0, 1, 0, 100, 0, 0, 0, nan, 0});
    // Red 200 + 100 is held at 255 (FF), green becomes 110 (6E) and blue 100 (64).
    EXPECT_EQ(bright.applyArgb(0xFFC80A00), 0x00FF6E64u);
}

TEST(BitmapData, PixelsRoundTripAndOpaqueBitmapsStayOpaque) {
    BitmapData clear(4, 3, true, 0);
    clear.setPixel32(1, 2, 0x80112233);
    EXPECT_EQ(clear.getPixel32(1, 2), 0x80112233u);
    EXPECT_EQ(clear.pixels()[(2 * 4 + 1) * 4 + 0], 0x11) << "stored as R, G, B, A";
    EXPECT_EQ(clear.getPixel32(9, 9), 0u);
    clear.setPixel32(-1, 0, 0xFFFFFFFF); // outside: ignored
    const auto before = clear.version();
    // The width runs past the right edge, so only columns 2 and 3 of row 0 are filled.
    clear.fillRect({2, 0, 100, 1}, 0xFF00FF00);
    EXPECT_GT(clear.version(), before);
    EXPECT_EQ(clear.getPixel32(3, 0), 0xFF00FF00u);
    EXPECT_EQ(clear.getPixel32(1, 0), 0u);

    BitmapData opaque(2, 2, false, 0x00000000);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF000000u);
    // Without transparency the alpha given, 10, is stored as FF.
    opaque.setPixel32(1, 1, 0x10ABCDEF);
    EXPECT_EQ(opaque.getPixel32(1, 1), 0xFFABCDEFu);
    EXPECT_THROW(BitmapData(0, 5), std::invalid_argument);
}

} // namespace
} // namespace rt
