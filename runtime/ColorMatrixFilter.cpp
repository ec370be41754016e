/*
 * Runs single pixels through a 4 x 5 colour matrix; the packed form unpacks its channels, goes
 * through the byte form and packs the result again.
 */
#include "runtime/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>

namespace rt {

ColorMatrixFilter::ColorMatrixFilter()
    : matrix_{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0} {}

ColorMatrixFilter::ColorMatrixFilter(const Values& matrix) : matrix_(matrix) {}

std::array<std::uint8_t, 4> ColorMatrixFilter::apply(const std::array<std::uint8_t, 4>& rgba) const {
    const double in[4] = {double(rgba[0]), double(rgba[1]), double(rgba[2]), double(rgba[3])};
    std::array<std::uint8_t, 4> out{};
    for (int row = 0; row < 4; ++row) {
        // Each row takes five values, so row 2 (blue) starts at m[10] and its offset is m[14].
        const double* m = &matrix_[std::size_t(row) * 5];
        const double v = m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3] + m[4];
        // NaN from a broken matrix must not reach the cast (undefined behaviour).
        const double clamped = std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 255.0);
        out[std::size_t(row)] = static_cast<std::uint8_t>(std::lround(clamped));
    }
    return out;
}

std::uint32_t ColorMatrixFilter::applyArgb(std::uint32_t argb) const {
    const auto out = apply(
        {std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb), std::uint8_t(argb >> 24)});
    // Widening before the shift matters: a byte promotes to signed int, where an alpha of 128
    // shifted by 24 would not fit.
    return (std::uint32_t(out[3]) << 24) | (std::uint32_t(out[0]) << 16) | (std::uint32_t(out[1]) << 8) |
           out[2];
}

} // namespace rt
