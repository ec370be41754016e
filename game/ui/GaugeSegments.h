#pragma once

#include <array>
#include <cstddef>

namespace game {

/// The next-upgrade gauge's scale: ten segments, each 1.15 times as wide as the one before, which
/// together span the price. The first lemons fill a segment quickly and the last ones slowly,
/// so a long wait still shows progress.
class GaugeSegments final {
public:
    GaugeSegments() = delete;

    static constexpr std::size_t COUNT = 10;
    static constexpr double RATIO = 1.15;

    /// Where an amount stands against a price.
    struct Reading {
        /// Segments completely filled, 0 to 10 (10 once the price is reached).
        int count;
        /// The fill of the segment being filled, 0 to 1 (1 at count 10).
        double fill;
        bool operator==(const Reading&) const = default;
    };

    /// The segments' widths as fractions of the price; they add up to 1.
    static const std::array<double, COUNT>& widths();
    /// `have` against `price`. A price of 0 or less, or one that is not a number, reads as
    /// reached when something is held and as empty otherwise.
    static Reading read(double have, double price);
};

} // namespace game
