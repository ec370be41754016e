/*
 * Finds the text format for the current language and puts it on text fields. A lookup tries the
 * run's own map first, then the language check, then the font symbol in the library. setTextField
 * relies on getFormat alone, so a field is either set up in full or left untouched.
 */
#include "game/framework/GameFont.h"

#include "game/framework/Framework.h"
#include "game/utils/LinkageManager.h"
#include "game/utils/Localizing.h"
#include "runtime/FontLibrary.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/TextField.h"

#include <map>
#include <string>

namespace game {

namespace {

// Kept by the run, so the next run starts without it.
namespace {
struct BuiltOfRun {
    std::map<std::string, rt::TextFormat, std::less<>> built;
};
} // namespace

std::map<std::string, rt::TextFormat, std::less<>>& formats() {
    return Framework::current().slot<BuiltOfRun>().built;
}

} // namespace

bool GameFont::usesGameFont(std::string_view code) {
    return code == Localizing::EN || code == Localizing::ES || code == Localizing::PT ||
           code == Localizing::FR;
}

std::optional<rt::TextFormat> GameFont::getFormat() {
    const std::string& code = Localizing::getMode();
    if (const auto built = formats().find(code); built != formats().end())
        return built->second;
    if (!usesGameFont(code))
        return std::nullopt;
    const auto library = LinkageManager::library();
    const auto font = library ? library->font(FONT_LINKAGE) : std::nullopt;
    if (!font)
        return std::nullopt;
    // Only a lookup that missed the map gets here, so the font is registered at most once per
    // language and run. A symbol without a regular file is used by its face name alone.
    if (!font->regularFile.empty())
        rt::FontLibrary::instance().registerFont(font->face, font->regularFile, font->boldFile);
    rt::TextFormat format;
    format.font = font->face;
    return formats().emplace(code, format).first->second;
}

void GameFont::setTextField(rt::TextField* field) {
    if (field == nullptr)
        return;
    const auto format = getFormat();
    if (!format)
        return;
    field->setEmbedFonts(true);
    field->setDefaultTextFormat(*format);
}

} // namespace game
