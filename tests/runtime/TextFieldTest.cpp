/*
 * Checks how a text field measures, breaks and aligns its text, and what its box and its typing
 * limit do. The metrics cases share one field that is measured with real font faces, so they are
 * skipped where no fonts are installed; the box cases build a bare field of their own. Each case
 * sets text or format and then reads the laid-out result back, so the order of the setters
 * matters: a later setText drops a format put on the earlier text.
 */
#include "runtime/TextField.h"

#include "runtime/FontLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>
#include <memory>

namespace rt {
namespace {

class TextFieldMetrics : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp at once and the test body is not run, so no case measures without
        // a font.
        if (!FontLibrary::instance().available())
            GTEST_SKIP() << "no fonts installed";
        field->setDefaultTextFormat(TextFormat{.font = "Game", .size = 20.0});
    }

    // The text stays in the field afterwards, so a case can read textHeight for the string it
    // measured last.
    double widthOf(const std::string& text) {
        field->setText(text);
        return field->textWidth();
    }

    std::shared_ptr<TextField> field = std::make_shared<TextField>();
};

TEST_F(TextFieldMetrics, WidthGrowsWithTextAndSizeAndBold) {
    const double one = widthOf("Lemon");
    EXPECT_GT(one, 20);
    // Two words and the space between them, hence strictly more than twice one word.
    EXPECT_GT(widthOf("Lemon Lemon"), 2 * one);
    EXPECT_GT(field->textHeight(), 20);
    EXPECT_LT(field->textHeight(), 40);

    field->setText("Lemon");
    // The size doubles from 20 to 40, but glyph widths need not scale exactly, so the bound is 1.8
    // times and not 2.
    field->setTextFormat(TextFormat{.size = 40.0});
    EXPECT_GT(field->textWidth(), 1.8 * one);
    field->setText("Lemon"); // setting the text brings back the default format
    EXPECT_DOUBLE_EQ(field->textWidth(), one);
    field->setTextFormat(TextFormat{.bold = true});
    EXPECT_GT(field->textWidth(), one);
    EXPECT_EQ(widthOf(""), 0);
}

TEST_F(TextFieldMetrics, ScriptsWithoutLatinGlyphsAreMeasuredWithTheirOwnFaces) {
    auto& fonts = FontLibrary::instance();
    const auto runs = fonts.segments("Game", false, "Lv 10 레몬 レモン 檸檬 มะนาว");
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs.front().script, FontLibrary::Script::Latin);
    bool sawCjk = false, sawThai = false;
    for (const auto& run : runs) {
        sawCjk |= run.script == FontLibrary::Script::Cjk;
        sawThai |= run.script == FontLibrary::Script::Thai;
    }
    EXPECT_TRUE(sawCjk);
    EXPECT_TRUE(sawThai);

    // The CJK face really is what measures Han text: same width as measuring with it directly.
    TTF_Font* cjk = fonts.font("Game", 20, false, FontLibrary::Script::Cjk);
    // Stops the case here, as the SDL_ttf calls below need a real font.
    ASSERT_NE(cjk, nullptr);
    EXPECT_TRUE(TTF_GlyphIsProvided32(cjk, U'檸'));
    int w = 0, h = 0;
    ASSERT_EQ(TTF_SizeUTF8(cjk, "檸檬檸檬", &w, &h), 0);
    EXPECT_DOUBLE_EQ(widthOf("檸檬檸檬"), double(w));
    // Nominally 4 * 20 = 80; the bound of 60 leaves room for glyphs narrower than the nominal
    // size.
    EXPECT_GT(w, 60) << "four full-width characters at 20 px";
    EXPECT_GT(widthOf("มะนาว"), 10);
}

TEST_F(TextFieldMetrics, LineBreaksWrappingAndAutoSize) {
    // A line feed and a carriage return with line feed each count as one break; were the pair two
    // breaks, there would be four lines.
    field->setText("one\ntwo\r\nthree");
    EXPECT_EQ(field->numLines(), 3);
    EXPECT_EQ(field->lines()[2].text, "three");
    EXPECT_GT(field->lines()[1].y, field->lines()[0].y);

    field->setWordWrap(true);
    field->setWidth(120);
    field->setText("lemons for the little pet every day");
    EXPECT_GT(field->numLines(), 2);
    for (const auto& line : field->lines()) {
        // The gutters lie inside the box on both sides, so a line may use only what is left of the
        // 120.
        EXPECT_LE(line.width, 120 - 2 * TextField::GUTTER);
        // A space at which the text breaks must not open the next line. front() needs a non-empty
        // line, which this text without empty lines gives.
        EXPECT_NE(line.text.front(), ' ');
    }
    field->setText("檸檬檸檬檸檬檸檬檸檬檸檬"); // no spaces: breaks between characters
    EXPECT_GT(field->numLines(), 1);

    field->setWordWrap(false);
    field->setText("centred");
    field->setAutoSize(TextField::AutoSize::Center);
    const double w = field->textWidth() + 2 * TextField::GUTTER;
    EXPECT_DOUBLE_EQ(field->boxWidth(), w);
    // The box is 120 wide from 0, so its centre is 60. Auto-size has to move the left edge to 60 -
    // w / 2 as well as change the width, or the centre would drift.
    const Rectangle bounds = field->getBounds(field.get());
    EXPECT_DOUBLE_EQ(bounds.x + bounds.width / 2, 60) << "the centre of the 120 wide box stays";

    field->setAutoSize(TextField::AutoSize::None);
    field->setTextFormat(TextFormat{.align = TextFormatAlign::Right});
    // With auto-size off the line is aligned in the 120 wide box again, and its right end touches
    // the inner side of the gutter. The tolerance allows for rounding in the sum.
    EXPECT_NEAR(field->lines()[0].x + field->lines()[0].width, 120 - TextField::GUTTER, 1e-9);
}

TEST(TextFieldBox, WidthResizesTheBoxNotTheScale) {
    TextField field;
    field.setScaleX(2);
    // The width counts in the parent's units: at scale 2 the box becomes 300 / 2 = 150 units and
    // the scale is left alone.
    field.setWidth(300);
    EXPECT_DOUBLE_EQ(field.scaleX(), 2);
    EXPECT_DOUBLE_EQ(field.boxWidth(), 150);
    EXPECT_DOUBLE_EQ(field.width(), 300);
}

TEST(TextFieldBox, CodeSetTextIsNotCutByMaxCharsButTypingIs) {
    TextField field;
    field.setMaxChars(3);
    field.setText("abcdef");
    EXPECT_EQ(field.text(), "abcdef");
    EXPECT_FALSE(field.insertTyped("x")) << "dynamic field";
    field.setType(TextField::Type::Input);
    EXPECT_FALSE(field.insertTyped("x")) << "already full";
    field.setText("a");
    // "a" leaves two of the three places. The line feed and the tab are dropped without using up a
    // place; if they counted, "c" would no longer fit.
    EXPECT_TRUE(field.insertTyped("b\n\tc"));
    EXPECT_EQ(field.text(), "abc") << "control characters never enter a single-line field";
}

} // namespace
} // namespace rt
