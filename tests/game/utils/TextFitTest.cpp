#include "game/utils/TextFit.h"

#include "runtime/TextField.h"
#include "runtime/TextFormat.h"

#include <gtest/gtest.h>
#include <memory>

namespace game {
namespace {

std::shared_ptr<rt::TextField> field(double w, double h, double size, bool wrap, const char* text) {
    auto f = std::make_shared<rt::TextField>();
    f->setWidth(w);
    f->setHeight(h);
    f->setWordWrap(wrap);
    f->setMultiline(wrap);
    rt::TextFormat format;
    format.size = size;
    format.bold = true;
    f->setDefaultTextFormat(format);
    f->setText(text);
    return f;
}

TEST(TextFitTest, ShrinksOnlyWhatOverflowsAndNeverBelowTheFloor) {
    struct Case {
        double w, h, size;
        bool wrap;
        const char* text;
        double minSize;
        bool shrinks;
    };
    const Case cases[] = {
        {250, 34, 24, false, "Doraz", 10, false},
        {250, 34, 24, false,
         "\xce\x95\xcf\x81\xce\xb3\xce\xbf\xcf\x83\xcf\x84\xce\xac\xcf\x83\xce\xb9\xce\xbf "
         "\xce\xbb\xce\xb5\xce\xbc\xce\xbf\xce\xbd\xce\xb9\xcf\x8e\xce\xbd",
         10, true},
        {196, 96, 22, true,
         "Ucieknij i zdob\xc4\x85\x64\xc5\xba kluczy: 1125 and some more words to overflow", 10, true},
        {60, 20, 24, false, "A title far too long for any box", 14, true},
    };
    for (const auto& c : cases) {
        auto fieldPtr = field(c.w, c.h, c.size, c.wrap, c.text);
        auto& f = *fieldPtr;
        TextFit::shrink(f, c.minSize);
        const double size = *f.getTextFormat().size;
        EXPECT_EQ(size < c.size, c.shrinks) << c.text;
        EXPECT_GE(size, c.minSize) << c.text;
        if (size > c.minSize) {
            EXPECT_LE(f.textWidth(), f.boxWidth()) << c.text;
            EXPECT_LE(f.textHeight(), f.boxHeight()) << c.text;
        }
    }
}

} // namespace
} // namespace game
