/*
 * Checks that TextFit lowers the font size of a text field only as far as its box requires. The
 * field() helper builds a field with a width, a size and a weight, and each test holds a
 * TestRuntime while it measures text. Cases cover one line against the width, wrapped lines
 * against the height, and fields that must keep their size.
 */
#include "game/utils/TextFit.h"

#include "runtime/TextField.h"
#include "tests/runtime/TestRuntime.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace game {
namespace {

std::shared_ptr<rt::TextField> field(double width, double size, bool bold) {
    auto f = std::make_shared<rt::TextField>();
    f->setWidth(width);
    rt::TextFormat format;
    format.size = size;
    format.bold = bold;
    f->setDefaultTextFormat(format);
    return f;
}

TEST(TextFitTest, ShrinksOnlyWhatDoesNotFitAndRestoresTheSizeForTheNextText) {
    rt::testing::TestRuntime runtime;
    struct Case {
        const char* text;
        bool bold;
    };
    // Long amounts with units in several scripts, each too wide at size 24 for a box of 150.
    const Case cases[] = {{"+0.20 Doraz/Click", false},
                          {"+999.99z Doraz/Δευτερόλεπτο", true},
                          {"+999.99z Doraz/タップ", true},
                          {"+999.99z Doraz/터치", true},
                          {"+999.99z Doraz/วินาที", false}};
    for (const auto& c : cases) {
        auto f = field(150, 24, c.bold);
        TextFit::setText(*f, c.text);
        // The gutter lies on both sides, so the text has the width less two gutters.
        EXPECT_LE(f->textWidth(), 150 - 2 * rt::TextField::GUTTER) << c.text;
        EXPECT_LT(*f->getTextFormat().size, 24) << c.text;
        EXPECT_GE(*f->getTextFormat().size, TextFit::MIN_SIZE) << c.text;
        // The next, shorter text is set at the field's own size again.
        TextFit::setText(*f, "+1");
        EXPECT_EQ(*f->getTextFormat().size, 24) << c.text;
    }
}

TEST(TextFitTest, AWrappedTextShrinksUntilItsLinesFitTheHeight) {
    rt::testing::TestRuntime runtime;
    auto f = field(90, 16, true);
    // With wrapping on, the height becomes the limit: the lines must fit 46 less the upper and
    // lower gutter.
    f->setHeight(46);
    f->setWordWrap(true);
    f->setMultiline(true);
    TextFit::setText(*f, "+999.99z Doraz/Dokunuş");
    EXPECT_LE(f->textHeight(), 46 - 2 * rt::TextField::GUTTER);
    EXPECT_GE(*f->getTextFormat().size, 11);
}

TEST(TextFitTest, LeavesATextThatFitsAndABoxThatFollowsItsText) {
    rt::testing::TestRuntime runtime;
    auto fits = field(300, 20, true);
    TextFit::setText(*fits, "+4 Doraz");
    EXPECT_EQ(*fits->getTextFormat().size, 20);

    auto follows = field(40, 20, false);
    // An auto-sized box grows with its text, so there is nothing to fit even though 40 is far too
    // narrow.
    follows->setAutoSize(rt::TextField::AutoSize::Left);
    TextFit::setText(*follows, "a long text that grows its box");
    EXPECT_EQ(*follows->getTextFormat().size, 20);
}

} // namespace
} // namespace game
