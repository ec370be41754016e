#pragma once

#include <string>

namespace rt {
class TextField;
}

namespace game {

/// Shrink-to-fit for single-line texts whose length depends on the language and the amount
/// ("+1.23a Doraz/Δευτερόλεπτο" in a box drawn for "+1 Doraz/Click"): the text keeps the size of
/// its field's format while it fits the box, and is set smaller, just enough, when it does not.
/// The box never grows and the text is never cut. A wrapped field keeps its width and shrinks
/// until its lines fit the box's height.
class TextFit final {
public:
    TextFit() = delete;

    /// The smallest size a text is set at; a text that does not fit even then overflows.
    static constexpr double MIN_SIZE = 8;

    /// Sets `text` in the field's default format, then shrinks it to the box's width.
    static void setText(rt::TextField& field, std::string text);
    /// Shrinks the text already shown (for instance after a font size chosen by its length).
    static void fit(rt::TextField& field);
};

} // namespace game
