#pragma once

#include <array>
#include <cstdint>

namespace rt {

/// A colour filter: a 4 x 5 matrix over straight (not premultiplied) RGBA in 0..255,
/// row by row for red, green, blue and alpha:
///
///     R' = m[0] R + m[1] G + m[2] B + m[3] A + m[4]
///     G' = m[5] R + ...                        + m[9]
///     ...
///
/// Offsets (m[4], m[9], m[14], m[19]) are in 0..255 units. Value type: display objects keep
/// copies, so changing a filter after assigning it changes nothing on screen.
class ColorMatrixFilter final {
public:
    using Values = std::array<double, 20>;

    /// The identity filter.
    ColorMatrixFilter();
    explicit ColorMatrixFilter(const Values& matrix);

    const Values& matrix() const { return matrix_; }
    void setMatrix(const Values& matrix) { matrix_ = matrix; }

    /// Filters one pixel given as bytes {r, g, b, a}; results are rounded and clamped to 0..255.
    std::array<std::uint8_t, 4> apply(const std::array<std::uint8_t, 4>& rgba) const;
    /// Filters one pixel given as 0xAARRGGBB.
    std::uint32_t applyArgb(std::uint32_t argb) const;

    bool operator==(const ColorMatrixFilter&) const = default;

private:
    Values matrix_;
};

} // namespace rt
