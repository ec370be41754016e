#pragma once

#include "runtime/Rectangle.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace rt {

/// A pixel buffer: width x height pixels, 4 bytes each in the order R, G, B, A, straight alpha,
/// rows top to bottom with no padding (stride = width * 4).
///
/// Shared by std::shared_ptr between the bitmaps that show it; whoever draws or uploads it
/// compares `version()` to know when the pixels changed.
class BitmapData final {
public:
    /// `transparent` false keeps every pixel opaque (alpha writes are forced to 255), as the
    /// phone runtime does for opaque bitmaps. `fillArgb` is the initial colour as 0xAARRGGBB.
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillArgb = 0xFFFFFFFF);
    /// Takes over straight RGBA rows that a decoder made in place (`rgba` holds exactly
    /// width x height x 4 bytes), so that a picture is never copied into its bitmap.
    BitmapData(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }

    /// The pixel as 0xAARRGGBB; 0 outside the buffer.
    std::uint32_t getPixel32(int x, int y) const;
    /// The pixel as 0xRRGGBB.
    std::uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFFu; }
    /// Writes one pixel; coordinates outside the buffer are ignored.
    void setPixel32(int x, int y, std::uint32_t argb);
    /// Fills the part of `area` that lies inside the buffer.
    void fillRect(const Rectangle& area, std::uint32_t argb);
    /// Fills the whole buffer.
    void fill(std::uint32_t argb) { fillRect(rect(), argb); }

    std::span<const std::uint8_t> pixels() const { return pixels_; }
    /// Direct write access for decoders and the renderer; call `touch()` afterwards.
    std::span<std::uint8_t> pixels() { return pixels_; }
    std::size_t stride() const { return std::size_t(width_) * 4; }

    /// Bumped by every change made through this class and by `touch()`.
    std::uint64_t version() const { return version_; }
    void touch() { ++version_; }

    std::shared_ptr<BitmapData> clone() const;

private:
    int width_;
    int height_;
    bool transparent_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
};

} // namespace rt
