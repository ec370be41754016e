#pragma once

#include <array>
#include <concepts>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace rt {
class EventDispatcher;
}

namespace game {

/// The game's text table: every text the player reads comes from here by key, in the selected
/// language, out of the language file that ships with the game.
///
/// Language file: UTF-8 (a byte-order mark is fine) with a root `data` holding one
/// `local mode="code"` section per language, each a list of `script index="key" msg="text"`.
/// A line break in a text is written as backslash-n; "[[0]]", "[[1]]" ... mark where the
/// arguments of `get` go. The "en" section is required: it stands in for every code the file
/// has no section for.
///
/// The state belongs to the run (a slot of it). `dispatcher()` announces CHANGE whenever the
/// selected section changes and COMPLETE once, when the file has been dealt with at start-up.
/// Texts are fetched when a screen is built; nothing re-reads them on CHANGE, so a language
/// change has to rebuild the screens (the language menu goes back to the title).
class Localizing final {
public:
    Localizing() = delete;

    static constexpr const char* EN = "en";
    static constexpr const char* ES = "es";
    static constexpr const char* PT = "pt";
    /// Simplified Chinese; devices reporting "zh-tw" read this one too.
    static constexpr const char* CN = "zh-cn";
    static constexpr const char* RU = "ru";
    static constexpr const char* KO = "ko";
    static constexpr const char* JA = "ja";
    static constexpr const char* PL = "pl";
    static constexpr const char* FR = "fr";
    /// Reached only as a device language: the language menu has no button for it.
    static constexpr const char* TR = "tr";
    static constexpr const char* TH = "th";
    static constexpr const char* ID = "id";
    /// Greek, under the code of the language menu's "gr" button.
    static constexpr const char* GR = "gr";

    /// One argument of `get`: a text is used as it stands, a number as its shortest decimal
    /// text (5 gives "5", 2.5 gives "2.5").
    class Arg final {
    public:
        Arg(std::string text) : text_(std::move(text)) {}
        Arg(std::string_view text) : text_(text) {}
        Arg(const char* text) : text_(text) {}
        Arg(double number);
        Arg(bool) = delete;
        template <std::integral T>
        requires(!std::same_as<T, bool>) Arg(T number) : text_(std::to_string(number)) {}

        const std::string& text() const { return text_; }

    private:
        std::string text_;
    };

    /// Starts the run's one reading of the language file at `file`. The current code becomes
    /// the device's language, lower-cased ("zh-tw" read as "zh-cn"). On a later turn the file
    /// is parsed, the device language selected (or "en" when the file lacks it) and COMPLETE
    /// announced. A file that is missing, unreadable or without an "en" section is logged and
    /// COMPLETE still comes, with every text empty: start-up must not hang on it.
    /// Later calls are ignored.
    static void init(const std::filesystem::path& file);

    /// Selects a language; announces CHANGE when the selection changes. A code without a
    /// section selects "en". Does nothing before the file has been read.
    static void setMode(std::string_view code = EN);

    /// Before the file has been read: the device code from `init`; afterwards the code of the
    /// selected section.
    static const std::string& getMode();

    /// The text of `key` in the selected language with the arguments put in place of their
    /// placeholders: the first "[[i]]" gets argument i, later repeats and placeholders without
    /// an argument stay as they are. Placeholders are filled in one pass over the text, so an
    /// argument's own text (a name the player typed) is never read as a placeholder or as a
    /// line break. The empty text for an unknown key, and before the file has been read.
    template <class... A> static std::string get(std::string_view key, A&&... args) {
        const std::array<Arg, sizeof...(A)> list{Arg(std::forward<A>(args))...};
        return getWith(key, list);
    }
    static std::string getWith(std::string_view key, std::span<const Arg> args);

    /// The plural text of `key` (the key followed by "(P)") when n is above 1, falling back to
    /// the key's own text.
    static std::string getSP(std::string_view key, double n);

    /// True once a section is selected.
    static bool isLoaded();

    /// Where CHANGE and COMPLETE are announced. Lives for the whole run.
    static const std::shared_ptr<rt::EventDispatcher>& dispatcher();

    /// Forgets the file and the selection, as before `init` (the texts are read again);
    /// listeners of `dispatcher()` stay.
    static void reset();
};

} // namespace game
