#pragma once

#include "runtime/Matrix.h"
#include "runtime/render/Canvas.h"
#include "runtime/render/Texture.h"

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace rt {
class FontLibrary;
class TextField;
} // namespace rt

namespace rt::render {

/// Draws text fields with SDL_ttf through the font library's faces and fallbacks.
///
/// Each run of one face is rendered once at the size it takes on the device and kept as its
/// coverage (one byte a pixel) in a cache bounded by memory; drawing fills the coverage in the
/// run's colour. A counter that changes every frame therefore renders only its own new text,
/// and text that stays put costs one blend a pixel. Text that is not turned or mirrored lands
/// on whole device pixels at its device size, so it stays crisp when the stage is stretched.
///
/// The painter does not own the font library, which must outlive it.
class TextPainter final {
public:
    explicit TextPainter(FontLibrary& fonts, std::size_t budgetBytes = 48u << 20);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    /// Draws the field's background, border and text. `silhouette` draws the glyph coverage in
    /// opaque white (text as a mask).
    void draw(Canvas& canvas, const TextField& field, const Matrix& toDevice, double alpha,
              bool silhouette = false);

    /// How many runs were rendered by SDL_ttf so far (the cache's misses).
    std::uint64_t rendered() const { return rendered_; }
    std::size_t cachedRuns() const { return entries_.size(); }
    std::size_t cachedBytes() const { return bytes_; }

private:
    struct Run {
        std::vector<std::uint8_t> coverage; // rows of `width` bytes
        int width = 0;
        int height = 0;
        int advance = 0;
        int ascent = 0;
        std::list<std::string>::iterator age;
    };

    const Run* run(_TTF_Font* font, const std::string& text);
    void evict();
    /// The run as a white picture, for text drawn turned or scaled.
    const Texture& picture(const Run& run);

    FontLibrary& fonts_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t rendered_ = 0;
    std::unordered_map<std::string, Run> entries_;
    std::list<std::string> lru_; // front: most recently used
    Texture picture_;
};

} // namespace rt::render
