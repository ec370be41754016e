/*
 * Draws a text field onto a white canvas and judges the result by counting inked pixels, since
 * exact glyph shapes depend on the fonts installed. Counters of the painter show when text was
 * rendered anew and how much its cache holds. The fixture sets up painter, canvas and field, and
 * its tests are skipped when no fonts are available.
 */
#include "runtime/render/TextPainter.h"

#include "runtime/FontLibrary.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace rt::render;
using rt::Matrix;

/// Counts pixels of a canvas region that differ from white, and those close to a colour.
struct Ink {
    // Includes the pale pixels on smoothed glyph edges.
    int marked = 0;
    // A subset of marked: pixels less than 40 away from the colour in each channel.
    int matching = 0;
};

// Right and bottom are exclusive. Callers that only read marked can pass any colour.
Ink ink(const Canvas& c, const PixelRect& r, std::uint32_t rgb) {
    Ink result;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const std::uint32_t p = c.argb(x, y) & 0xFFFFFF;
            if (p == 0xFFFFFF)
                continue;
            ++result.marked;
            auto d = [&](int shift) {
                return std::abs(int((p >> shift) & 0xFF) - int((rgb >> shift) & 0xFF));
            };
            // A half-covered edge pixel of 0xCC0000 is about (229, 127, 127). Its green and blue
            // are too far off, so it counts as marked but not as matching.
            if (d(0) < 40 && d(8) < 40 && d(16) < 40)
                ++result.matching;
        }
    return result;
}

class TextPainterTest : public ::testing::Test {
protected:
    TextPainterTest() : painter(rt::FontLibrary::instance()), canvas(200, 60) {
        canvas.clear(fromArgb(0xFFFFFFFF));
        field = std::make_shared<rt::TextField>();
        rt::TextFormat format;
        format.size = 20;
        format.color = 0xCC0000;
        field->setDefaultTextFormat(format);
        field->setWidth(200);
        field->setHeight(60);
    }
    // Skipping in SetUp() keeps the test body from running at all.
    void SetUp() override {
        if (!rt::FontLibrary::instance().available())
            GTEST_SKIP() << "no font files on this machine";
    }
    // The canvas is not cleared here, so ink adds up over several calls. A test that counts ink
    // after more than one drawing has to clear it in between.
    void draw(const Matrix& m = {}) { painter.draw(canvas, *field, m, 1.0); }

    TextPainter painter;
    Canvas canvas;
    std::shared_ptr<rt::TextField> field;
};

TEST_F(TextPainterTest, DrawsTintedGlyphsInsideTheBox) {
    field->setText("Hello");
    draw();
    const Ink inside = ink(canvas, {0, 0, 100, 30}, 0xCC0000);
    EXPECT_GT(inside.marked, 40);
    EXPECT_GT(inside.matching, inside.marked / 3); // solid stems carry the text colour
    EXPECT_EQ(ink(canvas, {120, 0, 200, 60}, 0).marked, 0);
}

TEST_F(TextPainterTest, AFocusedInputFieldShowsItsCaretAfterTheText) {
    auto stage = std::make_shared<rt::Stage>(200, 60);
    stage->addChild(field);
    field->setType(rt::TextField::Type::Input);
    field->setText("Pip");
    const double end = field->lines().back().x + field->lines().back().width;
    // A strip 3 pixels wide and 20 high, starting just right of the last line's end. More than 10
    // of its 60 pixels must have the text colour for the caret to count as shown.
    const PixelRect caret{int(end) + 1, 4, int(end) + 4, 24};
    const struct {
        bool input;
        bool focused;
        bool caret;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        canvas.clear(fromArgb(0xFFFFFFFF));
        field->setType(c.input ? rt::TextField::Type::Input : rt::TextField::Type::Dynamic);
        stage->setFocus(c.focused ? field : nullptr);
        // Draws the caret without the text, so any ink to the left of the text's end is an error.
        TextPainter::drawCaret(canvas, *field, {}, 1.0);
        EXPECT_EQ(ink(canvas, caret, 0xCC0000).matching > 10, c.caret)
            << "input " << c.input << " focused " << c.focused;
        EXPECT_EQ(ink(canvas, {0, 0, int(end), 60}, 0).marked, 0) << "the caret stays after the text";
    }
}

TEST_F(TextPainterTest, UnchangedTextIsNotRenderedAgainAndACounterRendersOnlyItsNewText) {
    field->setText("Lemons 41");
    draw();
    const auto first = painter.rendered();
    EXPECT_GE(first, 1u);
    draw(Matrix(1, 0, 0, 1, 0.4, 0)); // moved by less than a pixel: same run
    EXPECT_EQ(painter.rendered(), first);
    field->setText("Lemons 42");
    draw();
    // One more run exactly. The first count is only bounded from below, because the test does not
    // fix how many runs a text is split into.
    EXPECT_EQ(painter.rendered(), first + 1);
}

TEST_F(TextPainterTest, StretchedStageRendersAtDeviceSize) {
    field->setText("Wide");
    draw(Matrix(2, 0, 0, 2, 0, 0));
    // Twice as tall as at 1:1: ink reaches below the first 30 rows.
    EXPECT_GT(ink(canvas, {0, 30, 200, 60}, 0xCC0000).marked, 20);
}

TEST_F(TextPainterTest, FallbackFacesDrawOtherScripts) {
    for (const char* text :
         {"\xe4\xb8\xad\xe6\x96\x87", "\xed\x95\x9c\xea\xb8\x80", "\xe0\xb9\x84\xe0\xb8\x97\xe0\xb8\xa2",
          "\xd0\x9f\xd1\x80\xd0\xb8"}) { // Han, Hangul, Thai, Cyrillic
        // Without this, ink from one script would count for the next.
        canvas.clear(fromArgb(0xFFFFFFFF));
        field->setText(text);
        draw();
        EXPECT_GT(ink(canvas, {0, 0, 200, 60}, 0xCC0000).marked, 30) << text;
    }
}

TEST_F(TextPainterTest, CacheStaysWithinItsBudget) {
    // Needs a painter of its own to set a budget of 64 KiB. The 200 different texts below do not
    // all fit, so some runs have to be dropped.
    TextPainter small(rt::FontLibrary::instance(), 64 * 1024);
    for (int i = 0; i < 200; ++i) {
        field->setText("Counter " + std::to_string(i));
        small.draw(canvas, *field, {}, 1.0);
    }
    EXPECT_LE(small.cachedBytes(), 64u * 1024);
    EXPECT_LT(small.cachedRuns(), 200u);
}

} // namespace
