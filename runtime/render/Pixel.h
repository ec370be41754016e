#pragma once

#include <algorithm>
#include <cstdint>

namespace rt::render {

/// A premultiplied RGBA8 pixel packed as r | g << 8 | b << 16 | a << 24 (the byte order
/// R, G, B, A in memory on the little-endian machines we build for; SDL calls this packing
/// ABGR8888). Premultiplied so that compositing is one multiply-add per channel and bilinear
/// sampling does not bleed the colour of transparent texels.
using Pixel = std::uint32_t;

constexpr std::uint32_t alphaOf(Pixel p) {
    return p >> 24;
}

constexpr Pixel packPixel(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

/// x * y / 255, rounded, for bytes.
constexpr std::uint32_t mulDiv255(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

/// Premultiplies straight colour bytes.
constexpr Pixel premultiply(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return packPixel(mulDiv255(r, a), mulDiv255(g, a), mulDiv255(b, a), a);
}

/// Premultiplied pixel from 0xAARRGGBB straight colour (the display list's colour notation).
constexpr Pixel fromArgb(std::uint32_t argb) {
    return premultiply((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24);
}

/// Straight 0xAARRGGBB of a premultiplied pixel; transparent pixels read as 0.
constexpr std::uint32_t toArgb(Pixel p) {
    const std::uint32_t a = alphaOf(p);
    if (a == 0)
        return 0;
    auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (un(p & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un((p >> 16) & 0xFF);
}

/// Every channel scaled by s / 256 and rounded, s in 0..256; two channels per multiply (a
/// channel times 256 plus the rounding stays inside its 16-bit lane).
constexpr Pixel scalePixel(Pixel p, std::uint32_t s) {
    const std::uint32_t rb = (((p & 0x00FF00FFu) * s + 0x00800080u) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((p >> 8) & 0x00FF00FFu) * s + 0x00800080u) & 0xFF00FF00u;
    return rb | ag;
}

/// Source over destination, both premultiplied.
constexpr Pixel blendOver(Pixel dst, Pixel src) {
    const std::uint32_t a = alphaOf(src);
    if (a == 255)
        return src;
    return src + scalePixel(dst, 256 - a - (a >> 7));
}

/// Source over destination with the source weighted by `coverage` in 0..256.
constexpr Pixel blendOver(Pixel dst, Pixel src, std::uint32_t coverage) {
    return blendOver(dst, coverage >= 256 ? src : scalePixel(src, coverage));
}

} // namespace rt::render
