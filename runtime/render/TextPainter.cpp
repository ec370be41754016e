/*
 * Draws a text field in local order: background, border, then the glyph runs line by line. Each
 * run is looked up by face and text, rendered by SDL_ttf on a miss, and kept as coverage without
 * colour, so one cached run serves any tint. Glyphs are rendered near their device size and placed
 * through a scale that brings them back to local units. A run that lands upright and almost 1:1 is
 * filled straight from its coverage; any other goes through a temporary picture.
 */
#include "runtime/render/TextPainter.h"

#include "runtime/FontLibrary.h"
#include "runtime/TextField.h"
#include "runtime/render/SolidPaint.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt::render {

namespace {

/// Largest pixel size text is rendered at; bigger text is scaled up from it.
constexpr double kMaxPixelSize = 400;

/// A scale this close to 1 is drawn 1:1, trading a sliver of size for sharp glyphs.
constexpr double kSnap = 0.03;

// The font's address takes a fixed number of bytes at the front, so a key cannot be read as
// another split of font and text. The bytes may include zeros, which std::string holds as ordinary
// characters.
std::string runKey(TTF_Font* font, const std::string& text) {
    std::string key(sizeof(font), '\0');
    std::memcpy(key.data(), &font, sizeof(font));
    return key + text;
}

void fillBox(Canvas& canvas, const Matrix& m, double w, double h, Pixel color) {
    if (alphaOf(color) == 0)
        return;
    Rasterizer r;
    auto at = [&m](double x, double y) {
        return Vec2{static_cast<float>(m.a * x + m.c * y + m.tx),
                    static_cast<float>(m.b * x + m.d * y + m.ty)};
    };
    // All four corners go through the matrix, so a turned or skewed box is filled as the right
    // parallelogram.
    const Vec2 quad[4] = {at(0, 0), at(w, 0), at(w, h), at(0, h)};
    r.addContour(quad, 4);
    canvas.fill(r, FillRule::NonZero, SolidPaint(color));
}

} // namespace

TextPainter::TextPainter(FontLibrary& fonts, std::size_t budgetBytes) : fonts_(fonts), budget_(budgetBytes) {}

TextPainter::~TextPainter() = default;

// The pointer returned is good only until the next call, whose eviction may drop the run. It is
// null when SDL_ttf cannot measure the text.
const TextPainter::Run* TextPainter::run(TTF_Font* font, const std::string& text) {
    std::string key = runKey(font, text);
    if (auto it = entries_.find(key); it != entries_.end()) {
        // Splicing moves the list node without copying it, so the iterator stored in the run stays
        // valid.
        lru_.splice(lru_.begin(), lru_, it->second.age);
        return &it->second;
    }
    Run r;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
        return nullptr;
    r.advance = w;
    r.ascent = TTF_FontAscent(font);
    // A failed render gives a null surface, which becomes an empty texture: the run is then cached
    // without coverage, but its advance still moves the pen.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    // White glyphs: the picture's alpha is all there is to keep.
    const Texture white = Texture::fromSurface(surface);
    SDL_FreeSurface(surface);
    r.width = white.width();
    r.height = white.height();
    const ImageView view = white.view();
    r.coverage.resize(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height));
    for (int y = 0; y < r.height; ++y)
        std::transform(view.row(y), view.row(y) + r.width,
                       r.coverage.begin() + static_cast<long>(y) * r.width,
                       [](Pixel p) { return static_cast<std::uint8_t>(alphaOf(p)); });
    ++rendered_;
    bytes_ += r.coverage.size();
    // The list takes its copy of the key before the key is moved into the map. Eviction needs both
    // to find the oldest run.
    lru_.push_front(key);
    r.age = lru_.begin();
    auto [it, inserted] = entries_.emplace(std::move(key), std::move(r));
    evict();
    return &it->second;
}

void TextPainter::evict() {
    // The newest run stays even when it alone exceeds the budget: it is about to be drawn.
    while (bytes_ > budget_ && lru_.size() > 1) {
        auto it = entries_.find(lru_.back());
        bytes_ -= it->second.coverage.size();
        entries_.erase(it);
        lru_.pop_back();
    }
}

const Texture& TextPainter::picture(const Run& run) {
    // A new texture each time also means a new id, so anything cached by id cannot take this run
    // for the previous one. The member is overwritten by the next call.
    picture_ = Texture(run.width, run.height);
    Pixel* out = picture_.data();
    for (std::size_t i = 0; i < run.coverage.size(); ++i)
        out[i] = premultiply(255, 255, 255, run.coverage[i]);
    return picture_;
}

void TextPainter::draw(Canvas& canvas, const TextField& field, const Matrix& m, double alpha,
                       bool silhouette) {
    const double boxW = field.boxWidth(), boxH = field.boxHeight();
    if (!silhouette) {
        if (field.background())
            fillBox(canvas, m, boxW, boxH,
                    SolidPaint::fromRgb(field.backgroundColor(), alpha).uniform().value());
        if (field.border()) {
            // A one-pixel frame inside the box, as the phone runtime draws it.
            const Pixel c = SolidPaint::fromRgb(field.borderColor(), alpha).uniform().value();
            fillBox(canvas, m, boxW, 1, c);
            fillBox(canvas, Matrix(1, 0, 0, 1, 0, boxH - 1).concatenated(m), boxW, 1, c);
            // The side strips start at 1 and are two shorter than the box, so no corner is painted
            // twice, which would show when the border is translucent.
            fillBox(canvas, Matrix(1, 0, 0, 1, 0, 1).concatenated(m), 1, boxH - 2, c);
            fillBox(canvas, Matrix(1, 0, 0, 1, boxW - 1, 1).concatenated(m), 1, boxH - 2, c);
        }
    }
    if (field.text().empty() || (!silhouette && !(alpha > 0)))
        return;

    const TextFormat& format = field.getTextFormat();
    const std::string fontName = format.font.value_or("");
    const bool bold = format.bold.value_or(false);
    const double size = format.size.value_or(12);
    const double vertical = std::hypot(m.c, m.d);
    if (!(size > 0) || !(vertical > 0) || !std::isfinite(vertical))
        return;
    // Size 12 at a vertical scale of 1.27 gives 15.24, rendered at 15 pixels with a unit of 0.8.
    // The remaining scale is 0.8 * 1.27 = 1.016, close enough to 1 to be drawn 1:1.
    const double pixelSize = std::clamp(std::round(size * vertical), 1.0, kMaxPixelSize);
    const double unit = size / pixelSize; // local units per rendered pixel
    const bool upright = m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;

    // The field shows only what lies in its box; clipping is exact for upright fields.
    const PixelRect savedClip = canvas.clip();
    if (upright) {
        // The edges are rounded outwards so that partly covered pixels at the border of the box
        // remain. From here to the end the clip is changed, so any new way out of this function
        // has to restore it.
        canvas.setClip(
            savedClip.intersect({static_cast<int>(std::floor(m.tx)), static_cast<int>(std::floor(m.ty)),
                                 static_cast<int>(std::ceil(m.tx + m.a * boxW)),
                                 static_cast<int>(std::ceil(m.ty + m.d * boxH))}));
    }
    ImagePaint::Options options;
    options.smoothing = true;
    options.alpha = silhouette ? 1.0 : alpha;
    options.tint = silhouette ? 0xFFFFFF : format.color.value_or(0);

    for (const TextField::Line& line : field.lines()) {
        if (line.text.empty())
            continue;
        double x = line.x;
        const double baseline = line.y + line.ascent;
        for (const FontLibrary::Segment& segment : fonts_.segments(fontName, bold, line.text)) {
            TTF_Font* font = fonts_.font(fontName, pixelSize, bold, segment.script);
            if (font == nullptr)
                continue;
            const Run* r = run(font, segment.text);
            if (r == nullptr)
                continue;
            // The ascent is in rendered pixels and is brought to local units first. Segments in
            // different faces thus share one baseline: baseline 20, ascent 15 and unit 0.8 put the
            // top at 8.
            const double top = baseline - r->ascent * unit;
            if (r->width > 0 && r->height > 0) {
                Matrix place(unit, 0, 0, unit, x, top);
                const Matrix toDevice = place.concatenated(m);
                if (upright && std::abs(toDevice.a - 1) < kSnap && std::abs(toDevice.d - 1) < kSnap)
                    canvas.fillMask(r->coverage.data(), r->width, r->height,
                                    static_cast<int>(std::round(toDevice.tx)),
                                    static_cast<int>(std::round(toDevice.ty)), options.tint, options.alpha);
                else
                    canvas.drawImage(picture(*r).view(), toDevice, options);
            }
            x += r->advance * unit;
        }
    }
    canvas.setClip(savedClip);
}

} // namespace rt::render
