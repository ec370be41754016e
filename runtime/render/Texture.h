#pragma once

#include "runtime/render/ImageView.h"

#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace rt {
class BitmapData;
}

namespace rt::render {

/// Premultiplied pixels ready for sampling: a converted BitmapData, a rendered text line.
/// A plain value that owns its pixels.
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

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

} // namespace rt::render
