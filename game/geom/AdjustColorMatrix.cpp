/*
 * Builds up one 5 by 5 colour matrix from successive adjustments. Each adjustment makes its own
 * matrix and multiplies it onto the right of the stored one. The fifth column holds the offsets
 * added to the channels, so colours act as column vectors and the newest adjustment reaches a
 * colour first. The order of calls therefore matters, until `reset` returns to the identity.
 */
#include "game/geom/AdjustColorMatrix.h"

#include "game/utils/StringUtil.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <optional>

namespace game {

namespace {

constexpr std::size_t SIDE = 5;

/// The contrast curve for whole contrasts 0 … 100: gentle at first, steep towards the top,
/// so small contrasts barely change the art.
constexpr double CONTRAST_TABLE[] = {
    0,    0.01, 0.02, 0.04, 0.05, 0.06, 0.07, 0.08, 0.1,  0.11, 0.12, 0.14, 0.15, 0.16, 0.17, 0.18, 0.2,
    0.21, 0.22, 0.24, 0.25, 0.27, 0.28, 0.3,  0.32, 0.34, 0.36, 0.38, 0.4,  0.42, 0.44, 0.46, 0.48, 0.5,
    0.53, 0.56, 0.59, 0.62, 0.65, 0.68, 0.71, 0.74, 0.77, 0.8,  0.83, 0.86, 0.89, 0.92, 0.95, 0.98, 1,
    1.06, 1.12, 1.18, 1.24, 1.3,  1.36, 1.42, 1.48, 1.54, 1.6,  1.66, 1.72, 1.78, 1.84, 1.9,  1.96, 2,
    2.12, 2.25, 2.37, 2.5,  2.62, 2.75, 2.87, 3,    3.2,  3.4,  3.6,  3.8,  4,    4.3,  4.7,  4.9,  5,
    5.5,  6,    6.5,  6.8,  7,    7.3,  7.5,  7.8,  8,    8.4,  8.7,  9,    9.4,  9.6,  9.8,  10};
static_assert(std::size(CONTRAST_TABLE) == 101);

// Luminance weights of the saturation adjustment.
constexpr double LUM_R = 0.3086;
constexpr double LUM_G = 0.6094;
constexpr double LUM_B = 0.082;

constexpr AdjustColorMatrix::Values IDENTITY = {1, 0, 0, 0, 0, //
                                                0, 1, 0, 0, 0, //
                                                0, 0, 1, 0, 0, //
                                                0, 0, 0, 1, 0, //
                                                0, 0, 0, 0, 1};

/// The clamped argument, or nothing when the adjustment would change nothing.
std::optional<double> argument(double value, double limit) {
    // NaN has to be caught here, because clamping would let it through and contrastCurve would
    // turn it into a table index.
    if (std::isnan(value) || value == 0)
        return std::nullopt;
    return std::clamp(value, -limit, limit);
}

double contrastCurve(double v) {
    // Expects 0 to 100 and blends the two neighbouring entries: 50.5 lies halfway between 1 and
    // 1.06, giving 1.03. The early return for whole numbers also keeps 100 from reading past the
    // last entry.
    const auto whole = static_cast<std::size_t>(std::floor(v));
    const double fraction = v - static_cast<double>(whole);
    if (fraction == 0)
        return CONTRAST_TABLE[whole];
    return CONTRAST_TABLE[whole] * (1 - fraction) + CONTRAST_TABLE[whole + 1] * fraction;
}

} // namespace

AdjustColorMatrix::AdjustColorMatrix() : values_(IDENTITY) {}

AdjustColorMatrix::AdjustColorMatrix(const std::vector<double>& values) : values_(completed(values)) {}

// Missing entries keep their identity values, so a list of 20 still gets a valid bottom row;
// entries beyond LENGTH are ignored.
AdjustColorMatrix::Values AdjustColorMatrix::completed(const std::vector<double>& values) {
    Values out = IDENTITY;
    std::copy_n(values.begin(), std::min(values.size(), LENGTH), out.begin());
    return out;
}

void AdjustColorMatrix::reset() {
    values_ = IDENTITY;
}

void AdjustColorMatrix::adjustBrightness(double value) {
    const auto v = argument(value, 100);
    if (!v)
        return;
    multiply({1, 0, 0, 0, *v, //
              0, 1, 0, 0, *v, //
              0, 0, 1, 0, *v, //
              0, 0, 0, 1, 0,  //
              0, 0, 0, 0, 1});
}

void AdjustColorMatrix::adjustContrast(double value) {
    const auto v = argument(value, 100);
    if (!v)
        return;
    // Level 63.5 stays fixed while the others spread away from it or close in. Contrast 50 gives x
    // = 254, scale 2 and offset -63.5; contrast -50 gives x = 63.5, scale 0.5 and offset 31.75.
    const double x = *v < 0 ? 127 + *v / 100 * 127 : 127 + 127 * contrastCurve(*v);
    const double scale = x / 127;
    const double offset = 0.5 * (127 - x);
    multiply({scale, 0,     0,     0, offset, //
              0,     scale, 0,     0, offset, //
              0,     0,     scale, 0, offset, //
              0,     0,     0,     1, 0,      //
              0,     0,     0,     0, 1});
}

void AdjustColorMatrix::adjustSaturation(double value) {
    const auto v = argument(value, 100);
    if (!v)
        return;
    // Positive saturations act three times as strongly: vivid art needs a bigger push.
    const double s = *v > 0 ? 1 + 3 * *v / 100 : 1 + *v / 100;
    // The three weights add up to 1, so each colour row also sums to 1 and greys keep their level.
    // At -100, s is 0 and all three channels become the same luminance; at 100, s is 4.
    const double r = LUM_R * (1 - s);
    const double g = LUM_G * (1 - s);
    const double b = LUM_B * (1 - s);
    multiply({r + s, g,     b,     0, 0, //
              r,     g + s, b,     0, 0, //
              r,     g,     b + s, 0, 0, //
              0,     0,     0,     1, 0, //
              0,     0,     0,     0, 1});
}

// Angles beyond half a turn are clamped, not wrapped: 270 acts as 180, not as -90. In each colour
// row the cosine and sine parts cancel out and the constants sum to 1, so greys are unchanged.
void AdjustColorMatrix::adjustHue(double degrees) {
    const auto h = argument(degrees, 180);
    if (!h)
        return;
    const double a = *h / 180 * std::numbers::pi;
    const double c = std::cos(a);
    const double s = std::sin(a);
    // clang-format off
    const Values hue = {
        0.213 + 0.787 * c - 0.213 * s, 0.715 - 0.715 * c - 0.715 * s, 0.072 - 0.072 * c + 0.928 * s, 0, 0,
        0.213 - 0.213 * c + 0.143 * s, 0.715 + 0.285 * c + 0.14 * s,  0.072 - 0.072 * c - 0.283 * s, 0, 0,
        0.213 - 0.213 * c - 0.787 * s, 0.715 - 0.715 * c + 0.715 * s, 0.072 + 0.928 * c + 0.072 * s, 0, 0,
        0,                             0,                             0,                             1, 0,
        0,                             0,                             0,                             0, 1};
    // clang-format on
    multiply(hue);
}

// Since later matrices act first, a colour meets saturation, then brightness, contrast and hue.
// Reordering the calls changes the result: contrast 50 followed by brightness 20 gives an offset
// of 2 * 20 - 63.5 = -23.5, as the contrast scale also stretches the brightness.
void AdjustColorMatrix::adjustColor(double brightness, double contrast, double saturation, double hue) {
    adjustHue(hue);
    adjustContrast(contrast);
    adjustBrightness(brightness);
    adjustSaturation(saturation);
}

void AdjustColorMatrix::concat(const std::vector<double>& values) {
    multiply(completed(values));
}

rt::ColorMatrixFilter::Values AdjustColorMatrix::toArray() const {
    rt::ColorMatrixFilter::Values out{};
    // Copies only as many leading entries, row by row, as the filter's array holds.
    std::copy_n(values_.begin(), out.size(), out.begin());
    return out;
}

std::string AdjustColorMatrix::toString() const {
    std::string out = "AdjustColorMatrix [ ";
    for (std::size_t i = 0; i < LENGTH; ++i) {
        if (i > 0)
            out += " , ";
        out += StringUtil::numberText(values_[i]);
    }
    return out + " ]";
}

void AdjustColorMatrix::multiply(const Values& right) {
    // The product needs its own array, because every cell of a row reads the whole old row of
    // `values_`.
    Values out{};
    for (std::size_t row = 0; row < SIDE; ++row) {
        for (std::size_t col = 0; col < SIDE; ++col) {
            double sum = 0;
            for (std::size_t k = 0; k < SIDE; ++k)
                sum += values_[row * SIDE + k] * right[k * SIDE + col];
            out[row * SIDE + col] = sum;
        }
    }
    values_ = out;
}

} // namespace game
