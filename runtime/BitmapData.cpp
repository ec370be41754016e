/*
 * Holds the pixels as R, G, B, A bytes while its methods take and return colours as 0xAARRGGBB,
 * converting at each access. Reads and writes outside the buffer are ignored or clipped instead of
 * failing. Writes made through the methods raise the version, by which users of the pixels notice
 * a change.
 */
#include "runtime/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace rt {

namespace {
// Reorders the colour into bytes: 0x80FF4000 is stored as FF 40 00 80, or as FF 40 00 FF in an
// opaque bitmap.
void store(std::uint8_t* p, std::uint32_t argb, bool transparent) {
    p[0] = std::uint8_t(argb >> 16);
    p[1] = std::uint8_t(argb >> 8);
    p[2] = std::uint8_t(argb);
    p[3] = transparent ? std::uint8_t(argb >> 24) : 0xFF;
}
} // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillArgb)
    : width_(width), height_(height), transparent_(transparent) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("BitmapData needs a positive size");
    // Multiplying as size_t avoids int overflow: 30000 x 30000 x 4 is 3.6 billion, beyond a 32-bit
    // int. An opaque bitmap is filled below even with colour 0, as its zeroed bytes would have
    // alpha 0.
    pixels_.resize(std::size_t(width) * std::size_t(height) * 4);
    // The buffer starts out transparent black: a decoder writing every pixel needs no fill.
    if (fillArgb != 0 || !transparent)
        fill(fillArgb);
    // The fill above counts as a change; a new bitmap starts at version 0 either way.
    version_ = 0;
}

BitmapData::BitmapData(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), transparent_(true), pixels_(std::move(rgba)) {
    // The size is read from pixels_, because rgba has already been moved from.
    if (width <= 0 || height <= 0 || pixels_.size() != std::size_t(width) * std::size_t(height) * 4)
        throw std::invalid_argument("BitmapData needs a positive size and width x height x 4 bytes");
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    // With a width of 10, pixel (3, 2) starts at byte (2 x 10 + 3) x 4 = 92.
    const std::uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    store(&pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4], argb, transparent_);
    ++version_;
}

void BitmapData::fillRect(const Rectangle& area, std::uint32_t argb) {
    // clamp lets NaN through, and rounding it to an integer has no defined result.
    if (std::isnan(area.x) || std::isnan(area.y) || std::isnan(area.width) || std::isnan(area.height))
        return;
    // Pixel centres decide coverage, so fractional edges round as a renderer would. Clamp before
    // rounding so huge values cannot overflow the conversion.
    const auto edge = [](double v, int limit) { return int(std::lround(std::clamp(v, 0.0, double(limit)))); };
    // The end edges are exclusive: edges at 1.4 and 3.6 round to 1 and 4 and fill columns 1, 2 and
    // 3. Reversed edges fill nothing.
    const int x0 = edge(area.x, width_);
    const int y0 = edge(area.y, height_);
    const int x1 = edge(area.right(), width_);
    const int y1 = edge(area.bottom(), height_);
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = &pixels_[std::size_t(y) * stride()];
        for (int x = x0; x < x1; ++x)
            store(row + std::size_t(x) * 4, argb, transparent_);
    }
    // Raised once per call, not per pixel, and even when the clipped area is empty.
    ++version_;
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    // The copy has its own pixels and starts at version 0, whatever the version of the source.
    auto copy = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
    copy->pixels_ = pixels_;
    return copy;
}

} // namespace rt
