#pragma once

#include "runtime/ColorMatrixFilter.h"

#include <array>
#include <string>
#include <vector>

namespace game {

/// A 5 x 5 colour matrix built up from brightness, contrast, saturation and hue adjustments,
/// for the runtime's colour filter. Rows give output red, green, blue, alpha and a constant
/// row (0, 0, 0, 0, 1); columns are input red, green, blue, alpha and an offset in colour units
/// of 0 to 255. The filter reads the first four rows (`toArray`, `toFilter`).
///
/// Every adjustment is multiplied in on the right (M becomes M x A), so on a pixel the
/// adjustment made last acts first. Each one clamps its argument (brightness, contrast and
/// saturation to -100 … 100, hue to -180 … 180 degrees); 0 or NaN changes nothing.
///
/// The game's two looks: greyscale is a new matrix with `adjustSaturation(-100)`; the upgrade
/// shop's dark silhouette is `adjustBrightness(100)`, `adjustContrast(-100)`,
/// `adjustSaturation(-100)` in that order (every colour channel becomes 163.5).
///
/// Plain value type.
class AdjustColorMatrix final {
public:
    static constexpr std::size_t LENGTH = 25;
    using Values = std::array<double, LENGTH>;

    /// The identity.
    AdjustColorMatrix();
    /// The first 25 values; a shorter list is completed with the identity's remaining entries.
    explicit AdjustColorMatrix(const std::vector<double>& values);

    /// Back to the identity.
    void reset();

    void adjustBrightness(double value);
    void adjustContrast(double value);
    void adjustSaturation(double value);
    void adjustHue(double degrees);
    /// Hue first, then contrast, then brightness, then saturation.
    void adjustColor(double brightness, double contrast, double saturation, double hue);

    /// Multiplies in any matrix, completed or cut to 25 entries as at construction.
    void concat(const std::vector<double>& values);
    void concat(const AdjustColorMatrix& other) { multiply(other.values_); }

    AdjustColorMatrix clone() const { return *this; }
    /// The first 20 entries: the four rows a colour filter uses.
    rt::ColorMatrixFilter::Values toArray() const;
    rt::ColorMatrixFilter toFilter() const { return rt::ColorMatrixFilter(toArray()); }
    /// "AdjustColorMatrix [ " followed by the 25 entries joined with " , ", then " ]".
    std::string toString() const;

    const Values& values() const { return values_; }
    double operator[](std::size_t index) const { return values_[index]; }

private:
    static Values completed(const std::vector<double>& values);
    void multiply(const Values& right);

    Values values_;
};

} // namespace game
