/*
 * Runs TextFit::shrinkToWidth on bold text at size 24 in a field 200 wide, and checks that long
 * strings come out smaller while a short one keeps its size.
 */
#include "game/ui/TextFit.h"

#include "runtime/TextField.h"
#include "runtime/TextFormat.h"
#include "tests/runtime/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace game::testing {
namespace {

class TextFitTest : public rt::testing::RuntimeFixture {};

TEST_F(TextFitTest, ALongTextStepsItsFontDownUntilItFitsAndAShortOneKeepsItsSize) {
    struct Case {
        std::string text;
        bool shrinks;
    };
    const Case cases[] = {
        {"Key", false}, {"Μπόνους κλειδιών απόδρασης", true}, {"Bônus de chaves de fuga", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rt::TextField field;
        rt::TextFormat format;
        format.size = 24;
        format.bold = true;
        field.setDefaultTextFormat(format);
        field.setWidth(200);
        field.setHeight(40);
        field.setText(c.text);
        TextFit::shrinkToWidth(field);
        // The text has to fit in 196 of the field's 200, so filling the full width is not enough.
        EXPECT_LE(field.textWidth(), 200 - 4);
        // A format without a size counts as the starting 24.
        const double size = field.getTextFormat().size.value_or(24);
        if (c.shrinks)
            EXPECT_LT(size, 24);
        else
            EXPECT_EQ(size, 24);
    }
}

} // namespace
} // namespace game::testing
