/*
 * Works out the device's language, platform, maker string and screen size from SDL and the
 * environment, with given values taking precedence. Locale names of either style are reduced to
 * one short code, so SDL's answer and the environment variables end in the same form. The maker
 * string follows the platform until one is given explicitly.
 */
#include "runtime/Device.h"

#include <SDL.h>
#include <cctype>
#include <cstdlib>

namespace rt {

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative char values other
// than EOF.
std::string lowerText(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string upperText(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// "zh_TW.UTF-8", "zh-Hant-TW", "ko_KR" → the runtime's form.
std::string codeFrom(const std::string& language, const std::string& country) {
    std::string code = lowerText(language);
    if (code == "zh") {
        const std::string region = upperText(country);
        // HANT covers a name that ends in its script, such as "zh-Hant"; a bare "zh" has no region
        // and becomes "zh-CN".
        return (region == "TW" || region == "HK" || region == "MO" || region == "HANT") ? "zh-TW" : "zh-CN";
    }
    return code;
}

} // namespace

std::string Device::languageCodeFrom(const std::string& locale) {
    std::string text = locale;
    const auto dot = text.find_first_of(".@");
    if (dot != std::string::npos)
        text.resize(dot);
    // Tested after the cut, so "C.UTF-8" counts as "C" and gives no language.
    if (text.empty() || text == "C" || text == "POSIX")
        return {};
    const auto sep = text.find_first_of("_-");
    if (sep == std::string::npos)
        return codeFrom(text, {});
    // BCP 47 may put a script first ("zh-Hant-TW"); the region is the last part.
    const auto last = text.find_last_of("_-");
    return codeFrom(text.substr(0, sep), text.substr(last + 1));
}

// manufacturerGiven_ looks at the member, not the moved-from argument, which relies on
// manufacturer_ being declared before it. setPlatform in the body then needs the flag already set.
Device::Device(std::string language, std::string manufacturer, std::string platform)
    : language_(language.empty() ? platformLanguage() : std::move(language)),
      manufacturer_(std::move(manufacturer)), manufacturerGiven_(!manufacturer_.empty()) {
    setPlatform(platform.empty() ? std::string("desktop") : std::move(platform));
}

void Device::setPlatform(std::string platform) {
    platform_ = std::move(platform);
    if (!manufacturerGiven_)
        manufacturer_ = manufacturerFor(platform_);
}

void Device::setScreenSize(int width, int height) {
    screenWidth_ = width > 0 ? width : 0;
    screenHeight_ = height > 0 ? height : 0;
}

void Device::readScreenFromPlatform() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0)
        setScreenSize(mode.w, mode.h);
}

std::string Device::platformLanguage() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string code;
        if (locales[0].language)
            code = codeFrom(locales[0].language, locales[0].country ? locales[0].country : "");
        // The locale strings belong to this block, so the code is copied out before it is freed.
        SDL_free(locales);
        if (!code.empty())
            return code;
    }
    // The order is the POSIX precedence; a variable that is unset, empty or "C" passes the choice
    // on to the next.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        const std::string code = languageCodeFrom(value ? value : "");
        if (!code.empty())
            return code;
    }
    return "en";
}

std::string Device::manufacturerFor(const std::string& platform) {
    if (platform == "android")
        return "Android Linux";
    if (platform == "ios")
        return "Apple iOS";
    return std::string("Desktop ") + SDL_GetPlatform();
}

} // namespace rt
