#include "game/utils/TextFit.h"

#include "runtime/TextField.h"
#include "runtime/TextFormat.h"

namespace game {

namespace {
bool fits(const rt::TextField& field) {
    const double inside = 2 * rt::TextField::GUTTER;
    return field.textWidth() <= field.boxWidth() - inside && field.textHeight() <= field.boxHeight() - inside;
}
} // namespace

void TextFit::shrink(rt::TextField& field, double minSize) {
    double size = field.getTextFormat().size.value_or(12);
    while (!fits(field) && size > minSize) {
        size = size - 1 < minSize ? minSize : size - 1;
        rt::TextFormat format;
        format.size = size;
        field.setTextFormat(format);
    }
}

} // namespace game
