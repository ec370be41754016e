/*
 * Converts straight RGBA from bitmaps and SDL surfaces into owned premultiplied pixels, and
 * remembers which rectangles of them are opaque. Both conversions size the texture first, which
 * also gives it its id, and then fill it.
 */
#include "runtime/render/Texture.h"

#include "runtime/BitmapData.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>

namespace rt::render {

namespace {

// Counting starts at 1, so 0 is left for default-made textures.
std::uint64_t nextId() {
    // Textures are made on the main thread and on the decoders' threads alike.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

} // namespace

// Negative sizes become 0. The pixels are sized from the members, which works because those are
// declared before them.
Texture::Texture(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0), id_(nextId()) {}

bool Texture::opaqueIn(const PixelRect& area) const {
    // Cutting first makes requests that differ only outside the texture share one remembered
    // answer. An empty rectangle is reported as not opaque and is not stored.
    const PixelRect r = area.intersect({0, 0, width_, height_});
    if (r.empty())
        return false;
    const auto key = std::make_tuple(r.left, r.top, r.right, r.bottom);
    if (auto known = opaqueAreas_.find(key); known != opaqueAreas_.end())
        return known->second;
    bool opaque = true;
    for (int y = r.top; y < r.bottom && opaque; ++y) {
        const Pixel* row = pixels_.data() + static_cast<long>(y) * width_;
        opaque = std::all_of(row + r.left, row + r.right, [](Pixel p) { return alphaOf(p) == 255; });
    }
    opaqueAreas_.emplace(key, opaque);
    return opaque;
}

Texture Texture::fromBitmapData(const BitmapData& data) {
    Texture t(data.width(), data.height());
    const auto bytes = data.pixels();
    for (std::size_t i = 0; i < t.pixels_.size(); ++i) {
        const std::uint8_t* p = bytes.data() + i * 4;
        t.pixels_[i] = premultiply(p[0], p[1], p[2], p[3]);
    }
    return t;
}

Texture Texture::fromSurface(SDL_Surface* surface) {
    if (surface == nullptr)
        return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr)
        return {};
    Texture t(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // SDL may pad rows, so each is found by pitch, not by width * 4. Only the converted copy
        // is freed below; the surface passed in stays the caller's.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<long>(y) * rgba->pitch;
        Pixel* out = t.pixels_.data() + static_cast<long>(y) * t.width_;
        for (int x = 0; x < rgba->w; ++x)
            out[x] = premultiply(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return t;
}

} // namespace rt::render
