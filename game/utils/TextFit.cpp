#include "game/utils/TextFit.h"

#include "runtime/TextField.h"

#include <algorithm>
#include <cmath>

namespace game {

void TextFit::setText(rt::TextField& field, std::string text) {
    field.setText(std::move(text));
    fit(field);
}

void TextFit::fit(rt::TextField& field) {
    // A box that follows its text has no width to keep.
    if (field.autoSize() != rt::TextField::AutoSize::None)
        return;
    const double room = field.boxWidth() - 2 * rt::TextField::GUTTER;
    double size = field.getTextFormat().size.value_or(12);
    if (field.wordWrap()) {
        // A wrapped text never overflows sideways (a long word breaks anywhere); it grows in
        // lines, so it shrinks until its lines fit the box's height.
        const double height = field.boxHeight() - 2 * rt::TextField::GUTTER;
        while (field.textHeight() > height && size > MIN_SIZE) {
            rt::TextFormat format;
            format.size = --size;
            field.setTextFormat(format);
        }
        return;
    }
    // A first guess from the measured width, then whole steps: glyph widths do not scale exactly
    // with the size (hinting, kerning), so the guess alone may still overflow by a pixel.
    if (field.textWidth() > room && size > MIN_SIZE) {
        size = std::max(MIN_SIZE, std::floor(size * room / field.textWidth()));
        rt::TextFormat format;
        format.size = size;
        field.setTextFormat(format);
    }
    while (field.textWidth() > room && size > MIN_SIZE) {
        rt::TextFormat format;
        format.size = --size;
        field.setTextFormat(format);
    }
}

} // namespace game
