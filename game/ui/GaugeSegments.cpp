#include "game/ui/GaugeSegments.h"

#include <algorithm>
#include <cmath>

namespace game {

const std::array<double, GaugeSegments::COUNT>& GaugeSegments::widths() {
    static const std::array<double, COUNT> rates = [] {
        // S = r + r^2 + ... + r^10, as the geometric sum less its first term.
        const double total = (1 - std::pow(RATIO, COUNT + 1)) / (1 - RATIO) - 1;
        std::array<double, COUNT> out{};
        for (std::size_t k = 0; k < COUNT; ++k)
            out[k] = std::pow(RATIO, static_cast<double>(k + 1)) / total;
        return out;
    }();
    return rates;
}

GaugeSegments::Reading GaugeSegments::read(double have, double price) {
    if (!(price > 0))
        return have > 0 ? Reading{static_cast<int>(COUNT), 1} : Reading{0, 0};
    if (have >= price)
        return {static_cast<int>(COUNT), 1};
    const double x = std::max(have, 0.0) / price;
    double sum = 0;
    const auto& w = widths();
    for (std::size_t k = 0; k < COUNT; ++k) {
        sum += w[k];
        if (sum > x)
            return {static_cast<int>(k), std::clamp(1 - (sum - x) / w[k], 0.0, 1.0)};
    }
    // Rounding can leave the sum a hair below 1 for an amount just short of the price.
    return {static_cast<int>(COUNT), 1};
}

} // namespace game
