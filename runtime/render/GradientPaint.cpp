/*
 * Bakes the gradient stops and the overall alpha into a ramp of 256 premultiplied colours, then
 * paints spans by looking them up. The constructor does the costly blending once; shading maps
 * pixel centres back into the gradient box and turns the position there into a ramp index. With no
 * stops or a matrix that cannot be inverted, spans come out transparent.
 */
#include "runtime/render/GradientPaint.h"

#include <algorithm>
#include <cmath>

namespace rt::render {

namespace {
constexpr double kHalfBox = 819.2;
}

GradientPaint::GradientPaint(bool radial, const std::vector<Stop>& stops, const Matrix& boxToDevice,
                             double alpha)
    : radial_(radial), singular_(stops.empty() || !std::isfinite(boxToDevice.determinant()) ||
                                 std::abs(boxToDevice.determinant()) < 1e-12),
      deviceToBox_(boxToDevice.inverted()) {
    if (stops.empty())
        return;
    const double k = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0.0;
    // Colours blend in straight RGB between stops and are premultiplied per ramp entry.
    auto channel = [](std::uint32_t rgb, int shift) { return static_cast<double>((rgb >> shift) & 0xFF); };
    for (int i = 0; i < 256; ++i) {
        const double t = i;
        std::size_t hi = 0;
        // Finds the first stop at or after t. Before the first stop and after the last, a and b
        // are the same stop, so f is 0 and its colour continues. With stops at 0 and 255, t = 51
        // gives f = 0.2. Two stops of equal ratio make a hard edge.
        while (hi < stops.size() && stops[hi].ratio < t)
            ++hi;
        const Stop& a = stops[hi == 0 ? 0 : hi - 1];
        const Stop& b = stops[std::min(hi, stops.size() - 1)];
        const double span = b.ratio - a.ratio;
        const double f = span > 0 ? std::clamp((t - a.ratio) / span, 0.0, 1.0) : 0.0;
        auto mix = [f](double p, double q) { return p + (q - p) * f; };
        const double r = mix(channel(a.rgb, 16), channel(b.rgb, 16));
        const double g = mix(channel(a.rgb, 8), channel(b.rgb, 8));
        const double bl = mix(channel(a.rgb, 0), channel(b.rgb, 0));
        const double al = std::clamp(mix(a.alpha, b.alpha), 0.0, 1.0) * k * 255;
        ramp_[i] = premultiply(
            static_cast<std::uint32_t>(std::lround(r)), static_cast<std::uint32_t>(std::lround(g)),
            static_cast<std::uint32_t>(std::lround(bl)), static_cast<std::uint32_t>(std::lround(al)));
    }
    // One translucent entry is enough to need blending, even if a given span never uses it.
    opaque_ =
        !singular_ && std::all_of(ramp_.begin(), ramp_.end(), [](Pixel p) { return alphaOf(p) == 255; });
}

void GradientPaint::shade(int y, int x0, int count, Pixel* out) const {
    if (singular_) {
        std::fill(out, out + count, 0);
        return;
    }
    const Matrix& m = deviceToBox_;
    const double px = x0 + 0.5, py = y + 0.5;
    double gx = m.a * px + m.c * py + m.tx;
    double gy = m.b * px + m.d * py + m.ty;
    // A gradient that changes by less than a quarter of a ramp step along the row (a vertical
    // one) paints the whole row in one colour.
    const double rowChange = std::abs(m.a) * count * 255 / (2 * kHalfBox);
    if (!radial_ && rowChange < 0.25) {
        // Taken near the middle of the span, which splits the small error between its ends.
        const double t = (gx + m.a * count / 2 + kHalfBox) / (2 * kHalfBox);
        std::fill(out, out + count, ramp_[static_cast<std::size_t>(std::clamp(t * 255.0, 0.0, 255.0) + 0.5)]);
        return;
    }
    for (int i = 0; i < count; ++i, gx += m.a, gy += m.b) {
        // At gx = 409.6 and gy = 0 a linear gradient gives t = 0.75 and entry 191, a radial one t
        // = 0.5 and entry 128.
        const double t = radial_ ? std::sqrt(gx * gx + gy * gy) / kHalfBox : (gx + kHalfBox) / (2 * kHalfBox);
        const double index = std::clamp(t * 255.0, 0.0, 255.0);
        out[i] = ramp_[static_cast<std::size_t>(index + 0.5)];
    }
}

} // namespace rt::render
