#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rt {

enum class TextFormatAlign { Left, Center, Right };

/// Character and paragraph format of a text field. Every field is optional: an unset field
/// leaves the target's value as it is when the format is applied (as the phone runtime's
/// null fields do). Plain value type.
struct TextFormat {
    std::optional<std::string> font;    ///< font name, resolved by FontLibrary
    std::optional<double> size;         ///< pixels
    std::optional<std::uint32_t> color; ///< 0xRRGGBB
    std::optional<bool> bold;
    std::optional<TextFormatAlign> align;
    std::optional<double> leading; ///< extra pixels between lines

    /// The values of `over` where set, ours elsewhere.
    TextFormat mergedWith(const TextFormat& over) const {
        TextFormat r = *this;
        if (over.font)
            r.font = over.font;
        if (over.size)
            r.size = over.size;
        if (over.color)
            r.color = over.color;
        if (over.bold)
            r.bold = over.bold;
        if (over.align)
            r.align = over.align;
        if (over.leading)
            r.leading = over.leading;
        return r;
    }

    bool operator==(const TextFormat&) const = default;
};

} // namespace rt
