#pragma once

namespace rt {
class TextField;
}

namespace game {

/// Makes a text fit its box in every language: the words of the language file run from a few
/// letters to long Greek and Russian phrases, and the art gives each text one box.
class TextFit final {
public:
    TextFit() = delete;

    /// Lowers the font size of the field's current text one step at a time until the laid-out
    /// text fits the box (both ways), but not below `minSize`. Text that fits is left alone.
    static void shrink(rt::TextField& field, double minSize = 10);
};

} // namespace game
