/*
 * Splits text into runs by the face that can show them, and measures those runs. segments decodes
 * each code point and asks faceFor, which probes real faces for the glyph; measure then sums the
 * runs' sizes. Both get faces through font, which goes from name, weight and script to a file in
 * faceFile and resolveFile, and to an opened face in open. The file index and the cache of opened
 * faces are shared by all these calls and only grow while the library lives.
 */
#include "runtime/FontLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <system_error>

namespace rt {

namespace {

// Number of living libraries, so that the first one starts SDL_ttf and the last one stops it.
int libraryCount = 0;

constexpr const char* latinRegular = "DejaVuSans.ttf";
constexpr const char* latinBold = "DejaVuSans-Bold.ttf";
constexpr const char* cjkRegular = "NotoSansCJK-Regular.ttc";
constexpr const char* cjkBold = "NotoSansCJK-Bold.ttc";
// Regular and bold pairs in order of preference; the second pair is used only when neither file of
// the first is found.
constexpr const char* thaiFiles[][2] = {{"Loma.ttf", "Loma-Bold.ttf"}, {"Garuda.ttf", "Garuda-Bold.ttf"}};
/// Glyph coverage does not depend on size; one probe size serves every check.
constexpr int probeSize = 16;

/// Decodes one UTF-8 sequence at `i`, advancing it; malformed bytes decode to U+FFFD one byte
/// at a time.
char32_t decode(std::string_view s, std::size_t& i) {
    // Plain char may be signed; the cast keeps bytes from 0x80 up positive for the comparisons and
    // masks.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The lead byte gives the number of continuation bytes and the top bits of the code point. For
    // E0 B8 81, `extra` is 2 and cp starts at 0, becomes 0x38 and then 0xE01.
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The last byte needed is at i + extra, so a sequence cut off by the end of the text is caught
    // before any read past it.
    if (i + std::size_t(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + std::size_t(k));
        if ((b & 0xC0) != 0x80) {
            // Skips the lead byte alone, so the byte that broke the sequence is decoded afresh and
            // a valid character there is not lost.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += std::size_t(extra) + 1;
    return cp;
}

// Blanks that any run may absorb, so that spaces between words do not split text into more runs.
bool isNeutral(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000;
}

} // namespace

FontLibrary::FontLibrary(std::filesystem::path fontRoot) : root_(std::move(fontRoot)) {
    if (libraryCount++ == 0)
        TTF_Init();
}

FontLibrary::~FontLibrary() {
    // Faces have to be closed before TTF_Quit. Null entries are files that failed to open.
    for (auto& [key, font] : open_) {
        if (font)
            TTF_CloseFont(font);
    }
    if (--libraryCount == 0)
        TTF_Quit();
}

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

std::string FontLibrary::resolveFile(const std::string& fileName) {
    if (fileName.empty())
        return {};
    std::error_code ec;
    const std::filesystem::path asGiven(fileName);
    // The error_code overload turns a missing or unreadable path into an empty result instead of
    // an exception.
    if (asGiven.is_absolute())
        return std::filesystem::is_regular_file(asGiven, ec) ? fileName : std::string{};
    if (!indexed_) {
        // Set before the scan, so a missing folder is not scanned again on each lookup. Files
        // added to the folder later are not noticed.
        indexed_ = true;
        auto options = std::filesystem::directory_options::skip_permission_denied;
        for (auto it = std::filesystem::recursive_directory_iterator(root_, options, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // emplace keeps the first path found when several folders hold the same file name.
            if (it->is_regular_file(ec))
                files_.emplace(it->path().filename().string(), it->path().string());
        }
    }
    auto it = files_.find(fileName);
    return it == files_.end() ? std::string{} : it->second;
}

void FontLibrary::registerFont(const std::string& name, const std::string& regularFile,
                               const std::string& boldFile) {
    // Registering a name again replaces its files. Faces already opened stay in the cache, so
    // pointers handed out earlier remain valid.
    families_[name] = Family{regularFile, boldFile};
}

std::pair<std::string, long> FontLibrary::faceFile(const std::string& name, bool bold, Script script) {
    const auto pick = [&](const std::string& regular, const std::string& boldFile) {
        // A missing bold file falls back to the regular one, so bold text still gets a face.
        if (bold) {
            if (auto path = resolveFile(boldFile); !path.empty())
                return path;
        }
        return resolveFile(regular);
    };
    switch (script) {
    case Script::Cjk:
        return {pick(cjkRegular, cjkBold), 0};
    case Script::Thai:
        for (const auto& files : thaiFiles) {
            if (auto path = pick(files[0], files[1]); !path.empty())
                return {path, 0};
        }
        return {{}, 0};
    case Script::Latin:
        break;
    }
    // The name matters for Latin only. A registered family with no file on disk falls through to
    // the default face.
    if (auto it = families_.find(name); it != families_.end()) {
        if (auto path = pick(it->second.regular, it->second.bold); !path.empty())
            return {path, 0};
    }
    return {pick(latinRegular, latinBold), 0};
}

TTF_Font* FontLibrary::open(const std::string& path, long faceIndex, int size) {
    // Each pixel size is a separate face: the same file at 16 and 24 gives two entries.
    const auto key = std::make_tuple(path, faceIndex, size);
    if (auto it = open_.find(key); it != open_.end())
        return it->second;
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), size, faceIndex);
    // A file that fails to open stays null in the cache so it is not retried on every call.
    open_.emplace(key, font);
    return font;
}

TTF_Font* FontLibrary::font(const std::string& name, double size, bool bold, Script script) {
    const auto [path, index] = faceFile(name, bold, script);
    if (path.empty())
        return nullptr;
    // Rounds to whole pixels and limits the range: 15.5 gives 16, 0.4 gives 1. Infinity and NaN
    // have no usable rounding, so they become 12.
    const int pixels = std::isfinite(size) ? int(std::clamp(std::lround(size), 1L, 2048L)) : 12;
    return open(path, index, pixels);
}

FontLibrary::Script FontLibrary::scriptOf(char32_t cp) {
    if (cp >= 0x0E00 && cp <= 0x0E7F)
        return Script::Thai;
    if ((cp >= 0x1100 && cp <= 0x11FF) || // Hangul Jamo
        (cp >= 0x2E80 && cp <= 0x2FDF) || // CJK radicals
        (cp >= 0x3000 && cp <= 0x30FF) || // CJK punctuation, Hiragana, Katakana
        (cp >= 0x3100 && cp <= 0x31FF) || // Bopomofo, Hangul compatibility Jamo, Kana extensions
        (cp >= 0x3200 && cp <= 0x9FFF) || // enclosed CJK, Han
        (cp >= 0xA960 && cp <= 0xA97F) || // Hangul Jamo extended
        (cp >= 0xAC00 && cp <= 0xD7FF) || // Hangul syllables
        (cp >= 0xF900 && cp <= 0xFAFF) || // CJK compatibility ideographs
        (cp >= 0xFE30 && cp <= 0xFE4F) || // CJK compatibility forms
        (cp >= 0xFF00 && cp <= 0xFFEF) || // full-width forms
        (cp >= 0x20000 && cp <= 0x3FFFF)) // Han extensions
        return Script::Cjk;
    // Latin is the catch-all for code points outside the ranges above; faceFor then checks whether
    // its face really has the glyph.
    return Script::Latin;
}

FontLibrary::Script FontLibrary::faceFor(const std::string& name, bool bold, char32_t cp) {
    const Script wanted = scriptOf(cp);
    // ASCII goes straight to the Latin face, which spares common text the glyph probes.
    if (cp < 0x80)
        return wanted;
    const auto provides = [&](Script script) {
        TTF_Font* face = font(name, probeSize, bold, script);
        return face && TTF_GlyphIsProvided32(face, cp);
    };
    if (provides(wanted))
        return wanted;
    for (Script other : {Script::Latin, Script::Cjk, Script::Thai}) {
        if (other != wanted && provides(other))
            return other;
    }
    // No face has the glyph, so the character stays with its own script and is measured by that
    // face or estimate.
    return wanted;
}

std::vector<FontLibrary::Segment> FontLibrary::segments(const std::string& name, bool bold,
                                                        std::string_view text) {
    std::vector<Segment> runs;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const char32_t cp = decode(text, i);
        const std::string_view bytes = text.substr(start, i - start);
        // A blank joins the run before it whatever its script. A Hangul syllable, a space and "a"
        // give two runs when the CJK face is present: the syllable with the space, then "a".
        if (isNeutral(cp) && !runs.empty()) {
            runs.back().text.append(bytes);
            continue;
        }
        // Reached by a blank only at the start of the text, where there is no run to join.
        const Script script = isNeutral(cp) ? Script::Latin : faceFor(name, bold, cp);
        if (!runs.empty() && runs.back().script == script)
            runs.back().text.append(bytes);
        else
            runs.push_back({std::string(bytes), script});
    }
    return runs;
}

FontLibrary::Metrics FontLibrary::measure(const std::string& name, double size, bool bold,
                                          std::string_view text) {
    Metrics m;
    const auto lineOf = [&](TTF_Font* face) {
        m.height = std::max(m.height, double(TTF_FontHeight(face)));
        m.ascent = std::max(m.ascent, double(TTF_FontAscent(face)));
    };
    // Zero and negative sizes become 12 here, before font would raise them to 1, so real faces and
    // estimates use the same size.
    const double pixels = std::isfinite(size) && size > 0 ? size : 12.0;
    // The Latin face counts towards the line even when no run uses it, so empty text still has a
    // height.
    if (TTF_Font* latin = font(name, pixels, bold, Script::Latin))
        lineOf(latin);
    for (const auto& run : segments(name, bold, text)) {
        TTF_Font* face = font(name, pixels, bold, run.script);
        int w = 0, h = 0;
        if (face && TTF_SizeUTF8(face, run.text.c_str(), &w, &h) == 0) {
            m.width += w;
            lineOf(face);
            continue;
        }
        // No usable face: estimate so layout still has sizes to work with.
        std::size_t k = 0;
        while (k < run.text.size()) {
            decode(run.text, k);
            // Adds one width per code point, not per byte: at 20 pixels, three Latin characters
            // give 33 and three CJK ones 60.
            m.width += run.script == Script::Latin ? pixels * 0.55 : pixels;
        }
    }
    // Still zero when no face reported a height. At 12 pixels the estimate is a height of 15 and
    // an ascent of 12.
    if (m.height == 0) {
        m.height = std::ceil(pixels * 1.17);
        m.ascent = std::ceil(pixels * 0.93);
    }
    return m;
}

bool FontLibrary::available() {
    // Looks only for the default regular file; it neither opens it nor considers registered
    // families.
    return !resolveFile(latinRegular).empty();
}

} // namespace rt
