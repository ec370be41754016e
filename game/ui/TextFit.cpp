#include "game/ui/TextFit.h"

#include "runtime/TextField.h"
#include "runtime/TextFormat.h"

namespace game {

namespace {
/// Room for the glyphs' side bearings at the box's edges.
constexpr double MARGIN = 4;
} // namespace

void TextFit::shrinkToWidth(rt::TextField& field) {
    rt::TextFormat format = field.defaultTextFormat();
    double size = format.size.value_or(12);
    while (field.textWidth() > field.width() - MARGIN && size > MIN_SIZE) {
        size -= 1;
        format.size = size;
        field.setTextFormat(format);
    }
}

} // namespace game
