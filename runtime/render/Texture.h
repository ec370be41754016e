#pragma once

#include "runtime/render/ImageView.h"
#include "runtime/render/Rasterizer.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

struct SDL_Surface;

namespace rt {
class BitmapData;
}

namespace rt::render {

/// Premultiplied pixels ready for sampling: a converted BitmapData, a rendered text line.
/// A plain value that owns its pixels.
///
/// Each texture made with pixels gets an identity of its own (`id()`), kept by moves and copies:
/// caches of what was drawn from it (PatchCache) tell a new conversion from the old one by it,
/// even when the new pixels land at the same address. Whoever writes through `data()` after a
/// texture was drawn must make a new one instead.
class Texture final {
public:
    Texture() = default;
    Texture(int width, int height);
    /// Premultiplies the bitmap's straight RGBA.
    static Texture fromBitmapData(const BitmapData& data);
    /// Any SDL surface; converted through SDL to straight RGBA first. Null gives an empty texture.
    static Texture fromSurface(SDL_Surface* surface);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    Pixel* data() { return pixels_.data(); }
    ImageView view() const { return {pixels_.data(), width_, height_, width_}; }
    std::size_t byteSize() const { return pixels_.size() * sizeof(Pixel); }
    std::uint64_t id() const { return id_; }

    /// True when no texel of the rectangle (cut to the texture) is translucent: such images
    /// are copied instead of blended. Remembered per rectangle, for the regions of an atlas.
    bool opaqueIn(const PixelRect& area) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
    std::uint64_t id_ = 0;
    mutable std::map<std::tuple<int, int, int, int>, bool> opaqueAreas_;
};

} // namespace rt::render
