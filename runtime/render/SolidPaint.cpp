/*
 * Makes one premultiplied colour and repeats it over a span.
 */
#include "runtime/render/SolidPaint.h"

#include <algorithm>
#include <cmath>

namespace rt::render {

SolidPaint SolidPaint::fromRgb(std::uint32_t rgb, double alpha) {
    // A non-finite alpha counts as 0; 0.5 becomes 128, since 127.5 rounds up.
    const double a = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0.0;
    return SolidPaint(fromArgb((static_cast<std::uint32_t>(std::lround(a * 255)) << 24) | (rgb & 0xFFFFFF)));
}

void SolidPaint::shade(int, int, int count, Pixel* out) const {
    std::fill(out, out + count, color_);
}

} // namespace rt::render
