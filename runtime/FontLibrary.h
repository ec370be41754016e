#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace rt {

/// Finds font files, opens faces and measures text, for text fields and the renderer.
///
/// A font name maps to a Latin face (registered names, else DejaVu Sans); characters that face
/// cannot show fall back by script: Han, Kana, Hangul and CJK punctuation to Noto Sans CJK,
/// Thai to a TLWG face, anything else the Latin face lacks to the first fallback that has it.
/// Files are looked up by name under the font folder (default /usr/share/fonts) once.
///
/// Ownership: the library owns every TTF_Font it opens and closes them when it dies; pointers
/// it hands out stay valid as long as the library. SDL_ttf is initialised by the first
/// library and shut down with the last. Not thread-safe (the game runs on one thread).
class FontLibrary final {
public:
    /// Which face a character needs.
    enum class Script { Latin, Cjk, Thai };

    /// A run of text drawn with one face.
    struct Segment {
        std::string text; ///< UTF-8
        Script script;
    };

    struct Metrics {
        double width = 0;
        double height = 0; ///< line height of the tallest face used
        double ascent = 0;
    };

    explicit FontLibrary(std::filesystem::path fontRoot = "/usr/share/fonts");
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The process-wide library that text fields use.
    static FontLibrary& instance();

    /// Makes `name` use the given font files (file names found under the font folder, or
    /// absolute paths) for Latin text. Names not registered use DejaVu Sans.
    void registerFont(const std::string& name, const std::string& regularFile, const std::string& boldFile);

    /// The face for a name, pixel size (rounded, at least 1), weight and script, opened once
    /// per (file, size); null when no file for it exists.
    TTF_Font* font(const std::string& name, double size, bool bold, Script script);

    /// Splits UTF-8 text into runs that each need one face of `name`. Invalid bytes are kept
    /// in the current run (the face shows a replacement for them).
    std::vector<Segment> segments(const std::string& name, bool bold, std::string_view text);

    /// Width and height of one line of UTF-8 text. Without any font file the size is
    /// estimated from the pixel size so layout still works.
    Metrics measure(const std::string& name, double size, bool bold, std::string_view text);

    /// The script a code point needs before checking glyph coverage.
    static Script scriptOf(char32_t codePoint);

    /// Whether at least the Latin face could be found.
    bool available();

private:
    struct Family {
        std::string regular;
        std::string bold;
    };

    /// Full path of a font file by file name (or an absolute path kept as it is); empty when
    /// missing. The font folder is indexed once, on the first lookup.
    std::string resolveFile(const std::string& fileName);
    std::pair<std::string, long> faceFile(const std::string& name, bool bold, Script script);
    TTF_Font* open(const std::string& path, long faceIndex, int size);
    /// The script whose face shows `codePoint` for this font, checked against the real glyphs.
    Script faceFor(const std::string& name, bool bold, char32_t codePoint);

    std::filesystem::path root_;
    bool indexed_ = false;
    std::unordered_map<std::string, std::string> files_;
    std::unordered_map<std::string, Family> families_;
    std::map<std::tuple<std::string, long, int>, TTF_Font*> open_;
};

} // namespace rt
