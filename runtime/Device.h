#pragma once

#include <string>

namespace rt {

/// Facts about the device the app runs on. Each is read from the platform once at
/// construction and can be set (tests, --set, the window front end on resize).
class Device final {
public:
    /// Reads the platform's values; empty arguments keep them.
    Device(std::string language = {}, std::string manufacturer = {}, std::string platform = {});

    /// The device's language: an ISO 639-1 code in lower case ("en", "ko"), with the region for
    /// Chinese ("zh-CN", "zh-TW"), as phone runtimes report it. "en" when unknown.
    const std::string& language() const { return language_; }
    void setLanguage(std::string code) { language_ = std::move(code); }

    /// The maker/OS string phone runtimes report: "Android Linux" on Android, "Apple iOS" on
    /// iOS, "Desktop <OS>" elsewhere.
    const std::string& manufacturer() const { return manufacturer_; }
    void setManufacturer(std::string text) {
        manufacturer_ = std::move(text);
        manufacturerGiven_ = true;
    }

    /// "android", "ios" or "desktop". Setting it also sets the matching manufacturer string
    /// unless one was given explicitly.
    const std::string& platform() const { return platform_; }
    void setPlatform(std::string platform);

    /// The screen in pixels; 0 × 0 until known (the window reports it, headless runs set it).
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height);
    /// Takes the size of the first display when SDL's video is running; otherwise does nothing.
    void readScreenFromPlatform();

    /// The platform's language, from SDL's preferred locales, else LANG, else "en".
    static std::string platformLanguage();
    static std::string manufacturerFor(const std::string& platform);
    /// The language code of a POSIX or BCP 47 locale name ("zh_TW.UTF-8", "ko-KR", "pt_BR"); empty
    /// for "C", "POSIX" or nothing.
    static std::string languageCodeFrom(const std::string& locale);

private:
    std::string language_;
    std::string manufacturer_;
    std::string platform_;
    bool manufacturerGiven_ = false;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

} // namespace rt
