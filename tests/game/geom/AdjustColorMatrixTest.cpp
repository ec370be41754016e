/*
 * Checks a 5 x 5 colour matrix stored row by row, with rows for red, green, blue, alpha and a
 * constant. Tests build it by chained adjustments, then compare rows or entries within 1e-9, or
 * turn it into a filter and run a pixel through it. A later adjustment acts on the pixel before
 * the earlier ones, so the order of calls can change the expected numbers.
 */
#include "game/geom/AdjustColorMatrix.h"

#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace game {
namespace {

using Row = std::array<double, 5>;

// Row r starts at entry r * 5, so row 2 is entries 10 to 14; the last column is the offset added
// to the channel.
Row row(const AdjustColorMatrix& m, std::size_t r) {
    return {m[r * 5], m[r * 5 + 1], m[r * 5 + 2], m[r * 5 + 3], m[r * 5 + 4]};
}

void expectRow(const AdjustColorMatrix& m, std::size_t r, const Row& want) {
    const Row got = row(m, r);
    for (std::size_t c = 0; c < 5; ++c)
        EXPECT_NEAR(got[c], want[c], 1e-9) << "row " << r << " column " << c;
}

void expectSame(const AdjustColorMatrix& a, const AdjustColorMatrix& b) {
    for (std::size_t i = 0; i < AdjustColorMatrix::LENGTH; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-9) << "entry " << i;
}

constexpr Row ALPHA_ROW = {0, 0, 0, 1, 0};
// Keeps the fifth component at 1, which lets offsets carry through when matrices are multiplied.
constexpr Row CONSTANT_ROW = {0, 0, 0, 0, 1};

TEST(AdjustColorMatrix, GreyscaleWeighsEveryChannelTheSameAndKeepsAlpha) {
    AdjustColorMatrix grey;
    grey.adjustSaturation(-100);
    // The weights sum to 1, so a grey input keeps its shade, and three identical rows give red,
    // green and blue the same result.
    for (std::size_t r = 0; r < 3; ++r)
        expectRow(grey, r, {0.3086, 0.6094, 0.082, 0, 0});
    expectRow(grey, 3, ALPHA_ROW);
    expectRow(grey, 4, CONSTANT_ROW);

    const auto pixel = grey.toFilter().apply({200, 100, 50, 77});
    // 0.3086 * 200 + 0.6094 * 100 + 0.082 * 50 = 126.76
    EXPECT_EQ(pixel[0], 127);
    EXPECT_EQ(pixel[1], 127);
    EXPECT_EQ(pixel[2], 127);
    EXPECT_EQ(pixel[3], 77);
}

TEST(AdjustColorMatrix, DarkFilterIsAFlatSilhouetteWhoseShadeDependsOnTheOrder) {
    // Saturation acts first and greys the pixel, contrast scales it by 0 and adds 63.5, then
    // brightness adds 100: 163.5 for any input, which the filter rounds to 164.
    AdjustColorMatrix dark;
    dark.adjustBrightness(100);
    dark.adjustContrast(-100);
    dark.adjustSaturation(-100);
    for (std::size_t r = 0; r < 3; ++r)
        expectRow(dark, r, {0, 0, 0, 0, 163.5});
    expectRow(dark, 3, ALPHA_ROW);
    for (const auto& rgba :
         {std::array<std::uint8_t, 4>{0, 0, 0, 255}, {255, 255, 255, 30}, {12, 200, 99, 128}}) {
        const auto out = dark.toFilter().apply(rgba);
        EXPECT_EQ(out[0], 164);
        EXPECT_EQ(out[1], 164);
        EXPECT_EQ(out[2], 164);
        EXPECT_EQ(out[3], rgba[3]);
    }

    // The adjustment made last acts first: here brightness acts last on the pixel, after the
    // contrast has already flattened it.
    AdjustColorMatrix otherOrder;
    // Here the contrast acts after the brightness, so its scale of 0 wipes out the added 100 and
    // just its own offset of 63.5 is left.
    otherOrder.adjustColor(100, -100, -100, 0);
    for (std::size_t r = 0; r < 3; ++r)
        expectRow(otherOrder, r, {0, 0, 0, 0, 63.5});
}

TEST(AdjustColorMatrix, EachAdjustmentClampsItsArgumentAndIgnoresZeroAndNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(AdjustColorMatrix&)> adjust;
        // Applied to a second copy of the start matrix to give the expected result; an empty body
        // means the adjustment must change nothing.
        std::function<void(AdjustColorMatrix&)> sameAs;
    };
    const Case cases[] = {
        {"brightness 150 acts as 100", [](auto& m) { m.adjustBrightness(150); },
         [](auto& m) { m.adjustBrightness(100); }},
        {"brightness -500 acts as -100", [](auto& m) { m.adjustBrightness(-500); },
         [](auto& m) { m.adjustBrightness(-100); }},
        {"hue 270 acts as 180", [](auto& m) { m.adjustHue(270); }, [](auto& m) { m.adjustHue(180); }},
        {"saturation 300 acts as 100", [](auto& m) { m.adjustSaturation(300); },
         [](auto& m) { m.adjustSaturation(100); }},
        {"contrast 0", [](auto& m) { m.adjustContrast(0); }, [](auto&) {}},
        {"contrast NaN", [nan](auto& m) { m.adjustContrast(nan); }, [](auto&) {}},
        {"hue NaN", [nan](auto& m) { m.adjustHue(nan); }, [](auto&) {}},
        {"brightness 0", [](auto& m) { m.adjustBrightness(0); }, [](auto&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdjustColorMatrix a;
        a.adjustSaturation(30); // a non-identity start, so "unchanged" means something
        AdjustColorMatrix b = a.clone();
        c.adjust(a);
        c.sameAs(b);
        expectSame(a, b);
    }
}

TEST(AdjustColorMatrix, ContrastFollowsItsCurveBetweenWholeSteps) {
    struct Case {
        double contrast;
        double scale;
        double offset;
    };
    // The offset is 63.5 * (1 - scale), so a channel at 63.5 stays put: contrast 50 gives scale 2
    // and offset -63.5. Below zero the scale is 1 + contrast / 100, so -50 gives 0.5 and 31.75.
    const Case cases[] = {
        {25.5, 1.35, -22.225}, {50, 2, -63.5}, {100, 11, -635}, {-100, 0, 63.5}, {-50, 0.5, 31.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contrast);
        AdjustColorMatrix m;
        m.adjustContrast(c.contrast);
        expectRow(m, 0, {c.scale, 0, 0, 0, c.offset});
        expectRow(m, 1, {0, c.scale, 0, 0, c.offset});
        expectRow(m, 2, {0, 0, c.scale, 0, c.offset});
        expectRow(m, 3, ALPHA_ROW);
    }
}

TEST(AdjustColorMatrix, SaturationAndHueRows) {
    AdjustColorMatrix vivid;
    vivid.adjustSaturation(50); // s = 2.5: positive values act three times as strongly
    // Columns hold weight * (1 - s), and the row's own channel adds s: the first entry is 0.3086 *
    // -1.5 + 2.5 = 2.0371. The row still sums to 1, so greys do not change.
    expectRow(vivid, 0, {0.3086 * -1.5 + 2.5, 0.6094 * -1.5, 0.082 * -1.5, 0, 0});
    expectRow(vivid, 2, {0.3086 * -1.5, 0.6094 * -1.5, 0.082 * -1.5 + 2.5, 0, 0});

    AdjustColorMatrix turned;
    turned.adjustHue(90); // cos 0, sin 1
    expectRow(turned, 0, {0, 0, 1, 0, 0});
    expectRow(turned, 1, {0.356, 0.855, -0.211, 0, 0});
    expectRow(turned, 2, {-0.574, 1.43, 0.144, 0, 0});
    expectRow(turned, 3, ALPHA_ROW);
}

TEST(AdjustColorMatrix, ConstructionConcatAndTexts) {
    const AdjustColorMatrix identity;
    const rt::ColorMatrixFilter::Values identityRows = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                                        0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(identity.toArray(), identityRows);
    EXPECT_EQ(identity.toFilter(), rt::ColorMatrixFilter());

    // Shorter lists are completed with the identity's remaining entries, longer ones cut.
    const AdjustColorMatrix shortList(std::vector<double>{2, 3});
    EXPECT_EQ(shortList[0], 2);
    EXPECT_EQ(shortList[1], 3);
    EXPECT_EQ(shortList[6], 1);
    EXPECT_EQ(shortList[24], 1);
    std::vector<double> longList(30, 7.0);
    const AdjustColorMatrix cut(longList);
    EXPECT_EQ(cut[24], 7);

    AdjustColorMatrix viaConcat;
    // Fifteen values cover the three colour rows; the alpha and constant rows come from the
    // identity, as with a short list.
    viaConcat.concat(std::vector<double>{1, 0, 0, 0, 40, 0, 1, 0, 0, 40, 0, 0, 1, 0, 40});
    AdjustColorMatrix viaBrightness;
    viaBrightness.adjustBrightness(40);
    expectSame(viaConcat, viaBrightness);
    viaConcat.concat(identity);
    expectSame(viaConcat, viaBrightness);

    viaBrightness.reset();
    expectSame(viaBrightness, identity);

    AdjustColorMatrix dark;
    dark.adjustBrightness(-100);
    // Contrast acts first on the pixel, 0.5 * x + 31.75, and the brightness then takes off 100,
    // hence the offset -68.25 in the text.
    dark.adjustContrast(-50);
    EXPECT_EQ(dark.toString(),
              "AdjustColorMatrix [ 0.5 , 0 , 0 , 0 , -68.25 , 0 , 0.5 , 0 , 0 , -68.25 , 0 , 0 , 0.5 , "
              "0 , -68.25 , 0 , 0 , 0 , 1 , 0 , 0 , 0 , 0 , 0 , 1 ]");
}

} // namespace
} // namespace game
