#pragma once

#include "runtime/TextFormat.h"

#include <optional>
#include <string_view>

namespace rt {
class TextField;
}

namespace game {

/// The game's own font, for the languages whose letters it covers ("en", "es", "pt", "fr").
/// Every other language keeps the face a text field's art gives it, which the font library
/// completes per script (Cyrillic and Greek, CJK, Thai).
///
/// The font is the font symbol "Res_font_en" of the application library (`LinkageManager`). Its
/// format is
/// built on first use per language and kept for the run; while the symbol is missing nothing is
/// kept, so a later call looks again.
class GameFont final {
public:
    GameFont() = delete;

    static constexpr const char* FONT_LINKAGE = "Res_font_en";

    /// Whether texts of the language `code` are set in the game font.
    static bool usesGameFont(std::string_view code);

    /// The text format of the current language (`Localizing::getMode`), or none.
    static std::optional<rt::TextFormat> getFormat();

    /// Gives `field` the game font when the current language uses it: embedded glyphs and the
    /// format as its default, which applies to text assigned afterwards, so call it before
    /// setting the text. Otherwise, and for a null field, nothing changes.
    static void setTextField(rt::TextField* field);
};

} // namespace game
